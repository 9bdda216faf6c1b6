#pragma once
// Joins the layers that are built apart: the SDK start-up to the session client, the ads controller
// to the selected level, and the game's ads interface (GameAds) to the ads controller.
namespace mk {
struct ServiceLinks {
    static void install();
};
} // namespace mk
