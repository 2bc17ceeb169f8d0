// Object model: hook order, activation, lookups, handles and deferred destroy.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// Checks the object model mostly by what its hooks leave behind: recording components append
// "id.Hook" strings to this shared list, and tests build objects in the fixture's scene, step
// frames and compare the list with the exact expected order. The list outlives each test, so the
// fixture empties it first, and tests empty it again where creation calls would get in the way.
// Lookups, handles and transforms are instead checked through their return values, before and
// after a frame or a change.
std::vector<std::string> gCalls;

class Recorder : public Component {
public:
    explicit Recorder(std::string id = "r") : id_(std::move(id)) {}
    void Awake() override { gCalls.push_back(id_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(id_ + ".Start"); }
    void Update() override { gCalls.push_back(id_ + ".Update"); }
    // Counted instead of recorded, since the number of fixed steps in a frame depends on the time
    // that passed and would upset the exact lists.
    void FixedUpdate() override { ++fixedSteps; }
    void LateUpdate() override { gCalls.push_back(id_ + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id_ + ".OnDestroy"); }
    int fixedSteps = 0;

private:
    std::string id_;
};

// A recorder with a low execution order, so it runs ahead of components that keep the default even
// when it is created after them.
class Early : public Recorder {
public:
    Early() : Recorder("early") {}
    int executionOrder() const override { return -100; }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls.clear();
    }
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    Object* o = Object::create("a", &scene());
    o->AddComponent<Recorder>("a");
    // Both hooks run inside AddComponent, before any frame; Start waits for the first frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gCalls.clear();
    frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    Object* parent = Object::create("p", &scene());
    parent->SetActive(false);
    // The child is active itself, but its parent is not, so adding the recorder calls no hook
    // until the parent is switched on.
    Object* child = Object::create("c", &scene(), &parent->transform());
    child->AddComponent<Recorder>("c");
    frames(1);
    EXPECT_TRUE(gCalls.empty());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake once; OnEnable and OnDisable on every change.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartOrUpdate) {
    Object* o = Object::create("a", &scene());
    // Deactivated before the component is added, because on an active object AddComponent would
    // run Awake and OnEnable at once, too early for setEnabled(false) to matter.
    o->SetActive(false);
    auto& r = o->AddComponent<Recorder>("a");
    r.setEnabled(false);
    o->SetActive(true);
    frames(2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake"}));
    // OnEnable comes from this call; Start, held back through the two earlier frames, comes in the
    // next one, ahead of its Update.
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerPriorityFirst) {
    Object::create("a", &scene())->AddComponent<Recorder>("late");
    // Created second on purpose: creation order alone would put "late" first.
    Object::create("b", &scene())->AddComponent<Early>();
    gCalls.clear();
    frames(1);
    std::vector<std::string> updates;
    for (auto& c : gCalls)
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "late.Update"}));
}

// Component types that override only some per-frame hooks, privately, through an intermediate
// class, or by calling up to one that has none of its own.
class OnlyLate : public Component {
    void LateUpdate() override { gCalls.push_back("onlyLate.LateUpdate"); }
};
// Overrides nothing, so calling Quiet::Update() from a derived class lands in the base Component's
// version.
class Quiet : public Component {};
class Chatty : public Quiet {
public:
    void Update() override {
        Quiet::Update();
        gCalls.push_back("chatty.Update");
    }
};
class ChattyChild : public Chatty {
    // Lies between Early's -100 and the default order, which lets a test tell the three ranks
    // apart.
    int executionOrder() const override { return -5; }
};

TEST_F(LifecycleTest, EveryOverriddenHookRunsInOrderWhateverTheTypeLeavesOut) {
    Object::create("a", &scene())->AddComponent<Recorder>("a");
    Object::create("b", &scene())->AddComponent<OnlyLate>();
    Object::create("c", &scene())->AddComponent<Quiet>();
    Object::create("d", &scene())->AddComponent<Chatty>();
    Object::create("e", &scene())->AddComponent<ChattyChild>();
    Object::create("f", &scene())->AddComponent<Early>();
    gCalls.clear();
    frames(1);
    // Each phase finishes for all components before the next begins. Within Update, Early (-100)
    // leads, then ChattyChild (-5) with its inherited "chatty.Update", then the default ones in
    // creation order: a, then the plain Chatty on d. Quiet runs without leaving a trace.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"early.Start", "a.Start", "early.Update", "chatty.Update",
                                                "a.Update", "chatty.Update", "early.LateUpdate",
                                                "a.LateUpdate", "onlyLate.LateUpdate"}));
}

// Lookups answer in update order (execution order, then creation) whichever types match.
TEST_F(LifecycleTest, TypeLookupsKeepUpdateOrderAcrossDerivedTypesAndSkipWhatIsGone) {
    Object* hidden = Object::create("hidden", &scene());
    std::vector<Component*> made;
    made.push_back(&Object::create("1", &scene())->AddComponent<Chatty>());
    made.push_back(&hidden->AddComponent<ChattyChild>());
    made.push_back(&Object::create("3", &scene())->AddComponent<Quiet>());
    Object* doomed = Object::create("4", &scene());
    made.push_back(&doomed->AddComponent<ChattyChild>());
    made.push_back(&Object::create("5", &scene())->AddComponent<Chatty>());
    hidden->SetActive(false);
    auto quiet = [](bool includeInactive) {
        auto found = findObjectsOfType<Quiet>(includeInactive);
        return std::vector<Component*>(found.begin(), found.end());
    };
    // The two ChattyChild entries, 1 and 3, come first for their order of -5, and then 0, 2 and 4
    // as created. Without inactive objects, entry 1 drops out because its object is hidden.
    EXPECT_EQ(quiet(true), (std::vector<Component*>{made[1], made[3], made[0], made[2], made[4]}));
    EXPECT_EQ(quiet(false), (std::vector<Component*>{made[3], made[0], made[2], made[4]}));
    Object::Destroy(doomed);
    // The destroy takes effect in this frame, after which made[3] dangles and may no longer be
    // used.
    frames(1);
    EXPECT_EQ(quiet(false), (std::vector<Component*>{made[0], made[2], made[4]}));
    // Entry 3 is gone and entry 1 is inactive, so only a search that includes inactive objects
    // finds the one that is left.
    auto children = findObjectsOfType<ChattyChild>(true);
    EXPECT_EQ(children, (std::vector<ChattyChild*>{static_cast<ChattyChild*>(made[1])}));
    EXPECT_EQ(findObjectOfType<OnlyLate>(true), nullptr);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoNull) {
    Object* o = Object::create("a", &scene());
    auto& r = o->AddComponent<Recorder>("a");
    Handle<Object> ho(o);
    Handle<Recorder> hr(&r);
    Object::Destroy(o);
    // Destroy only marks the object: until the frame ends, handles still hold and Find still
    // returns it.
    EXPECT_TRUE(ho);
    EXPECT_EQ(Object::Find("a"), o);
    frames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_EQ(Object::Find("a"), nullptr);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
    Object* o = Object::create("a", &scene());
    Handle<Object> h(o);
    Object::Destroy(o, 0.5f);
    frames(14);  // 0.466 s
    EXPECT_TRUE(h);
    // Sixteen frames in all make about 0.533 s, just past the delay of 0.5 s.
    frames(2);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndTheCurrentStepLength) {
    Time::fixedDeltaTime = 0.02f;
    auto& r = Object::create("a", &scene())->AddComponent<Recorder>("a");
    frames(30, 0.02f);
    // 30 frames of 0.02 s at 0.02 s a step give 30 steps; the margin of one allows for rounding in
    // the accumulated time.
    EXPECT_NEAR(r.fixedSteps, 30, 1);
    Time::timeScale = 0.5f;
    Time::fixedDeltaTime = 0.01f;
    r.fixedSteps = 0;
    frames(30, 0.02f);  // 0.3 s of scaled time at 0.01 s a step
    EXPECT_NEAR(r.fixedSteps, 30, 1);
}

TEST_F(LifecycleTest, AStallRunsAtMostTheCappedFixedStepsAndIsNotCaughtUpLater) {
    Time::fixedDeltaTime = 0.01f;
    auto& r = Object::create("a", &scene())->AddComponent<Recorder>("a");
    frames(1, 1.0f);  // a second's stall: a third of a second of game time, 33 steps' worth
    // Compared with the constant, not a number, so the cap can change; the check needs it to be no
    // higher than the steps the stall yields.
    EXPECT_EQ(r.fixedSteps, Engine::kMaxFixedSteps);
    r.fixedSteps = 0;
    frames(1, 0.02f);
    // 0.02 s at 0.01 s a step is two steps; any backlog kept from the stall would add more.
    EXPECT_EQ(r.fixedSteps, 2) << "the dropped time does not come back in the next frame";
}

TEST_F(LifecycleTest, GlobalFindSeesActiveObjectsOnlyTransformFindSeesAll) {
    Object* canvas = Object::create("Canvas", &scene());
    Object* pause = Object::create("PauseMenu", &scene(), &canvas->transform());
    pause->SetActive(false);
    EXPECT_EQ(Object::Find("Canvas"), canvas);
    EXPECT_EQ(Object::Find("Canvas/PauseMenu"), nullptr);
    EXPECT_EQ(Object::Find("PauseMenu"), nullptr);
    // A search from a transform looks among its children and ignores whether they are active, so
    // it is the way to reach a hidden menu.
    EXPECT_EQ(canvas->transform().find("PauseMenu"), &pause->transform());
    pause->SetActive(true);
    EXPECT_EQ(Object::Find("Canvas/PauseMenu"), pause);
    // The leading slash ties the path to a root object, and PauseMenu sits under Canvas, so even
    // while active it does not match.
    EXPECT_EQ(Object::Find("/PauseMenu"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldValuesWhenAsked) {
    Object* parent = Object::create("p", &scene());
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalRotation(90);
    parent->transform().setLocalScale({2, 2, 1});
    Object* child = Object::create("c", &scene());
    child->transform().setLocalPosition({10, 4, 0});
    // To stay put at (10, 4), the child's offset (0, 4) from the parent is turned back by 90
    // degrees and halved to a local (2, 0), with a local rotation of -90 and a scale of 0.5.
    child->transform().setParent(&parent->transform(), true);
    EXPECT_NEAR(child->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 4, 1e-4);
    EXPECT_NEAR(child->transform().rotation(), 0, 1e-4);
    EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-4);
    child->transform().setParent(nullptr, false);
    // With no parent, the world position must equal the local one.
    EXPECT_NEAR(child->transform().position().x, child->transform().localPosition().x, 1e-6);
}

// World values are read far more often than anything moves; each change anywhere up the
// chain must still reach them, read after read.
TEST_F(LifecycleTest, WorldPositionsFollowEveryChangeUpTheChain) {
    Object* top = Object::create("top", &scene());
    Object* mid = Object::create("mid", &scene(), &top->transform());
    Object* leaf = Object::create("leaf", &scene(), &mid->transform());
    Object* other = Object::create("other", &scene());
    other->transform().setPosition(Vec3{-5, 0, 0});
    mid->transform().setLocalPosition({1, 0, 0});
    leaf->transform().setLocalPosition({1, 0, 0});
    auto near = [](Vec2 a, Vec2 b) { return Vec2::distance(a, b) < 1e-4f; };
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 expected;
    };
    // The steps build on each other, so their order matters. Once the top is at (0, 3), the middle
    // is at (1, 3), and turning it swings the leaf's offset from (1, 0) to (0, 1), giving (1, 4).
    // Doubling the top then puts the middle at (2, 3) and the leaf's offset at (0, 2), giving (2,
    // 5).
    const Step steps[] = {
        {"as placed", [] {}, {2, 0}},
        {"the top moves",
         [&] {
             top->transform().setPosition(Vec3{0, 3, 0});
         },
         {2, 3}},
        {"the middle turns", [&] { mid->transform().setLocalRotation(90); }, {1, 4}},
        {"the top grows",
         [&] {
             top->transform().setLocalScale({2, 2, 1});
         },
         {2, 5}},
        {"the leaf moves to another parent, staying put",
         [&] { leaf->transform().setParent(&other->transform()); },
         {2, 5}},
        {"its new parent moves",
         [&] {
             // The new parent is neither turned nor scaled, so its move of one unit reaches the
             // leaf unchanged: (2, 5) becomes (3, 5).
             other->transform().translate({1, 0, 0});
         },
         {3, 5}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int read = 0; read < 2; ++read)
            EXPECT_TRUE(near(leaf->transform().position().xy(), step.expected))
                << leaf->transform().position().x << "," << leaf->transform().position().y;
    }
}

TEST_F(LifecycleTest, SiblingIndexMovesWithinParent) {
    Object* p = Object::create("p", &scene());
    Object* a = Object::create("a", &scene(), &p->transform());
    Object* b = Object::create("b", &scene(), &p->transform());
    EXPECT_EQ(a->transform().siblingIndex(), 0);
    // Moving a to the end closes the gap it leaves, so b slides from index 1 to 0.
    a->transform().setAsLastSibling();
    EXPECT_EQ(a->transform().siblingIndex(), 1);
    EXPECT_EQ(b->transform().siblingIndex(), 0);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedWithTheObjectNameAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Object::create("bad", &scene())->AddComponent<Thrower>();
    // Created after the faulty object and with the same order, so its Update comes after the throw
    // in the same frame.
    auto& r = Object::create("good", &scene())->AddComponent<Recorder>("good");
    (void)r;
    frames(1);
    ASSERT_EQ(logs.errors().size(), 1u);
    EXPECT_NE(logs.errors()[0].find("'bad': boom"), std::string::npos);
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "good.Update"), gCalls.end());
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesASingleSceneLoad) {
    Object* keep = Object::create("keep", &scene());
    // Moves the object out of the test scene into the one kept for such objects, which is why
    // unloading the test scene leaves it alone.
    Object::DontDestroyOnLoad(keep);
    Object* lose = Object::create("lose", &scene());
    Handle<Object> hk(keep), hl(lose);
    // No frame runs before the checks: unlike Object::Destroy, unloading a scene destroys its
    // objects before it returns.
    SceneManager::UnloadScene(&scene());
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hl);
    EXPECT_EQ(keep->scene(), SceneManager::dontDestroyOnLoadScene());
}

}  // namespace
