#include "app/coins_label.h"
#include "app/drag_hint.h"
#include "app/scenes.h"
#include "app/screen_fade.h"
#include "app/ui_builder.h"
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
using engine::Ref;
using engine::TweenAnimation;

constexpr int kLayerWall = 5;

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
    engine::Image* cover = Stretch(screen, "FadeCover")->AddComponent<engine::Image>();
    cover->color = Hex(0x1b1f3b);
    cover->raycastTarget = false;
    cover->gameObject()->AddComponent<ScreenFade>()->cover = cover;
}

// Hidden until the promotion data is ready; opens the more-games board or shows a self ad.
void GiftIcon(GameObject* parent, Vec2 anchor, Vec2 position, float size, bool showMoreDialog) {
    GameObject* holder = Rect(parent, "GiftIcon", anchor, position, {size, size});
    auto* gift = holder->AddComponent<UIGiftIcon>();
    engine::Image* icon = Picture(holder, "Icon", "gift", {0.5f, 0.5f}, {0, 0}, {size, size});
    icon->raycastTarget = true;
    gift->uiGiftGo = icon->gameObject();
    gift->uiGift = icon;
    gift->uiGiftBtn = icon->gameObject()->AddComponent<UIButton>();
    gift->showMoreDialog = showMoreDialog;
}

void Wall(GameObject* field, const char* name, Vec2 centre, Vec2 size) {
    GameObject* wall = Rect(field, name, {0, 0}, centre, size);
    wall->SetLayer(kLayerWall);
    wall->AddComponent<engine::BoxCollider2D>()->size = size;
}

UIHome* BuildHome(GameObject* canvas) {
    GameObject* root = Stretch(canvas, "UIHome");
    auto* home = root->AddComponent<UIHome>();
    GameObject* content = Stretch(root, "Content");
    home->anims.emplace_back(ScaleIn(content, 0.92f, 0.25f));
    // A few bricks as decoration, in the game's own colours.
    const unsigned colours[] = {0x3c64e6, 0x28a0d2, 0x00b4b4, 0x28b48c, 0xf0b41e};
    for (int i = 0; i < 5; ++i) {
        auto* b = Picture(content, "Deco" + std::to_string(i), "brick", {0.5f, 0.5f},
                          {-240.f + 120 * i, 400.f - (i % 2) * 40}, {90, 90}, Hex(colours[i]));
        Label(b->gameObject(), "N", std::to_string(3 + i * 4), {0.5f, 0.5f}, {0, 0}, {90, 90}, 38,
              colors::kText, true);
    }
    Label(content, "Title", "Volley", {0.5f, 0.5f}, {0, 210}, {640, 170}, 130, colors::kText, true);
    Label(content, "Subtitle", "aim  -  release  -  break the bricks", {0.5f, 0.5f}, {0, 110},
          {640, 50}, 30, colors::kMuted);
    home->mCheckpointText = Label(content, "CheckpointText", "No Checkpoint", {0.5f, 0.5f}, {0, 20},
                                  {600, 60}, 36, colors::kWarm, true);
    Ref<UIHome> h(home);
    Button(
        content, "BtnPlay", "Play", {0.5f, 0.5f}, {0, -120}, {360, 120}, colors::kAccent,
        [h] {
            if (h) h->ShowGame();
        },
        56);
    Button(
        content, "BtnOption", "Options", {0.5f, 0.5f}, {-130, -270}, {230, 96}, colors::kBlue,
        [h] {
            if (h) h->ShowOption();
        },
        36);
    Button(
        content, "BtnVideo", "Free Coins", {0.5f, 0.5f}, {130, -270}, {230, 96}, colors::kWarm,
        [h] {
            if (h) h->WatchAds();
        },
        36);
    FadeIn(root);
    GiftIcon(content, {1, 1}, {-90, -100}, 120, true);
    // Across from the gift, where a reward from a video, the board or a rating is seen to land.
    Create(content, CoinCounterDef{.anchor = {0, 1}, .position = {70, -100}});
    return home;
}

UIGame* BuildGame(GameObject* canvas) {
    GameObject* root = Stretch(canvas, "UIGame");
    auto* game = root->AddComponent<UIGame>();

    // The field: its origin is the centre of column 0, so the board's cells need no offset.
    GameObject* field = Rect(root, "Field", {0, 0}, {kFieldX, kFieldY}, {0, 0});
    field->GetTransform().pivot = {0, 0};
    field->GetTransform().SetAnchoredPosition({kFieldX, kFieldY});
    auto* frame = Panel(field, "Frame", {0, 0}, {300, 380}, {712, 940}, Hex(0x232852), 18);
    frame->raycastTarget = false;
    // Bricks sliding in from above and debris spraying from a hit stay inside the frame; below
    // it the launcher's ball count stays in sight.
    const float frameTop = 380 + 940 / 2.f;
    field->SetClipRect({300 - 712 / 2.f, -kFieldY, 712, frameTop + kFieldY});
    auto* dangerZone = Panel(field, "DangerLine", {0, 0}, {300, 8}, {700, 4},
                             colors::kDanger * engine::Color{1, 1, 1, 0.5f}, 2);
    dangerZone->raycastTarget = false;

    GameObject* boardObject = GameObject::Create("Board", field);
    boardObject->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 785}, {0, 0});
    auto* board = boardObject->AddComponent<Board>();
    board->mBrickParent = boardObject;
    board->mGame = game;
    game->mBoard = board;

    Wall(field, "WallLeft", {-50 - 20, 380}, {40, 1400});
    Wall(field, "WallRight", {650 + 20, 380}, {40, 1400});
    Wall(field, "WallTop", {300, 840 + 20}, {800, 40});

    GameObject* bottom =
        Rect(field, "BottomBorder", {0, 0}, {300, kLaunchY - kBallRadius - 2 - 100}, {800, 200});
    bottom->SetLayer(kLayerBallCatcher);
    auto* catcher = bottom->AddComponent<engine::BoxCollider2D>();
    catcher->size = {800, 200};
    catcher->isTrigger = true;
    bottom->AddComponent<BottomBorderCheck>();

    // Bricks resting six floors below the newest sit at 85; the next move crosses this line.
    GameObject* dead = Rect(field, "DeadLine", {0, 0}, {300, 5}, {700, 20});
    dead->SetLayer(kLayerDeadLine);
    auto* deadBody = dead->AddComponent<engine::Rigidbody2D>();
    deadBody->bodyType = engine::BodyType::Dynamic;  // static bricks are only seen by a moving body
    auto* deadBox = dead->AddComponent<engine::BoxCollider2D>();
    deadBox->size = {700, 20};
    deadBox->isTrigger = true;
    dead->AddComponent<DeadLineCheck>();

    GameObject* playerObject = Rect(field, "Player", {0, 0}, {300, kLaunchY}, {0, 0});
    auto* player = playerObject->AddComponent<Player>();
    GameObject* gun = Rect(playerObject, "Gun", {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* line = Rect(gun, "AimGuide", {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* guide = line->AddComponent<engine::LineRenderer>();
    guide->useWorldSpace = false;
    guide->positions = {{0, 30}, {0, 420}};
    guide->width = 5;
    guide->color = {1, 1, 1, 0.35f};
    Picture(gun, "Launcher", "launcher", {0.5f, 0.5f}, {0, 0}, {64, 64});
    GameObject* rest = Rect(playerObject, "Ball", {0.5f, 0.5f}, {0, 0}, {0, 0});
    Picture(rest, "Face", "ball", {0.5f, 0.5f}, {0, 0}, {2 * kBallRadius + 8, 2 * kBallRadius + 8});
    player->mBallsNumText =
        Label(rest, "BallsNum", "x1", {0.5f, 0.5f}, {0, -48}, {160, 40}, 28, colors::kMuted, true);
    player->mGame = game;
    // Walls inside at -50 and 650, the top at 840; below the ball catcher nothing is in play.
    player->mFieldMin = {-50, kLaunchY - kBallRadius - 2 - 200};
    player->mFieldMax = {650, 840};
    player->mGun = gun;
    player->mBall = rest;
    player->mLine = line;
    GameObject* drag = GameObject::Create("DragLine", root);
    auto* dragLine = drag->AddComponent<engine::LineRenderer>();
    dragLine->width = 6;
    dragLine->color = {1, 1, 1, 0.5f};
    player->mLineRenderer = dragLine;
    game->mPlayer = player;

    // The heads-up display along the top.
    Ref<UIGame> g(game);
    auto hud = [](auto* part) {
        part->gameObject()->SetDrawLayer(platform::DrawLayerOf(platform::ScreenLayer::Hud));
        return part;
    };
    hud(Button(
        root, "BtnPause", "II", {0, 1}, {70, -70}, {96, 96}, Hex(0x3a4070),
        [g] {
            if (g) g->PauseGame();
        },
        40));
    game->mScore =
        hud(Label(root, "Score", "1", {0.5f, 1}, {0, -70}, {300, 90}, 76, colors::kText, true));
    game->mBestScore = hud(Label(root, "BestScore", "Best Score : 0", {0.5f, 1}, {0, -140},
                                 {400, 40}, 28, colors::kMuted));
    hud(Picture(root, "CoinIcon", "pickup_coin", {1, 1}, {-150, -70}, {56, 56}));
    game->mCoin =
        hud(Label(root, "Coin", "0", {1, 1}, {-70, -70}, {100, 60}, 40, colors::kWarm, true));
    game->mCoin->horizontalAlign = engine::HorizontalAlign::Left;
    game->mCoin->transform().SetAnchoredPosition({-60, -70});
    GiftIcon(root, {1, 1}, {-230, -70}, 84, false);

    // Shown by sliding in from the right when a volley takes long. It sits in the heads-up
    // display under the coins: clear of the ball count wherever the launcher stands, and of a
    // banner along the bottom edge.
    UIButton* speed = hud(Button(
        root, "BtnSpeedUp", ">> x1.6", {1, 1}, {200, -140}, {190, 60}, colors::kWarm,
        [g] {
            if (g) g->BallsSpeedUp();
        },
        30));
    auto* slide = speed->gameObject()->AddComponent<TweenAnimation>();
    slide->property = engine::TweenProperty::AnchoredPosition;
    slide->from = Vec2{200, -140};
    slide->to = {-115, -140};
    slide->duration = 0.3f;
    slide->ease = engine::Ease::OutBack;
    player->mBtnSpeedUp = slide;

    // In the band between the dead line and the launcher, where no brick or pick-up can be;
    // the hand drags up, over and over.
    GameObject* hint = Rect(root, "DragGuide", {0.5f, 0}, {0, 226}, {680, 52});
    GameObject* hintContent = Stretch(hint, "Content");
    auto* keepOff = hint->AddComponent<DragHint>();
    keepOff->content = hintContent;
    keepOff->board = boardObject;
    keepOff->top = kFieldY + 5;  // the dead line
    Label(hintContent, "Text", "Drag to aim, release to shoot", {0.5f, 0.5f}, {-30, 0}, {560, 30},
          26, colors::kText);
    auto* hand =
        Picture(hintContent, "Hand", "hand", {0.5f, 0.5f}, {270, -8}, {36, 36}, {1, 1, 1, 0.9f});
    auto* handDrag = hand->gameObject()->AddComponent<TweenAnimation>();
    handDrag->property = engine::TweenProperty::AnchoredPosition;
    handDrag->from = Vec2{270, -8};
    handDrag->to = {250, 8};
    handDrag->duration = 0.9f;
    handDrag->ease = engine::Ease::InOutQuad;
    handDrag->loops = -1;
    handDrag->autoPlay = true;
    game->mDragGuide = hint;

    engine::Image* banner =
        Panel(root, "CheckpointBanner", {0.5f, 0.5f}, {0, 120}, {560, 130}, colors::kAccent, 30);
    banner->raycastTarget = false;
    Label(banner->gameObject(), "Text", "Checkpoint!", {0.5f, 0.5f}, {0, 0}, {560, 130}, 60,
          colors::kText, true);
    banner->transform().localScale = {0, 0};
    auto* pop = banner->gameObject()->AddComponent<TweenAnimation>();
    pop->property = engine::TweenProperty::Scale;
    pop->from = Vec2{0, 0};
    pop->to = {1, 1};
    pop->duration = 0.35f;
    pop->ease = engine::Ease::OutBack;
    game->mCheckpointAnim = pop;
    FadeIn(root);
    return game;
}

}  // namespace

void BuildMainScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
    engine::Image* bg = Stretch(canvas, "Background")->AddComponent<engine::Image>();
    bg->color = Hex(0x1b1f3b);
    bg->raycastTarget = false;
    UIHome* home = BuildHome(canvas);
    UIGame* game = BuildGame(canvas);

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Speaker::CreateInScene(GameObject::Create("Audio"));

    auto* root = GameObject::Create("UIRoot")->AddComponent<UIControl>();
    root->canvas = canvas;
    root->uiHome = home;
    root->uiGame = game;
}

}  // namespace app
