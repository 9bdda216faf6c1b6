#pragma once
// The published instance of a single-instance component: a handle that the component claims in its
// creation step and releases when it is destroyed. Declared as the component's static field, e.g.
//   static SingleInstance<LevelManager> instance;
//   void LevelManager::awake() { if (!instance.claim(this)) return; ... }
//   void LevelManager::onDestroy() { instance.release(this); }
// and read like any handle (`LevelManager::instance->...`, `if (LevelManager::instance)`).
//
// claim(): when another live instance exists, the newcomer is a duplicate. An instance counts until its
// destruction takes effect (a scene change takes the old scene down before the new scene's creation
// steps, so an instance that died with its scene is absent by then). By default a duplicate schedules
// its own object for destruction (the destroy takes effect at the end of the frame, so the rest of the
// creation step still runs, and the step decides whether to go on) and claim() answers false. With
// Duplicate::Keep a duplicate is left alone (it simply is not the instance).
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace mk {

template <class T> class SingleInstance : public Ref<T> {
  public:
    enum class Duplicate { DestroyObject, Keep };
    using Ref<T>::Ref;
    using Ref<T>::operator=;

    // True when self is (now) the instance.
    bool claim(T* self, Duplicate rule = Duplicate::DestroyObject) {
        T* current = this->get();
        if (current && current != self && !current->isDestroyPending()) {
            if (rule == Duplicate::DestroyObject && self->node()) self->engine().destroy(self->node());
            return false;
        }
        Ref<T>::operator=(Ref<T>(self));
        return true;
    }
    // Clears the instance when it is self.
    void release(const T* self) {
        if (this->get() == self) this->reset();
    }
};

} // namespace mk
