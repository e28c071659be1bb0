// The tips' templates: small dialogs that explain, thank or offer a video.
#include <string>

#include "app/dialog_frame.h"
#include "engine/templates.h"
#include "ui/ui_tips.h"

namespace app {
namespace {

using namespace ui;

// A tip with a title, a message and OK.
template <class T>
struct SimpleTipDef {
    // The strings are held as bare pointers, so they must live as long as the template does.
    // Literals, as passed in RegisterTipTemplates, last for the whole program.
    const char* path = "";
    const char* title = "";
    const char* message = "";
    // A member of the dialog class T itself, so a tip can name its own action without a builder of
    // its own.
    void (T::*onOk)() = nullptr;  // instead of OK's plain close
    const char* okLabel = "OK";
};

template <class T>
void Register(const SimpleTipDef<T>& def) {
    // The definition is captured by copy because the caller passes a temporary, which is gone once
    // the registration statement ends, while the builder may run later.
    engine::Templates::Register(def.path, [def](GameObject& root) {
        T* dialog;
        // The dialog pointer is unset until DialogFrame fills it in, and the button bindings below
        // need it. The frame therefore has to be made before anything else.
        GameObject* panel = DialogFrame(root, dialog, {600, 420});
        // The anchor is the middle of the panel's top edge and y points up, so -70 places the
        // title 70 units below that edge. The button below uses the bottom edge in the same way,
        // with a positive offset.
        Create(panel, LabelDef{.name = "Title",
                               .text = def.title,
                               .anchor = {0.5f, 1},
                               .position = {0, -70},
                               .size = {520, 70},
                               .fontSize = 46,
                               .bold = true});
        Create(panel, LabelDef{.name = "Message",
                               .text = def.message,
                               .position = {0, -10},
                               .size = {520, 150},
                               .fontSize = 32,
                               .color = colors::kMuted,
                               .wrap = true});
        // Starts out with the plain close as its action; the definition is completed before the
        // button is created from it.
        ButtonDef ok{.name = "BtnOK",
                     .label = def.okLabel,
                     .anchor = {0.5f, 0},
                     .position = {0, 80},
                     .size = {240, 90},
                     .onClick = engine::Bind(dialog, &T::Close, true)};
        // Replaces the close rather than adding to it, so a tip with its own action must close
        // itself from there if it is to go away.
        if (def.onOk) ok.onClick = engine::Bind(dialog, def.onOk);
        Create(panel, ok);
        CloseButton(panel, dialog);
    });
}

// The guide is a pager of two pages inside one panel: how to aim, then what the pick-ups do. The
// title and the close button belong to the panel, not to a page, so they stay put while the pages
// change.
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
        // A page is as wide as the panel, 640, but only 670 of its 900 units high, which leaves
        // room for the title above and the dots below. The page count must cover the indexes used
        // further down, 0 and 1.
        PagerDef def;
        def.position = {0, 5};
        def.pageSize = {640, 670};
        def.pages = 2;
        def.dotsPosition = {0, -385};
        Pager pager = Create(panel, def);

        // Whatever is created under this object belongs to the first page and moves with it;
        // positions are relative to the page, not to the panel.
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
        // One row of the second page: the texture of the icon, the short name beside it and the
        // explanation under the name.
        struct Pickup {
            const char *icon, *name, *what;
        };
        // The 30 in the coin row is plain text, as is the one in the message of UITipNoStars. A
        // change to the price has to be made in both by hand.
        const Pickup kinds[] = {
            {"pickup_addball", "+1 ball", "One more ball from the next volley"},
            {"pickup_coin", "coin", "Collect 30 to continue a lost run"},
            {"pickup_doublelife", "2nd life", "Balls through it bounce off the bottom once"},
            {"pickup_faker", "clone", "A ball through it splits into two"},
        };
        // The limit is the number of rows in kinds and must be changed along with it.
        for (int i = 0; i < 4; ++i) {
            // Rows go down in steps of 130: 170, 40, -90 and -220. A fifth would land at -350,
            // beyond the lower half of a page 670 high, so another row needs tighter spacing as
            // well.
            const float y = 170 - 130.f * i;
            const std::string n = std::to_string(i);
            // The icon objects are named after the pick-up, such as Iconcoin, while the two labels
            // carry the row number, such as IconText1. The explicit string is needed because two
            // character pointers cannot be added.
            Create(pickups, PictureDef{.name = std::string("Icon") + kinds[i].name,
                                       .texture = kinds[i].icon,
                                       .position = {-230, y},
                                       .size = {80, 80}});
            // The name sits 24 above the row's centre and the explanation 30 below it, so the
            // first row has them at 194 and 140, next to an icon at 170. Both labels share x and
            // width, so their left-aligned texts line up.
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
            // Set on the finished label. Aligned to the top, an explanation begins right under its
            // name whether it takes one line or wraps onto two.
            what->verticalAlign = engine::VerticalAlign::Top;
        }
        CloseButton(panel, dialog);
    });
}

// One dialog serves three pick-ups: their pictures lie on the same spot, and the template hides
// none of them. The choice of what to show is left to UITipPropsGuide, which gets hold of each
// picture and of the title through its fields.
void PropsGuideTemplate() {
    engine::Templates::Register("Prefabs/UITipPropsGuide", [](GameObject& root) {
        UITipPropsGuide* dialog;
        GameObject* panel = DialogFrame(root, dialog, {600, 480});
        // Create returns the component; the field takes its game object, so the picture can be
        // handled as a whole object.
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
        // Created without text, since the wording depends on which pick-up is explained. It hangs
        // from the bottom edge, under the picture.
        dialog->uiTitle = Create(panel, LabelDef{.name = "Title",
                                                 .anchor = {0.5f, 0},
                                                 .position = {0, 90},
                                                 .size = {540, 60},
                                                 .fontSize = 34,
                                                 .bold = true});
        CloseButton(panel, dialog);
    });
}

// Offers a video when the coins don't cover a continue. Title, message and coin line are placed
// from the top edge and the button from the bottom one, so a change to the panel's height opens or
// closes the gap between them.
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
        // Price and reward are fixed words here and follow no setting, so they must be kept in
        // step with the amounts the game really uses.
        Create(panel, LabelDef{.name = "Message",
                               .text = "Continuing costs 30 coins. Watch a video for 5 more?",
                               .anchor = {0.5f, 1},
                               .position = {0, -175},
                               .size = {520, 110},
                               .fontSize = 30,
                               .color = colors::kMuted,
                               .wrap = true});
        // Shows the coins below the message, at 265 under the top edge, so the player can compare
        // them with the price just named.
        CoinsLine(panel, {0, -265});
        // The button is bound to WatchVideo alone; nothing in this template closes the dialog when
        // it is pressed.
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

// Builds five star toggles and hands them to the dialog, which can tell the rating from their
// order. There is no confirm button, only the stars and the close button.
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
        // The stars stand 110 apart from -220 to 220, so the third is at 0 and the row is centred.
        // At 96 wide they leave gaps of 14 and reach 268 to either side, inside the panel's 320.
        for (int i = 0; i < 5; ++i) {
            // The unlit star is the one that takes touches, as it carries the toggle. Names count
            // from 1, so index 0 is Star1.
            auto* off = Create(panel, PictureDef{.name = "Star" + std::to_string(i + 1),
                                                 .texture = "star_off",
                                                 .anchor = {0.5f, 0},
                                                 .position = {-220.f + 110 * i, 130},
                                                 .size = {96, 96},
                                                 .raycastTarget = true});
            // The lit star is a child of the unlit one and of the same size, so it covers it when
            // shown and moves along with it.
            auto* on = Create(off->gameObject(),
                              PictureDef{.name = "On", .texture = "star_on", .size = {96, 96}});
            auto* toggle = off->gameObject()->AddComponent<engine::Toggle>();
            toggle->graphic = on->gameObject();
            // Sets the starting state quietly, so that building the dialog is not taken for a tap
            // on a star. The graphic is assigned first so that it is known when the state is set.
            toggle->SetIsOnWithoutNotify(false);
            // Added from left to right, so position i in mStars is the star numbered i + 1;
            // another order would change what a tap means.
            dialog->mStars.emplace_back(toggle);
        }
        CloseButton(panel, dialog);
    });
}

// Much like the tip for missing coins, but with no price and no coin line: it only offers the
// video.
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
        // The 5 is also written in the messages of UITipNoStars and UITipVideoOpen, so a new
        // reward means changing all three texts.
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

// Five tips need a layout of their own and have a builder each; the last two are only a title, a
// message and a button, and share Register. A new tip of that simple kind needs just another
// definition here.
void RegisterTipTemplates() {
    GuideTemplate();
    PropsGuideTemplate();
    NoStarsTemplate();
    RateTemplate();
    VideoHintsTemplate();
    // Shown only while a video is loaded: it says so, and its button plays it.
    Register(SimpleTipDef<UITipVideoOpen>{
        .path = "Prefabs/UITipVideoOpen",
        .title = "Video ready",
        .message = "A video is ready. Watch it to the end for 5 coins.",
        .onOk = &UITipVideoOpen::OKBtn,
        .okLabel = "Watch"});
    // Leaves onOk and okLabel at their defaults, so the button reads OK and simply closes the tip.
    Register(SimpleTipDef<UITipVideoUnavailable>{
        .path = "Prefabs/UITipVideoUnavailable",
        .title = "No video",
        .message = "There is no video to watch right now. Try again later."});
}

}  // namespace app
