/*
 * Implements a tree in which a parent owns its children and the engine's scene or persistent list
 * owns the roots. World transforms are recomputed on request by walking up the parents, while
 * activity is cached in each node and pushed down when a flag or parent changes. Reparenting and
 * reordering move the owning pointer between or within those lists. UI anchors enter the transform
 * as an extra offset between the parent's frame and the local position.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components, so nothing outlives what it belongs to.
    children_.clear();
    // Left to member destruction, components_ would go first, as it is declared after children_.
    components_.clear();
}

Engine& SceneObject::engine() const {
    return Engine::current();
}

std::string SceneObject::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void SceneObject::refreshActive() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return; // the subtree below already agrees
    // Stored before the recursion because the children read it from their parent.
    activeInHierarchy_ = now;
    for (auto& c : children_)
        c->refreshActive();
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // Taken before the change so the engine can compare old and new activity; under an inactive
    // parent both are false.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    refreshActive();
    if (auto* e = Engine::currentOrNull()) e->activationChanged(this, was);
}

// Persistence belongs to the root, so a nested node answers for the tree it sits in. Without an
// engine the answer is false.
bool SceneObject::isPersistent() const {
    const SceneObject* r = this;
    while (r->parent_)
        r = r->parent_;
    if (auto* e = Engine::currentOrNull())
        for (const auto& p : e->persistentRoots())
            if (p.get() == r) return true;
    return false;
}

SceneObject* SceneObject::child(size_t index) const {
    if (index >= children_.size())
        throw NullReference("child " + std::to_string(index) + " of \"" + name_ +
                            "\" does not exist (it has " + std::to_string(children_.size()) + ")");
    return children_[index].get();
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "/A//B/" equals "A/B" and an empty path returns this node. Each step
// takes the first child of that name and does not go back to try a sibling with the same name.
SceneObject* SceneObject::findDescendant(std::string_view path) const {
    const SceneObject* n = this;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string_view part =
            path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
        if (!part.empty()) {
            n = n->findChild(part);
            if (!n) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        pos = slash + 1;
    }
    return const_cast<SceneObject*>(n);
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

SceneObject* SceneObject::root() {
    SceneObject* r = this;
    while (r->parent_)
        r = r->parent_;
    return r;
}

// An inactive child hides its whole subtree from the count; this node's own flag is not consulted.
int SceneObject::countActiveDescendants() const {
    int n = 0;
    for (const auto& c : children_)
        if (c->activeSelf_) n += 1 + c->countActiveDescendants();
    return n;
}

// Distance from the parent's pivot to the anchor point. In a 200 x 100 parent with a centred
// pivot, anchors at (0, 1) give (-100, 50). Without a parent rectangle it is zero.
Vec3 SceneObject::anchorOffset() const {
    if (!hasAnchors_ || !parent_ || !parent_->hasRect_) return {};
    Vec2 ps = parent_->rectSize(), pp = parent_->pivot_;
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {(ax - pp.x) * ps.x, (ay - pp.y) * ps.y, 0};
}

Mat4 SceneObject::placedMatrix() const {
    if (!hasAnchors_) return localMatrix();
    return Mat4::trs(localPosition_ + anchorOffset(), localRotation_, localScale_);
}

Mat4 SceneObject::parentFrame() const {
    Mat4 m = parent_ ? parent_->worldMatrix() : Mat4{};
    // Multiplied on the right, so the offset is in the parent's local units and turns and scales
    // with it.
    if (hasAnchors_) m = m * Mat4::trs(anchorOffset(), {}, {1, 1, 1});
    return m;
}

Mat4 SceneObject::worldMatrix() const {
    Mat4 m = placedMatrix();
    // Each ancestor goes on the left, so the nearest parent applies first and the root last.
    for (const SceneObject* p = parent_; p; p = p->parent_)
        m = p->placedMatrix() * m;
    return m;
}

Vec3 SceneObject::parentPosition() const {
    return parentFrame().transformPoint(localPosition_);
}

void SceneObject::setPositionUnderParent(Vec3 world) {
    localPosition_ = parentFrame().inverse().transformPoint(world);
}

// Composes rotations alone; scales, even negative ones, have no effect here.
Quat SceneObject::rotation() const {
    Quat q = localRotation_;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q.normalized();
}

void SceneObject::setRotation(Quat world) {
    localRotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate under a rotated,
// unevenly scaled parent.
Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        s = s.scaled(p->localScale_);
    return s;
}

void SceneObject::setRect(Vec2 size, Vec2 pivot) {
    hasRect_ = true;
    rectSize_ = size;
    pivot_ = pivot;
}

// Stretch wins over anchors and ignores the authored size. Otherwise, with x anchors 0.25 to 0.75,
// a parent 400 wide and an authored width of 10, the result is 210.
Vec2 SceneObject::rectSize() const {
    if (stretch_ && parent_ && parent_->hasRect_) return parent_->rectSize();
    if (hasAnchors_ && parent_ && parent_->hasRect_) {
        Vec2 ps = parent_->rectSize();
        return {rectSize_.x + (anchorMax_.x - anchorMin_.x) * ps.x,
                rectSize_.y + (anchorMax_.y - anchorMin_.y) * ps.y};
    }
    return rectSize_;
}

void SceneObject::setAnchors(Vec2 min, Vec2 max) {
    hasAnchors_ = true;
    hasRect_ = true;
    anchorMin_ = min;
    anchorMax_ = max;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->isChildOf(this))) return; // would make a cycle
    Engine& e = engine();
    bool was = activeInHierarchy();
    // The world pose depends on the old parent, so it must be read before the node is detached.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    // Detach the owning pointer from where it lives now.
    std::unique_ptr<SceneObject> self;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                // Moved out before the erase, which would otherwise destroy this node.
                self = std::move(*it);
                list.erase(it);
                return true;
            }
        return false;
    };
    if (parent_) {
        take(parent_->children_);
    } else if (!take(e.sceneRoots_)) {
        take(e.persistentRoots_);
    }
    // A root found in neither list is left as it was.
    if (!self) return;
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        // A node that loses its parent joins the scene roots, even if its old root was persistent.
        e.sceneRoots_.push_back(std::move(self));
    }
    refreshActive();
    if (keepWorldPosition) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 4 becomes local 0.5. A zero parent scale cannot be
        // divided out, so the world value is kept.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    e.orderDirty_ = true;
    // Called last, once ownership, activity and transform have settled, and even if activity did
    // not change.
    e.activationChanged(this, was);
}

// Returns 0 both for the first sibling and for a node found in no list.
int SceneObject::siblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        auto* e = Engine::currentOrNull();
        if (!e) return 0;
        list = &e->sceneRoots();
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].get() == this) return int(i);
        list = &e->persistentRoots();
    }
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return int(i);
    return 0;
}

void SceneObject::setSiblingIndex(int index) {
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else {
        Engine& e = engine();
        list = &e.sceneRoots_;
        if (std::none_of(list->begin(), list->end(), [&](auto& p) { return p.get() == this; }))
            list = &e.persistentRoots_;
    }
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    auto self = std::move(*it);
    list->erase(it);
    // Clamped after the removal, so index is the final place: in [A, B, C], moving A to 2 gives
    // [B, C, A].
    index = std::clamp(index, 0, int(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

void SceneObject::setAsLastSibling() {
    // Relies on the clamp to land at the end of the list.
    setSiblingIndex(1 << 30);
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    attachComponent(raw);
    return raw;
}

void SceneObject::attachComponent(Component* c) {
    // Needs the complete object, since the type is looked up from the component itself, and is set
    // before the engine hears of it.
    if (!c->type_) c->type_ = ComponentRegistry::instance().typeOf(*c);
    if (auto* e = Engine::currentOrNull()) e->componentAdded(c);
}

} // namespace mk
