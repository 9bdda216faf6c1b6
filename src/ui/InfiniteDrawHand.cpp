/*
 * Records the positions of the path points once and loops the handle along them. start() and
 * show() share started_, so whichever comes first does the setup, and a start() that comes after
 * show() does not hide the hand again.
 */
#include "ui/InfiniteDrawHand.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/views/SpriteView.h"

namespace mk {

MK_COMPONENT(InfiniteDrawHand, .field("listNode", &InfiniteDrawHand::listNode)
                                   .field("handle", &InfiniteDrawHand::handle)
                                   .field("handMesh", &InfiniteDrawHand::handMesh)
                                   .field("infiniteSymbol", &InfiniteDrawHand::infiniteSymbol)
                                   .invokable("show", &InfiniteDrawHand::show)
                                   .invokable("stop", &InfiniteDrawHand::stop));

// Copies positions rather than following the nodes, so points that move later do not change the
// path. Null entries are skipped.
void InfiniteDrawHand::record() {
    nodes.clear();
    for (const auto& n : listNode)
        if (n) nodes.push_back(n->position());
}

void InfiniteDrawHand::start() {
    if (started_) return; // show() came first and already set the hand up
    started_ = true;
    if (handMesh) handMesh->setVisible(false);
    if (infiniteSymbol) infiniteSymbol->setVisible(false);
    record();
}

void InfiniteDrawHand::show() {
    // show() may come right after instantiation, before the start step: record the path now.
    if (!started_) {
        started_ = true;
        record();
    }
    if (handMesh) handMesh->setVisible(true);
    if (infiniteSymbol) infiniteSymbol->setVisible(true);
    // Without a handle or path points the graphics still appear, but nothing moves.
    if (!handle || nodes.empty()) return;
    // Ends the tween of an earlier show(), so that two do not drive the handle at once.
    tween.kill();
    tween = Tween::path(handle, nodes, 2.0f, PathType::Curved);
    tween.setLoops(-1).setEase(Ease::Linear);
}

void InfiniteDrawHand::stop() {
    // The tween has no end of its own, so it is killed before its object is destroyed.
    tween.kill();
    engine().destroy(&owner());
}

} // namespace mk
