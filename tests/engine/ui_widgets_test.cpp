/*
 * Checks how pointer input reaches buttons, toggles and scroll areas. The tests queue a press,
 * move or release and run one frame; the event system then finds the topmost target under the
 * point and passes the event to its handlers, which count or log it. The screen is set to the
 * reference size so that input points and object positions share one scale. Table-driven cases
 * rebuild the objects each time, because anything left over could catch the next tap. Without an
 * event system in the scene, taps would have no effect.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/scroll_rect.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Records the pointer events its object receives.
struct Probe : Component,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IPointerExitHandler {
    // A reference, so the log must outlive every event sent to this object.
    Log& log;
    explicit Probe(Log& l) : log(l) {}
    void OnPointerDown(const PointerEvent&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEvent&) override { log.push_back("up"); }
    void OnPointerClick(const PointerEvent&) override { log.push_back("click"); }
    void OnPointerExit(const PointerEvent&) override { log.push_back("exit"); }
};

struct UiWidgetsTest : EngineTest {
    void SetUp() override {
        // The engine fixture is set up first; the event system is an object and needs the engine
        // ready.
        EngineTest::SetUp();
        Screen::width = Screen::referenceWidth;  // screen pixels are canvas units
        Screen::height = Screen::referenceHeight;
        AddEventSystem();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Scene builders registered by a test capture its local variables by reference. Those are
        // gone once the test body ends, so the builders must not stay registered for a later test.
        SceneManager::ClearRegistry();
    }

    static void AddEventSystem() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }
    // The image is what makes the box a target for the pointer; a box without a graphic would not
    // be hit. The centre is relative to the parent if one is given.
    static GameObject* Box(const char* name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform().localPosition = centre;
        o->GetTransform().sizeDelta = size;
        o->AddComponent<Image>();
        return o;
    }
    // The listener keeps a copy of the pointer, so the counter must live as long as the button can
    // be clicked. The size is fixed at 200 x 100, which the points in the tests rely on.
    static Button* MakeButton(const char* name, Vec2 centre, int* clicks) {
        auto* button = Box(name, centre, {200, 100})->AddComponent<Button>();
        button->AddListener([clicks] { ++*clicks; });
        return button;
    }

    // One input event per frame, as a finger would give them.
    static void Down(Vec2 p) {
        Input::QueueDown(p);
        Frames(1);
    }
    static void MoveTo(Vec2 p) {
        Input::QueueMove(p);
        Frames(1);
    }
    static void Up(Vec2 p) {
        Input::QueueUp(p);
        Frames(1);
    }
    static void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // The first point is the press, the last the release and those between are moves, so a path of
    // two points has no move. The path must not be empty. Writing i + 1 < size avoids subtracting
    // from an unsigned size.
    static void Gesture(const std::vector<Vec2>& path) {
        Down(path.front());
        for (size_t i = 1; i + 1 < path.size(); ++i) MoveTo(path[i]);
        Up(path.back());
    }
};

TEST_F(UiWidgetsTest, RaycastFindsTheTopmostTarget) {
    struct Case {
        const char* name;
        Vec2 point;
        std::function<void(GameObject& above, GameObject& below)> setup;
        std::string expected;
    };
    auto none = [](GameObject&, GameObject&) {};
    // Above is a flat strip, 400 x 40, in the middle of the 400 x 400 Below. Turned by 90 degrees
    // it reaches 200 up and down but only 20 to each side: (360, 820) is 180 above the centre and
    // now hits it, while (510, 640) is 150 to the side and no longer does.
    const Case cases[] = {
        {"later sibling is on top", {360, 640}, none, "Above"},
        {"moved to last sibling",
         {360, 640},
         [](GameObject&, GameObject& b) { b.SetAsLastSibling(); },
         "Below"},
        {"not a raycast target",
         {360, 640},
         [](GameObject& a, GameObject&) { a.GetComponent<Image>()->raycastTarget = false; },
         "Below"},
        {"inactive", {360, 640}, [](GameObject& a, GameObject&) { a.SetActive(false); }, "Below"},
        {"graphic disabled",
         {360, 640},
         [](GameObject& a, GameObject&) { a.GetComponent<Image>()->SetEnabled(false); },
         "Below"},
        {"marked for removal",
         {360, 640},
         [](GameObject& a, GameObject&) { Destroy(&a); },
         "Below"},
        {"scaled to zero",
         {360, 640},
         [](GameObject& a, GameObject&) {
             // With no scale the strip covers no area, so the point must fall through to what lies
             // behind.
             a.GetTransform().localScale = {0, 0};
         },
         "Below"},
        {"persistent scene draws last",
         {360, 640},
         [](GameObject& a, GameObject& b) {
             // Below is also made last sibling, which would win within a single scene; the
             // persistent scene has to outrank that order.
             SceneManager::DontDestroyOnLoad(&a);
             b.SetAsLastSibling();
         },
         "Above"},
        {"inside the turned rect",
         {360, 820},
         [](GameObject& a, GameObject&) { a.GetTransform().localRotation = 90; },
         "Above"},
        {"outside the turned rect",
         {510, 640},
         [](GameObject& a, GameObject&) { a.GetTransform().localRotation = 90; },
         "Below"},
        {"nothing there", {20, 20}, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* below = Box("Below", {360, 640}, {400, 400});
        // Made after Below with no parent, so it is the later sibling and lies on top until the
        // case changes that.
        GameObject* above = Box("Above", {360, 640}, {400, 40});
        c.setup(*above, *below);
        GameObject* hit = EventSystem::Raycast(c.point);
        // A miss gives a null object, which is written as an empty name to match the last case.
        EXPECT_EQ(hit ? hit->Name() : "", c.expected);
        // Removes both boxes before the next case. The event system from the setup goes too, but
        // the raycast is static and does not need it.
        Engine::Shutdown();
    }
}

TEST_F(UiWidgetsTest, TapsReachOnlyTheTopmostButton) {
    struct Case {
        const char* name;
        std::function<void(Button& front)> setup;
        int frontClicks, backClicks;
    };
    // Front and back are expected separately, because a tap can also reach neither: a disabled or
    // non-interactable front button keeps its image, which still stops the tap.
    const Case cases[] = {
        {"later sibling gets it", [](Button&) {}, 1, 0},
        {"full-screen blocker above both",
         [](Button&) {
             // Runs after both buttons exist, so this box is the latest sibling and covers them.
             Box("Dim", {360, 640}, {720, 1280});
         },
         0, 0},
        {"blocker that is no raycast target",
         [](Button&) {
             Box("Dim", {360, 640}, {720, 1280})->GetComponent<Image>()->raycastTarget = false;
         },
         1, 0},
        {"front inactive", [](Button& f) { f.gameObject()->SetActive(false); }, 0, 1},
        {"front button disabled still blocks", [](Button& f) { f.SetEnabled(false); }, 0, 0},
        {"front not interactable", [](Button& f) { f.interactable = false; }, 0, 0},
        {"label on the button",
         [](Button& f) {
             // The label covers the whole button and is hit first, so the click has to pass up to
             // the parent that handles it.
             Box("Label", {}, {200, 100}, f.gameObject())->AddComponent<Text>();
         },
         1, 0},
        {"a second event system", [](Button&) { AddEventSystem(); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the setup's event system along with the previous case, so exactly one is added
        // back before the case applies its own change.
        Engine::Shutdown();
        AddEventSystem();
        int back = 0, front = 0;
        MakeButton("Back", {360, 640}, &back);
        // The buttons overlap: Back spans 260 to 460 by 590 to 690, Front 280 to 480 by 600 to
        // 700. The tap at (370, 645) lies in both, so only the order and the state decide.
        c.setup(*MakeButton("Front", {380, 650}, &front));
        Tap({370, 645});
        EXPECT_EQ(front, c.frontClicks);
        EXPECT_EQ(back, c.backClicks);
    }
}

TEST_F(UiWidgetsTest, ReleaseDecidesTheClick) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // press, moves, release
        Log events;
    };
    // The button spans 260 to 460 across, so x = 420 is still inside and x = 600 is not. What
    // counts is where the finger is at release: a long move inside still clicks, and so does one
    // that left and came back. Leaving is reported once, even with two moves outside.
    const Case cases[] = {
        {"tap", {{360, 640}, {360, 640}}, {"down", "up", "click"}},
        {"wobble within the threshold",
         {{360, 640}, {366, 644}, {366, 644}},
         {"down", "up", "click"}},
        {"long move without a drag handler",
         {{300, 640}, {420, 640}, {420, 640}},
         {"down", "up", "click"}},
        {"released outside", {{360, 640}, {600, 640}}, {"down", "exit", "up"}},
        {"left and came back",
         {{360, 640}, {600, 640}, {700, 640}, {360, 640}, {360, 640}},
         {"down", "exit", "up", "click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Shutdown();
        AddEventSystem();
        int clicks = 0;
        Log events;
        Button* button = MakeButton("Play", {360, 640}, &clicks);
        button->gameObject()->AddComponent<Probe>(events);  // beside the button: both hear it
        Gesture(c.path);
        EXPECT_EQ(events, c.events);
        // The expected count follows from the log: the button must count a click exactly when the
        // probe beside it hears one.
        EXPECT_EQ(clicks, c.events.back() == "click" ? 1 : 0);
    }
}

// A 720 x 400 viewport with content three pages wide whose left edge starts at the viewport's.
struct ScrollTest : UiWidgetsTest {
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    void SetUp() override {
        UiWidgetsTest::SetUp();
        GameObject* view = Box("View", {360, 640}, {720, 400});
        view->GetComponent<Image>()->color.a = 0;
        content = GameObject::Create("Content", view);
        // Anchored and pivoted at the middle of the left side. Three pages of 720 make 2160, which
        // leaves 1440 units to scroll.
        content->GetTransform().SetLayout({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {}, {2160, 400});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
    }
    // The pivot is at the left side, so the position is the left edge itself. The viewport starts
    // at x = 0, so 0 means unscrolled and -1440 fully scrolled.
    float ContentLeft() const { return content->GetTransform().Position().x; }
};

TEST_F(ScrollTest, DragScrollsTheContentInsteadOfClicking) {
    int clicks = 0, begins = 0, ends = 0;
    std::vector<Vec2> values;
    GameObject* level = Box("Level", {}, {200, 100}, content);
    // Placed 360 from the content's left edge, which puts the button at (360, 640), in the middle
    // of the first page and under the press below.
    level->GetTransform().SetLayout({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {360, 0}, {200, 100});
    auto* button = level->AddComponent<Button>();
    button->AddListener([&] { ++clicks; });
    Image* image = level->GetComponent<Image>();
    // Three different channel values, so that a change of tint and its exact undoing can both be
    // seen.
    image->color = {1, 0.5f, 0.25f, 1};
    scroll->onBeginDrag.push_back([&] { ++begins; });
    scroll->onEndDrag.push_back([&] { ++ends; });
    scroll->onValueChanged = [&](Vec2 p) { values.push_back(p); };

    Down({360, 640});
    EXPECT_NE(image->color, (Color{1, 0.5f, 0.25f, 1}));  // pressed look
    // 5 units from the press is still within the threshold, so no drag begins. At 60 units it
    // does, and from then on the gesture belongs to the scroll area.
    MoveTo({355, 640});
    EXPECT_EQ(begins, 0);
    MoveTo({300, 640});
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0.25f, 1}));  // the drag released the button
    Up({160, 640});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks, 0);
    // The content followed the finger from the press: 200 units left.
    EXPECT_NEAR(ContentLeft(), -200, 1e-3);
    // Stops here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(values.empty());
    // Scrolled distance over the range that can be scrolled: 200 / (2160 - 720), about 0.139.
    EXPECT_NEAR(values.back().x, 200.f / 1440.f, 1e-5);

    Gesture({{160, 640}, {700, 640}, {700, 640}});  // past the start: held at the left end
    // The finger moved 540 to the right from a content position of -200, which would give 340
    // without the limit.
    EXPECT_NEAR(ContentLeft(), 0, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-6);
}

TEST_F(ScrollTest, NormalizedPositionIsClampedToTheContent) {
    struct Case {
        Vec2 set;
        float contentWidth, left, normalizedX;
    };
    // The left edge is minus the clamped position times the spare width: 0.5 x (2160 - 720) gives
    // -720, and 3 counts as 1. Content 500 wide has no spare width, so every request leaves it at
    // 0.
    const Case cases[] = {
        {{0, 0}, 2160, 0, 0},          {{1, 0}, 2160, -1440, 1},
        {{0.5f, 0}, 2160, -720, 0.5f}, {{3, 0}, 2160, -1440, 1},
        {{-1, 0}, 2160, 0, 0},         {{1, 0}, 500, 0, 0},  // fits: stays at the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << " of " << c.contentWidth);
        content->GetTransform().sizeDelta.x = c.contentWidth;
        // Moves away from the expected result first, so a call that did nothing could not pass on
        // the position left by the previous case.
        scroll->SetNormalizedPosition({0.5f, 0});
        scroll->SetNormalizedPosition(c.set);
        EXPECT_NEAR(ContentLeft(), c.left, 1e-3);
        EXPECT_NEAR(scroll->normalizedPosition().x, c.normalizedX, 1e-5);
    }
    // Vertical only: horizontal stays put, and short content sits at the top.
    content->GetTransform().sizeDelta = {2160, 100};
    // Goes to the right end while horizontal scrolling is still on. The later request for x = 0
    // must then be ignored, which leaves -1440.
    scroll->SetNormalizedPosition({1, 0});
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(ContentLeft(), -1440, 1e-3);
    // The content is 100 high and centred on its position, so adding 50 gives its top edge. That
    // must meet the viewport's top, 640 + 200 = 840, although the bottom was requested.
    EXPECT_NEAR(content->GetTransform().Position().y + 50, 840, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-6);
}

TEST_F(UiWidgetsTest, ToggleReportsEachChangeOnce) {
    std::vector<bool> changes;
    GameObject* check = nullptr;
    Toggle* toggle = nullptr;
    BuildObject("Sound", nullptr, [&](GameObject& o) {
        o.GetTransform().localPosition = {360, 640};
        o.GetTransform().sizeDelta = {100, 100};
        o.AddComponent<Image>();
        toggle = o.AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(false);
        check = GameObject::Create("Check", &o);  // made after the state was set
        toggle->graphic = check;
        toggle->onValueChanged.push_back([&](bool on) { changes.push_back(on); });
    });
    // The mark was created active and attached after the toggle was switched off, so the toggle
    // must still apply its state to it.
    EXPECT_FALSE(check->ActiveSelf());

    Tap({360, 640});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->ActiveSelf());
    // Already on, so nothing is reported. The next call switches off silently but still has to
    // hide the mark.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->ActiveSelf());
    // Already off after the silent change, so again no report. The call after it is a real change
    // and gives the second true.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));

    toggle->interactable = false;
    Tap({360, 640});
    // Still on from the last call: a tap on a toggle that is not interactable neither switches nor
    // reports.
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UiWidgetsTest, ListenersMayRemoveTheirOwnObject) {
    int clicks = 0, later = 0;
    Button* button = MakeButton("Close", {360, 640}, &clicks);
    // Removes the button while its own listeners are being called. The object is only marked here,
    // so the pointer stays usable for the rest of the click.
    button->AddListener([button] { Destroy(button->gameObject()); });
    button->AddListener([&] { ++later; });
    Log events;
    // Added after the button, so the button handles the click first and the object is already
    // marked when the probe's turn comes.
    button->gameObject()->AddComponent<Probe>(events);
    Ref<GameObject> object = button->gameObject();

    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);                     // listeners run from a snapshot
    EXPECT_EQ(events, (Log{"down", "up"}));  // a removed object hears no more
    EXPECT_FALSE(object);
    // Nothing is left at this point, so the counter must not move.
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgetsTest, ListenerMayReplaceTheSceneWithTheEventSystemInIt) {
    int menuClicks = 0, playClicks = 0;
    // Each builder adds its own event system, because loading a scene replaces the one that held
    // the previous system. The counters are captured by reference and must outlive the loaded
    // scenes.
    SceneManager::Register("Menu", [&](Scene&) {
        AddEventSystem();
        MakeButton("Back", {360, 640}, &menuClicks);
    });
    SceneManager::Register("Game", [&](Scene&) {
        AddEventSystem();
        Button* play = MakeButton("Play", {360, 640}, &playClicks);
        // Asks for the new scene in the middle of a click, while the old scene's event system is
        // still handing it out.
        play->AddListener([] { SceneManager::LoadScene("Menu"); });
    });
    SceneManager::LoadScene("Game");
    Tap({360, 640});
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Menu");
    // Both buttons sit at the same place, so the same tap now has to reach the new scene's button
    // through the new event system.
    Tap({360, 640});
    EXPECT_EQ(menuClicks, 1);
}

TEST_F(UiWidgetsTest, ButtonTintsWhilePressedAndWhenNotInteractable) {
    const Color base{1, 0.5f, 0.25f, 1};
    int clicks = 0;
    Button* button = MakeButton("Buy", {360, 640}, &clicks);
    Image* image = button->gameObject()->GetComponent<Image>();
    image->color = base;

    Down({360, 640});
    // Darker while pressed, with the alpha untouched. Releasing has to bring back the exact
    // colour, not a rounded one.
    EXPECT_LT(image->color.r, base.r);
    EXPECT_EQ(image->color.a, base.a);
    Up({360, 640});
    EXPECT_EQ(image->color, base);

    button->interactable = false;
    // The field is set directly, so the button gets a frame to notice the change and recolour its
    // image.
    Frames(1);
    const Color greyed = image->color;
    // The gap between red and blue measures how colourful the image is: 0.75 at first, and smaller
    // once greyed. Mere darkening would shrink it too.
    EXPECT_LT(greyed.r - greyed.b, base.r - base.b);
    image->color = Color{0, 1, 0, 1};  // the game recolours it meanwhile
    button->interactable = true;
    Frames(1);
    // The colour remembered from before the greying must not be put back here, or it would wipe
    // out the one set in between.
    EXPECT_EQ(image->color, (Color{0, 1, 0, 1}));
}

}  // namespace
