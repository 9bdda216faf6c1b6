/*
 * Returns the version text that the build supplies through the MAKEOVER_VERSION macro.
 */
#include "platform/engine/AppInfo.h"

namespace mk {

std::string AppInfo::version() {
    return MAKEOVER_VERSION;
}

} // namespace mk
