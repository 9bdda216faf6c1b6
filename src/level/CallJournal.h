#pragma once
// An ordered record of the calls the level makes into components that are not built yet (tools,
// character, HUD). Those placeholders do nothing; the journal lets tests and the driver see that
// the level asked for their work, in which order. Emptied when a game scene's level starts.
#include <string>
#include <vector>

namespace mk {

class CallJournal {
  public:
    static void add(std::string entry);
    static const std::vector<std::string>& entries();
    static void clear();
};

} // namespace mk
