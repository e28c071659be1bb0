/*
 * Builds the main scene in code: one canvas holding the home screen and the game screen, then the
 * event system, the audio object and the UI root. The helpers at the top add recurring pieces such
 * as walls, gift icons and fade covers. BuildHome and BuildGame each create a tree of objects,
 * hand the parts their components need to UIHome, UIGame and Player, and return the screen.
 * BuildMainScene gives both screens to UIControl and ends with WireGame, which connects the
 * gameplay hooks to the finished game screen. Positions inside the field count from the centre of
 * column 0.
 */
#include "app/coins_label.h"
#include "app/drag_hint.h"
#include "app/game_wiring.h"
#include "app/scenes.h"
#include "app/screen_fade.h"
#include "app/ui_builder.h"
#include "engine/bind.h"
#include "engine/event_system.h"
#include "engine/line_renderer.h"
#include "engine/physics.h"
#include "engine/texture.h"
#include "engine/tween_animation.h"
#include "game/board.h"
#include "game/bottom_border_check.h"
#include "game/dead_line_check.h"
#include "game/player.h"
#include "game/speaker.h"
#include "platform/screen_layers.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"
#include "ui/ui_gift_icon.h"
#include "ui/ui_home.h"

namespace app {
namespace {

using namespace ui;
using engine::TweenAnimation;

constexpr int kLayerWall = 5;

// Grows an object from the given scale to full size on both axes. The tween is returned so that
// the caller can keep it, as BuildHome does in UIHome's anims; nothing here plays it.
TweenAnimation* ScaleIn(GameObject* o, float from, float duration,
                        engine::Ease ease = engine::Ease::OutBack) {
    auto* anim = o->AddComponent<TweenAnimation>();
    anim->property = engine::TweenProperty::Scale;
    anim->from = Vec2{from, from};
    anim->to = {1, 1};
    anim->duration = duration;
    anim->ease = ease;
    return anim;
}

// A cover in the background's colour that fades out each time the screen is shown.
void FadeIn(GameObject* screen) {
    engine::Image* cover =
        Create(screen, StretchDef{.name = "FadeCover"})->AddComponent<engine::Image>();
    cover->color = Hex(0x1b1f3b);
    // The cover stretches over the whole screen, so as a raycast target it would take the touches
    // meant for the buttons under it.
    cover->raycastTarget = false;
    cover->gameObject()->AddComponent<ScreenFade>()->cover = cover;
}

// Hidden until the promotion data is ready; opens the more-games board or shows a self ad.
struct GiftIconDef {
    Vec2 anchor{1, 1};
    Vec2 position{0, 0};
    float size = 120;
    bool showMoreDialog = true;
};

// UIGiftIcon sits on the holder while the picture and button sit on a child, so the child can be
// hidden without switching off the object that carries the component.
void Create(GameObject* parent, const GiftIconDef& def) {
    const Vec2 size{def.size, def.size};
    GameObject* holder = Create(parent, RectDef{"GiftIcon", def.anchor, def.position, size});
    auto* gift = holder->AddComponent<UIGiftIcon>();
    engine::Image* icon = Create(
        holder, PictureDef{.name = "Icon", .texture = "gift", .size = size, .raycastTarget = true});
    gift->uiGiftGo = icon->gameObject();
    gift->uiGift = icon;
    gift->uiGiftBtn = icon->gameObject()->AddComponent<UIButton>();
    gift->showMoreDialog = def.showMoreDialog;
}

// centre and size are in field units. The size is given twice, to the rect and to the collider,
// and it is the collider that balls meet; nothing is drawn.
void Wall(GameObject* field, const char* name, Vec2 centre, Vec2 size) {
    GameObject* wall =
        Create(field, RectDef{.name = name, .anchor = {0, 0}, .position = centre, .size = size});
    wall->SetLayer(kLayerWall);
    wall->AddComponent<engine::BoxCollider2D>()->size = size;
}

UIHome* BuildHome(GameObject* canvas) {
    GameObject* root = Create(canvas, StretchDef{.name = "UIHome"});
    auto* home = root->AddComponent<UIHome>();
    // Everything that scales in goes under Content. The fade cover is added to root instead, so it
    // keeps covering the full screen while Content is still at 0.92 of its size.
    GameObject* content = Create(root, StretchDef{.name = "Content"});
    home->anims.emplace_back(ScaleIn(content, 0.92f, 0.25f));
    // A few bricks as decoration, in the game's own colours.
    const unsigned colours[] = {0x3c64e6, 0x28a0d2, 0x00b4b4, 0x28b48c, 0xf0b41e};
    for (int i = 0; i < 5; ++i) {
        // The five bricks stand 120 apart from x -240 to 240, the odd ones 40 lower at y 360, and
        // carry the numbers 3, 7, 11, 15 and 19.
        auto* b = Create(content, PictureDef{.name = "Deco" + std::to_string(i),
                                             .texture = "brick",
                                             .position = {-240.f + 120 * i, 400.f - (i % 2) * 40},
                                             .size = {90, 90},
                                             .tint = Hex(colours[i])});
        Create(b->gameObject(), LabelDef{.name = "N",
                                         .text = std::to_string(3 + i * 4),
                                         .size = {90, 90},
                                         .fontSize = 38,
                                         .bold = true});
    }
    Create(content, LabelDef{.name = "Title",
                             .text = "Volley",
                             .position = {0, 210},
                             .size = {640, 170},
                             .fontSize = 130,
                             .bold = true});
    Create(content, LabelDef{.name = "Subtitle",
                             .text = "aim  -  release  -  break the bricks",
                             .position = {0, 110},
                             .size = {640, 50},
                             .fontSize = 30,
                             .color = colors::kMuted});
    home->mCheckpointText = Create(content, LabelDef{.name = "CheckpointText",
                                                     .text = "No Checkpoint",
                                                     .position = {0, 20},
                                                     .size = {600, 60},
                                                     .fontSize = 36,
                                                     .color = colors::kWarm,
                                                     .bold = true});
    Create(content, ButtonDef{.name = "BtnPlay",
                              .label = "Play",
                              .position = {0, -120},
                              .size = {360, 120},
                              .color = colors::kAccent,
                              .fontSize = 56,
                              .onClick = engine::Bind(home, &UIHome::ShowGame)});
    Create(content, ButtonDef{.name = "BtnOption",
                              .label = "Options",
                              .position = {-130, -270},
                              .size = {230, 96},
                              .color = colors::kBlue,
                              .fontSize = 36,
                              .onClick = engine::Bind(home, &UIHome::ShowOption)});
    Create(content, ButtonDef{.name = "BtnVideo",
                              .label = "Free Coins",
                              .position = {130, -270},
                              .size = {230, 96},
                              .color = colors::kWarm,
                              .fontSize = 36,
                              .onClick = engine::Bind(home, &UIHome::WatchAds)});
    FadeIn(root);
    Create(content, GiftIconDef{.position = {-90, -100}});
    // Across from the gift, where a reward from a video, the board or a rating is seen to land.
    Create(content, CoinCounterDef{.anchor = {0, 1}, .position = {70, -100}});
    return home;
}

UIGame* BuildGame(GameObject* canvas) {
    GameObject* root = Create(canvas, StretchDef{.name = "UIGame"});
    auto* game = root->AddComponent<UIGame>();

    // The field: its origin is the centre of column 0, so the board's cells need no offset.
    GameObject* field =
        Create(root, RectDef{.name = "Field", .anchor = {0, 0}, .position = {kFieldX, kFieldY}});
    // The pivot moves to the corner only after Create has placed the object, so the position is
    // set once more to make sure the field's origin ends at {kFieldX, kFieldY}.
    field->GetTransform().pivot = {0, 0};
    field->GetTransform().SetAnchoredPosition({kFieldX, kFieldY});
    // Centred at {300, 380}, the frame spans x -56 to 656 and y -90 to 850. That is 6 beyond the
    // inner faces of the side walls and 10 above that of the top wall, so a ball bounces just
    // inside the visible edge.
    Create(field, PanelDef{.name = "Frame",
                           .anchor = {0, 0},
                           .position = {300, 380},
                           .size = {712, 940},
                           .color = Hex(0x232852),
                           .radius = 18,
                           .raycastTarget = false});
    // Bricks sliding in from above and debris spraying from a hit stay inside the frame; below
    // it the launcher's ball count stays in sight.
    const float frameTop = 380 + 940 / 2.f;
    // Given as x, y, width and height in field units. It runs from x -56 to 656 and starts kFieldY
    // below the field's origin, at the bottom of the screen. The height adds kFieldY back, so the
    // top edge comes out at 850, the top of the frame.
    field->SetClipRect({300 - 712 / 2.f, -kFieldY, 712, frameTop + kFieldY});
    // Only the visible mark, from y 6 to 10. Detection is done by the DeadLine trigger further
    // down, so moving one means moving the other.
    Create(field, PanelDef{.name = "DangerLine",
                           .anchor = {0, 0},
                           .position = {300, 8},
                           .size = {700, 4},
                           .color = colors::kDanger * engine::Color{1, 1, 1, 0.5f},
                           .radius = 2,
                           .raycastTarget = false});

    GameObject* boardObject = GameObject::Create("Board", field);
    // A point without size, 55 below the top wall's inner face at 840. Its x of 0 is the centre of
    // column 0. The same object is also handed over as the parent for bricks, so their positions
    // share this origin.
    boardObject->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 785}, {0, 0});
    auto* board = boardObject->AddComponent<Board>();
    board->mBrickParent = boardObject;
    game->mBoard = board;

    // Each centre is pushed out by half the wall's thickness, which puts the inner faces at -50,
    // 650 and 840: the left wall, for instance, covers x -90 to -50. The side walls reach up to
    // 1080 and the top one runs from -100 to 700, so they overlap at the corners and leave no gap
    // for a ball.
    Wall(field, "WallLeft", {-50 - 20, 380}, {40, 1400});
    Wall(field, "WallRight", {650 + 20, 380}, {40, 1400});
    Wall(field, "WallTop", {300, 840 + 20}, {800, 40});

    // The centre lies 100 below the intended top edge because the box is 200 high. That edge ends
    // 2 units under a ball whose centre is at kLaunchY, so a ball at launch height does not touch
    // the catcher.
    GameObject* bottom = Create(field, RectDef{.name = "BottomBorder",
                                               .anchor = {0, 0},
                                               .position = {300, kLaunchY - kBallRadius - 2 - 100},
                                               .size = {800, 200}});
    bottom->SetLayer(kLayerBallCatcher);
    auto* catcher = bottom->AddComponent<engine::BoxCollider2D>();
    catcher->size = {800, 200};
    // As a trigger it reports the ball to BottomBorderCheck without bouncing it back.
    catcher->isTrigger = true;
    bottom->AddComponent<BottomBorderCheck>();

    // Bricks resting six floors below the newest sit at 85; the next move crosses this line.
    GameObject* dead = Create(
        field,
        RectDef{.name = "DeadLine", .anchor = {0, 0}, .position = {300, 5}, .size = {700, 20}});
    dead->SetLayer(kLayerDeadLine);
    auto* deadBody = dead->AddComponent<engine::Rigidbody2D>();
    deadBody->bodyType = engine::BodyType::Dynamic;  // static bricks are only seen by a moving body
    auto* deadBox = dead->AddComponent<engine::BoxCollider2D>();
    // Centred at 5 and 20 high, the trigger covers y -5 to 15 and lies around the drawn danger
    // line.
    deadBox->size = {700, 20};
    deadBox->isTrigger = true;
    dead->AddComponent<DeadLineCheck>();

    GameObject* playerObject =
        Create(field, RectDef{.name = "Player", .anchor = {0, 0}, .position = {300, kLaunchY}});
    auto* player = playerObject->AddComponent<Player>();
    // The gun and the resting ball are siblings under the player, so the gun can turn to aim while
    // the ball and its count stay upright.
    GameObject* gun = Create(playerObject, RectDef{.name = "Gun"});
    GameObject* line = Create(gun, RectDef{.name = "AimGuide"});
    auto* guide = line->AddComponent<engine::LineRenderer>();
    // The points are relative to the guide, which is a child of the gun, so the line turns with
    // it. It starts 30 up, just within the edge of the 64-high launcher picture at 32, and ends at
    // 420.
    guide->useWorldSpace = false;
    guide->positions = {{0, 30}, {0, 420}};
    guide->width = 5;
    guide->color = {1, 1, 1, 0.35f};
    Create(gun, PictureDef{.name = "Launcher", .texture = "launcher", .size = {64, 64}});
    GameObject* rest = Create(playerObject, RectDef{.name = "Ball"});
    // Drawn 4 units larger than kBallRadius on every side.
    Create(rest, PictureDef{.name = "Face",
                            .texture = "ball",
                            .size = {2 * kBallRadius + 8, 2 * kBallRadius + 8}});
    player->mBallsNumText = Create(rest, LabelDef{.name = "BallsNum",
                                                  .text = "x1",
                                                  .position = {0, -48},
                                                  .size = {160, 40},
                                                  .fontSize = 28,
                                                  .color = colors::kMuted,
                                                  .bold = true});
    player->mBoard = board;
    // Walls inside at -50 and 650, the top at 840; below the ball catcher nothing is in play.
    player->mFieldMin = {-50, kLaunchY - kBallRadius - 2 - 200};
    // Together with mFieldMin this repeats, as plain numbers, the inner faces of the walls and the
    // lower edge of the ball catcher. Nothing ties them together, so a change to the walls or the
    // catcher has to be made here as well.
    player->mFieldMax = {650, 840};
    player->mGun = gun;
    player->mBall = rest;
    player->mLine = line;
    // Hangs from the screen's root and not from the field, so the field's clip rect does not cut
    // it off.
    GameObject* drag = GameObject::Create("DragLine", root);
    auto* dragLine = drag->AddComponent<engine::LineRenderer>();
    dragLine->width = 6;
    dragLine->color = {1, 1, 1, 0.5f};
    player->mLineRenderer = dragLine;
    game->mPlayer = player;

    // The heads-up display along the top.
    auto hud = [](auto* part) {
        // Takes a label, a picture or a button alike and returns it unchanged, so the call can
        // wrap Create inside an assignment.
        part->gameObject()->SetDrawLayer(platform::DrawLayerOf(platform::ScreenLayer::Hud));
        return part;
    };
    hud(Create(root, ButtonDef{.name = "BtnPause",
                               .label = "II",
                               .anchor = {0, 1},
                               .position = {70, -70},
                               .size = {96, 96},
                               .color = Hex(0x3a4070),
                               .onClick = engine::Bind(game, &UIGame::PauseGame)}));
    game->mScore = hud(Create(root, LabelDef{.name = "Score",
                                             .text = "1",
                                             .anchor = {0.5f, 1},
                                             .position = {0, -70},
                                             .size = {300, 90},
                                             .fontSize = 76,
                                             .bold = true}));
    game->mBestScore = hud(Create(root, LabelDef{.name = "BestScore",
                                                 .text = "Best Score : 0",
                                                 .anchor = {0.5f, 1},
                                                 .position = {0, -140},
                                                 .size = {400, 40},
                                                 .fontSize = 28,
                                                 .color = colors::kMuted}));
    hud(Create(root, PictureDef{.name = "CoinIcon",
                                .texture = "pickup_coin",
                                .anchor = {1, 1},
                                .position = {-150, -70},
                                .size = {56, 56}}));
    game->mCoin = hud(Create(root, LabelDef{.name = "Coin",
                                            .text = "0",
                                            .anchor = {1, 1},
                                            .position = {-70, -70},
                                            .size = {100, 60},
                                            .fontSize = 40,
                                            .color = colors::kWarm,
                                            .bold = true,
                                            .align = engine::HorizontalAlign::Left}));
    // Replaces the position given to Create above, so this is the line to change when the coin
    // count has to move.
    game->mCoin->transform().SetAnchoredPosition({-60, -70});
    // At 84 wide the gift ends 188 from the right edge. The coin icon begins at 178, which leaves
    // 10 between them.
    Create(root, GiftIconDef{.position = {-230, -70}, .size = 84, .showMoreDialog = false});

    // Shown by sliding in from the right when a volley takes long. It sits in the heads-up
    // display under the coins: clear of the ball count wherever the launcher stands, and of a
    // banner along the bottom edge.
    UIButton* speed =
        hud(Create(root, ButtonDef{.name = "BtnSpeedUp",
                                   .label = ">> x1.6",
                                   .anchor = {1, 1},
                                   .position = {200, -140},
                                   .size = {190, 60},
                                   .color = colors::kWarm,
                                   .fontSize = 30,
                                   .onClick = engine::Bind(game, &UIGame::BallsSpeedUp)}));
    auto* slide = speed->gameObject()->AddComponent<TweenAnimation>();
    slide->property = engine::TweenProperty::AnchoredPosition;
    // The same place the button was created at. Its centre is 200 past the right edge and it is
    // 190 wide, so its left side is still 105 outside the screen. At the end of the slide its
    // right side is 20 inside.
    slide->from = Vec2{200, -140};
    slide->to = {-115, -140};
    slide->duration = 0.3f;
    slide->ease = engine::Ease::OutBack;
    // The player gets the tween rather than the button, since showing the button means playing
    // this slide.
    player->mBtnSpeedUp = slide;

    // In the band between the dead line and the launcher, where no brick or pick-up can be;
    // the hand drags up, over and over.
    GameObject* hint = Create(
        root,
        RectDef{.name = "DragGuide", .anchor = {0.5f, 0}, .position = {0, 226}, .size = {680, 52}});
    // DragHint sits on the outer object and is given this inner one, while UIGame gets the outer
    // one as mDragGuide. The two can therefore be shown and hidden independently, and hiding the
    // content leaves DragHint's own object active.
    GameObject* hintContent = Create(hint, StretchDef{.name = "Content"});
    auto* keepOff = hint->AddComponent<DragHint>();
    keepOff->content = hintContent;
    keepOff->board = boardObject;
    // The hint belongs to the screen and not to the field, so kFieldY converts the trigger's field
    // height of 5 into the screen's units.
    keepOff->top = kFieldY + 5;  // the dead line
    Create(hintContent, LabelDef{.name = "Text",
                                 .text = "Drag to aim, release to shoot",
                                 .position = {-30, 0},
                                 .size = {560, 30},
                                 .fontSize = 26});
    auto* hand = Create(hintContent, PictureDef{.name = "Hand",
                                                .texture = "hand",
                                                .position = {270, -8},
                                                .size = {36, 36},
                                                .tint = {1, 1, 1, 0.9f}});
    auto* handDrag = hand->gameObject()->AddComponent<TweenAnimation>();
    handDrag->property = engine::TweenProperty::AnchoredPosition;
    // Starts where the picture was placed, then moves 20 left and 16 up. With loops at -1 it
    // repeats without end, and autoPlay starts it without a call from anyone.
    handDrag->from = Vec2{270, -8};
    handDrag->to = {250, 8};
    handDrag->duration = 0.9f;
    handDrag->ease = engine::Ease::InOutQuad;
    handDrag->loops = -1;
    handDrag->autoPlay = true;
    game->mDragGuide = hint;

    // The banner lies across the field, so it must not be a raycast target or it would take the
    // player's drags.
    engine::Image* banner = Create(root, PanelDef{.name = "CheckpointBanner",
                                                  .position = {0, 120},
                                                  .size = {560, 130},
                                                  .color = colors::kAccent,
                                                  .radius = 30,
                                                  .raycastTarget = false});
    Create(banner->gameObject(), LabelDef{.name = "Text",
                                          .text = "Checkpoint!",
                                          .size = {560, 130},
                                          .fontSize = 60,
                                          .bold = true});
    // Keeps the banner invisible until the tween is played, and matches the tween's starting scale
    // so that it does not jump. OutBack carries it a little past full size before it settles at 1.
    banner->transform().localScale = {0, 0};
    auto* pop = banner->gameObject()->AddComponent<TweenAnimation>();
    pop->property = engine::TweenProperty::Scale;
    pop->from = Vec2{0, 0};
    pop->to = {1, 1};
    pop->duration = 0.35f;
    pop->ease = engine::Ease::OutBack;
    game->mCheckpointAnim = pop;
    // Called last, so the cover comes after every other child of the game screen.
    FadeIn(root);
    return game;
}

}  // namespace

void BuildMainScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    // Places the canvas with its lower left corner at {0, 0} and its upper right at {720, 1280},
    // the same layout as the loading scene's canvas.
    canvas->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
    engine::Image* bg =
        Create(canvas, StretchDef{.name = "Background"})->AddComponent<engine::Image>();
    bg->color = Hex(0x1b1f3b);
    bg->raycastTarget = false;
    UIHome* home = BuildHome(canvas);
    UIGame* game = BuildGame(canvas);

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Speaker::CreateInScene(GameObject::Create("Audio"));

    // Comes after both screens because it is handed pointers to them.
    auto* root = GameObject::Create("UIRoot")->AddComponent<UIControl>();
    root->canvas = canvas;
    root->uiHome = home;
    root->uiGame = game;
    // Needs only the game screen. The hooks that use the UI root look it up through gUIControl
    // when they are called, so root is not passed on.
    WireGame(game);
}

}  // namespace app
