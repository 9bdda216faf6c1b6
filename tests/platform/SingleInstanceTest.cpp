// Single-instance components: the first claims, a duplicate destroys its own object at the end of the
// frame (the rest of its creation step still runs) or is kept unpublished, an instance on its way out
// counts as absent, and release clears only the component's own claim.
#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SingleInstance.h"

using namespace mk;

namespace {

struct Claiming : Component {
    static inline SingleInstance<Claiming> instance;
    static inline std::vector<std::string> journal;
    bool claimed = false;
    void awake() override {
        claimed = instance.claim(this);
        journal.push_back(node()->name() + (claimed ? " claimed" : " duplicate") + " rest");
    }
    void start() override { journal.push_back(node()->name() + " start"); }
    void onDestroy() override { instance.release(this); }
};
struct Keeping : Component {
    static inline SingleInstance<Keeping> instance;
    void awake() override { instance.claim(this, SingleInstance<Keeping>::Duplicate::Keep); }
    void onDestroy() override { instance.release(this); }
};
MK_COMPONENT_NAMED(Claiming, "TestClaiming", );
MK_COMPONENT_NAMED(Keeping, "TestKeeping", );

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override { Claiming::journal.clear(); }
    void frame() { engine.frame(1.0 / 60); }
    Engine engine;
};

} // namespace

TEST_F(SingleInstanceTest, DuplicateDestroysItsObjectAfterItsCreationStep) {
    auto* a = engine.createObject("A")->addComponent<Claiming>();
    auto* b = engine.createObject("B")->addComponent<Claiming>();
    EXPECT_EQ(Claiming::instance.get(), a);
    EXPECT_FALSE(b->claimed);
    EXPECT_TRUE(engine.find("B")); // still there until the end of the frame
    frame();
    EXPECT_EQ(Claiming::journal, (std::vector<std::string>{"A claimed rest", "B duplicate rest", "A start"}));
    EXPECT_EQ(engine.find("B"), nullptr);
    EXPECT_EQ(Claiming::instance.get(), a); // the duplicate's destroy left the claim alone

    // The instance counts until its destroy takes effect; after that a newcomer claims.
    engine.destroy(a->node());
    auto* early = engine.createObject("Early")->addComponent<Claiming>();
    EXPECT_FALSE(early->claimed);
    frame();
    EXPECT_FALSE(Claiming::instance);
    auto* c = engine.createObject("C")->addComponent<Claiming>();
    EXPECT_EQ(Claiming::instance.get(), c);
    // A scene change takes the old scene down before the new scene's creation steps run.
    engine.registerScene("Next", [](Engine& e) { e.createObject("D")->addComponent<Claiming>(); });
    engine.loadScene("Next");
    frame();
    ASSERT_TRUE(engine.find("D"));
    EXPECT_EQ(Claiming::instance.get(), engine.find("D")->getComponent<Claiming>());
    engine.destroy(engine.find("D"));
    frame();
    EXPECT_FALSE(Claiming::instance);
}

TEST_F(SingleInstanceTest, KeptDuplicateStaysUnpublishedAndAStaleHandleReadsNone) {
    auto* a = engine.createObject("A")->addComponent<Keeping>();
    auto* b = engine.createObject("B")->addComponent<Keeping>();
    frame();
    EXPECT_EQ(Keeping::instance.get(), a);
    EXPECT_EQ(engine.find("B"), b->node());
    engine.destroy(a->node());
    frame();
    EXPECT_FALSE(Keeping::instance);
    EXPECT_THROW(Keeping::instance->node(), NullReference);
    engine.destroy(b->node());
    frame();
}
