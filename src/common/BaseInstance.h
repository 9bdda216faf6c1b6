#pragma once
// One reachable instance of component class T (T derives from BaseInstance<T>): every T created
// becomes the instance (the latest wins); asking with none alive makes an object named after T with
// a T on it.
#include "common/ClassName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace mk {

template <class T> class BaseInstance : public Component {
  public:
    BaseInstance() { instance_ = Ref<Object>(this); }
    BaseInstance(const BaseInstance& o) : Component(o) { instance_ = Ref<Object>(this); }

    static T* INSTANCE() {
        if (T* t = dynamic_cast<T*>(instance_.get())) return t;
        SceneObject* go = Engine::current().createObject(ClassName::of(typeid(T)));
        T* t = go->template addComponent<T>();
        instance_ = Ref<Object>(t);
        return t;
    }

  private:
    static inline Ref<Object> instance_;
};

} // namespace mk
