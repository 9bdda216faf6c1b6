/*
 * Places a node's children in a column using two passes over the same list. The first adds up the
 * height and may resize the node; the second positions each child from the top down. Both passes
 * must skip the same children, or the fitted height would not match the column.
 */
#include "platform/views/VerticalLayout.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace mk {

MK_COMPONENT(VerticalLayout, .order(-900)
                                 .field("paddingTop", &VerticalLayout::paddingTop)
                                 .field("paddingBottom", &VerticalLayout::paddingBottom)
                                 .field("spacing", &VerticalLayout::spacing)
                                 .field("fitHeight", &VerticalLayout::fitHeight));

void VerticalLayout::layout() {
    SceneObject* n = node();
    if (!n) return;
    float total = paddingTop;
    bool first = true;
    for (const auto& ch : n->children()) {
        if (!ch->activeSelf() || ch->isDestroyPending()) continue;
        if (!first) total += spacing;
        first = false;
        total += ch->rectSize().y;
    }
    total += paddingBottom;
    if (fitHeight) n->setRectSize({n->rectSize().x, total});
    // Read after the possible resize, since the top edge depends on the final height.
    Vec2 size = n->rectSize(), pivot = n->pivot();
    float top = (1 - pivot.y) * size.y - paddingTop;
    float midX = (0.5f - pivot.x) * size.x;
    first = true;
    for (const auto& ch : n->children()) {
        if (!ch->activeSelf() || ch->isDestroyPending()) continue;
        if (!first) top -= spacing;
        first = false;
        Vec2 cs = ch->rectSize(), cp = ch->pivot();
        ch->clearAnchors();
        Vec3 p = ch->localPosition();
        p.x = midX + (cp.x - 0.5f) * cs.x;
        // With top at 40, a child 20 high with pivot 0.5 gets y = 30, and the next starts from 20.
        p.y = top - (1 - cp.y) * cs.y;
        ch->setLocalPosition(p);
        top -= cs.y;
    }
}

} // namespace mk
