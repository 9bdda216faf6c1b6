// Engine lifecycle semantics: when creation, start, update, destroy, scene loads and delayed calls
// take effect.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

using namespace mk;

namespace {

// One list shared by all test components, in the order their steps ran. It outlives a single test,
// so SetUp empties it, and tests clear it again when only the later steps matter.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes "label.step" for each lifecycle step. The label is read when the step runs, so a label
// assigned after awake shows only in the later entries.
struct Probe : Component {
    std::string label = "probe";
    void awake() override { journal().push_back(label + ".awake"); }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void start() override { journal().push_back(label + ".start"); }
    void update() override { journal().push_back(label + ".update"); }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void onDestroy() override { journal().push_back(label + ".destroy"); }
    void ping() { journal().push_back(label + ".ping"); }
};
// Declared orders: Early before Probe before Late.
struct Early : Probe {};
struct Late : Probe {};
// Counts before it throws, so updates tells how often the engine called it even though no call
// finishes.
struct Thrower : Component {
    int updates = 0;
    void update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};
// Models a component that allows one instance: awake destroys its own object when another instance
// woke earlier. Destruction is deferred, so the lines after destroy still run and instances grows
// for the duplicate too.
struct SelfDestroyingSingleton : Component {
    static inline int instances = 0;
    void awake() override {
        if (instances > 0) engine().destroy(node());
        ++instances;
        journal().push_back("singleton.awake.rest"); // the rest of the step still runs
    }
    void start() override { journal().push_back("singleton.start"); }
};

// The registered name is what "type" in template JSON refers to. The field entry lets JSON set
// label, and the invokable entry lets invoke find ping by its text name.
MK_COMPONENT_NAMED(Probe, "TestProbe",
                   .order(0).field("label", &Probe::label).invokable("ping", &Probe::ping));
MK_COMPONENT_NAMED(Early, "TestEarly", .order(-10).field("label", &Early::label));
MK_COMPONENT_NAMED(Late, "TestLate", .order(10).field("label", &Late::label));
MK_COMPONENT_NAMED(Thrower, "TestThrower", );
MK_COMPONENT_NAMED(SelfDestroyingSingleton, "TestSingleton", );

// Sets the label only after addComponent returns. On an active object outside a scene load, awake
// and enable have run by then and are journaled as "probe"; in a scene builder or on an inactive
// object they come later and carry the given label.
template <class T> T* make(Engine&, SceneObject* n, const std::string& label) {
    auto* c = n->addComponent<T>();
    c->label = label;
    return c;
}

// Googletest builds a new fixture for each test, so every test gets its own Engine. The journal,
// the singleton count and the log's stderr switch are static and must be reset by hand.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal().clear();
        Log::setStderr(false);
        SelfDestroyingSingleton::instances = 0;
    }
    void TearDown() override { Log::setStderr(true); }
    // Timing checks below count in these steps: 0.05 s is 3 frames and 0.1 s is 6.
    void frame() { engine.frame(1.0 / 60); }
    Engine engine;
};

} // namespace

TEST_F(EngineTest, StartIsDeferredAfterInstantiateAndRunsBeforeFirstUpdate) {
    SceneObject* n = engine.createObject("A");
    auto* p = n->addComponent<Probe>();
    // Comes after awake and enable have run, which is why those two entries say "probe" and the
    // later ones say "a".
    p->label = "a";
    // addComponent on an active object runs the creation step at once, never the start step.
    EXPECT_EQ(journal(), (std::vector<std::string>{"probe.awake", "probe.enable"}));
    journal().clear();
    frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "a.update"}));
}

TEST_F(EngineTest, StartOrderFollowsDeclaredExecutionOrderThenCreation) {
    engine.registerScene("S", [](Engine& e) {
        SceneObject* n = e.createObject("N");
        // The components are added out of order on purpose: by declared order they sort to early
        // (-10), mid1 and mid2 (0), late (10), and the tie at 0 falls back to creation order.
        make<Late>(e, n, "late");
        make<Probe>(e, n, "mid1");
        make<Early>(e, n, "early");
        make<Probe>(e, n, "mid2");
    });
    engine.loadScene("S");
    // The requested load happens inside this frame, so this one call yields both the creation and
    // the start steps.
    frame();
    std::vector<std::string> starts;
    for (auto& s : journal())
        if (s.ends_with(".start") || s.ends_with(".awake")) starts.push_back(s);
    // Creation steps of a loaded scene all run first, in execution order, then the start steps.
    EXPECT_EQ(starts, (std::vector<std::string>{"early.awake", "mid1.awake", "mid2.awake", "late.awake",
                                                "early.start", "mid1.start", "mid2.start", "late.start"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadAsNone) {
    SceneObject* parent = engine.createObject("P");
    SceneObject* child = engine.createObject("C", parent);
    auto* probe = child->addComponent<Probe>();
    Ref<SceneObject> ref(child);
    Ref<Probe> pref(probe);
    // Only marks the object. The raw pointers child and probe must not be used after the next
    // frame, so the later checks go through the two handles.
    engine.destroy(child);
    EXPECT_EQ(parent->childCount(), 1u); // still a child, still counted
    EXPECT_TRUE(ref);
    frame();
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    // A dead handle throws when dereferenced instead of reaching freed memory.
    EXPECT_THROW(ref->name(), NullReference);
    engine.destroy(static_cast<SceneObject*>(nullptr)); // nothing happens
}

TEST_F(EngineTest, SceneLoadTakesEffectNextFrameAndKillsNonPersistentObjects) {
    engine.registerScene("One", [](Engine& e) { e.createObject("InOne"); });
    engine.registerScene("Two", [](Engine& e) { e.createObject("InTwo"); });
    engine.loadScene("One");
    // Scene One exists only after this frame; without it the find below would return nothing.
    frame();
    SceneObject* keep = engine.createObject("Keep");
    engine.dontDestroyOnLoad(keep);
    // A handle rather than a raw pointer, because the object is gone by the time it is checked
    // again.
    Ref<SceneObject> old(engine.find("InOne"));
    ASSERT_TRUE(old);
    engine.loadScene("Two");
    // Code after the request still runs, in the old scene.
    EXPECT_EQ(engine.activeSceneName(), "One");
    EXPECT_TRUE(engine.find("InOne"));
    frame();
    EXPECT_EQ(engine.activeSceneName(), "Two");
    EXPECT_FALSE(old);
    EXPECT_TRUE(engine.find("InTwo"));
    EXPECT_TRUE(engine.find("Keep"));
}

TEST_F(EngineTest, FindSkipsInactiveButFindsHiddenRenderer) {
    SceneObject* a = engine.createObject("Target");
    a->setActive(false);
    SceneObject* holder = engine.createObject("Holder");
    SceneObject* b = engine.createObject("Target", holder);
    auto* comp = b->addComponent<Probe>();
    comp->setEnabled(false); // a disabled component (e.g. hidden renderer) does not hide the object
    // The first Target was created earlier but is inactive, so the search passes over it and
    // returns the second.
    EXPECT_EQ(engine.find("Target"), b);
    // The second Target's own flag stays on; it drops out of the search because its parent is off.
    holder->setActive(false);
    EXPECT_EQ(engine.find("Target"), nullptr);
    EXPECT_EQ(engine.findByPath("Holder/Target"), b); // paths reach inactive objects
}

TEST_F(EngineTest, DelayedCallsByNameCancelAndDieWithComponent) {
    SceneObject* n = engine.createObject("N");
    auto* a = make<Probe>(engine, n, "a");
    SceneObject* m = engine.createObject("M");
    auto* b = make<Probe>(engine, m, "b");
    frame();
    journal().clear();
    a->invoke("ping", 0.05f);
    a->invoke("ping", 0.1f);
    a->invoke("noSuchOperation", 0); // unknown name: nothing happens
    // The first call is due at once and the next one 0.05 s later, which is 3 frames.
    b->invokeRepeating("ping", 0, 0.05f);
    EXPECT_TRUE(a->isInvoking("ping"));
    EXPECT_FALSE(a->isInvoking("noSuchOperation"));
    a->cancelInvoke("ping"); // cancels every pending call of that name
    engine.destroy(m);       // b's repeating call dies with it
    // 20 frames are about 0.33 s, well past both of a's delays and several of b's repeats, so a
    // call that escaped the cancel or the destroy would raise the count above 1.
    for (int i = 0; i < 20; ++i)
        frame();
    int pings = 0;
    for (auto& s : journal())
        pings += s.ends_with(".ping");
    EXPECT_EQ(pings, 1); // b's first call ran in the frame of the destroy, none after
}

TEST_F(EngineTest, ThrowingUpdateIsLoggedAndFrameGoesOn) {
    SceneObject* n = engine.createObject("N");
    auto* t = n->addComponent<Thrower>();
    make<Probe>(engine, n, "after");
    // Remembers the last log number so that since() returns only lines written during this test's
    // frames.
    int64_t before = Log::lastNumber();
    frame();
    frame();
    // The throw does not switch the component off: it is called again in the second frame.
    EXPECT_EQ(t->updates, 2);
    int updates = 0;
    for (auto& s : journal())
        updates += s == "after.update";
    EXPECT_EQ(updates, 2);
    auto lines = Log::since(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("boom"), std::string::npos);
}

// Both awakes run inside addComponent. The first finds instances at 0 and stays; the second finds
// 1 and marks B for destruction. In the frame that follows only A's component starts, since an
// object waiting to be destroyed is passed over.
TEST_F(EngineTest, DuplicateSingletonDestroysItselfAndNeverStarts) {
    SceneObject* a = engine.createObject("A");
    a->addComponent<SelfDestroyingSingleton>();
    SceneObject* b = engine.createObject("B");
    b->addComponent<SelfDestroyingSingleton>();
    frame();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"singleton.awake.rest", "singleton.awake.rest", "singleton.start"}));
    EXPECT_EQ(engine.find("B"), nullptr);
}

TEST_F(EngineTest, InactiveObjectsAwakeOnFirstActivation) {
    SceneObject* n = engine.createObject("N");
    n->setActive(false);
    // Nothing has run yet on the inactive object, so the label is in place before awake and the
    // entry reads "p.awake".
    make<Probe>(engine, n, "p");
    frame();
    EXPECT_TRUE(journal().empty());
    // Awake and enable run inside this call, while start still waits for a frame.
    n->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.awake", "p.enable"}));
    frame();
    n->setActive(false);
    EXPECT_EQ(journal().back(), "p.disable");
}

TEST_F(EngineTest, RoutinesWaitAndStopWithTheirObject) {
    struct R : Component {
        int steps = 0;
        Routine run() {
            ++steps;
            co_await WaitSeconds{0.1f};
            ++steps;
            co_await WaitFrame{};
            ++steps;
        }
    };
    SceneObject* n = engine.createObject("N");
    auto* r = n->addComponent<R>();
    r->startRoutine(r->run());
    EXPECT_EQ(r->steps, 1); // runs at once up to its first wait
    // Five frames are about 0.083 s, short of the 0.1 s wait.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(r->steps, 1);
    for (int i = 0; i < 2; ++i)
        frame();
    // Exactly 2 after seven frames means the wait ended in the seventh. Had it ended in the sixth,
    // WaitFrame would have finished in the seventh and made the count 3.
    EXPECT_EQ(r->steps, 2);
    frame();
    EXPECT_EQ(r->steps, 3);

    SceneObject* m = engine.createObject("M");
    auto* r2 = m->addComponent<R>();
    r2->startRoutine(r2->run());
    m->setActive(false); // deactivation stops its routines
    // About 0.33 s passes, so a routine that was still alive would have gone beyond its 0.1 s
    // wait.
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(r2->steps, 1);
}

TEST_F(EngineTest, ReparentKeepsWorldPositionAndMirroring) {
    SceneObject* a = engine.createObject("A");
    a->setLocalPosition({1, 2, 0});
    a->setLocalScale({-2, 2, 1});
    SceneObject* b = engine.createObject("B");
    b->setPosition({3, 4, 0});
    // With true the world position is kept and the local one is worked out from the parent: x is
    // (3-1)/-2 = -1 and y is (4-2)/2 = 1.
    b->setParent(a, true);
    EXPECT_NEAR(b->position().x, 3, 1e-4);
    EXPECT_NEAR(b->position().y, 4, 1e-4);
    EXPECT_NEAR(b->localPosition().x, -1, 1e-4); // mirrored parent: (3-1)/-2
    EXPECT_NEAR(b->localPosition().y, 1, 1e-4);
    SceneObject* c = engine.createObject("C", a);
    c->setLocalPosition({1, 0, 0});
    // Local x of 1 is scaled by -2 and moved by the parent's 1, giving 1 - 2 = -1.
    EXPECT_NEAR(c->position().x, -1, 1e-4);
    // Moves c in front of b, which became a child first.
    c->setSiblingIndex(0);
    EXPECT_EQ(a->child(0), c);
    EXPECT_THROW(a->child(5), NullReference);
}

TEST(Euler, RoundTripsCommonRotations) {
    for (Vec3 e : {Vec3{0, 0, 90}, Vec3{0, 180, 0}, Vec3{0, 90, 0}, Vec3{30, 0, 0}, Vec3{0, 0, 300},
                   Vec3{10, 20, 30}}) {
        // Different angle triples can describe the same rotation, so the test compares quaternions
        // instead of angles. q and -q are also the same rotation, hence the absolute value: a dot
        // product of 1 means equal.
        Vec3 back = Quat::euler(e).toEuler();
        Quat q1 = Quat::euler(e), q2 = Quat::euler(back);
        float dot = std::fabs(q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w);
        EXPECT_NEAR(dot, 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(Quat::euler({0, 0, 90}).toEuler().z, 90, 1e-3);
}

TEST_F(EngineTest, InstantiateTemplateResolvesReferencesAndReportsBrokenFields) {
    TemplateAsset t;
    t.path = "Test/T";
    t.doc = nlohmann::json::parse(R"({"name":"Root","children":[{"name":"Kid",
        "components":[{"type":"TestProbe","label":"kid"}]}],
        "components":[{"type":"TestProbe","label":"root"}]})");
    SceneObject* r = engine.instantiate(t, nullptr, Vec3{5, 0, 0});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->position().x, 5);
    // Fields are filled in before awake, so the labels from the JSON already show here. The parent
    // finishes awake and enable before its child begins.
    EXPECT_EQ(journal(), (std::vector<std::string>{"root.awake", "root.enable", "kid.awake", "kid.enable"}));
    // The copy of a live object is a new object with the same authored state.
    SceneObject* copy = engine.instantiate(*r);
    EXPECT_NE(copy, r);
    EXPECT_EQ(copy->child(0)->getComponent<Probe>()->label, "kid");

    TemplateAsset bad;
    bad.path = "Test/Bad";
    // The label is a number where the field holds text. The whole instantiate fails with null, the
    // log names the type and field, and no half-built B stays in the scene.
    bad.doc = nlohmann::json::parse(R"({"name":"B","components":[{"type":"TestProbe","label":3}]})");
    int64_t before = Log::lastNumber();
    EXPECT_EQ(engine.instantiate(bad), nullptr);
    auto lines = Log::since(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("TestProbe.label"), std::string::npos) << lines.back().text;
    EXPECT_EQ(engine.find("B"), nullptr);
}

TEST_F(EngineTest, ActivityFollowsTheTreeThroughReparentingAndCopies) {
    SceneObject* hidden = engine.createObject("Hidden");
    hidden->setActive(false);
    SceneObject* shown = engine.createObject("Shown");
    SceneObject* leaf = engine.createObject("Leaf", shown);
    SceneObject* deep = engine.createObject("Deep", leaf);
    make<Probe>(engine, deep, "d");
    frame();
    journal().clear();
    leaf->setParent(hidden); // moved under an inactive parent: the whole branch stops
    EXPECT_FALSE(deep->activeInHierarchy());
    // The disable step runs inside setParent, without waiting for a frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"d.disable"}));
    frame();
    EXPECT_EQ(journal().size(), 1u); // no update while inactive
    SceneObject* late = engine.createObject("Late", leaf);
    // Its own flag is on, but Hidden two levels up is off, and one inactive ancestor is enough.
    EXPECT_FALSE(late->activeInHierarchy());
    SceneObject* copy = engine.instantiate(*leaf, shown);
    // The copy takes its activity from its new parent. Leaf's own flag was on all along, so under
    // Shown the copied branch is active although the source is not.
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->child(0)->activeInHierarchy());
    hidden->setActive(true);
    EXPECT_TRUE(deep->activeInHierarchy());
    EXPECT_TRUE(late->activeInHierarchy());
    leaf->setActive(false);
    EXPECT_FALSE(deep->activeInHierarchy());
    // Switching the ancestor off and on again does not touch leaf's own flag, so the branch below
    // leaf stays inactive.
    hidden->setActive(false);
    hidden->setActive(true);
    EXPECT_FALSE(deep->activeInHierarchy()); // its own parent is still off
}

TEST_F(EngineTest, StepsWithoutOverridesAreLeftOutAndStartsWaitForActivation) {
    struct Counter : Component {
        int fixed = 0;
        void fixedUpdate() override { ++fixed; }
    };
    SceneObject* n = engine.createObject("N");
    auto* c = n->addComponent<Counter>(); // no update of its own
    auto* p = make<Probe>(engine, n, "p");
    // Awake and enable have already run inside make, but no frame has passed, so start is still
    // pending when the component is switched off.
    p->setEnabled(false);
    for (int i = 0; i < 6; ++i)
        frame();
    // Fixed steps follow elapsed time, not frames: six frames make 0.1 s and yield five steps of
    // 0.02 s.
    EXPECT_EQ(c->fixed, 5); // 0.1 s of fixed steps
    EXPECT_FALSE(p->started());
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.update"), 0);
    p->setEnabled(true); // started on the next frame, before its first update
    frame();
    EXPECT_TRUE(p->started());
    auto start = std::find(journal().begin(), journal().end(), "p.start");
    ASSERT_NE(start, journal().end());
    // The entry right after start is the update, so both ran in the same frame with start first.
    EXPECT_EQ(*(start + 1), "p.update");
}

TEST_F(EngineTest, BackKeyAsksTheNewestHandlerFirstAndEndsTheGameWhenNoneTakesIt) {
    std::vector<std::string> asked;
    Connection older = engine.addBackHandler([&] {
        asked.push_back("older");
        return true;
    });
    Connection declines = engine.addBackHandler([&] {
        asked.push_back("declines");
        return false;
    });
    // The newest handler is asked first and returns false, which passes the key on; the older one
    // returns true, which ends the search and keeps the game running.
    EXPECT_TRUE(engine.pressBack());
    EXPECT_EQ(asked, (std::vector<std::string>{"declines", "older"}));
    EXPECT_FALSE(engine.quitRequested());

    // A handler that throws has done part of its work: the key is taken, the game goes on.
    Connection throws = engine.addBackHandler([]() -> bool { throw std::runtime_error("half done"); });
    asked.clear();
    EXPECT_TRUE(engine.pressBack());
    // The throwing handler is now the newest. Its exception counts as taking the key, so neither
    // of the other two is asked.
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(engine.quitRequested());

    // Handlers whose connection went are not asked; with none left the game asks to end.
    throws.disconnect();
    older.disconnect();
    asked.clear();
    // Only the declining handler is left. It is still asked, but as nobody takes the key,
    // pressBack returns false and the quit request is set.
    EXPECT_FALSE(engine.pressBack());
    EXPECT_EQ(asked, (std::vector<std::string>{"declines"}));
    EXPECT_TRUE(engine.quitRequested());
}
