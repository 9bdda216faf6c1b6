#pragma once
// A single instance of component class T (T derives from SingletonTemplate<T>) that is found by
// name, or copied from its template, or made empty. INSTANCE() with none alive:
//  1. an active object named after T is used;
//  2. else, if T carries TemplateAttribute, its template (path, or T's name when empty) is copied and
//     placed under "PopupCanvas" (or "Canvas") at local (0,0,0), scale 1 and the annotated sibling
//     index; problems are written to the debug log and whatever was made stays in use;
//  3. else an empty object named after T is made and kept across scene changes;
// and the T on that object (added when it has none) is the instance.
#include <mutex>
#include <string>

#include "common/ClassName.h"
#include "common/EventComponent.h"
#include "common/TemplateAttribute.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace mk {

namespace detail {
// Step 2 above: the placed copy, or null when nothing could be made.
SceneObject* copyAnnotatedTemplate(const std::string& className, const TemplateAttribute& attribute);
} // namespace detail

template <class T> class SingletonTemplate : public EventComponent {
  public:
    static T* INSTANCE() {
        std::lock_guard lock(lock_);
        if (T* t = dynamic_cast<T*>(instance_.get())) return t;
        Engine& engine = Engine::current();
        const std::string name = ClassName::of(typeid(T));
        SceneObject* go = engine.find(name);
        if (!go)
            if (const TemplateAttribute* a = TemplateAttribute::of(typeid(T)))
                go = detail::copyAnnotatedTemplate(name, *a);
        if (!go) {
            go = engine.createObject(name);
            engine.dontDestroyOnLoad(go);
        }
        T* t = go->template getComponent<T>();
        if (!t) t = go->template addComponent<T>();
        instance_ = Ref<Object>(t);
        return t;
    }

    static bool IsAwake() { return dynamic_cast<T*>(instance_.get()) != nullptr; }

    void Load(SceneObject* parentObj) { SetParent(parentObj); }
    void SetParent(SceneObject* parentGO) {
        if (parentGO && node()) node()->setParent(parentGO);
    }
    virtual void Reset() {}

  private:
    static inline Ref<Object> instance_;
    static inline std::recursive_mutex lock_;
};

} // namespace mk
