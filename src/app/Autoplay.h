#pragma once
// `makeover autoplay`: plays levels to their end the way a player does. It looks at what the screen
// shows (the scene tree's positions, the tool, the step's targets and their points, the end screen's
// buttons) through the headless driver and acts only through the pointer stream the window feeds:
// it presses the tool, drags it over the targets' points as the tool kind needs, and taps next at the
// end. Time is simulated, so a run is as fast as the machine and the same on every run.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Launch.h"

namespace mk {

class SceneObject;

struct AutoplayOptions {
    LaunchOptions launch;            // assets, data folder (must be new or empty), seed
    std::vector<std::string> levels; // empty: every level, in the gallery's order
    std::string screenshots;         // a folder for one picture per finished step; empty: none
    bool replayCheck = true;         // enter each finished level again and compare the character's look
    // compare each finished look with the gallery's after picture (CharacterImages/<Level>_After.png)
    bool afterPictures = true;
    bool adItems = false;           // on an item panel take the first item behind a rewarded video
    double stepBudgetSeconds = 120; // game time one step may take before the level counts as stuck
};

// A hash of what can be seen: every active node that draws a sprite or a skeleton, by its path, the
// sprite or skeleton it shows, its opacity in tenths and its world position rounded to a hundredth,
// in tree order.
uint64_t visibleTreeHash(const std::vector<const SceneObject*>& roots);
// What the hash is made of: one line per drawing node, in tree order.
// Places are world positions, or positions in `frame`'s own units when it is given.
std::vector<std::string> visibleTreeLines(const std::vector<const SceneObject*>& roots,
                                          const SceneObject* frame = nullptr);

// An RGBA picture, 8 bits a channel, rows top down.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
// How far two pictures of one screen are apart, coarsely: both are cut into cells of `cell` pixels
// (the pictures may differ in size; cells are taken at the same fractions of each), each cell's mean
// colour is compared. `mean` is the mean channel difference over all cells (0..255); `differing` the
// share of cells whose largest channel difference is over `cellTolerance`.
struct LookDifference {
    double mean = 0;
    double differing = 0;
};
LookDifference compareLooks(const Picture& a, const Picture& b, int cell = 12, int cellTolerance = 48);

// Plays the levels; writes one line per level (and, for a level it could not finish, where it stuck)
// to `out`. Returns 0 when every level was finished, 1 when one was not, 2 for a launch error.
struct AutoplayTotals {
    int levels = 0, finished = 0;
    double gameSeconds = 0, wallSeconds = 0; // summed over the levels played
};
int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err,
                AutoplayTotals* totals = nullptr);

} // namespace mk
