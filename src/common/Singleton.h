#pragma once
// A lazily made, persistent single instance of component class T (T derives from Singleton<T>).
// Instance() takes the first live T of the scene; with none it makes "(Singleton) <full class name>"
// with a T, keeps it across scene changes and calls its Init(). Once any T has been destroyed (also by
// a scene change or at shutdown) Instance() is null for the rest of the run: callers check.
#include <mutex>

#include "common/ClassName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/storage/Log.h"

namespace mk {

template <class T> class Singleton : public Component {
  public:
    static inline bool applicationIsQuitting = false;

    static T* Instance() {
        if (applicationIsQuitting) return nullptr;
        std::lock_guard lock(lock_);
        Engine& engine = Engine::current();
        T* t = dynamic_cast<T*>(instance_.get());
        if (!t) {
            std::vector<T*> all = engine.findComponents<T>();
            if (!all.empty()) {
                t = all.front();
                instance_ = Ref<Object>(t);
            }
            if (all.size() > 1) {
                Log::error("[Singleton] more than one " + ClassName::full(typeid(T)) +
                           " in the scene; using the first");
                return t;
            }
            if (!t) {
                SceneObject* go = engine.createObject("(Singleton) " + ClassName::full(typeid(T)));
                t = go->template addComponent<T>();
                engine.dontDestroyOnLoad(go);
                instance_ = Ref<Object>(t);
                t->Init();
            }
        }
        return t;
    }

    // Called once on an instance that Instance() made itself.
    virtual void Init() {}
    void onDestroy() override { applicationIsQuitting = true; }

  private:
    static inline Ref<Object> instance_;
    static inline std::recursive_mutex lock_;
};

} // namespace mk
