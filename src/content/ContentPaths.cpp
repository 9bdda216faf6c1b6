/*
 * Builds resource paths by joining fixed folder prefixes with level, tool and sound names. The
 * public functions all go through one local helper, which inserts no slashes and checks nothing,
 * so each separator is spelled out in the literals and an empty name leaves an empty segment.
 */
#include "content/ContentPaths.h"

namespace mk::ContentPaths {
namespace {

// The views need to live only for the call, since the text is copied into the returned string.
std::string join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out += p;
    return out;
}

} // namespace

std::string characterPrefab(std::string_view level) {
    return join({"Prefabs/Character/", level});
}
std::string characterImageBefore(std::string_view level) {
    // The suffix belongs to the file name, not to a folder: "Mummy" gives
    // "CharacterImages/Mummy_Before".
    return join({"CharacterImages/", level, "_Before"});
}
std::string characterImageAfter(std::string_view level) {
    return join({"CharacterImages/", level, "_After"});
}
std::string stepIcon(std::string_view tool) {
    return join({"Icon/", tool});
}
std::string selectableSprites(std::string_view level, std::string_view tool) {
    return join({"SelectableItems/", level, "/", tool, "/Sprite"});
}
std::string selectableIcons(std::string_view level, std::string_view tool) {
    return join({"SelectableItems/", level, "/", tool, "/Icons"});
}
std::string selectablePrefabs(std::string_view level, std::string_view tool) {
    return join({"SelectableItems/", level, "/", tool, "/Prefabs"});
}
std::string toolSound(std::string_view name) {
    return join({"Sound/Tool/", name});
}
std::string toolPhaseSound(std::string_view tool, std::string_view phase) {
    return join({"Sound/Tool/", tool, "/", phase});
}
std::string specialSound(std::string_view level, std::string_view name) {
    return join({"Sound/Special/", level, "/", name});
}
std::string sound(std::string_view name) {
    return join({"Sound/", name});
}

} // namespace mk::ContentPaths
