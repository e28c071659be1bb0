// The cross-promotion's templates: the self-ad interstitial and quit dialog, the more-games
// board and its row, and the pictures they use (corner tags, the row's default icon).
#include <cmath>
#include <string>

#include "app/coins_label.h"
#include "app/scenes.h"
#include "app/ui_builder.h"
#include "engine/scroll_rect.h"
#include "engine/templates.h"
#include "engine/texture.h"
#include "engine/tween_animation.h"
#include "promo/self_ad_interstitial.h"
#include "promo/self_ad_quit_dialog.h"
#include "ui/ui_more.h"
#include "ui/ui_more_list_item.h"
#include "ui/vertical_list_layout.h"

namespace app {
namespace {

using namespace ui;
using engine::Canvas;
using engine::Ref;
using engine::TweenAnimation;
namespace Shapes = engine::Shapes;
namespace Paints = engine::Paints;

// Corner tags: a round badge with a mark of its own.
std::shared_ptr<engine::Texture> TagHot() {
    Canvas c(128, 128);
    c.FillCircle({64, 64}, 58, Hex(0xff4d5e));
    c.FillRing({64, 64}, 58, 5, Hex(0xffd0d5));
    auto flame =
        Shapes::Union(Shapes::Circle({64, 52}, 24),
                      Shapes::Polygon({{42, 58}, {86, 58}, {70, 102}, {62, 84}, {54, 96}}));
    c.Fill(flame, Paints::Vertical(Hex(0xffe066), Hex(0xff9a2e), 28, 100));
    c.FillCircle({64, 48}, 10, Hex(0xfff6c8));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> TagNew() {
    Canvas c(128, 128);
    std::vector<engine::Vec2> burst;
    for (int i = 0; i < 24; ++i) {
        float a = i * 3.14159265f / 12;
        float r = i % 2 == 0 ? 60.f : 48.f;
        burst.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
    }
    c.Fill(Shapes::Polygon(burst), Hex(0x36d68c));
    std::vector<engine::Vec2> star;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f / 2 + i * 3.14159265f / 5;
        float r = i % 2 == 0 ? 30.f : 13.f;
        star.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
    }
    c.Fill(Shapes::Polygon(star), Hex(0xffffff));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> TagFree() {
    Canvas c(128, 128);
    c.FillCircle({64, 64}, 58, Hex(0x4f7cff));
    c.FillRing({64, 64}, 58, 5, Hex(0xcfdcff));
    // A gift box.
    c.FillRoundedRect({34, 30, 60, 44}, 6, Hex(0xffffff));
    c.FillRoundedRect({30, 70, 68, 16}, 4, Hex(0xe8eeff));
    c.FillRoundedRect({58, 30, 12, 56}, 2, Hex(0xffd23f));
    c.FillCircle({54, 94}, 9, Hex(0xffd23f));
    c.FillCircle({74, 94}, 9, Hex(0xffd23f));
    return c.ToTexture();
}

// The row's icon until the app's own has been downloaded: a rounded tile with a pad.
std::shared_ptr<engine::Texture> DefaultIcon() {
    Canvas c(128, 128);
    c.Fill(Shapes::RoundedBox({4, 4, 120, 120}, 26),
           Paints::Vertical(Hex(0x3a4a9a), Hex(0x6b7fe0), 4, 124));
    c.FillRoundedRect({24, 44, 80, 40}, 20, Hex(0xffffff, 0.92f));
    c.FillLine({38, 64}, {54, 64}, 6, Hex(0x3a4a9a));
    c.FillLine({46, 56}, {46, 72}, 6, Hex(0x3a4a9a));
    c.FillCircle({80, 70}, 5, Hex(0xff5d7a));
    c.FillCircle({90, 60}, 5, Hex(0x36d68c));
    return c.ToTexture();
}

TweenAnimation* Pop(GameObject& o) {
    auto* pop = o.AddComponent<TweenAnimation>();
    pop->property = engine::TweenProperty::Scale;
    pop->from = engine::Vec2{0.6f, 0.6f};
    pop->to = {1, 1};
    pop->duration = 0.22f;
    pop->ease = engine::Ease::OutBack;
    return pop;
}

// A root whose rect is size, centred on the canvas, with a dim layer larger than the screen.
void CentredRoot(GameObject& root, Vec2 size, GameObject* dimParent) {
    Vec2 half{size.x / 2 / 720, size.y / 2 / 1280};
    root.GetTransform().SetLayout(Vec2{0.5f, 0.5f} - half, Vec2{0.5f, 0.5f} + half, {0.5f, 0.5f},
                                  {0, 0}, {0, 0});
    engine::Image* dim =
        Rect(dimParent, "Dim", {0.5f, 0.5f}, {0, 0}, {2400, 3200})->AddComponent<engine::Image>();
    dim->color = Hex(0x02030a, 0.82f);
}

void InterstitialTemplate() {
    engine::Templates::Register("Prefabs/UIAdsWindow", [](GameObject& root) {
        auto* dialog = root.AddComponent<SelfAdInterstitial>();
        CentredRoot(root, {576, 864}, &root);
        dialog->anims.emplace_back(Pop(root));
        Ref<SelfAdInterstitial> d(dialog);
        // The picture is the button: a click opens the store and leaves the dialog open.
        engine::Image* picture = Stretch(&root, "AdImage")->AddComponent<engine::Image>();
        picture->color = Hex(0xffffff);
        picture->gameObject()->AddComponent<UIButton>()->AddListener([d] {
            if (d) d->OnAdClick();
        });
        dialog->uiAdImage = picture;
        engine::Image* tag =
            Rect(&root, "AdTag", {0, 1}, {40, -40}, {128, 128})->AddComponent<engine::Image>();
        tag->raycastTarget = false;
        dialog->uiAdTag = tag;
        dialog->uiCloseBtn = Button(&root, "BtnClose", "X", {1, 1}, {-10, -10}, {76, 76},
                                    Hex(0x1b1f3b, 0.9f), nullptr, 36);
    });
}

void QuitTemplate() {
    engine::Templates::Register("Prefabs/UIQuit", [](GameObject& root) {
        auto* dialog = root.AddComponent<SelfAdQuitDialog>();
        Vec2 size{620, 1000};
        GameObject* content = Stretch(&root, "Content");
        CentredRoot(root, size, content);
        dialog->uiChild = content;
        dialog->anims.emplace_back(Pop(root));
        engine::Image* panel = Stretch(content, "Panel")->AddComponent<engine::Image>();
        panel->color = colors::kPanel;
        panel->cornerRadius = 36;
        Label(content, "Title", "Leave Volley?", {0.5f, 1}, {0, -70}, {560, 80}, 48, colors::kText,
              true);
        Label(content, "Message", "Before you go, try another of our games", {0.5f, 1}, {0, -125},
              {560, 44}, 28, colors::kMuted);
        Ref<SelfAdQuitDialog> d(dialog);
        engine::Image* picture = Rect(content, "AdImage", {0.5f, 0.5f}, {0, -10}, {440, 660})
                                     ->AddComponent<engine::Image>();
        picture->color = Hex(0xffffff);
        picture->preserveAspect = true;
        picture->sprite = engine::Sprite(engine::Textures::Get("more_default_icon"));
        picture->gameObject()->AddComponent<UIButton>()->AddListener([d] {
            if (d) d->OnAdClick();
        });
        dialog->uiAdImage = picture;
        engine::Image* tag = Rect(content, "AdTag", {0.5f, 0.5f}, {205, 290}, {100, 100})
                                 ->AddComponent<engine::Image>();
        tag->sprite = engine::Sprite(engine::Textures::Get("Ads/ad_tip_hot"));
        tag->raycastTarget = false;
        dialog->uiAdTag = tag;
        Button(
            content, "BtnExit", "Leave", {0.5f, 0}, {-140, 80}, {240, 90}, colors::kDanger,
            [d] {
                if (d) d->OnExitBtn();
            },
            36);
        Button(
            content, "BtnCancel", "Stay", {0.5f, 0}, {140, 80}, {240, 90}, colors::kAccent,
            [d] {
                if (d) d->onCancelBtn();
            },
            36);
    });
}

void MoreTemplate() {
    engine::Templates::Register("Prefabs/UIMore", [](GameObject& root) {
        auto* dialog = root.AddComponent<UIMore>();
        // Full screen: rows scrolled past the header or the footer are covered by them, and
        // beyond them lies the screen's edge (the renderer does not clip).
        Vec2 size{720, 1280};
        CentredRoot(root, size, &root);
        dialog->anims.emplace_back(Pop(root));
        dialog->rewardRate = 1;
        engine::Image* panel = Stretch(&root, "Panel")->AddComponent<engine::Image>();
        panel->color = colors::kPanel;
        panel->cornerRadius = 0;
        GameObject* view = Rect(&root, "List", {0.5f, 0.5f}, {0, -15}, {620, 1010});
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->vertical = true;
        auto* hit = view->AddComponent<engine::Image>();  // drags start anywhere on the list
        hit->color = {0, 0, 0, 0};
        GameObject* content = GameObject::Create("Content", view);
        content->GetTransform().SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        content->AddComponent<VerticalListLayout>()->spacing = 12;
        scroll->content = content;
        dialog->mParent = content;

        engine::Image* header =
            Panel(&root, "Header", {0.5f, 1}, {0, -70}, {size.x, 140}, colors::kPanel, 0);
        Label(header->gameObject(), "Title", "More Games", {0.5f, 0.5f}, {0, 18}, {560, 70}, 48,
              colors::kText, true);
        Label(header->gameObject(), "Subtitle", "Install a game, come back, collect your coins",
              {0.5f, 0.5f}, {0, -34}, {580, 40}, 26, colors::kMuted);
        // The coins an install reward adds, counted up as it is collected.
        Create(header->gameObject(),
               CoinCounterDef{.anchor = {0, 0.5f}, .position = {50, 18}, .size = 44});
        Panel(&root, "Footer", {0.5f, 0}, {0, 60}, {size.x, 120}, colors::kPanel, 0);
        Ref<UIMore> d(dialog);
        Button(
            &root, "BtnClose", "X", {1, 1}, {-50, -50}, {64, 64}, Hex(0x3a4070),
            [d] {
                if (d) d->Close(true);
            },
            32);
        Button(
            &root, "BtnBack", "Back", {0.5f, 0}, {0, 62}, {260, 84}, Hex(0x3a4070),
            [d] {
                if (d) d->Close(true);
            },
            34);
    });
}

GameObject* Face(GameObject* parent, const char* name, const char* label, engine::Color color,
                 engine::Text** reward) {
    engine::Image* face = Panel(parent, name, {1, 0.5f}, {-104, 0}, {180, 96}, color, 30);
    Label(face->gameObject(), "Label", label, {0.5f, 0.5f}, {0, 18}, {170, 40}, 30, colors::kText,
          true);
    Picture(face->gameObject(), "Coin", "pickup_coin", {0.5f, 0.5f}, {-34, -20}, {34, 34});
    *reward = Label(face->gameObject(), "Reward", "+0", {0.5f, 0.5f}, {14, -20}, {90, 36}, 28,
                    colors::kText, true);
    (*reward)->horizontalAlign = engine::HorizontalAlign::Left;
    (*reward)->transform().SetAnchoredPosition({32, -20});
    return face->gameObject();
}

void RowTemplate() {
    engine::Templates::Register("Prefabs/UIMoreListItem", [](GameObject& root) {
        root.GetTransform().SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 128});
        auto* item = root.AddComponent<UIMoreListItem>();
        // The whole row is the button, so its faces can sit right under the row's root, where
        // scripts find them as "<app id>/BtnCollect".
        auto* bg = root.AddComponent<engine::Image>();
        bg->color = Hex(0x222650);
        bg->cornerRadius = 24;
        item->mBtn = root.AddComponent<UIButton>();
        item->mSprit = engine::Sprite(engine::Textures::Get("more_default_icon"));
        item->mImg = Picture(&root, "Icon", "more_default_icon", {0, 0.5f}, {70, 0}, {100, 100});
        item->mTitle =
            Label(&root, "Title", "", {0, 0.5f}, {272, 34}, {256, 44}, 30, colors::kText, true);
        item->mTitle->horizontalAlign = engine::HorizontalAlign::Left;
        item->mDesc =
            Label(&root, "Desc", "", {0, 0.5f}, {272, -18}, {256, 60}, 20, colors::kMuted);
        item->mDesc->horizontalAlign = engine::HorizontalAlign::Left;
        item->mDesc->verticalAlign = engine::VerticalAlign::Top;
        item->mDesc->wrap = true;
        engine::Text* download = nullptr;
        engine::Text* collect = nullptr;
        item->mBtnDownload = Face(&root, "BtnDownload", "Install", colors::kBlue, &download);
        item->mBtnCollect = Face(&root, "BtnCollect", "Collect", colors::kWarm, &collect);
        item->mRewardDownload = download;
        item->mRewardColect = collect;
        item->mBtnCollect->SetActive(false);
    });
}

}  // namespace

void RegisterPromoTemplates() {
    engine::Textures::Register("Ads/ad_tip_hot", TagHot);
    engine::Textures::Register("Ads/ad_tip_new", TagNew);
    engine::Textures::Register("Ads/ad_tip_free", TagFree);
    engine::Textures::Register("more_default_icon", DefaultIcon);
    InterstitialTemplate();
    QuitTemplate();
    MoreTemplate();
    RowTemplate();
}

}  // namespace app
