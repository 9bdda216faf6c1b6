/*
 * Checks the configured address, hands it to the installed opener and logs and records the
 * outcome. The opener is a single process-wide slot, so it has to be set before open() for a page
 * to really appear. open() reads the setting afresh on each call.
 */
#include "platform/services/StorePage.h"

#include <nlohmann/json.hpp>

#include "platform/services/OutsideEvents.h"
#include "platform/storage/Log.h"
#include "platform/storage/Settings.h"

namespace mk {
namespace {
StorePage::Opener& opener() {
    static StorePage::Opener o;
    return o;
}
} // namespace

void StorePage::setOpener(Opener o) {
    opener() = std::move(o);
}

std::optional<std::string> StorePage::configuredUrl(std::string& problem) {
    std::string url = Settings::current().get(kSetting, "");
    if (url.empty()) {
        problem = std::string("no store page is configured (setting \"") + kSetting + "\")";
        return std::nullopt;
    }
    const std::string scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) {
        problem = std::string("setting \"") + kSetting + "\" must be an https:// address";
        return std::nullopt;
    }
    // Unsigned, because a UTF-8 byte such as 0xC3 is negative in a signed char and would be
    // refused as being below 0x20.
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) {
            problem = std::string("setting \"") + kSetting + "\" holds a space or a control character";
            return std::nullopt;
        }
    return url;
}

bool StorePage::open() {
    std::string problem;
    auto url = configuredUrl(problem);
    if (!url) {
        Log::error("StorePage: " + problem);
        return false;
    }
    bool opened = false;
    if (opener()) {
        // An exception from the opener counts as a refusal: `opened` stays false.
        try {
            opened = opener()(*url);
        } catch (const std::exception& e) {
            Log::error(std::string("StorePage: the opener failed: ") + e.what());
        }
        if (!opened) Log::error("StorePage: the desktop could not open " + *url);
    } else {
        opened = true; // recorded only: no desktop to open it
    }
    OutsideEvents::record({{"service", "store"}, {"name", "open"}, {"url", *url}, {"opened", opened}});
    return opened;
}

} // namespace mk
