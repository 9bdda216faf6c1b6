#pragma once
// Opening the application's store page. The address is configuration, never data from outside: the
// setting "app.storeUrl", which must be an https address (no spaces or control characters). The
// window installs the desktop's URL opener; without one (the driver, tests) a request is only
// recorded. Every request is recorded in OutsideEvents as
//   {"service":"store","name":"open","url":URL,"opened":true|false}.
#include <functional>
#include <optional>
#include <string>

namespace mk {

class StorePage {
  public:
    static constexpr const char* kSetting = "app.storeUrl";
    // Opens a URL; answers whether the desktop took it.
    using Opener = std::function<bool(const std::string& url)>;
    static void setOpener(Opener opener);

    // The configured address when it is usable; otherwise nothing, with `problem` saying why.
    static std::optional<std::string> configuredUrl(std::string& problem);
    // Opens the configured page. False (with an error logged) when no usable address is configured
    // or the opener refused it.
    static bool open();
};

} // namespace mk
