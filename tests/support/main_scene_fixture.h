#pragma once
// The real main scene, headless, on a fresh data folder: what a player's device runs.
#include "app/ad_wiring.h"
#include "app/scenes.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/time.h"
#include "game/board.h"
#include "game/player.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device.h"
#include "platform/java_host.h"
#include "platform/link_opener.h"
#include "support/store_fixture.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"

class MainSceneTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::Audio::SetAssetDir(VOLLEY_ASSET_DIR);
        engine::Audio::Init(true);
        platform::SetDeviceKind(platform::DeviceKind::Android);
        platform::SetAppInfo(
            {"com.torvane.volley", "Volley", "https://volley.torvane.com/play", ""});
        platform::InstallJavaHost(
            platform::AndroidHost::CreateEmulatedDevice(dataDir, "com.torvane.volley"));
        platform::ConfigureLinkOpener({dataDir + "/device", false});
        engine::Random::Seed(7);
        app::WireAds();  // as the app does at start-up, before any scene
    }
    void TearDown() override {
        StoreTest::TearDown();
        engine::Physics::Reset();
        platform::InstallJavaHost(nullptr);
    }
    /// Loads the main scene and lets the home screen appear.
    void LoadMain() {
        app::RegisterScenes();
        engine::SceneManager::LoadScene("MainScene");
        Frames(2);
    }
    UIControl& Root() { return *UIControl::gUIControl; }
    UIGame& Game() { return *Root().uiGame; }
    Board& TheBoard() { return *Game().mBoard; }
    Player& ThePlayer() { return *Game().mPlayer; }
    /// From home into a run, as the play button does.
    void StartRun() {
        if (Game().IsShow())
            Game().startNewGame();  // as a retry does
        else
            Root().uiHome->ShowGame();
        Seconds(1.5);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    /// Fires at angle and runs until the volley is over and the board has moved.
    void Volley(float angle, double limit = 120) {
        ThePlayer().Shoot(angle);
        double end = engine::Time::time + limit;
        Frames(2);
        while (engine::Time::time < end &&
               (!ThePlayer().mBalls.empty() || !ThePlayer().mShootedBalls.empty() ||
                !ThePlayer().mRecycleBalls.empty()))
            Frames(1);
        Seconds(1.1);  // the slides, then the board's move
    }
};
