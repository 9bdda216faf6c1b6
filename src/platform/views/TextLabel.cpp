/*
 * Binds the label's authored fields and reports its text unchanged, so any markup tags appear in
 * the description as they were given.
 */
#include "platform/views/TextLabel.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(TextLabel, .field("text", &TextLabel::text)
                            .field("fontSize", &TextLabel::fontSize)
                            .field("color", &TextLabel::color)
                            .field("alignment", &TextLabel::alignment)
                            .field("richText", &TextLabel::richText));

void TextLabel::describe(nlohmann::json& out) const {
    out["text"] = text;
}

} // namespace mk
