/*
 * Checks how pages opened over the game share the pointer and the back key with it. The fixture
 * lays a full-canvas picture under the overlay, with a component that notes whether the back key
 * reached the game, and registers a listener that notes when full-screen cover begins and ends.
 * Tests open and close pages, raycast to learn what is on top at a point, and queue a back key and
 * run a frame to learn who got it. The listener is removed before the engine is taken down.
 */
#include "platform/device_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/event_system.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "platform/screen_layers.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

using engine::GameObject;

// Reads the back key from the game's side, as the game's own components do in their update.
struct BackProbe : engine::Component {
    // Overwritten in each update and not latched, so it tells of the latest frame only.
    bool seen = false;
    void Update() override { seen = engine::Input::GetKeyDown(engine::Key::Back); }
};

// A game screen under the overlay: a full-canvas picture that would take every press.
class DeviceOverlayTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        // Centred on 360, 640 with a size of 720 by 1280, the canvas spans 0, 0 to 720, 1280, the
        // coordinates the raycasts below use.
        canvas->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
        game = GameObject::Create("Game", canvas);
        game->GetTransform().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        game->AddComponent<engine::Image>();
        probe = game->AddComponent<BackProbe>();
        // The callback writes into this fixture, so it must not stay registered after the test;
        // TearDown removes it by this number.
        listener = DeviceOverlay::AddFullScreenListener([this](bool on) { told.push_back(on); });
    }
    void TearDown() override {
        DeviceOverlay::RemoveFullScreenListener(listener);
        EngineTest::TearDown();
    }
    // A queued key counts in the next frame, so one frame has to run before the probe is read.
    // False means a page kept the key for itself.
    bool GameSeesBack() {
        engine::Input::QueueKey(engine::Key::Back);
        Frames(1);
        return probe->seen;
    }

    GameObject* game = nullptr;
    BackProbe* probe = nullptr;
    int listener = 0;
    std::vector<bool> told;
};

TEST_F(DeviceOverlayTest, FullScreenPageCoversTheGameForPointerAndBackKey) {
    int backs = 0;
    GameObject* page = DeviceOverlay::OpenPage("Sheet", PageKind::FullScreen, 0, [&] { ++backs; });
    EXPECT_TRUE(DeviceOverlay::IsFullScreenOpen());
    // One entry only: registering the listener reported nothing, and opening the page reported at
    // once, with no frame run.
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(engine::EventSystem::Raycast({360, 640}), page);
    EXPECT_EQ(DeviceOverlay::FindPage("Sheet"), page);

    EXPECT_FALSE(GameSeesBack());
    EXPECT_EQ(backs, 1);
    engine::Input::QueueKey(engine::Key::F9);  // a desktop key, not the phone's
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::F9));

    DeviceOverlay::ClosePage(page);
    DeviceOverlay::ClosePage(page);  // closing twice in the frame is harmless
    EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());
    EXPECT_EQ(DeviceOverlay::FindPage("Sheet"), nullptr);
    // The second close adds no second report.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_TRUE(GameSeesBack());
    // The key that reached the game did not also run the closed page's handler.
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(told.size(), 2u);
}

// A page's own component exists only after OpenPage; its back handler is set then.
TEST_F(DeviceOverlayTest, BackHandlerSetAfterOpeningReplacesTheFirst) {
    int first = 0, second = 0;
    GameObject* page = DeviceOverlay::OpenPage("Sheet", PageKind::FullScreen, 0, [&] { ++first; });
    DeviceOverlay::SetOnBack(page, [&] { ++second; });
    EXPECT_FALSE(GameSeesBack());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    DeviceOverlay::ClosePage(page);
    // The page is closed already, so this handler must neither run nor hold the key back from the
    // game, and the sum below stays at 1.
    DeviceOverlay::SetOnBack(page, [&] { ++first; });  // a closed page keeps nothing
    EXPECT_TRUE(GameSeesBack());
    EXPECT_EQ(first + second, 1);
}

TEST_F(DeviceOverlayTest, StripTakesOnlyItsBandAndLeavesTheGameRunning) {
    // The strip is 100 units high, so the point at height 50 falls inside it and the one at 150
    // falls on the game.
    GameObject* strip = DeviceOverlay::OpenPage("Band", PageKind::Strip, 100);
    EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(engine::EventSystem::Raycast({360, 50}), strip);
    EXPECT_EQ(engine::EventSystem::Raycast({360, 150}), game);
    // A strip takes presses in its band but leaves the back key to the game.
    EXPECT_TRUE(GameSeesBack());
}

TEST_F(DeviceOverlayTest, StackedPagesBackGoesToTheTopAndTheLastCloseUncovers) {
    std::vector<int> backs;
    GameObject* first =
        DeviceOverlay::OpenPage("First", PageKind::FullScreen, 0, [&] { backs.push_back(1); });
    GameObject* second =
        DeviceOverlay::OpenPage("Second", PageKind::FullScreen, 0, [&] { backs.push_back(2); });
    EXPECT_EQ(engine::EventSystem::Raycast({360, 640}), second);
    EXPECT_FALSE(GameSeesBack());
    DeviceOverlay::ClosePage(second);
    EXPECT_TRUE(DeviceOverlay::IsFullScreenOpen());
    EXPECT_FALSE(GameSeesBack());
    // The first key went to the top page and the second, after that page closed, to the one
    // beneath.
    EXPECT_EQ(backs, (std::vector<int>{2, 1}));
    // The listener hears only of changes between covered and uncovered, so neither the second page
    // nor its closing is reported while the first is open.
    EXPECT_EQ(told, std::vector<bool>{true});

    // Destroying the root directly closes the page too.
    engine::Destroy(first);
    EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());
    // The cover is gone at once, but the listener's report is looked for only after a frame,
    // unlike after ClosePage.
    Frames(1);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(DeviceOverlayTest, ABannerThatLoadsLaterStaysUnderAnOpenPageAndADialog) {
    GameObject* page = DeviceOverlay::OpenPage("Sheet", PageKind::FullScreen);
    DeviceOverlay::OpenPage("Band", PageKind::Strip, 100);
    // The point lies inside the band, which was opened later, yet the full-screen page still wins:
    // the kind of page decides, not the order of opening.
    EXPECT_EQ(engine::EventSystem::Raycast({360, 50}), page);
    DeviceOverlay::ClosePage(page);
    // A dialog of the game, drawn in the dialogs layer, covers the banner too.
    GameObject* dialog = GameObject::Create("Dialog", game->Parent());
    dialog->GetTransform().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The draw layer lifts the dialog above the strip; the game's picture, without one, stays
    // below it as the strip test shows.
    dialog->SetDrawLayer(DrawLayerOf(ScreenLayer::Dialogs));
    dialog->AddComponent<engine::Image>();
    EXPECT_EQ(engine::EventSystem::Raycast({360, 50}), dialog);
}

TEST_F(DeviceOverlayTest, LayerStaysAboveRootsCreatedLater) {
    GameObject* page = DeviceOverlay::OpenPage("Sheet", PageKind::FullScreen);
    GameObject* late = GameObject::Create("LateDebugPanel");
    engine::SceneManager::DontDestroyOnLoad(late);
    late->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
    late->AddComponent<engine::Image>();
    // The new root gets a frame to settle before the raycast, so the page has to be on top after
    // an update too.
    Frames(1);
    EXPECT_EQ(engine::EventSystem::Raycast({360, 640}), page);
}

}  // namespace
}  // namespace platform
