#pragma once
// What the headless driver reports about a running level (`state`: `level`, `tool` with its skeleton,
// box, children and travel, `progressBar`, and `calls`, the call journal of components not built yet)
// and how it selects a level for `load`.
namespace mk {

struct LevelDriverState {
    // Registers the state provider and the level selector with the driver.
    static void install();
};

} // namespace mk
