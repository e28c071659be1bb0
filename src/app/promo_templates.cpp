// The cross-promotion's templates: the self-ad interstitial and quit dialog, the more-games
// board and its row, and the pictures they use (corner tags, the row's default icon).
#include <cmath>
#include <string>

#include "app/coins_label.h"
#include "app/scenes.h"
#include "app/ui_builder.h"
#include "engine/bind.h"
#include "engine/templates.h"
#include "engine/texture.h"
#include "engine/tween_animation.h"
#include "promo/self_ad_interstitial.h"
#include "promo/self_ad_quit_dialog.h"
#include "ui/ui_more.h"
#include "ui/ui_more_list_item.h"

namespace app {
namespace {

using namespace ui;
using engine::Canvas;
using engine::TweenAnimation;
namespace Shapes = engine::Shapes;
namespace Paints = engine::Paints;

// Corner tags: a round badge with a mark of its own.
std::shared_ptr<engine::Texture> TagHot() {
    // The canvas is 128 by 128 and y grows upward, as in the other pictures here: the flame's
    // round base reaches down to 28 and its middle tip up to 102, which is about the span given to
    // the gradient, 28 to 100.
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

// Both shapes are polygons whose corners alternate between an outer and an inner radius. The
// corner count must stay even, or two outer corners would meet where the outline closes.
std::shared_ptr<engine::Texture> TagNew() {
    Canvas c(128, 128);
    std::vector<engine::Vec2> burst;
    // 24 corners at steps of 15 degrees make 12 rays: i = 0 is the outer corner (124, 64), and i =
    // 1 lies at radius 48 near (110, 76).
    for (int i = 0; i < 24; ++i) {
        float a = i * 3.14159265f / 12;
        float r = i % 2 == 0 ? 60.f : 48.f;
        burst.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
    }
    c.Fill(Shapes::Polygon(burst), Hex(0x36d68c));
    std::vector<engine::Vec2> star;
    // Starting at a quarter turn puts the first outer corner at (64, 94), so the star stands on
    // two points with one straight up. Ten corners at 36 degrees give five points.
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
    // Rectangles are x, y, width, height. The lid covers y 70 to 86 and the box ends at 74, so
    // they overlap by 4 and leave no gap. The ribbon is drawn after both because it crosses them,
    // from 30 to 86.
    c.FillRoundedRect({30, 70, 68, 16}, 4, Hex(0xe8eeff));
    c.FillRoundedRect({58, 30, 12, 56}, 2, Hex(0xffd23f));
    c.FillCircle({54, 94}, 9, Hex(0xffd23f));
    c.FillCircle({74, 94}, 9, Hex(0xffd23f));
    return c.ToTexture();
}

// The row's icon until the app's own has been downloaded: a rounded tile with a pad.
std::shared_ptr<engine::Texture> DefaultIcon() {
    // Painted from back to front: tile, pad, then the cross and the two buttons on the pad. The
    // pad's radius of 20 is half its height of 40, which rounds its ends into half circles.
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

// Only sets the tween up and returns it; the callers put it in their dialog's anims list. OutBack
// carries the scale a little past 1 before it settles there.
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
    // The size becomes anchors, as fractions of a 720 by 1280 canvas. For 576 by 864 half is (0.4,
    // 0.3375), so the anchors run from 0.1 to 0.9 across and from 0.1625 to 0.8375 up. With zero
    // offsets the rect is just that share of its parent, and it grows or shrinks with it.
    Vec2 half{size.x / 2 / 720, size.y / 2 / 1280};
    root.GetTransform().SetLayout(Vec2{0.5f, 0.5f} - half, Vec2{0.5f, 0.5f} + half, {0.5f, 0.5f},
                                  {0, 0}, {0, 0});
    // Callers must run this before they add their own controls to dimParent, since later children
    // are drawn over earlier ones. The layer shrinks with the root during the pop: at scale 0.6 it
    // is still 1440 by 1920, more than the 720 by 1280 canvas.
    Create(
        dimParent,
        PanelDef{.name = "Dim", .size = {2400, 3200}, .color = Hex(0x02030a, 0.82f), .radius = 0});
}

void InterstitialTemplate() {
    engine::Templates::Register("Prefabs/UIAdsWindow", [](GameObject& root) {
        // The component is added first because the steps below store the controls they make in its
        // fields and bind its methods.
        auto* dialog = root.AddComponent<SelfAdInterstitial>();
        CentredRoot(root, {576, 864}, &root);
        dialog->anims.emplace_back(Pop(root));
        // The picture is the button: a click opens the store and leaves the dialog open.
        engine::Image* picture =
            Create(&root, StretchDef{.name = "AdImage"})->AddComponent<engine::Image>();
        // No sprite is set here for the picture or for its tag; the dialog reaches both through
        // uiAdImage and uiAdTag.
        picture->color = Hex(0xffffff);
        picture->gameObject()->AddComponent<UIButton>()->AddListener(
            engine::Bind(dialog, &SelfAdInterstitial::OnAdClick));
        dialog->uiAdImage = picture;
        // The tag's centre is 40 in from the top left corner and its half size is 64, so it sticks
        // out 24 past both edges.
        engine::Image* tag = Create(&root, RectDef{.name = "AdTag",
                                                   .anchor = {0, 1},
                                                   .position = {40, -40},
                                                   .size = {128, 128}})
                                 ->AddComponent<engine::Image>();
        // The tag lies over the picture's corner. As a raycast target it would take the clicks
        // meant for the picture's button beneath it.
        tag->raycastTarget = false;
        dialog->uiAdTag = tag;
        // Unlike the other dialogs' buttons, this one is given no onClick; only its reference is
        // handed over, as uiCloseBtn.
        dialog->uiCloseBtn = Create(&root, ButtonDef{.name = "BtnClose",
                                                     .label = "X",
                                                     .anchor = {1, 1},
                                                     .position = {-10, -10},
                                                     .size = {76, 76},
                                                     .color = Hex(0x1b1f3b, 0.9f),
                                                     .fontSize = 36});
    });
}

void QuitTemplate() {
    engine::Templates::Register("Prefabs/UIQuit", [](GameObject& root) {
        auto* dialog = root.AddComponent<SelfAdQuitDialog>();
        Vec2 size{620, 1000};
        // Content has to exist before CentredRoot runs, because the dim layer is put inside it.
        // Everything visible then hangs from this one object, which uiChild refers to, while the
        // root keeps the component. Being stretched, Content follows the anchors the root gets
        // afterwards.
        GameObject* content = Create(&root, StretchDef{.name = "Content"});
        CentredRoot(root, size, content);
        dialog->uiChild = content;
        dialog->anims.emplace_back(Pop(root));
        engine::Image* panel =
            Create(content, StretchDef{.name = "Panel"})->AddComponent<engine::Image>();
        panel->color = colors::kPanel;
        panel->cornerRadius = 36;
        Create(content, LabelDef{.name = "Title",
                                 .text = "Leave Volley?",
                                 .anchor = {0.5f, 1},
                                 .position = {0, -70},
                                 .size = {560, 80},
                                 .fontSize = 48,
                                 .bold = true});
        Create(content, LabelDef{.name = "Message",
                                 .text = "Before you go, try another of our games",
                                 .anchor = {0.5f, 1},
                                 .position = {0, -125},
                                 .size = {560, 44},
                                 .fontSize = 28,
                                 .color = colors::kMuted});
        // In the 1000 high dialog the picture runs from 180 to 840 below the top. The message
        // above ends at 147 and the buttons below begin at 875, so a new height or offset has only
        // about 33 to spare on either side.
        engine::Image* picture = Create(content, PictureDef{.name = "AdImage",
                                                            .texture = "more_default_icon",
                                                            .position = {0, -10},
                                                            .size = {440, 660},
                                                            .raycastTarget = true});
        picture->gameObject()->AddComponent<UIButton>()->AddListener(
            engine::Bind(dialog, &SelfAdQuitDialog::OnAdClick));
        dialog->uiAdImage = picture;
        // The picture's top right corner is at (220, 320) from the centre. A tag of 100 centred on
        // (205, 290) reaches (255, 340) and so overhangs it by 35 and 20.
        engine::Image* tag =
            Create(content, RectDef{.name = "AdTag", .position = {205, 290}, .size = {100, 100}})
                ->AddComponent<engine::Image>();
        tag->sprite = engine::Sprite(engine::Textures::Get("Ads/ad_tip_hot"));
        tag->raycastTarget = false;
        dialog->uiAdTag = tag;
        // The two buttons mirror each other: centres 140 to either side and widths of 240 leave 40
        // between them and 50 to the panel's edges.
        Create(content, ButtonDef{.name = "BtnExit",
                                  .label = "Leave",
                                  .anchor = {0.5f, 0},
                                  .position = {-140, 80},
                                  .size = {240, 90},
                                  .color = colors::kDanger,
                                  .fontSize = 36,
                                  .onClick = engine::Bind(dialog, &SelfAdQuitDialog::OnExitBtn)});
        Create(content, ButtonDef{.name = "BtnCancel",
                                  .label = "Stay",
                                  .anchor = {0.5f, 0},
                                  .position = {140, 80},
                                  .size = {240, 90},
                                  .color = colors::kAccent,
                                  .fontSize = 36,
                                  .onClick = engine::Bind(dialog, &SelfAdQuitDialog::onCancelBtn)});
    });
}

void MoreTemplate() {
    engine::Templates::Register("Prefabs/UIMore", [](GameObject& root) {
        auto* dialog = root.AddComponent<UIMore>();
        // Full screen: rows scrolled past the header or the footer are covered by them, and
        // beyond them lies the screen's edge (the renderer does not clip).
        Vec2 size{720, 1280};
        // A size equal to the whole 720 by 1280 reference gives anchors from 0 to 1, so the root
        // fills the canvas whatever its real size.
        CentredRoot(root, size, &root);
        dialog->anims.emplace_back(Pop(root));
        dialog->rewardRate = 1;
        engine::Image* panel =
            Create(&root, StretchDef{.name = "Panel"})->AddComponent<engine::Image>();
        panel->color = colors::kPanel;
        panel->cornerRadius = 0;
        // The list runs from 150 below the top to 120 above the bottom on the reference canvas: 10
        // clear of the header and flush with the footer. Rows of 128 with spacing 12 repeat every
        // 140, so about seven fit at once. Changing the header or footer height means changing
        // this rect too.
        dialog->mParent =
            Create(&root, ListDef{.position = {0, -15}, .size = {620, 1010}, .spacing = 12});

        // Has to be created after the list, or the rows would be drawn over it. Its centre is half
        // its height below the top edge, so no strip stays open above it; the footer does the same
        // at the bottom.
        engine::Image* header = Create(&root, PanelDef{.name = "Header",
                                                       .anchor = {0.5f, 1},
                                                       .position = {0, -70},
                                                       .size = {size.x, 140},
                                                       .color = colors::kPanel,
                                                       .radius = 0});
        Create(header->gameObject(), LabelDef{.name = "Title",
                                              .text = "More Games",
                                              .position = {0, 18},
                                              .size = {560, 70},
                                              .fontSize = 48,
                                              .bold = true});
        Create(header->gameObject(),
               LabelDef{.name = "Subtitle",
                        .text = "Install a game, come back, collect your coins",
                        .position = {0, -34},
                        .size = {580, 40},
                        .fontSize = 26,
                        .color = colors::kMuted});
        // The coins an install reward adds, counted up as it is collected.
        Create(header->gameObject(),
               CoinCounterDef{.anchor = {0, 0.5f}, .position = {50, 18}, .size = 44});
        Create(&root, PanelDef{.name = "Footer",
                               .anchor = {0.5f, 0},
                               .position = {0, 60},
                               .size = {size.x, 120},
                               .color = colors::kPanel,
                               .radius = 0});
        // Created after the header it sits on, which would otherwise cover it. It is a child of
        // the root and not of the header, so its offsets count from the screen's corner.
        Create(&root, ButtonDef{.name = "BtnClose",
                                .label = "X",
                                .anchor = {1, 1},
                                .position = {-50, -50},
                                .size = {64, 64},
                                .color = Hex(0x3a4070),
                                .fontSize = 32,
                                .onClick = engine::Bind(dialog, &UIMore::Close, true)});
        // Calls the same Close(true) as the X. It too must follow its background, the footer: it
        // spans 20 to 104 above the bottom edge, inside the footer's 120.
        Create(&root, ButtonDef{.name = "BtnBack",
                                .label = "Back",
                                .anchor = {0.5f, 0},
                                .position = {0, 62},
                                .size = {260, 84},
                                .color = Hex(0x3a4070),
                                .fontSize = 34,
                                .onClick = engine::Bind(dialog, &UIMore::Close, true)});
    });
}

// Plain pointers into the row's own tree; the parent given to CreateFace keeps the objects alive.
struct Face {
    GameObject* face;
    engine::Text* reward;
};

// A button face of the row: what it does, and the coins it is worth.
Face CreateFace(GameObject* parent, const char* name, const char* label, engine::Color color) {
    // Each face of a row gets this same rect, from 194 to 14 left of the row's right edge, so two
    // active faces would lie on top of each other.
    engine::Image* face = Create(parent, PanelDef{.name = name,
                                                  .anchor = {1, 0.5f},
                                                  .position = {-104, 0},
                                                  .size = {180, 96},
                                                  .color = color,
                                                  .radius = 30});
    Create(face->gameObject(), LabelDef{.name = "Label",
                                        .text = label,
                                        .position = {0, 18},
                                        .size = {170, 40},
                                        .fontSize = 30,
                                        .bold = true});
    Create(face->gameObject(),
           PictureDef{
               .name = "Coin", .texture = "pickup_coin", .position = {-34, -20}, .size = {34, 34}});
    engine::Text* reward =
        Create(face->gameObject(), LabelDef{.name = "Reward",
                                            .text = "+0",
                                            .position = {14, -20},
                                            .size = {90, 36},
                                            .fontSize = 28,
                                            .bold = true,
                                            .align = engine::HorizontalAlign::Left});
    // Replaces the x of 14 given above. The coin ends at -17 and the text's box is 90 wide, so a
    // centre of 32 starts it at -13, just right of the coin; at 14 it would start at -31, over the
    // coin.
    reward->transform().SetAnchoredPosition({32, -20});
    return {face->gameObject(), reward};
}

void RowTemplate() {
    engine::Templates::Register("Prefabs/UIMoreListItem", [](GameObject& root) {
        // Anchor and pivot are both at the top centre, so a row hangs down from its position. The
        // width of 600 stays within the list's 620.
        root.GetTransform().SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 128});
        auto* item = root.AddComponent<UIMoreListItem>();
        // The whole row is the button, so its faces can sit right under the row's root, where
        // scripts find them as "<app id>/BtnCollect".
        auto* bg = root.AddComponent<engine::Image>();
        bg->color = Hex(0x222650);
        bg->cornerRadius = 24;
        // The button shares the root with the background image, whose rect is the full row.
        item->mBtn = root.AddComponent<UIButton>();
        item->mSprit = engine::Sprite(engine::Textures::Get("more_default_icon"));
        item->mImg = Create(&root, PictureDef{.name = "Icon",
                                              .texture = "more_default_icon",
                                              .anchor = {0, 0.5f},
                                              .position = {70, 0},
                                              .size = {100, 100}});
        // Title and description span x 144 to 400. The icon ends at 120 and the faces begin at
        // 406, so wider text would run under the button.
        item->mTitle = Create(&root, LabelDef{.name = "Title",
                                              .anchor = {0, 0.5f},
                                              .position = {272, 34},
                                              .size = {256, 44},
                                              .fontSize = 30,
                                              .bold = true,
                                              .align = engine::HorizontalAlign::Left});
        item->mDesc = Create(&root, LabelDef{.name = "Desc",
                                             .anchor = {0, 0.5f},
                                             .position = {272, -18},
                                             .size = {256, 60},
                                             .fontSize = 20,
                                             .color = colors::kMuted,
                                             .align = engine::HorizontalAlign::Left,
                                             .wrap = true});
        // The title's box ends at 12 above the row's middle and this one begins there. Top
        // alignment keeps a one-line description close under the title and lets more lines grow
        // downward.
        item->mDesc->verticalAlign = engine::VerticalAlign::Top;
        Face download = CreateFace(&root, "BtnDownload", "Install", colors::kBlue);
        Face collect = CreateFace(&root, "BtnCollect", "Collect", colors::kWarm);
        item->mBtnDownload = download.face;
        item->mRewardDownload = download.reward;
        item->mBtnCollect = collect.face;
        item->mRewardColect = collect.reward;
        // Both faces share one place, so a new row starts with the install face alone. Whoever
        // shows this one has to hide the other.
        item->mBtnCollect->SetActive(false);
    });
}

}  // namespace

// Has to run before one of these prefabs is asked for by name. The textures go first, so the names
// the builders look up, such as more_default_icon, are known by the time a template is built.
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
