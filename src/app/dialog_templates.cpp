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
    Create(&root,
           PanelDef{.name = "Dim", .size = {2400, 3200}, .color = colors::kDim, .radius = 0});
    engine::Image* panel =
        Create(&root, StretchDef{.name = "Panel"})->AddComponent<engine::Image>();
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
void CloseButton(GameObject* panel, T* dialog) {
    Create(panel, ButtonDef{.name = "BtnClose",
                            .label = "X",
                            .anchor = {1, 1},
                            .position = {-46, -46},
                            .size = {64, 64},
                            .color = Hex(0x3a4070),
                            .fontSize = 32,
                            .onClick = engine::Bind(dialog, &T::Close, true)});
}

// A tip with a message and OK (labelled okLabel); onOk replaces OK's plain close.
template <class T>
void SimpleTip(const char* path, const char* title, const char* message,
               void (T::*onOk)() = nullptr, const char* okLabel = "OK") {
    engine::Templates::Register(path, [title, message, onOk, okLabel](GameObject& root) {
        T* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 420});
        Create(panel, LabelDef{.name = "Title",
                               .text = title,
                               .anchor = {0.5f, 1},
                               .position = {0, -70},
                               .size = {520, 70},
                               .fontSize = 46,
                               .bold = true});
        Create(panel, LabelDef{.name = "Message",
                               .text = message,
                               .position = {0, -10},
                               .size = {520, 150},
                               .fontSize = 32,
                               .color = colors::kMuted,
                               .wrap = true});
        ButtonDef ok{.name = "BtnOK",
                     .label = okLabel,
                     .anchor = {0.5f, 0},
                     .position = {0, 80},
                     .size = {240, 90},
                     .onClick = engine::Bind(dialog, &T::Close, true)};
        if (onOk) ok.onClick = engine::Bind(dialog, onOk);
        Create(panel, ok);
        CloseButton(panel, dialog);
    });
}

void OptionTemplate() {
    engine::Templates::Register("Prefabs/UIOption", [](GameObject& root) {
        UIOption* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 760});
        dialog->mTitle = Create(panel, LabelDef{.name = "Title",
                                                .text = "Options",
                                                .anchor = {0.5f, 1},
                                                .position = {0, -70},
                                                .size = {520, 80},
                                                .fontSize = 56,
                                                .bold = true});
        Create(panel, LabelDef{.name = "SoundLabel",
                               .text = "Sound",
                               .anchor = {0.5f, 1},
                               .position = {-110, -190},
                               .size = {260, 60},
                               .fontSize = 38});
        dialog->ToggleSound = Create(
            panel, SwitchDef{.name = "ToggleSound", .anchor = {0.5f, 1}, .position = {150, -190}});
        Create(panel, LabelDef{.name = "MusicLabel",
                               .text = "Music",
                               .anchor = {0.5f, 1},
                               .position = {-110, -290},
                               .size = {260, 60},
                               .fontSize = 38});
        dialog->ToggleMusic = Create(
            panel, SwitchDef{.name = "ToggleMusic", .anchor = {0.5f, 1}, .position = {150, -290}});
        Create(panel, ButtonDef{.name = "BtnHowToPlay",
                                .label = "How to play",
                                .anchor = {0.5f, 1},
                                .position = {-120, -410},
                                .size = {270, 90},
                                .color = colors::kBlue,
                                .fontSize = 34,
                                .onClick = engine::Bind(dialog, &UIOption::HowToPlay)});
        Create(panel, ButtonDef{.name = "BtnShare",
                                .label = "Share",
                                .anchor = {0.5f, 1},
                                .position = {145, -410},
                                .size = {220, 90},
                                .color = colors::kWarm,
                                .fontSize = 34,
                                .onClick = engine::Bind(dialog, &UIOption::Share)});
        dialog->mContinueBtn =
            Create(panel, ButtonDef{.name = "BtnContinue",
                                    .label = "Resume",
                                    .anchor = {0.5f, 1},
                                    .position = {0, -520},
                                    .size = {400, 90},
                                    .color = colors::kAccent,
                                    .fontSize = 36,
                                    .onClick = engine::Bind(dialog, &UIOption::ContinueGame)})
                ->gameObject();
        dialog->mBackHomeBtn =
            Create(panel, ButtonDef{.name = "BtnBackHome",
                                    .label = "Give up",
                                    .anchor = {0.5f, 1},
                                    .position = {0, -630},
                                    .size = {400, 90},
                                    .color = colors::kDanger,
                                    .fontSize = 36,
                                    .onClick = engine::Bind(dialog, &UIOption::BackHome)})
                ->gameObject();
        CloseButton(panel, dialog);
        // "Options" hides the pause buttons: the panel ends below what is shown.
        auto* fit = panel->AddComponent<PanelFit>();
        fit->panel = panel->Find("Panel");
        fit->margin = 55;
    });
}

// The player's coins, shown beside a price.
void CoinsLine(GameObject* panel, Vec2 position) {
    Create(panel, PictureDef{.name = "HaveCoin",
                             .texture = "pickup_coin",
                             .anchor = {0.5f, 1},
                             .position = {position.x - 80, position.y},
                             .size = {36, 36}});
    auto* have = Create(panel, LabelDef{.name = "HaveCoins",
                                        .anchor = {0.5f, 1},
                                        .position = {position.x + 58, position.y},
                                        .size = {220, 40},
                                        .fontSize = 28,
                                        .color = colors::kWarm,
                                        .bold = true,
                                        .align = engine::HorizontalAlign::Left});
    have->gameObject()->AddComponent<CoinsLabel>()->label = have;
}

void ContinueTemplate() {
    engine::Templates::Register("Prefabs/UIContinue", [](GameObject& root) {
        UIContinue* dialog;
        GameObject* panel = DialogFrame(root, dialog, {620, 690});
        Create(panel, LabelDef{.name = "Title",
                               .text = "Game Over",
                               .anchor = {0.5f, 1},
                               .position = {0, -75},
                               .size = {560, 90},
                               .fontSize = 62,
                               .color = colors::kDanger,
                               .bold = true});
        Create(panel, LabelDef{.name = "Message",
                               .text = "Continue and clear the three floors at the line?",
                               .anchor = {0.5f, 1},
                               .position = {0, -175},
                               .size = {540, 100},
                               .fontSize = 30,
                               .color = colors::kMuted,
                               .wrap = true});
        UIButton* cont =
            Create(panel, ButtonDef{.name = "BtnContinue",
                                    .anchor = {0.5f, 1},
                                    .position = {0, -300},
                                    .size = {440, 110},
                                    .color = colors::kWarm,
                                    .onClick = engine::Bind(dialog, &UIContinue::Continue)});
        Create(
            cont->gameObject(),
            PictureDef{
                .name = "Coin", .texture = "pickup_coin", .position = {-150, 0}, .size = {60, 60}});
        Create(cont->gameObject(), LabelDef{.name = "Label",
                                            .text = "Continue  30",
                                            .position = {40, 0},
                                            .size = {320, 80},
                                            .fontSize = 40,
                                            .bold = true});
        CoinsLine(panel, {0, -380});
        Create(panel, ButtonDef{.name = "BtnVideo",
                                .label = "Watch a video",
                                .anchor = {0.5f, 1},
                                .position = {0, -465},
                                .size = {440, 90},
                                .color = colors::kBlue,
                                .fontSize = 34,
                                .onClick = engine::Bind(dialog, &UIContinue::FreeVideo)});
        Create(panel, ButtonDef{.name = "BtnRetry",
                                .label = "Retry",
                                .anchor = {0.5f, 1},
                                .position = {-115, -585},
                                .size = {210, 90},
                                .color = colors::kAccent,
                                .fontSize = 36,
                                .onClick = engine::Bind(dialog, &UIContinue::Retry)});
        Create(panel, ButtonDef{.name = "BtnHome",
                                .label = "Home",
                                .anchor = {0.5f, 1},
                                .position = {115, -585},
                                .size = {210, 90},
                                .color = Hex(0x3a4070),
                                .fontSize = 36,
                                .onClick = engine::Bind(dialog, &UIContinue::BackHome)});
    });
}

void QuitTemplate() {
    engine::Templates::Register("Prefabs/UIQuitWindow", [](GameObject& root) {
        UIQuitWindow* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 420});
        Create(panel, LabelDef{.name = "Title",
                               .text = "Leave Volley?",
                               .anchor = {0.5f, 1},
                               .position = {0, -75},
                               .size = {520, 70},
                               .fontSize = 48,
                               .bold = true});
        Create(
            panel,
            LabelDef{
                .name = "Message",
                .text = "Volley goes to the background with everything saved. Come back any time.",
                .anchor = {0.5f, 1},
                .position = {0, -175},
                .size = {500, 110},
                .fontSize = 30,
                .color = colors::kMuted,
                .wrap = true});
        Create(panel, ButtonDef{.name = "BtnExit",
                                .label = "Leave",
                                .anchor = {0.5f, 0},
                                .position = {-130, 80},
                                .size = {220, 90},
                                .color = colors::kDanger,
                                .fontSize = 36,
                                .onClick = engine::Bind(dialog, &UIQuitWindow::Exit)});
        Create(panel, ButtonDef{.name = "BtnCancel",
                                .label = "Stay",
                                .anchor = {0.5f, 0},
                                .position = {130, 80},
                                .size = {220, 90},
                                .color = colors::kAccent,
                                .fontSize = 36,
                                .onClick = engine::Bind(dialog, &UIQuitWindow::Close, true)});
    });
}

void GiftTemplate() {
    engine::Templates::Register("Prefabs/UITipGetGift", [](GameObject& root) {
        UITipGetGift* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 600});
        dialog->mGiftBulb = Create(panel, PictureDef{.name = "Gift",
                                                     .texture = "gift",
                                                     .anchor = {0.5f, 1},
                                                     .position = {0, -140},
                                                     .size = {170, 170}})
                                ->gameObject();
        dialog->mTipsNum = Create(panel, LabelDef{.name = "TipsNum",
                                                  .text = "+5",
                                                  .anchor = {0.5f, 1},
                                                  .position = {0, -270},
                                                  .size = {300, 80},
                                                  .fontSize = 60,
                                                  .color = colors::kWarm,
                                                  .bold = true});
        dialog->mTipsDesc = Create(panel, LabelDef{.name = "TipsDesc",
                                                   .position = {0, -80},
                                                   .size = {540, 110},
                                                   .fontSize = 34,
                                                   .wrap = true});
        Create(panel, ButtonDef{.name = "BtnOK",
                                .label = "OK",
                                .anchor = {0.5f, 0},
                                .position = {0, 80},
                                .size = {260, 90},
                                .color = colors::kAccent,
                                .onClick = engine::Bind(dialog, &UITipGetGift::OKBtn)});
    });
}

void GuideTemplate() {
    engine::Templates::Register("Prefabs/UITipGuide", [](GameObject& root) {
        UITipGuide* dialog;
        GameObject* panel = DialogFrame(root, dialog, {640, 900});
        Create(panel, LabelDef{.name = "Title",
                               .text = "How to play",
                               .anchor = {0.5f, 1},
                               .position = {0, -70},
                               .size = {560, 80},
                               .fontSize = 52,
                               .bold = true});
        PagerDef def;
        def.position = {0, 5};
        def.pageSize = {640, 670};
        def.pages = 2;
        def.dotsPosition = {0, -385};
        Pager pager = Create(panel, def);

        GameObject* aim = pager.pages[0];
        Create(aim,
               PictureDef{
                   .name = "Drag", .texture = "howto", .position = {0, 150}, .size = {400, 300}});
        Create(
            aim,
            LabelDef{.name = "Text",
                     .text =
                         "Drag anywhere and release: every ball you own flies the way you dragged. "
                         "A hit takes one from a brick's number. After each volley the bricks move "
                         "down a floor; if one reaches the line, the run is over.",
                     .position = {0, -120},
                     .size = {560, 200},
                     .fontSize = 28,
                     .color = colors::kMuted,
                     .wrap = true});

        GameObject* pickups = pager.pages[1];
        Create(pickups, LabelDef{.name = "Heading",
                                 .text = "Pick-ups",
                                 .position = {0, 280},
                                 .size = {560, 50},
                                 .fontSize = 36,
                                 .bold = true});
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
            Create(pickups, PictureDef{.name = std::string("Icon") + kinds[i].name,
                                       .texture = kinds[i].icon,
                                       .position = {-230, y},
                                       .size = {80, 80}});
            Create(pickups, LabelDef{.name = "IconText" + n,
                                     .text = kinds[i].name,
                                     .position = {40, y + 24},
                                     .size = {420, 40},
                                     .fontSize = 30,
                                     .bold = true,
                                     .align = engine::HorizontalAlign::Left});
            auto* what = Create(pickups, LabelDef{.name = "IconWhat" + n,
                                                  .text = kinds[i].what,
                                                  .position = {40, y - 30},
                                                  .size = {420, 56},
                                                  .fontSize = 24,
                                                  .color = colors::kMuted,
                                                  .align = engine::HorizontalAlign::Left,
                                                  .wrap = true});
            what->verticalAlign = engine::VerticalAlign::Top;
        }
        CloseButton(panel, dialog);
    });
}

void PropsGuideTemplate() {
    engine::Templates::Register("Prefabs/UITipPropsGuide", [](GameObject& root) {
        UITipPropsGuide* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 480});
        dialog->mAddBall = Create(panel, PictureDef{.name = "AddBall",
                                                    .texture = "pickup_addball",
                                                    .position = {0, 40},
                                                    .size = {150, 150}})
                               ->gameObject();
        dialog->mDoubleLife = Create(panel, PictureDef{.name = "DoubleLife",
                                                       .texture = "pickup_doublelife",
                                                       .position = {0, 40},
                                                       .size = {150, 150}})
                                  ->gameObject();
        dialog->mFaker = Create(panel, PictureDef{.name = "Faker",
                                                  .texture = "pickup_faker",
                                                  .position = {0, 40},
                                                  .size = {150, 150}})
                             ->gameObject();
        dialog->uiTitle = Create(panel, LabelDef{.name = "Title",
                                                 .anchor = {0.5f, 0},
                                                 .position = {0, 90},
                                                 .size = {540, 60},
                                                 .fontSize = 34,
                                                 .bold = true});
        CloseButton(panel, dialog);
    });
}

void NoStarsTemplate() {
    engine::Templates::Register("Prefabs/UITipNoStars", [](GameObject& root) {
        UITipNoStars* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 500});
        Create(panel, LabelDef{.name = "Title",
                               .text = "Not enough coins",
                               .anchor = {0.5f, 1},
                               .position = {0, -75},
                               .size = {540, 70},
                               .fontSize = 44,
                               .bold = true});
        Create(panel, LabelDef{.name = "Message",
                               .text = "Continuing costs 30 coins. Watch a video for 5 more?",
                               .anchor = {0.5f, 1},
                               .position = {0, -175},
                               .size = {520, 110},
                               .fontSize = 30,
                               .color = colors::kMuted,
                               .wrap = true});
        CoinsLine(panel, {0, -265});
        Create(panel, ButtonDef{.name = "BtnVideo",
                                .label = "Watch",
                                .anchor = {0.5f, 0},
                                .position = {0, 85},
                                .size = {260, 90},
                                .color = colors::kBlue,
                                .fontSize = 36,
                                .onClick = engine::Bind(dialog, &UITipNoStars::WatchVideo)});
        CloseButton(panel, dialog);
    });
}

void RateTemplate() {
    engine::Templates::Register("Prefabs/UITipRate", [](GameObject& root) {
        UITipRate* dialog;
        GameObject* panel = DialogFrame(root, dialog, {640, 440});
        Create(panel, LabelDef{.name = "Title",
                               .text = "Enjoying Volley?",
                               .anchor = {0.5f, 1},
                               .position = {0, -75},
                               .size = {560, 70},
                               .fontSize = 46,
                               .bold = true});
        Create(panel, LabelDef{.name = "Message",
                               .text = "Rate it and get 5 coins",
                               .anchor = {0.5f, 1},
                               .position = {0, -140},
                               .size = {560, 50},
                               .fontSize = 30,
                               .color = colors::kMuted});
        for (int i = 0; i < 5; ++i) {
            auto* off = Create(panel, PictureDef{.name = "Star" + std::to_string(i + 1),
                                                 .texture = "star_off",
                                                 .anchor = {0.5f, 0},
                                                 .position = {-220.f + 110 * i, 130},
                                                 .size = {96, 96},
                                                 .raycastTarget = true});
            auto* on = Create(off->gameObject(),
                              PictureDef{.name = "On", .texture = "star_on", .size = {96, 96}});
            auto* toggle = off->gameObject()->AddComponent<engine::Toggle>();
            toggle->graphic = on->gameObject();
            toggle->SetIsOnWithoutNotify(false);
            dialog->mStars.emplace_back(toggle);
        }
        CloseButton(panel, dialog);
    });
}

void VideoHintsTemplate() {
    engine::Templates::Register("Prefabs/UITipVideoAddHints", [](GameObject& root) {
        UITipVideoAddHints* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 420});
        Create(panel, LabelDef{.name = "Title",
                               .text = "Free coins",
                               .anchor = {0.5f, 1},
                               .position = {0, -75},
                               .size = {540, 70},
                               .fontSize = 46,
                               .bold = true});
        Create(panel, LabelDef{.name = "Message",
                               .text = "Watch a short video for 5 coins.",
                               .size = {540, 60},
                               .fontSize = 30,
                               .color = colors::kMuted});
        Create(panel, ButtonDef{.name = "BtnVideo",
                                .label = "Watch",
                                .anchor = {0.5f, 0},
                                .position = {0, 80},
                                .size = {260, 90},
                                .color = colors::kBlue,
                                .fontSize = 36,
                                .onClick = engine::Bind(dialog, &UITipVideoAddHints::WatchVideo)});
        CloseButton(panel, dialog);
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
