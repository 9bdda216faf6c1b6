/*
 * Turns queued pointer actions into calls on PointerHandler components. A press is hit-tested, UI
 * before world, and its receiver is remembered; later moves and the release go to that receiver,
 * not to whatever lies under the pointer by then. A UI drag can change hands once, to an ancestor
 * that takes drags. The remembered objects are held as Refs, so one destroyed between actions
 * reads as none. When the queue is empty, the selected object gets its update.
 */
#include "platform/engine/Pointer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace mk {

MK_COMPONENT(
    HitBox,
    .field("boxEnabled", &HitBox::boxEnabled).field("offset", &HitBox::offset).field("size", &HitBox::size));

void HitBox::describe(nlohmann::json& out) const {
    out["hitBox"] = {{"enabled", boxEnabled && enabled()},
                     {"offset", {Driver::round4(offset.x), Driver::round4(offset.y)}},
                     {"size", {Driver::round4(size.x), Driver::round4(size.y)}}};
}

bool HitBox::contains(Vec3 worldPoint) const {
    if (!node()) return false;
    Mat4 m = node()->worldMatrix();
    Mat4 inv = m.inverse();
    // The point takes the box's own depth, so the test ignores how far away it was. In local
    // space, rotation and scale are already undone: offset (1, 0) and size (2, 4) accept x from 0
    // to 2 and y from -2 to 2, edges included.
    Vec3 local = inv.transformPoint({worldPoint.x, worldPoint.y, m.translation().z});
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    return std::fabs(local.x - offset.x) <= hx && std::fabs(local.y - offset.y) <= hy;
}

Vec3 HitBox::worldCenter() const {
    return node() ? node()->transformPoint({offset.x, offset.y, 0}) : Vec3{};
}

namespace {

// The nearest canvas at or above n, or null for a world object.
Canvas* canvasOf(SceneObject* n) {
    for (; n; n = n->parent())
        if (auto* c = n->getComponent<Canvas>()) return c;
    return nullptr;
}

bool hasHandler(SceneObject* n) {
    for (auto& c : n->components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Lists the handlers that may be called now, by the same test as hasHandler(). Null gives an empty
// list, so dispatch() can pass a receiver that is gone.
std::vector<PointerHandler*> handlersOf(SceneObject* n) {
    std::vector<PointerHandler*> out;
    if (!n) return out;
    for (auto& c : n->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
            if (c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

bool rectContains(SceneObject* n, Vec2 ui) {
    Vec3 local = n->worldMatrix().inverse().transformPoint({ui.x, ui.y, 0});
    Vec2 size = n->rectSize();
    Vec2 piv = n->pivot();
    // Local coordinates start at the pivot: a width of 100 with pivot x 0.5 spans -50 to 50, and
    // with pivot x 0 it spans 0 to 100.
    float left = -piv.x * size.x, bottom = -piv.y * size.y;
    return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

} // namespace

PointerEvent PointerInput::makeEvent(Vec2 screen) const {
    PointerEvent ev;
    ev.screen = screen;
    Engine& e = Engine::current();
    // UI y runs upwards and screen y downwards: on a height of 720, screen y 100 is UI y 620.
    ev.uiPosition = {screen.x, float(e.screenHeight()) - screen.y};
    if (Camera* cam = Camera::main()) ev.world = cam->screenToWorld(screen);
    return ev;
}

SceneObject* PointerInput::hitTest(Vec2 screen, bool& isUi) const {
    Engine& e = Engine::current();
    isUi = false;
    Vec2 ui{screen.x, float(e.screenHeight()) - screen.y};
    // UI first: canvases from the highest sorting order; later siblings draw above earlier ones.
    std::vector<Canvas*> canvases = e.findComponents<Canvas>();
    // Background canvases come after all others whatever their order, yet still before world hit
    // boxes. Equal canvases keep the order they were found in.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->background != b->background) return !a->background;
        return a->sortingOrder > b->sortingOrder;
    });
    for (Canvas* cv : canvases) {
        if (!cv->isActiveAndEnabled()) continue;
        SceneObject* found = nullptr;
        std::function<void(SceneObject*)> walk = [&](SceneObject* n) {
            // An inactive object hides its whole subtree from the pointer.
            if (!n->activeSelf()) return;
            bool target = false;
            for (auto& c : n->components())
                if (c->isActiveAndEnabled() && c->isRaycastTarget()) target = true;
            // Under a canvas a HitBox only marks its object as a target; the object's rectangle is
            // tested, not the box's size.
            if (auto* hb = n->getComponent<HitBox>(); hb && hb->active()) target = true;
            // Parents are visited before children, so the last match is the one drawn on top.
            // Children are walked even when the parent's rectangle misses, since they may reach
            // outside it.
            if (target && n->hasRect() && rectContains(n, ui)) found = n; // later wins
            for (auto& ch : n->children())
                walk(ch.get());
        };
        walk(cv->node());
        if (found) {
            isUi = true;
            return found;
        }
    }
    // World hit boxes: highest renderer sorting order, then later in the hierarchy.
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec3 wp = cam->screenToWorld(screen);
    SceneObject* best = nullptr;
    int bestOrder = 0;
    e.forEachObject(
        [&](SceneObject& n) {
            if (canvasOf(&n)) return;
            auto* hb = n.getComponent<HitBox>();
            if (!hb || !hb->active() || !hb->contains(wp)) return;
            int order = 0;
            for (auto& c : n.components()) {
                int o = 0;
                if (c->sortingOrderForHits(o)) order = std::max(order, o);
            }
            // With >= a tie goes to the object visited later: orders 2, 5, 5 pick the third.
            if (!best || order >= bestOrder) {
                best = &n;
                bestOrder = order;
            }
        },
        false);
    return best;
}

// Forgets the press without telling its handlers. The remaining press flags can stay, as the next
// press sets them again.
void PointerInput::reset() {
    queue_.clear();
    pressed_ = false;
    dragEnded_ = false;
    pressedNode_.reset();
    handlerNode_.reset();
    selected_.reset();
}

// Stops onDrag for the rest of this press; the release is still delivered.
void PointerInput::endDrag() {
    dragEnded_ = true;
}

void PointerInput::dispatch() {
    while (!queue_.empty()) {
        // Copied and removed before handlers run, so one that calls reset() can't pull the entry
        // away.
        Queued q = queue_.front();
        queue_.pop_front();
        last_ = q.screen;
        PointerEvent ev = makeEvent(q.screen);
        switch (q.action) {
        case Action::Down: {
            bool isUi = false;
            SceneObject* hit = hitTest(q.screen, isUi);
            SceneObject* receiver = hit;
            // A UI press climbs to the nearest ancestor with a usable handler, so a press on a
            // button's label reaches the button. A world hit does not climb.
            if (isUi)
                while (receiver && !hasHandler(receiver))
                    receiver = receiver->parent();
            // The press state is complete before the handlers run, so an endDrag() or reset() made
            // in onPointerDown is not overwritten.
            pressed_ = true;
            dragEnded_ = false;
            pressedUi_ = isUi;
            clickCancelled_ = false;
            pressScreen_ = q.screen;
            pressedNode_ = Ref<SceneObject>(hit);
            handlerNode_ = Ref<SceneObject>(receiver);
            selected_ = isUi ? Ref<SceneObject>(receiver) : Ref<SceneObject>();
            lastReceiver_ = receiver ? std::optional<std::string>(receiver->path()) : std::nullopt;
            for (auto* h : handlersOf(receiver))
                Engine::guard("pointer down", [&] { h->onPointerDown(ev); });
            break;
        }
        case Action::Move: {
            SceneObject* r = handlerNode_.get();
            lastReceiver_ =
                r && pressed_ && !dragEnded_ ? std::optional<std::string>(r->path()) : std::nullopt;
            if (!pressed_ || dragEnded_ || !r) break;
            // Tried on each move beyond the threshold until a handover happens, which sets
            // clickCancelled_.
            if (pressedUi_ && !clickCancelled_ && (q.screen - pressScreen_).length() > kDragThreshold) {
                passDragUp(ev);
                // The handover may have changed the receiver, and its callbacks may have destroyed
                // it, so it is read again.
                r = handlerNode_.get();
                if (!r) break;
                lastReceiver_ = r->path();
            }
            for (auto* h : handlersOf(r)) {
                // An earlier handler in this loop may have called endDrag().
                if (dragEnded_) break;
                Engine::guard("pointer drag", [&] { h->onDrag(ev); });
            }
            break;
        }
        case Action::Up: {
            SceneObject* r = handlerNode_.get();
            lastReceiver_ = r && pressed_ ? std::optional<std::string>(r->path()) : std::nullopt;
            if (!pressed_) break;
            pressed_ = false;
            bool isUi = false;
            // Tested before the up handlers run, so what they change in the scene can't affect the
            // click.
            SceneObject* over = hitTest(q.screen, isUi);
            // A click compares the objects hit, not their receivers: pressing a button's label and
            // releasing on its background is no click. Distance alone does not cancel one.
            bool sameElement = over && over == pressedNode_.get() && !clickCancelled_;
            for (auto* h : handlersOf(r))
                Engine::guard("pointer up", [&] { h->onPointerUp(ev); });
            if (sameElement && r)
                for (auto* h : handlersOf(r))
                    Engine::guard("pointer click", [&] { h->onClick(ev); });
            pressedNode_.reset();
            handlerNode_.reset();
            break;
        }
        }
    }
    deliverSelected();
}

// Hands a UI drag to the nearest ancestor that takes drags, such as a list around a button.
// Nothing changes if the receiver takes drags itself or no ancestor does.
void PointerInput::passDragUp(const PointerEvent& ev) {
    SceneObject* r = handlerNode_.get();
    auto takes = [](SceneObject* n) {
        for (auto* h : handlersOf(n))
            if (h->takesDrag()) return true;
        return false;
    };
    if (!r || takes(r)) return;
    SceneObject* owner = r->parent();
    while (owner && !takes(owner))
        owner = owner->parent();
    if (!owner) return;
    clickCancelled_ = true;
    // The old receiver gets its release, so it isn't left pressed, but no click follows.
    for (auto* h : handlersOf(r))
        Engine::guard("pointer up", [&] { h->onPointerUp(ev); });
    handlerNode_ = Ref<SceneObject>(owner);
    selected_ = Ref<SceneObject>(owner);
    // The new owner is pressed at the original point, so the distance already moved counts in its
    // first onDrag.
    PointerEvent press = makeEvent(pressScreen_);
    for (auto* h : handlersOf(owner))
        Engine::guard("pointer down", [&] { h->onPointerDown(press); });
}

void PointerInput::deliverSelected() {
    SceneObject* s = selected_.get();
    // An inactive object stays selected and gets updates again once it is active.
    if (!s || !s->activeInHierarchy()) return;
    for (auto* h : handlersOf(s))
        Engine::guard("pointer selected", [&] { h->onUpdateSelected(); });
}

} // namespace mk
