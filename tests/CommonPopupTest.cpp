/*
 * Covers the ways a component class offers a shared instance, and then the life of a popup from
 * Show to Close. The first tests ask the static accessors of BaseInstance, Singleton and BasePopup
 * for an object and check whether it is found, made or refused. The popup tests build a canvas, a
 * popup and its body by hand, then advance time in small frames and watch the hook counters, the
 * body's scale and whether the node still exists.
 */
#include <filesystem>

#include <fstream>
#include <memory>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/BaseInstance.h"
#include "common/BasePopup.h"
#include "common/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

using namespace mk;

namespace {

struct Counter : BaseInstance<Counter> {};
struct Music : Singleton<Music> {
    int inits = 0;
    void Init() override { ++inits; }
};
// Kept apart from Music, whose test destroys its instance and leaves Instance() returning null for
// the rest of the run.
struct Lonely : Singleton<Lonely> {};

struct PlainPopup : BasePopup<PlainPopup> {
    int begins = 0, completes = 0;
    // Makes the hook call Close() from inside Show(), to test that Show stops there.
    bool closeOnBegin = false;
    void PopupShowBegin() override {
        ++begins;
        if (closeOnBegin) Close();
    }
    void PopupShowComplete() override { ++completes; }
};

struct ShopPopup : BasePopup<ShopPopup> {};
MK_COMPONENT(ShopPopup, );
// The path is looked up below the resource root, so it stands for the file Popups/Shop.json that
// the template test writes.
MK_ANNOTATE(ShopPopup, TemplateAttribute("Popups/Shop", 0));

class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::setStderr(false); }
    void TearDown() override { Log::setStderr(true); }

    // A popup object with a body child, as authored in a scene.
    PlainPopup* makePopup() {
        SceneObject* canvas = engine.createObject("Canvas");
        SceneObject* n = engine.createObject("PlainPopup", canvas);
        SceneObject* b = engine.createObject("Body", n);
        auto* p = n->addComponent<PlainPopup>();
        p->body = b;
        return p;
    }
    // Advances in steps of 0.05 s. run(0.5) takes at least ten frames, long enough for a show or
    // close animation to end.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05)
            engine.frame(0.05);
    }
    Engine engine;
};

} // namespace

TEST_F(PopupTest, BaseInstanceIsTheLatestOrAFreshOne) {
    Counter* made = Counter::INSTANCE();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->node()->name(), "Counter");
    EXPECT_EQ(Counter::INSTANCE(), made);
    // The newest component takes over as the instance, although the first one still exists.
    auto* second = engine.createObject("Other")->addComponent<Counter>();
    EXPECT_EQ(Counter::INSTANCE(), second);
}

TEST_F(PopupTest, SingletonIsMadeOnceThenNoneAfterItsDestruction) {
    Music* m = Music::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->inits, 1);
    EXPECT_TRUE(m->node()->isPersistent());
    // rfind with start 0 finds the prefix only at the very beginning, so this is a "starts with"
    // test.
    EXPECT_EQ(m->node()->name().rfind("(Singleton) ", 0), 0u);
    EXPECT_EQ(Music::Instance(), m);
    engine.destroy(m->node());
    engine.frame(0.05);
    EXPECT_EQ(Music::Instance(), nullptr);
    // Asked twice to show that the first null answer does not lead to a new object on the next
    // call.
    EXPECT_EQ(Music::Instance(), nullptr) << "for the rest of the run";
}

TEST_F(PopupTest, SingletonTakesOneAlreadyInTheScene) {
    // Added before Instance() is first called, so the lookup must find it instead of making
    // another.
    auto* existing = engine.createObject("Here")->addComponent<Lonely>();
    EXPECT_EQ(Lonely::Instance(), existing);
}

TEST_F(PopupTest, PopupWithoutAnnotationOrObjectGetsAnEmptyPersistentOne) {
    PlainPopup* p = PlainPopup::INSTANCE();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->node()->name(), "PlainPopup");
    EXPECT_TRUE(p->node()->isPersistent());
    EXPECT_TRUE(PlainPopup::IsAwake());
    EXPECT_EQ(PlainPopup::INSTANCE(), p);
}

TEST_F(PopupTest, AnnotatedPopupIsCopiedFromItsTemplateUnderTheCanvas) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    auto root = std::filesystem::temp_directory_path() / ("common_popup_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Popups");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the popup is loaded from it.
    std::ofstream(root / "Popups" / "Shop.json")
        << R"({"name": "ShopPopup", "localPosition": [5, 5, 0], "components": [{"type": "ShopPopup"}]})";
    engine.resources().setRoot(root);
    SceneObject* canvas = engine.createObject("Canvas");
    // With one child already there, an index of 0 shows that the popup is put first and not
    // appended.
    engine.createObject("Background", canvas);
    ShopPopup* shop = ShopPopup::INSTANCE();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->node()->parent(), canvas);
    EXPECT_EQ(shop->node()->siblingIndex(), 0);
    // The template says 5, so the position is reset when the popup is placed.
    EXPECT_FLOAT_EQ(shop->node()->localPosition().x, 0);
    EXPECT_FALSE(shop->node()->isPersistent());
    std::filesystem::remove_all(root);
}

TEST_F(PopupTest, ShowScalesTheBodyInThenCompletes) {
    PlainPopup* p = makePopup();
    p->Show({{"level", 4}});
    EXPECT_EQ(p->begins, 1);
    // Only the begin hook has run by now; the complete hook waits for the scale to go from 0 to 1.
    EXPECT_EQ(p->completes, 0);
    EXPECT_FLOAT_EQ(p->body->localScale().x, 0);
    EXPECT_TRUE(p->node()->stretch());
    run(0.5);
    EXPECT_EQ(p->completes, 1);
    EXPECT_FLOAT_EQ(p->body->localScale().x, 1);
    EXPECT_EQ(p->GetData("level", 0), 4);
}

TEST_F(PopupTest, ShowWithoutAnimationCompletesAtOnce) {
    PlainPopup* p = makePopup();
    p->advancedConfig.animScaleWhenShow = false;
    p->Show();
    EXPECT_EQ(p->completes, 1);
}

TEST_F(PopupTest, CloseScalesOutThenDestroys) {
    PlainPopup* p = makePopup();
    // The reference turns false once the node is destroyed. By then p points to a dead component
    // and may not be used for the check.
    Ref<SceneObject> n(p->node());
    p->advancedConfig.animScaleWhenShow = false;
    p->Show();
    p->Close();
    EXPECT_TRUE(p->closing);
    // Close() only starts the animation here; the node is destroyed when it has ended.
    EXPECT_TRUE(p->tweenerClose.isRunning());
    run(0.5);
    EXPECT_FALSE(n);
    EXPECT_FALSE(PlainPopup::IsAwake());
}

TEST_F(PopupTest, ShowDuringCloseStopsTheCloseAnimation) {
    PlainPopup* p = makePopup();
    Ref<SceneObject> n(p->node());
    p->Show();
    run(0.5);
    p->Close();
    engine.frame(0.05);
    p->Show();
    EXPECT_FALSE(p->tweenerClose.isRunning());
    EXPECT_FALSE(p->closing);
    // As long as a whole close animation takes, so one still at work would have destroyed the node
    // by now.
    run(0.5);
    ASSERT_TRUE(n);
    EXPECT_FLOAT_EQ(p->body->localScale().x, 1);
}

TEST_F(PopupTest, CloseFromShowBeginEndsShow) {
    PlainPopup* p = makePopup();
    p->closeOnBegin = true;
    p->advancedConfig.animScaleWhenClose = false;
    Ref<SceneObject> n(p->node());
    p->Show();
    // The begin hook closed the popup, so Show neither completed nor stretched the node. With the
    // close animation off, the next frame removes it.
    EXPECT_EQ(p->completes, 0);
    EXPECT_FALSE(p->node()->stretch());
    engine.frame(0.05);
    EXPECT_FALSE(n);
}

TEST_F(PopupTest, GetDataGivesTheDefaultWhenMissingOrOfAnotherType) {
    PlainPopup* p = makePopup();
    // "name" is given twice and the first value wins. "count" holds an int, so asking for it as a
    // string yields the default.
    p->Show({{"name", std::string("Ann")}, {"name", std::string("Bob")}, {"count", 2}});
    EXPECT_EQ(p->GetData("k", 5), 5);
    EXPECT_EQ(p->GetData("count", 0), 2);
    EXPECT_EQ(p->GetData<std::string>("count", "none"), "none");
    EXPECT_EQ(p->GetData<std::string>("name", ""), "Ann");
}
