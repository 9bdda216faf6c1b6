/*
 * The list is a function-local static built on first use; entries hands out a live reference, so
 * later add and clear calls change what its holder sees.
 */
#include "level/CallJournal.h"

#include "platform/storage/Log.h"

namespace mk {
namespace {
std::vector<std::string>& store() {
    static std::vector<std::string> entries;
    return entries;
}
} // namespace

void CallJournal::add(std::string entry) {
    Log::debug("call: " + entry);
    store().push_back(std::move(entry));
}

const std::vector<std::string>& CallJournal::entries() {
    return store();
}

void CallJournal::clear() {
    store().clear();
}

} // namespace mk
