/*
 * Each lookup runs the connected function again, so the answer can change between calls and
 * shouldn't be cached.
 */
#include "platform/services/GameAds.h"

namespace mk {
namespace {
std::function<GameAds*()>& source() {
    static std::function<GameAds*()> s;
    return s;
}
} // namespace

void GameAds::connect(std::function<GameAds*()> s) {
    source() = std::move(s);
}

GameAds* GameAds::current() {
    return source() ? source()() : nullptr;
}

} // namespace mk
