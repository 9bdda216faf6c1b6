// Signals: connection order, connections that release themselves, changes during an emission, throws
// that end one callback only, and either side outliving the other.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/engine/Signal.h"
#include "platform/storage/Log.h"

using namespace mk;

TEST(Signal, ConnectionsRunInOrderAndReleaseThemselves) {
    Signal<int> s("test signal");
    std::vector<std::string> seen;
    Connection a = s.connect([&](int v) { seen.push_back("a" + std::to_string(v)); });
    {
        Connection b = s.connect([&](int v) { seen.push_back("b" + std::to_string(v)); });
        s.connect([&](int v) { seen.push_back("c" + std::to_string(v)); }).release(); // lives with s
        EXPECT_EQ(s.size(), 3u);
        s.emit(1);
    }
    s.emit(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));

    // Moving a connection moves the duty; assigning over one disconnects the old callback.
    Connection moved = std::move(a);
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(moved.connected());
    moved = s.connect([&](int) { seen.push_back("d"); });
    seen.clear();
    s.emit(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"c3", "d"}));
    moved.disconnect();
    EXPECT_FALSE(moved.connected());
    EXPECT_EQ(s.size(), 1u);

    // A copied signal starts without callbacks.
    Signal<int> copy(s);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.label(), "test signal");
}

TEST(Signal, ChangesDuringAnEmissionAndThrows) {
    Log::setStderr(false);
    Signal<> s("test emission");
    std::vector<std::string> seen;
    std::optional<Connection> second, late;
    Connection first = s.connect([&] {
        seen.push_back("first");
        second->disconnect(); // disconnected by an earlier callback: does not run
        if (!late) late = s.connect([&] { seen.push_back("late"); }); // runs from the next emission
    });
    second = s.connect([&] { seen.push_back("second"); });
    Connection thrower = s.connect([&] { throw std::runtime_error("callback fails"); });
    Connection last = s.connect([&] { seen.push_back("last"); });
    int64_t before = Log::lastNumber();
    s.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "last"}));
    bool logged = false;
    for (auto& l : Log::since(before))
        if (l.text == "test emission: callback fails") logged = true;
    EXPECT_TRUE(logged);
    seen.clear();
    s.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "last", "late"}));
    Log::setStderr(true);
}

TEST(Signal, EitherSideMayGoFirst) {
    int calls = 0;
    Connection kept;
    {
        auto s = std::make_unique<Signal<>>();
        kept = s->connect([&] { ++calls; });
        s->emit();
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected()); // the signal is gone
    kept.disconnect();              // a no-op

    Signal<> s;
    {
        auto listener = std::make_unique<Connection>(s.connect([&] { ++calls; }));
        s.emit();
    } // the listener went first
    s.emit();
    EXPECT_EQ(calls, 2);
    s.clear();
    EXPECT_TRUE(s.empty());
}
