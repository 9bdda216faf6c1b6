#pragma once
// A node of the scene tree: name, tag, active flag, transform, children in authored order and the
// components it carries. UI nodes also carry a rectangle (size and pivot in reference units).
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace mk {

class Engine;

class SceneObject : public Object {
  public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // Path from the scene root down, names joined by "/".
    std::string path() const;

    // Activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; } // kept up to date by the tree
    void setActive(bool on);
    bool isDestroyPending() const { return destroyPending_; }
    bool isPersistent() const;

    // Hierarchy
    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // Child by authored index; throws NullReference out of range (the callback ends, as in the game).
    SceneObject* child(size_t index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* findChild(std::string_view name) const; // direct child by name (active or not)
    // Path below this node ("A/B"), any activity.
    SceneObject* findDescendant(std::string_view path) const;
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const SceneObject* ancestor) const;
    SceneObject* root();
    // Active nodes below this one, at every depth (this node excluded).
    int countActiveDescendants() const;

    // Transform
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    // For callers whose q is of unit length already (the tweens' inner loop).
    void setLocalRotationUnchecked(Quat q) { localRotation_ = q; }
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 e) { localRotation_ = Quat::euler(e); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Mat4 localMatrix() const { return Mat4::trs(localPosition_, localRotation_, localScale_); }
    Mat4 worldMatrix() const;
    Vec3 position() const { return parent_ ? parentPosition() : localPosition_; }
    void setPosition(Vec3 world) {
        if (parent_)
            setPositionUnderParent(world);
        else
            localPosition_ = world;
    }
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const { return worldMatrix().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldMatrix().inverse().transformPoint(world); }

    // UI rectangle (reference units); present on nodes under a canvas.
    bool hasRect() const { return hasRect_; }
    void setRect(Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    Vec2 rectSize() const;
    void setRectSize(Vec2 size) {
        rectSize_ = size;
        hasRect_ = true;
    }
    Vec2 pivot() const { return pivot_; }
    bool stretch() const { return stretch_; }
    void setStretch(bool on) {
        stretch_ = on;
        hasRect_ = true;
    }
    // Anchors tie a UI node to its parent's rect. Without them (the default) the local position is
    // measured from the parent's pivot and the rect size is the authored size. With them, anchorMin
    // and anchorMax are points of the parent's rect (0..1 on each axis, (0, 1) = top-left): the node's
    // pivot sits at the local position away from the point of the anchor box at the node's pivot, and
    // on each axis where the anchors differ the authored size is added to the span between them (so a
    // node anchored (0, 0)-(1, 1) with size (0, 0) fills its parent, and (-40, 0) leaves 20 each side).
    bool hasAnchors() const { return hasAnchors_; }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(Vec2 min, Vec2 max);
    void setAnchor(Vec2 point) { setAnchors(point, point); }
    void clearAnchors() { hasAnchors_ = false; }
    // Where the local position is measured from, in the parent's local units (0 without anchors).
    Vec3 anchorOffset() const;

    // Components
    template <class T, class... Args> T* addComponent(Args&&... args);
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInParent() const; // this node first, then ancestors
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const; // this node included
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const;

  private:
    friend class Engine;
    friend class Component;
    void attachComponent(Component* c);
    // Recomputes the cached activity of this node and its subtree from the parent's.
    void refreshActive();
    Vec3 parentPosition() const;
    void setPositionUnderParent(Vec3 world);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    // What every frame reads first (the parent, which a tween reads before it writes the
    // transform; the activity; the transform), together at the front.
    SceneObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::string name_;
    std::string tag_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Mat4 placedMatrix() const; // local matrix moved by the anchor offset
    Mat4 parentFrame() const;  // the frame the local position lives in (parent's world + anchor offset)

    bool hasRect_ = false;
    bool stretch_ = false;
    bool hasAnchors_ = false;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 rectSize_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
};

// ---- templates ----

template <class T, class... Args> T* SceneObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    addComponent(std::move(c));
    return raw;
}

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::getComponentInParent() const {
    for (const SceneObject* n = this; n; n = n->parent_)
        if (auto* t = n->getComponent<T>()) return t;
    return nullptr;
}

template <class T> void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_)
        ch->collectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T> T* Component::getComponent() const {
    return node_ ? node_->getComponent<T>() : nullptr;
}

} // namespace mk
