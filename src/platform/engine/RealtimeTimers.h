#pragma once
// Delayed calls counted in real time (Engine::realtimeSinceStartup), so they run on while game time
// is scaled or stopped. They live on a persistent object "RealtimeTimers" created on first use and
// die with the engine. Each call can be cancelled by its id; callbacks run on the main thread, in
// the update phase, each guarded (a throw is logged and the rest still run).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace mk {

class RealtimeTimers : public Component {
  public:
    // Calls fn once after `seconds` of real time; answers an id for cancel() (never 0).
    static uint64_t after(double seconds, std::function<void()> fn);
    // Drops a pending call; unknown or finished ids are ignored.
    static void cancel(uint64_t id);
    static bool pending(uint64_t id);
    // Runs the calls that are due now, outside the frame (the window does it while the game is
    // paused under a full-screen ad).
    static void runDue();

    void update() override;

  private:
    struct Entry {
        uint64_t id;
        double due;
        std::function<void()> fn;
    };
    static RealtimeTimers& host();
    std::vector<Entry> entries_;
};

} // namespace mk
