/*
 * Composes the message before the three strings are moved into the members: the base class is
 * initialised first, so format still sees them whole.
 */
#include "content/ContentError.h"

namespace mk {

ContentError::ContentError(std::string file, std::string field, std::string reason)
    : std::runtime_error(format(file, field, reason)), file_(std::move(file)), field_(std::move(field)),
      reason_(std::move(reason)) {}

std::string ContentError::format(const std::string& file, const std::string& field,
                                 const std::string& reason) {
    // An empty field drops its separator too, giving "a.json: reason" rather than "a.json: :
    // reason".
    return file + ": " + (field.empty() ? std::string() : field + ": ") + reason;
}

} // namespace mk
