#pragma once
// `makeover check-content`: reads every level of an asset folder through the content model and reports
// each content fault with the file and the field that is wrong: level names used twice, step targets
// that the character template does not have, tools without a skeleton (or without the animations
// their behaviour plays), step icons, item folders whose icons or objects do not match their
// sprites, body-part nodes and children that the level's effects address, the points each target
// needs for its tool, and the sounds the used tools play.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace mk {

// Every fault found, one line each ("<file>: <field>: <reason>"); empty when the content is sound.
std::vector<std::string> checkContent(const std::filesystem::path& assets);

// Writes the faults (or a summary) and returns the exit status: 0 sound, 1 faults found.
int runCheckContent(const std::filesystem::path& assets, std::ostream& out, std::ostream& err);

} // namespace mk
