// The floating dialogs' templates: options, continue, quit and the gift; the tips have a file
// of their own.
#include "app/dialog_frame.h"
#include "app/panel_fit.h"
#include "app/scenes.h"
#include "engine/templates.h"
#include "ui/ui_continue.h"
#include "ui/ui_option.h"
#include "ui/ui_tips.h"

namespace app {
namespace {

using namespace ui;

// Registers the builder of the options dialog. The lambda captures nothing, so it does not depend
// on anything local to this function, whenever it runs. The other templates here follow the same
// pattern: the frame first, then the controls from the top of the panel down.
void OptionTemplate() {
    engine::Templates::Register("Prefabs/UIOption", [](GameObject& root) {
        // Left unset because DialogFrame fills it by reference. Its type also tells DialogFrame
        // which component to add to the root, so nothing may use the pointer before that call.
        UIOption* dialog;
        // The size is turned into anchor fractions of a 720 by 1280 canvas: a width of 600 spans
        // 60 to 660, or about 0.083 to 0.917. The returned object is the root itself.
        GameObject* panel = DialogFrame(root, dialog, {600, 760});
        dialog->mTitle = Create(panel, LabelDef{.name = "Title",
                                                .text = "Options",
                                                .anchor = {0.5f, 1},
                                                .position = {0, -70},
                                                .size = {520, 80},
                                                .fontSize = 56,
                                                .bold = true});
        // Offsets count from the middle of the top edge, so going down is negative. A label and
        // its switch share one height, and the music row sits 100 lower.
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
        // This button spans -255 to 15 and Share 35 to 255, so the unequal pair is still centred
        // on the panel, with a gap of 20.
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
        // The dialog stores the button's game object rather than the button, so that hiding it
        // takes the caption away too. The same holds for "Give up" below.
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
        // Starts 20 below Resume and ends at -675, which leaves 85 of the 760-high panel free
        // beneath it.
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
        // Anchored to the panel's top right corner, so it needs no new position when the size
        // given to DialogFrame changes.
        CloseButton(panel, dialog);
        // "Options" hides the pause buttons: the panel ends below what is shown.
        auto* fit = panel->AddComponent<PanelFit>();
        // This is the background child that DialogFrame names "Panel", not the variable panel,
        // which is the root the controls are anchored to. Renaming that child would make this
        // lookup miss.
        fit->panel = panel->Find("Panel");
        fit->margin = 55;
    });
}

// The game-over dialog. Its rows are packed tightly, from the title down to a last pair of buttons
// ending at -630 of 690, so moving one row means moving those under it.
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
        // The box reaches from -125 to -225 and so stops 20 above the continue button; a longer
        // message that wraps to more lines has to fit in those 100 units.
        Create(panel, LabelDef{.name = "Message",
                               .text = "Continue and clear the three floors at the line?",
                               .anchor = {0.5f, 1},
                               .position = {0, -175},
                               .size = {540, 100},
                               .fontSize = 30,
                               .color = colors::kMuted,
                               .wrap = true});
        // Created without a label of its own: the coin and the text are added as its children
        // below, so both move and hide with the button.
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
        // Inside the button the coin covers -180 to -120 and this box -120 to 200, so they meet
        // without overlapping.
        Create(cont->gameObject(), LabelDef{.name = "Label",
                                            .text = "Continue  30",
                                            .position = {40, 0},
                                            .size = {320, 80},
                                            .fontSize = 40,
                                            .bold = true});
        // The text is 40 high, from -360 to -400: 5 below the continue button and 20 above the
        // video button.
        CoinsLine(panel, {0, -380});
        Create(panel, ButtonDef{.name = "BtnVideo",
                                .label = "Watch a video",
                                .anchor = {0.5f, 1},
                                .position = {0, -465},
                                .size = {440, 90},
                                .color = colors::kBlue,
                                .fontSize = 34,
                                .onClick = engine::Bind(dialog, &UIContinue::FreeVideo)});
        // Retry covers -220 to -10 and Home 10 to 220, so their outer edges line up with the
        // 440-wide buttons above.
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

// A short panel whose texts hang from the top edge while the buttons stand on the bottom edge, so
// a change of height only widens or narrows the space between them.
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
        // Ends 230 below the top, which is 190 above the bottom of the 420-high panel; the buttons
        // reach up to 125, so 65 remain between them.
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
        // Closes with the same call and argument as the X of CloseButton, which this dialog does
        // not have.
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

// The gift dialog. The picture, the count and the description are kept in the dialog's fields; the
// OK button needs none, as its click calls the dialog.
void GiftTemplate() {
    engine::Templates::Register("Prefabs/UITipGetGift", [](GameObject& root) {
        UITipGetGift* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 600});
        // The field takes the game object, not the picture. The picture ends at -225, 5 above the
        // count's box.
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
        // Names no anchor, so its offset is measured from LabelDef's default one and not from the
        // top edge that the count above uses. Wrapping lets a description wider than 540 break
        // into lines.
        dialog->mTipsDesc = Create(panel, LabelDef{.name = "TipsDesc",
                                                   .position = {0, -80},
                                                   .size = {540, 110},
                                                   .fontSize = 34,
                                                   .wrap = true});
        // Stands on the bottom edge, from 35 to 125 above it, and keeps that place if the panel's
        // height changes.
        Create(panel, ButtonDef{.name = "BtnOK",
                                .label = "OK",
                                .anchor = {0.5f, 0},
                                .position = {0, 80},
                                .size = {260, 90},
                                .color = colors::kAccent,
                                .onClick = engine::Bind(dialog, &UITipGetGift::OKBtn)});
    });
}

}  // namespace

// Has to run before one of these dialogs is created by its path, since the path means nothing to
// Templates until then.
void RegisterDialogTemplates() {
    OptionTemplate();
    ContinueTemplate();
    QuitTemplate();
    GiftTemplate();
    RegisterTipTemplates();
}

}  // namespace app
