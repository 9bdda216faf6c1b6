/*
 * Checks a pool that hands out reusable copies of scene templates. The fixture fills listPoolGroup
 * and runs one frame, on which the pool makes its idle copies; Activate then moves a copy from the
 * idle list to the handed-out list and Deactivate moves it back. Both lists are looked up by group
 * id and then object id. The last test needs no engine: it reads pool groups from JSON and checks
 * that errors name the exact field.
 */
#include <memory>

#include <gtest/gtest.h>

#include "common/PoolManager.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

using namespace mk;

namespace {

// The name is put in the document too, since the copies are expected to carry it as their object
// name.
TemplatePtr templ(const std::string& name) {
    auto t = std::make_shared<TemplateAsset>();
    t->path = name;
    t->doc = {{"name", name}};
    return t;
}

class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        SceneObject* root = engine.createObject("Pool");
        pool = root->addComponent<PoolManager>();
        // group 1: coin x2 (id 10), spark x0 (id 11); group 2 repeats id 1 with another template.
        pool->listPoolGroup = {
            PoolGroup{"Coins", 1, {PoolObject{10, templ("Coin"), 2}, PoolObject{11, templ("Spark"), 0}}},
            PoolGroup{"Other", 2, {PoolObject{10, templ("Gem"), 1}}},
        };
        engine.frame(1.0 / 60); // start: pre-made copies
    }
    void TearDown() override { Log::setStderr(true); }

    // The two helpers give the sizes of the idle and the handed-out list of one pair. A draw
    // lowers the first and raises the second.
    size_t idle(int g, int id) { return pool->allListObject[g][id].size(); }
    size_t out(int g, int id) { return pool->allListObjectActivate[g][id].size(); }

    Engine engine;
    PoolManager* pool = nullptr;
};

} // namespace

TEST_F(PoolTest, StartMakesIdleCopiesUnderThePool) {
    EXPECT_EQ(PoolManager::INSTANCE(), pool);
    EXPECT_TRUE(pool->node()->isPersistent());
    ASSERT_EQ(idle(1, 10), 2u);
    EXPECT_EQ(idle(2, 10), 1u);
    // Idle copies are inactive children of the pool, parked at 1000 on x and z.
    for (const auto& r : pool->allListObject[1][10]) {
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->parent(), pool->node());
        EXPECT_EQ(r->name(), "Coin");
        Vec3 p = r->position();
        EXPECT_FLOAT_EQ(p.x, 1000);
        EXPECT_FLOAT_EQ(p.z, 1000);
    }
}

TEST_F(PoolTest, ActivateHandsOutPremadeCopiesThenMakesANewOne) {
    // Noted before any draw, because Activate takes copies out of the idle list.
    SceneObject* first = pool->allListObject[1][10][0].get();
    SceneObject* second = pool->allListObject[1][10][1].get();
    SceneObject* a = pool->Activate(1, 10);
    SceneObject* b = pool->Activate(1, 10);
    // The third draw finds the idle list empty (2 made, 2 out) and so gets a new copy.
    SceneObject* c = pool->Activate(1, 10);
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf() && c->activeSelf());
    EXPECT_EQ(c->name(), "Coin");
    EXPECT_EQ(idle(1, 10), 0u);
    EXPECT_EQ(out(1, 10), 3u);
    // Copies that are handed out stay children of the pool, which is why all three coins are
    // counted here.
    EXPECT_EQ(pool->node()->childCount(), 4u); // 2 coins + 1 gem + the new coin
}

TEST_F(PoolTest, PairsThatCannotBeDrawn) {
    // Unlike a pair that has run out, a pair with no pre-made copies does not get a new one on
    // demand.
    EXPECT_EQ(pool->Activate(1, 11), nullptr) << "amount 0: the pair was never made";
    EXPECT_EQ(pool->Activate(3, 10), nullptr) << "unknown group";
    EXPECT_EQ(pool->Activate(1, 99), nullptr) << "unknown object";
}

TEST_F(PoolTest, DeactivatedCopyGoesToTheEndAndFrontIsTakenFirst) {
    SceneObject* a = pool->Activate(1, 10);
    // With copies A and B, drawing A leaves [B]. Giving A back makes the list [B, A], so the next
    // two draws return B and then A.
    SceneObject* rest = pool->allListObject[1][10][0].get();
    EXPECT_TRUE(pool->Deactivate(1, 10, a));
    EXPECT_FALSE(a->activeSelf());
    ASSERT_EQ(idle(1, 10), 2u);
    EXPECT_EQ(pool->allListObject[1][10][1].get(), a);
    EXPECT_EQ(out(1, 10), 0u);
    EXPECT_EQ(pool->Activate(1, 10), rest);
    EXPECT_EQ(pool->Activate(1, 10), a);
}

TEST_F(PoolTest, DeactivateOfCopyNotHandedOutChangesNothing) {
    SceneObject* idleCopy = pool->allListObject[1][10][0].get();
    // Pair never handed out.
    EXPECT_FALSE(pool->Deactivate(1, 10, idleCopy));
    EXPECT_EQ(idle(1, 10), 2u);
    // Pair handed out, but this copy is idle: taking it "back" would list it twice.
    SceneObject* a = pool->Activate(1, 10);
    // After the draw the front entry is the second copy, which is still idle.
    SceneObject* stillIdle = pool->allListObject[1][10][0].get();
    EXPECT_FALSE(pool->Deactivate(1, 10, stillIdle));
    EXPECT_EQ(idle(1, 10), 1u);
    EXPECT_EQ(out(1, 10), 1u);
    // A copy of another pair.
    EXPECT_FALSE(pool->Deactivate(2, 10, a));
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolTest, CopyDestroyedElsewhereIsDroppedNotHandedOut) {
    SceneObject* first = pool->allListObject[1][10][0].get();
    SceneObject* second = pool->allListObject[1][10][1].get();
    engine.destroy(first);
    // The frame completes the destruction, leaving the pool with an entry whose object is gone.
    engine.frame(1.0 / 60);
    EXPECT_EQ(pool->Activate(1, 10), second);
    // One of two copies was destroyed and the other drawn, so this draw has to make a third. The
    // handed-out list then holds 2.
    SceneObject* fresh = pool->Activate(1, 10);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(idle(1, 10), 0u);
    EXPECT_EQ(out(1, 10), 2u);
}

TEST_F(PoolTest, PoolSurvivesSceneChange) {
    engine.registerScene("Next", [](Engine& e) { e.createObject("Thing"); });
    engine.loadScene("Next");
    // The pool's node is persistent, so the same instance and its copies must outlast the scene it
    // was made in.
    engine.frame(1.0 / 60);
    ASSERT_EQ(PoolManager::INSTANCE(), pool);
    EXPECT_NE(pool->Activate(1, 10), nullptr);
}

TEST(PoolDocumentTest, GroupsAreReadWithFieldPathsInErrors) {
    ResourceStore resources;
    FieldContext ctx;
    ctx.resources = &resources;
    ctx.file = "Scenes/Game.json";
    // Prefix of the paths in error messages; reading an element adds its index and field name, as
    // in "listPoolGroup[0].id".
    ctx.where = "listPoolGroup";
    std::vector<PoolGroup> groups;
    // The pool object here gives only an id and an amount, which is accepted: a template is not
    // required.
    FieldIO<std::vector<PoolGroup>>::read(
        nlohmann::json::parse(R"([{"name": "A", "id": 3, "listPoolObject": [{"id": 1, "amount": 2}]}])"),
        groups, ctx);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, 3);
    ASSERT_EQ(groups[0].listPoolObject.size(), 1u);
    EXPECT_EQ(groups[0].listPoolObject[0].amount, 2);

    // A wrong type, a negative amount and an element that is no object, each with the path
    // expected in the error.
    struct Case {
        const char* doc;
        const char* where;
    } cases[] = {
        {R"([{"id": "x"}])", "listPoolGroup[0].id"},
        {R"([{"listPoolObject": [{"amount": -1}]}])", "listPoolGroup[0].listPoolObject[0].amount"},
        {R"([3])", "listPoolGroup[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        try {
            FieldIO<std::vector<PoolGroup>>::read(nlohmann::json::parse(c.doc), groups, ctx);
            ADD_FAILURE() << "no error";
        } catch (const DocumentError& e) {
            // The colon after the path matters: for "listPoolGroup[0]" it rules out a message
            // about some field below that element.
            EXPECT_NE(std::string(e.what()).find(std::string("Scenes/Game.json: ") + c.where + ":"),
                      std::string::npos)
                << e.what();
        }
        // Every case must start from the bare field name, because the expected paths are built on
        // it.
        ctx.where = "listPoolGroup";
    }
}
