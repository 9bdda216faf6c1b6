/*
 * Registers the component and its authored image; it adds no behaviour of its own.
 */
#include "ui/Line.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/views/UiImage.h"
#include "ui/StepNode.h"

namespace mk {

MK_COMPONENT(Line, .field("image", &Line::image));

} // namespace mk
