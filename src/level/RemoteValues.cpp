/*
 * Calls the installed function anew at each read and keeps no result; reset() returns both values
 * to their unset state.
 */
#include "level/RemoteValues.h"

namespace mk {

std::function<std::string()> RemoteValues::levelOrder;
std::function<std::string()> RemoteValues::appVersionString;

std::string RemoteValues::getLevelOrder() {
    return levelOrder ? levelOrder() : std::string();
}

std::string RemoteValues::getAppVersionString() {
    return appVersionString ? appVersionString() : std::string();
}

void RemoteValues::reset() {
    levelOrder = nullptr;
    appVersionString = nullptr;
}

} // namespace mk
