// makeover: the game. `makeover` / `makeover play` opens the window; `makeover drive` runs the
// headless driver on standard input and output; `makeover scenario-check` compares driver answers.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/Autoplay.h"
#include "app/ContentCheck.h"
#include "app/Launch.h"
#include "app/ScenarioCheck.h"

// Declares the subcommands with CLI11, binds their options to local variables and option structs,
// parses once, then runs the chosen command and returns its result as the exit code. The bindings
// are references, so the variables must outlive the parse. The play, drive and portrait commands
// share one set of launch options, while autoplay and check-content fill their own. A run without
// a subcommand, like an explicit play, falls through the tests to the window.
int main(int argc, char** argv) {
    CLI::App app{"makeover: a character makeover game"};
    mk::LaunchOptions opts;
    // Three subcommands write to the same opts through this. They can't clash, because the parser
    // accepts at most one subcommand per run.
    auto addCommon = [&](CLI::App* cmd) {
        cmd->add_option("--data-dir", opts.dataDir, "where preferences, logs and screenshots live");
        cmd->add_option("--assets", opts.assets, "the asset folder");
        cmd->add_option("--settings", opts.settings, "the settings file");
        cmd->add_option("--size", opts.size, "screen size WxH in pixels");
        cmd->add_option("--seed", opts.seed, "random seed");
    };
    auto* play = app.add_subcommand("play", "open the game's window (the default)");
    addCommon(play);
    std::vector<std::string> shotAfter;
    // Two values are required once the option is given, so the vector ends up either empty or
    // holding exactly the seconds and the path.
    play->add_option("--screenshot-after", shotAfter, "SECONDS PATH: save a screenshot, then quit")
        ->expected(2)
        ->group(""); // hidden
    auto* drive = app.add_subcommand("drive", "headless driver: JSON-line commands on standard input");
    addCommon(drive);
    std::string expected, actual;
    auto* check = app.add_subcommand("scenario-check", "compare driver answers with expected ones");
    check->add_option("expected", expected)->required();
    check->add_option("actual", actual)->required();
    auto* portrait = app.add_subcommand(
        "portrait", "render levels' characters in their starting look and with every step done "
                    "(CharacterImages/<Level>_Before.png, <Level>_After.png)");
    addCommon(portrait);
    std::string portraitLevel, portraitOut, portraitLook = "both";
    portrait->add_option("--level", portraitLevel, "one level (default: every level of the catalogue)");
    portrait->add_option("--out", portraitOut,
                         "a folder (default: <assets>/CharacterImages), or one .png with --level and --look");
    portrait->add_option("--look", portraitLook, "before, after or both (default)")
        ->check(CLI::IsMember({"before", "after", "both"}));
    // Set before the parse: the build's asset path stays in force unless --assets replaces it.
    std::string contentAssets = MAKEOVER_SOURCE_ASSETS;
    auto* content =
        app.add_subcommand("check-content", "check the levels and their assets; exit 1 on any fault");
    content->add_option("--assets", contentAssets, "the asset folder");
    mk::AutoplayOptions autoOpts;
    auto* autoplay = app.add_subcommand(
        "autoplay", "play levels to their end through pointer input; exit 1 when one sticks");
    autoplay->add_option("--assets", autoOpts.launch.assets, "the asset folder");
    autoplay->add_option("--data-dir", autoOpts.launch.dataDir,
                         "a new or empty data folder (default: a temporary one)");
    autoplay->add_option("--level", autoOpts.levels,
                         "a level to play (repeatable; default: all, in the gallery's order)");
    autoplay->add_option("--screenshots", autoOpts.screenshots, "a folder for one picture per finished step");
    autoplay->add_option("--seed", autoOpts.launch.seed, "random seed");
    // The leading "!" inverts the flag: giving --no-replay-check stores false, and leaving it out
    // keeps the struct's own default.
    autoplay->add_flag("!--no-replay-check", autoOpts.replayCheck,
                       "do not enter each finished level again to compare its look with the play's");
    autoplay->add_flag("!--no-after-pictures", autoOpts.afterPictures,
                       "do not compare each finished look with the gallery's after picture");
    autoplay->add_flag("--ad-items", autoOpts.adItems,
                       "on an item panel, choose an item behind a rewarded video (watched to its end)");
    // Zero is allowed so that a bare call opens the window.
    app.require_subcommand(0, 1);
    // On a parse error, and also for --help, this macro returns from main, so no command below
    // starts with half-read options.
    CLI11_PARSE(app, argc, argv);

    if (*portrait) return mk::runPortrait(opts, portraitLevel, portraitLook, portraitOut);
    if (*content) return mk::runCheckContent(contentAssets, std::cout, std::cerr);
    if (*autoplay) return mk::runAutoplay(autoOpts, std::cout, std::cerr);
    if (*check) return mk::scenarioCheck(expected, actual, std::cerr);
    if (*drive) return mk::runDriver(opts, std::cin, std::cout);
    if (shotAfter.size() == 2) {
        try {
            // stod throws when the text doesn't start with a number or the number is out of range;
            // both end in the message below.
            opts.screenshotAfter = std::stod(shotAfter[0]);
        } catch (...) {
            std::cerr << "--screenshot-after needs SECONDS PATH\n";
            return 2;
        }
        opts.screenshotPath = shotAfter[1];
    }
    // Only the window gets this default; the commands above receive the size as given, possibly
    // empty. 540/960 is 0.5625, the same ratio CharacterBehavior::start scales its mask against.
    if (opts.size.empty()) opts.size = "540x960";
    return mk::runWindow(opts);
}
