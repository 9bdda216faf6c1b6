/*
 * Exercises the event bus through Listener components that register handlers by event name when
 * created, or through LoadEvents when made by hand. Events are pushed either as typed objects,
 * whose annotation supplies the name, or as a name with an argument list. Handlers append to the
 * shared g_calls, so its contents show who was reached and in what order, while the number
 * PushEvent returns counts the handlers that finished. Refusals and failures are checked through
 * the log, read from a mark taken beforehand. Later tests change the set of receivers, or throw,
 * in the middle of a delivery.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BaseEvent.h"
#include "common/EventComponent.h"
#include "common/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

using namespace mk;

namespace {

struct ScoreEvent : BaseEvent {
    int points = 0;
};
// The first argument becomes messageName() and the flag is what log() returns for the event.
MK_ANNOTATE(ScoreEvent, EventAttribute("bus.test.Score", true));

struct PlainEvent : BaseEvent {}; // no annotation

// Shared by all listeners, because a list per listener could not show the order between receivers.
std::vector<std::string> g_calls;

class Listener : public EventComponent {
  public:
    std::string label;
    std::function<void()> onScoreExtra;
    int lastPoints = -1;

    // The call is recorded before onScoreExtra runs, so a hook that throws or destroys objects
    // still leaves its "label:score" entry.
    void onScore(const ScoreEvent& e) {
        lastPoints = e.points;
        g_calls.push_back(label + ":score");
        if (onScoreExtra) onScoreExtra();
    }
    void onPair(int n, const std::string& s) { g_calls.push_back(label + ":pair:" + std::to_string(n) + s); }
    void onPlain(const PlainEvent&) { g_calls.push_back(label + ":plain"); }
    void onDuplicate() { g_calls.push_back(label + ":duplicate"); }

  protected:
    // Four declarations give three entries, since "bus.test.Pair" occurs twice. The first one
    // stays in force: pushes of that name record "pair", not "duplicate".
    void declareEvents(Handlers& h) override {
        h.on(EventAttribute("bus.test.Score", false), &Listener::onScore)
            .on(EventAttribute("bus.test.Pair", false), &Listener::onPair)
            .on(EventAttribute("", false), &Listener::onPlain)
            .on(EventAttribute("bus.test.Pair", false), &Listener::onDuplicate); // second handler of one name
    }
};

class EventBusTest : public ::testing::Test {
  protected:
    // EventManager and g_calls are static and outlive each fixture, so receivers or calls left by
    // an earlier test would upset the counts here.
    void SetUp() override {
        Log::setStderr(false);
        EventManager::clear();
        g_calls.clear();
    }
    void TearDown() override { Log::setStderr(true); }

    // The component is registered by addComponent itself; label is filled in afterwards and is
    // read only when a handler runs. The engine owns the returned object.
    Listener* listener(const std::string& label) {
        auto* l = engine.createObject(label)->addComponent<Listener>();
        l->label = label;
        return l;
    }
    Engine engine;
};

// Looks only at lines logged after the number given, so take Log::lastNumber() before the action
// under test.
bool logged(int64_t since, const std::string& part) {
    for (const auto& line : Log::since(since))
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(EventBusTest, EventClassNameComesFromItsAnnotation) {
    ScoreEvent score;
    EXPECT_EQ(score.messageName(), "bus.test.Score");
    EXPECT_TRUE(score.log());
    PlainEvent plain;
    EXPECT_EQ(plain.messageName(), "");
    EXPECT_FALSE(plain.log());

    EventManager::Init();
    ASSERT_TRUE(EventManager::eventMap().count("bus.test.Score"));
    EXPECT_EQ(EventManager::eventMap().at("bus.test.Score"), std::type_index(typeid(ScoreEvent)));
}

TEST_F(EventBusTest, ReceiversRegisterOnCreationAndLeaveOnDestruction) {
    int64_t mark = Log::lastNumber();
    Listener* a = listener("a");
    listener("b");
    EXPECT_EQ(EventManager::receiverCount("bus.test.Score"), 2u);
    // The second handler for one name on one receiver is refused and reported.
    EXPECT_TRUE(logged(mark, "second handler of \"bus.test.Pair\""));
    EXPECT_EQ(a->eventDicInThis().size(), 3u);

    ScoreEvent e;
    e.points = 7;
    // Pushing through a receiver does not leave out the sender: a is counted and called along with
    // b.
    EXPECT_EQ(a->PushEvent(e), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:score", "b:score"}));
    EXPECT_EQ(a->lastPoints, 7);

    g_calls.clear();
    EXPECT_EQ(EventManager::PushEvent("bus.test.Pair", {3, "x"}), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:pair:3x", "b:pair:3x"}));

    engine.destroy(a->node());
    // destroy() only marks the node; the receiver leaves the bus when the next frame carries the
    // destruction out.
    engine.frame(1.0 / 60);
    EXPECT_EQ(EventManager::receiverCount("bus.test.Score"), 1u);
    g_calls.clear();
    EventManager::PushEvent(e);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:score"}));
}

TEST_F(EventBusTest, NameWithoutReceiversDoesNothing) {
    listener("a");
    EXPECT_EQ(EventManager::PushEvent("bus.test.Nobody", {1}), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventBusTest, UnannotatedEventReachesOnlyEmptyNameReceivers) {
    listener("a");
    PlainEvent plain;
    EXPECT_EQ(EventManager::PushEvent(plain), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:plain"}));
}

TEST_F(EventBusTest, MismatchedArgumentsAreReportedAndDeliveryGoesOn) {
    // Two receivers are needed to show that a misfit at the first does not keep the second from
    // being tried.
    listener("a");
    listener("b");
    struct Case {
        const char* what;
        EventArgs args;
    } cases[] = {
        {"too few", {1}},
        {"wrong type", {std::string("x"), 1}},
        {"too many", {1, "x", 2.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        // Taken anew for each case, so that the count of two reports covers this push alone.
        int64_t mark = Log::lastNumber();
        EXPECT_EQ(EventManager::PushEvent("bus.test.Pair", c.args), 0);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_TRUE(logged(mark, "\"bus.test.Pair\" to Listener"));
        EXPECT_EQ(Log::since(mark).size(), 2u); // one report per receiver: both were tried
    }
    // A typed event of another class does not fit a ScoreEvent handler.
    PlainEvent plain;
    EXPECT_EQ(EventManager::PushEvent("bus.test.Score", {static_cast<const BaseEvent*>(&plain)}), 0);
}

TEST_F(EventBusTest, ReceiverDestroyedDuringDeliveryIsStillCalledThenGone) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    // Runs inside a's handler. Until the next frame b is still a live object, so the same delivery
    // goes on to reach it.
    a->onScoreExtra = [&] { engine.destroy(b->node()); };
    ScoreEvent e;
    EXPECT_EQ(EventManager::PushEvent(e), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:score", "b:score"}));

    // The hook uses b, which the coming frame frees, so it must be gone before the next push.
    a->onScoreExtra = nullptr;
    engine.frame(1.0 / 60);
    g_calls.clear();
    EventManager::PushEvent(e);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:score"}));
}

TEST_F(EventBusTest, ReceiverFreedDuringDeliveryIsSkipped) {
    // Receivers not owned by the engine can be freed at once; delivery must not touch them.
    auto first = std::make_unique<Listener>();
    auto second = std::make_unique<Listener>();
    first->label = "first";
    second->label = "second";
    // No engine object creates these two, so they register by hand. The order matters: first must
    // be served before second for its hook to free a receiver that is still waiting.
    first->LoadEvents();
    second->LoadEvents();
    first->onScoreExtra = [&] { second.reset(); };
    ScoreEvent e;
    EXPECT_EQ(EventManager::PushEvent(e), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:score"}));
    // Destroying second also took it off the bus, with no frame in between.
    EXPECT_EQ(EventManager::receiverCount("bus.test.Score"), 1u);
}

TEST_F(EventBusTest, HandlerAddingReceiverDuringDeliveryDoesNotReachIt) {
    Listener* a = listener("a");
    Listener* added = nullptr;
    a->onScoreExtra = [&] {
        // The hook runs again on the second push; without this check it would add another listener
        // each time.
        if (!added) added = listener("late");
    };
    ScoreEvent e;
    EXPECT_EQ(EventManager::PushEvent(e), 1);
    g_calls.clear();
    EXPECT_EQ(EventManager::PushEvent(e), 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:score", "late:score"}));
}

TEST_F(EventBusTest, ThrowingHandlerDoesNotStopOthers) {
    Listener* a = listener("a");
    listener("b");
    // The exception leaves a's handler after the call was recorded. So g_calls holds both entries,
    // but the push returns 1, for b alone.
    a->onScoreExtra = [] { throw std::runtime_error("boom"); };
    int64_t mark = Log::lastNumber();
    ScoreEvent e;
    EXPECT_EQ(EventManager::PushEvent(e), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:score", "b:score"}));
    EXPECT_TRUE(logged(mark, "boom"));
}
