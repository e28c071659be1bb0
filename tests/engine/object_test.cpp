/*
 * Pins down the life cycle of game objects: when component hooks run, when destroyed objects
 * really go, and what handles and callbacks do afterwards. Destroy only marks an object, and the
 * sweep at the end of the frame frees it, so many tests destroy, run one frame and then look.
 * Probe writes each hook into the fixture's log, which turns ordering into a comparison of string
 * lists. Other tests cover templates, layout arithmetic, scene loading and bound callbacks.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/bind.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Records every hook in order.
struct Probe : Component {
    // Not owned. It must outlive the component, since OnDisable and OnDestroy still write to it
    // during teardown.
    std::vector<std::string>* log;
    std::string tag;
    Probe(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ":Awake"); }
    void OnEnable() override { log->push_back(tag + ":OnEnable"); }
    void Start() override { log->push_back(tag + ":Start"); }
    void Update() override { log->push_back(tag + ":Update"); }
    void OnDisable() override { log->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
};

struct ObjectTest : EngineTest {
    std::vector<std::string> log;  // outlives the objects, which go in TearDown
};

TEST_F(ObjectTest, RefReadsEmptyOnlyAfterTheEndOfFrameSweep) {
    GameObject* o = GameObject::Create("Brick");
    Ref<GameObject> ref(o);
    Destroy(o);
    // Until the sweep the object can still be used through the Ref, so code that cares has to ask
    // IsDestroyed.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsDestroyed());
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, RefToAReusedSlotStaysEmpty) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    Destroy(a);
    Frames(1);
    GameObject* b = GameObject::Create("B");  // likely takes the freed slot
    // If B sits at A's old address, comparing addresses alone would make this Ref point at B. It
    // has to know which occupant it was made for.
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(b)->Name(), "B");
}

TEST_F(ObjectTest, HooksRunInOrderAndDestroyTearsDownChildrenToo) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    parent->AddComponent<Probe>(&log, "p");
    Ref<Probe> c = child->AddComponent<Probe>(&log, "c");
    // On an active object, Awake and OnEnable run inside AddComponent, so the log follows the
    // order of the calls above.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    log.clear();
    Frames(1);
    // Start waits for the frame, and all Starts come before the first Update, so an Update can
    // rely on other components having started.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "c:Start", "p:Update", "c:Update"}));
    log.clear();
    Destroy(parent);
    Frames(1);  // still updated in the frame it was marked, gone after
    // Each teardown hook runs for the whole tree before the next one begins: the child is disabled
    // before the parent's OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Update", "c:Update", "p:OnDisable", "c:OnDisable",
                                             "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(c);
}

TEST_F(ObjectTest, InactiveObjectsWakeOnFirstActivationAndSkipUpdates) {
    GameObject* o = GameObject::Create("O");
    o->SetActive(false);
    o->AddComponent<Probe>(&log, "o");
    // While the object is inactive even Awake is held back, not just Start and Update.
    Frames(1);
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    o->SetActive(false);
    // There is no Start, because no frame ran between switching on and off.
    EXPECT_EQ(log, (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:OnDisable"}));
}

TEST_F(ObjectTest, TemplatesDeferAwakeUntilTheBuilderHasSetFields) {
    struct Named : Component {
        std::string field;
        std::string seenAtAwake = "unset";
        void Awake() override { seenAtAwake = field; }
    };
    // The builder adds the component first and sets its field afterwards. Awake must wait for the
    // builder to end, or it would see an empty field.
    Templates::Register("Prefabs/Thing", [](GameObject& root) {
        root.AddComponent<Named>()->field = "from template";
        GameObject::Create("Child", &root);
    });
    GameObject* parent = GameObject::Create("Canvas");
    Named* n = Instantiate<Named>("Prefabs/Thing", parent);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->seenAtAwake, "from template");
    // The object is named after the last part of the template's path.
    EXPECT_EQ(n->gameObject()->Name(), "Thing");
    EXPECT_EQ(parent->Find("Thing/Child")->Path(), "Canvas/Thing/Child");
    EXPECT_EQ(Templates::Instantiate("Prefabs/Missing", parent), nullptr);
}

TEST_F(ObjectTest, AnchoredPositionAndWorldPositionFollowTheParentRect) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 0}, {720, 1280});
    GameObject* board = GameObject::Create("Board", canvas);
    // Anchored at the parent's bottom-left, so anchored and local positions coincide.
    board->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 785}, {700, 100});
    GameObject* cell = GameObject::Create("Cell", board);
    cell->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 200}, {100, 100});
    EXPECT_EQ(board->GetTransform().localPosition, Vec2(0, 785));
    // The parent's position plus the cell's own: (0 + 300, 785 + 200).
    EXPECT_EQ(cell->GetTransform().Position(), Vec2(300, 985));
    board->GetTransform().localScale = {2, 2};
    // The parent's scale stretches the offset but not its own position: (0 + 2 * 300, 785 + 2 *
    // 200).
    EXPECT_EQ(cell->GetTransform().Position(), Vec2(600, 1185));
    // The inverse: (100, 785) less the board's (0, 785) is (100, 0), and halving it for the scale
    // gives (50, 0).
    cell->GetTransform().SetPosition({100, 785});
    EXPECT_EQ(cell->GetTransform().AnchoredPosition(), Vec2(50, 0));
}

TEST_F(ObjectTest, ScenesLoadInTheBackgroundAndKeepPersistentObjects) {
    SceneManager::Register(
        "Main", [&](Scene&) { GameObject::Create("Root")->AddComponent<Probe>(&log, "m"); },
        {[&] { log.push_back("step1"); }, [&] { log.push_back("step2"); }});
    GameObject* keeper = GameObject::Create("Keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    GameObject::Create("Old");
    AsyncOperation* op = SceneManager::LoadSceneAsync("Main");
    // Holds the finished load back: the steps run, but the scene is neither built nor switched to,
    // so progress stops at 0.9.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    // No "m" entries yet, since the builder that adds the Probe runs only on activation.
    EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2"}));
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Main");
    // "Old" went with the previous scene, while the keeper survives as the same object in the
    // persistent scene.
    EXPECT_EQ(SceneManager::ActiveScene()->Find("Old"), nullptr);
    EXPECT_NE(SceneManager::ActiveScene()->Find("Root"), nullptr);
    EXPECT_EQ(SceneManager::PersistentScene()->Find("Keeper"), keeper);
    EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
}

}  // namespace

namespace {
struct Counter : Component {
    int hits = 0;
    void Add(int n) { hits += n; }
};
}  // namespace

TEST_F(ObjectTest, BoundCallbacksDoNothingOnceTheirObjectIsGone) {
    GameObject* o = GameObject::Create("Counter");
    auto* c = o->AddComponent<Counter>();
    std::function<void(int)> member = Bind(c, &Counter::Add);
    int lambdaRuns = 0;
    std::function<void()> lambda = Bind(c, [&lambdaRuns] { ++lambdaRuns; });
    // The 10 is stored at binding, so the call takes no argument. With member(2) it makes the 12
    // hits.
    std::function<void()> withArgument = Bind(c, &Counter::Add, 10);
    member(2);
    lambda();
    withArgument();
    EXPECT_EQ(c->hits, 12);
    Destroy(o);
    Frames(1);
    member(5);  // would write to freed memory without the weak handle
    lambda();
    withArgument();
    // The count is a local of the test and can still be read here, unlike c->hits, whose component
    // is freed.
    EXPECT_EQ(lambdaRuns, 1);
}
