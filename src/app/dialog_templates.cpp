#include <string>

#include "app/coins_label.h"
#include "app/panel_fit.h"
#include "app/scenes.h"
#include "app/ui_builder.h"
#include "engine/bind.h"
#include "engine/templates.h"
#include "engine/tween_animation.h"
#include "ui/ui_continue.h"
#include "ui/ui_option.h"
#include "ui/ui_tips.h"

namespace app {
namespace {

using namespace ui;
using engine::Ref;
using engine::TweenAnimation;

// Every floating dialog: the root is the panel itself, so its controls are its direct children
// ("UIContinue/BtnRetry"). Behind the panel a dim layer, larger than the screen even while
// the panel pops in from a smaller scale, takes the touches meant for what lies below.
template <class T>
GameObject* DialogFrame(GameObject& root, T*& dialog, Vec2 size) {
    Vec2 half{size.x / 2 / 720, size.y / 2 / 1280};
    root.GetTransform().SetLayout(Vec2{0.5f, 0.5f} - half, Vec2{0.5f, 0.5f} + half, {0.5f, 0.5f},
                                  {0, 0}, {0, 0});
    dialog = root.AddComponent<T>();
    engine::Image* dim =
        Rect(&root, "Dim", {0.5f, 0.5f}, {0, 0}, {2400, 3200})->AddComponent<engine::Image>();
    dim->color = colors::kDim;
    engine::Image* panel = Stretch(&root, "Panel")->AddComponent<engine::Image>();
    panel->color = colors::kPanel;
    panel->cornerRadius = 36;
    auto* pop = root.AddComponent<TweenAnimation>();
    pop->property = engine::TweenProperty::Scale;
    pop->from = Vec2{0.6f, 0.6f};
    pop->to = {1, 1};
    pop->duration = 0.22f;
    pop->ease = engine::Ease::OutBack;
    dialog->anims.emplace_back(pop);
    return &root;
}

template <class T>
void CloseButton(GameObject* panel, T* dialog, Vec2 size) {
    Ref<T> d(dialog);
    Button(
        panel, "BtnClose", "X", {1, 1}, {-46, -46}, {64, 64}, Hex(0x3a4070),
        [d] {
            if (d) d->Close(true);
        },
        32);
    (void)size;
}

// A tip with a message and OK (labelled okLabel); onOk replaces OK's plain close.
template <class T>
void SimpleTip(const char* path, const char* title, const char* message,
               void (T::*onOk)() = nullptr, const char* okLabel = "OK") {
    engine::Templates::Register(path, [title, message, onOk, okLabel](GameObject& root) {
        T* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 420});
        Label(panel, "Title", title, {0.5f, 1}, {0, -70}, {520, 70}, 46, colors::kText, true);
        auto* text = Label(panel, "Message", message, {0.5f, 0.5f}, {0, -10}, {520, 150}, 32,
                           colors::kMuted);
        text->wrap = true;
        Ref<T> d(dialog);
        Button(
            panel, "BtnOK", okLabel, {0.5f, 0}, {0, 80}, {240, 90}, colors::kAccent,
            [d, onOk] {
                if (!d) return;
                if (onOk)
                    (d.Get()->*onOk)();
                else
                    d->Close(true);
            },
            40);
        CloseButton(panel, dialog, {600, 420});
    });
}

void OptionTemplate() {
    engine::Templates::Register("Prefabs/UIOption", [](GameObject& root) {
        UIOption* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 760});
        dialog->mTitle = Label(panel, "Title", "Options", {0.5f, 1}, {0, -70}, {520, 80}, 56,
                               colors::kText, true);
        Label(panel, "SoundLabel", "Sound", {0.5f, 1}, {-110, -190}, {260, 60}, 38, colors::kText);
        dialog->ToggleSound = Switch(panel, "ToggleSound", {0.5f, 1}, {150, -190});
        Label(panel, "MusicLabel", "Music", {0.5f, 1}, {-110, -290}, {260, 60}, 38, colors::kText);
        dialog->ToggleMusic = Switch(panel, "ToggleMusic", {0.5f, 1}, {150, -290});
        Ref<UIOption> d(dialog);
        Button(
            panel, "BtnHowToPlay", "How to play", {0.5f, 1}, {-120, -410}, {270, 90}, colors::kBlue,
            [d] {
                if (d) d->HowToPlay();
            },
            34);
        Button(panel, "BtnShare", "Share", {0.5f, 1}, {145, -410}, {220, 90}, colors::kWarm,
               engine::Bind(dialog, &UIOption::Share), 34);
        dialog->mContinueBtn =
            Button(
                panel, "BtnContinue", "Resume", {0.5f, 1}, {0, -520}, {400, 90}, colors::kAccent,
                [d] {
                    if (d) d->ContinueGame();
                },
                36)
                ->gameObject();
        dialog->mBackHomeBtn =
            Button(
                panel, "BtnBackHome", "Give up", {0.5f, 1}, {0, -630}, {400, 90}, colors::kDanger,
                [d] {
                    if (d) d->BackHome();
                },
                36)
                ->gameObject();
        CloseButton(panel, dialog, {600, 760});
        // "Options" hides the pause buttons: the panel ends below what is shown.
        auto* fit = panel->AddComponent<PanelFit>();
        fit->panel = panel->Find("Panel");
        fit->margin = 55;
    });
}

// The player's coins, shown beside a price.
void CoinsLine(GameObject* panel, Vec2 position) {
    Picture(panel, "HaveCoin", "pickup_coin", {0.5f, 1}, {position.x - 80, position.y}, {36, 36});
    auto* have = Label(panel, "HaveCoins", "", {0.5f, 1}, {position.x + 58, position.y}, {220, 40},
                       28, colors::kWarm, true);
    have->horizontalAlign = engine::HorizontalAlign::Left;
    have->gameObject()->AddComponent<CoinsLabel>()->label = have;
}

void ContinueTemplate() {
    engine::Templates::Register("Prefabs/UIContinue", [](GameObject& root) {
        UIContinue* dialog;
        GameObject* panel = DialogFrame(root, dialog, {620, 690});
        Label(panel, "Title", "Game Over", {0.5f, 1}, {0, -75}, {560, 90}, 62, colors::kDanger,
              true);
        auto* text = Label(panel, "Message", "Continue and clear the three floors at the line?",
                           {0.5f, 1}, {0, -175}, {540, 100}, 30, colors::kMuted);
        text->wrap = true;
        Ref<UIContinue> d(dialog);
        UIButton* cont =
            Button(panel, "BtnContinue", "", {0.5f, 1}, {0, -300}, {440, 110}, colors::kWarm, [d] {
                if (d) d->Continue();
            });
        Picture(cont->gameObject(), "Coin", "pickup_coin", {0.5f, 0.5f}, {-150, 0}, {60, 60});
        Label(cont->gameObject(), "Label", "Continue  30", {0.5f, 0.5f}, {40, 0}, {320, 80}, 40,
              colors::kText, true);
        CoinsLine(panel, {0, -380});
        Button(
            panel, "BtnVideo", "Watch a video", {0.5f, 1}, {0, -465}, {440, 90}, colors::kBlue,
            [d] {
                if (d) d->FreeVideo();
            },
            34);
        Button(
            panel, "BtnRetry", "Retry", {0.5f, 1}, {-115, -585}, {210, 90}, colors::kAccent,
            [d] {
                if (d) d->Retry();
            },
            36);
        Button(
            panel, "BtnHome", "Home", {0.5f, 1}, {115, -585}, {210, 90}, Hex(0x3a4070),
            [d] {
                if (d) d->BackHome();
            },
            36);
    });
}

void QuitTemplate() {
    engine::Templates::Register("Prefabs/UIQuitWindow", [](GameObject& root) {
        UIQuitWindow* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 420});
        Label(panel, "Title", "Leave Volley?", {0.5f, 1}, {0, -75}, {520, 70}, 48, colors::kText,
              true);
        auto* text =
            Label(panel, "Message",
                  "Volley goes to the background with everything saved. Come back any time.",
                  {0.5f, 1}, {0, -175}, {500, 110}, 30, colors::kMuted);
        text->wrap = true;
        Ref<UIQuitWindow> d(dialog);
        Button(
            panel, "BtnExit", "Leave", {0.5f, 0}, {-130, 80}, {220, 90}, colors::kDanger,
            [d] {
                if (d) d->Exit();
            },
            36);
        Button(
            panel, "BtnCancel", "Stay", {0.5f, 0}, {130, 80}, {220, 90}, colors::kAccent,
            [d] {
                if (d) d->Close(true);
            },
            36);
    });
}

void GiftTemplate() {
    engine::Templates::Register("Prefabs/UITipGetGift", [](GameObject& root) {
        UITipGetGift* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 600});
        dialog->mGiftBulb =
            Picture(panel, "Gift", "gift", {0.5f, 1}, {0, -140}, {170, 170})->gameObject();
        dialog->mTipsNum =
            Label(panel, "TipsNum", "+5", {0.5f, 1}, {0, -270}, {300, 80}, 60, colors::kWarm, true);
        dialog->mTipsDesc =
            Label(panel, "TipsDesc", "", {0.5f, 0.5f}, {0, -80}, {540, 110}, 34, colors::kText);
        dialog->mTipsDesc->wrap = true;
        Ref<UITipGetGift> d(dialog);
        Button(
            panel, "BtnOK", "OK", {0.5f, 0}, {0, 80}, {260, 90}, colors::kAccent,
            [d] {
                if (d) d->OKBtn();
            },
            40);
    });
}

void GuideTemplate() {
    engine::Templates::Register("Prefabs/UITipGuide", [](GameObject& root) {
        UITipGuide* dialog;
        GameObject* panel = DialogFrame(root, dialog, {640, 900});
        Label(panel, "Title", "How to play", {0.5f, 1}, {0, -70}, {560, 80}, 52, colors::kText,
              true);
        PagerDef def;
        def.position = {0, 5};
        def.pageSize = {640, 670};
        def.pages = 2;
        def.dotsPosition = {0, -385};
        Pager pager = CreatePager(panel, def);

        GameObject* aim = pager.pages[0];
        Picture(aim, "Drag", "howto", {0.5f, 0.5f}, {0, 150}, {400, 300});
        auto* text =
            Label(aim, "Text",
                  "Drag anywhere and release: every ball you own flies the way you dragged. "
                  "A hit takes one from a brick's number. After each volley the bricks move "
                  "down a floor; if one reaches the line, the run is over.",
                  {0.5f, 0.5f}, {0, -120}, {560, 200}, 28, colors::kMuted);
        text->wrap = true;

        GameObject* pickups = pager.pages[1];
        Label(pickups, "Heading", "Pick-ups", {0.5f, 0.5f}, {0, 280}, {560, 50}, 36, colors::kText,
              true);
        struct Pickup {
            const char *icon, *name, *what;
        };
        const Pickup kinds[] = {
            {"pickup_addball", "+1 ball", "One more ball from the next volley"},
            {"pickup_coin", "coin", "Collect 30 to continue a lost run"},
            {"pickup_doublelife", "2nd life", "Balls through it bounce off the bottom once"},
            {"pickup_faker", "clone", "A ball through it splits into two"},
        };
        for (int i = 0; i < 4; ++i) {
            const float y = 170 - 130.f * i;
            const std::string n = std::to_string(i);
            Picture(pickups, std::string("Icon") + kinds[i].name, kinds[i].icon, {0.5f, 0.5f},
                    {-230, y}, {80, 80});
            auto* name = Label(pickups, "IconText" + n, kinds[i].name, {0.5f, 0.5f}, {40, y + 24},
                               {420, 40}, 30, colors::kText, true);
            name->horizontalAlign = engine::HorizontalAlign::Left;
            auto* what = Label(pickups, "IconWhat" + n, kinds[i].what, {0.5f, 0.5f}, {40, y - 30},
                               {420, 56}, 24, colors::kMuted);
            what->horizontalAlign = engine::HorizontalAlign::Left;
            what->verticalAlign = engine::VerticalAlign::Top;
            what->wrap = true;
        }
        CloseButton(panel, dialog, {640, 900});
    });
}

void PropsGuideTemplate() {
    engine::Templates::Register("Prefabs/UITipPropsGuide", [](GameObject& root) {
        UITipPropsGuide* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 480});
        dialog->mAddBall =
            Picture(panel, "AddBall", "pickup_addball", {0.5f, 0.5f}, {0, 40}, {150, 150})
                ->gameObject();
        dialog->mDoubleLife =
            Picture(panel, "DoubleLife", "pickup_doublelife", {0.5f, 0.5f}, {0, 40}, {150, 150})
                ->gameObject();
        dialog->mFaker = Picture(panel, "Faker", "pickup_faker", {0.5f, 0.5f}, {0, 40}, {150, 150})
                             ->gameObject();
        dialog->uiTitle =
            Label(panel, "Title", "", {0.5f, 0}, {0, 90}, {540, 60}, 34, colors::kText, true);
        CloseButton(panel, dialog, {600, 480});
    });
}

void NoStarsTemplate() {
    engine::Templates::Register("Prefabs/UITipNoStars", [](GameObject& root) {
        UITipNoStars* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 500});
        Label(panel, "Title", "Not enough coins", {0.5f, 1}, {0, -75}, {540, 70}, 44, colors::kText,
              true);
        auto* text = Label(panel, "Message", "Continuing costs 30 coins. Watch a video for 5 more?",
                           {0.5f, 1}, {0, -175}, {520, 110}, 30, colors::kMuted);
        CoinsLine(panel, {0, -265});
        text->wrap = true;
        Ref<UITipNoStars> d(dialog);
        Button(
            panel, "BtnVideo", "Watch", {0.5f, 0}, {0, 85}, {260, 90}, colors::kBlue,
            [d] {
                if (d) d->WatchVideo();
            },
            36);
        CloseButton(panel, dialog, {600, 460});
    });
}

void RateTemplate() {
    engine::Templates::Register("Prefabs/UITipRate", [](GameObject& root) {
        UITipRate* dialog;
        GameObject* panel = DialogFrame(root, dialog, {640, 440});
        Label(panel, "Title", "Enjoying Volley?", {0.5f, 1}, {0, -75}, {560, 70}, 46, colors::kText,
              true);
        Label(panel, "Message", "Rate it and get 5 coins", {0.5f, 1}, {0, -140}, {560, 50}, 30,
              colors::kMuted);
        for (int i = 0; i < 5; ++i) {
            auto* off = Picture(panel, "Star" + std::to_string(i + 1), "star_off", {0.5f, 0},
                                {-220.f + 110 * i, 130}, {96, 96});
            off->raycastTarget = true;
            auto* on = Picture(off->gameObject(), "On", "star_on", {0.5f, 0.5f}, {0, 0}, {96, 96});
            auto* toggle = off->gameObject()->AddComponent<engine::Toggle>();
            toggle->graphic = on->gameObject();
            toggle->SetIsOnWithoutNotify(false);
            dialog->mStars.emplace_back(toggle);
        }
        CloseButton(panel, dialog, {640, 440});
    });
}

void VideoHintsTemplate() {
    engine::Templates::Register("Prefabs/UITipVideoAddHints", [](GameObject& root) {
        UITipVideoAddHints* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 420});
        Label(panel, "Title", "Free coins", {0.5f, 1}, {0, -75}, {540, 70}, 46, colors::kText,
              true);
        Label(panel, "Message", "Watch a short video for 5 coins.", {0.5f, 0.5f}, {0, 0}, {540, 60},
              30, colors::kMuted);
        Ref<UITipVideoAddHints> d(dialog);
        Button(
            panel, "BtnVideo", "Watch", {0.5f, 0}, {0, 80}, {260, 90}, colors::kBlue,
            [d] {
                if (d) d->WatchVideo();
            },
            36);
        CloseButton(panel, dialog, {600, 420});
    });
}

}  // namespace

void RegisterDialogTemplates() {
    OptionTemplate();
    ContinueTemplate();
    QuitTemplate();
    GiftTemplate();
    GuideTemplate();
    PropsGuideTemplate();
    NoStarsTemplate();
    RateTemplate();
    VideoHintsTemplate();
    // Shown only while a video is loaded: it says so, and its button plays it.
    SimpleTip<UITipVideoOpen>("Prefabs/UITipVideoOpen", "Video ready",
                              "A video is ready. Watch it to the end for 5 coins.",
                              &UITipVideoOpen::OKBtn, "Watch");
    SimpleTip<UITipVideoUnavailable>("Prefabs/UITipVideoUnavailable", "No video",
                                     "There is no video to watch right now. Try again later.");
}

}  // namespace app
