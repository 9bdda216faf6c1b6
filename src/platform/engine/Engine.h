#pragma once
// The engine: scene tree, lifecycle, frame loop, time, delayed calls, routines, pointer input and
// scene loading. One engine is current at a time (Engine::current()).
//
// Frame phases, in order:
//   1. a pending scene load takes effect (old non-persistent objects destroyed, new scene created,
//      all its creation steps run before any start step);
//   2. start steps due, in execution order (then creation order);
//   3. fixed steps: the 0.02 s accumulator runs fixedUpdate 0..n times;
//   4. pointer events queued since the last frame;
//   5. updates, in execution order;
//   6. delayed calls and routines;
//   7. tweens (their callbacks), then skeleton animations (Phase::Animations hooks), then the
//      other late hooks — always in this order, whoever was created first;
//   8. render hooks;
//   9. end of frame: destroys take effect, subtrees with them.
// A scene load requested during a frame takes effect at the start of the next one.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"

namespace mk {

struct Time {
    double time = 0;      // scaled game time since start
    double deltaTime = 0; // scaled (fixedDeltaTime inside fixed steps)
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

enum class Phase { BeforeUpdate, Animations, Late, Render };

// Where real time comes from: the steady clock in a window, the simulated clock in the driver.
struct Clock {
    virtual ~Clock() = default;
    virtual double realtime() = 0;     // seconds since start
    virtual int64_t wallClockMs() = 0; // UTC Unix milliseconds
};

class TweenManager;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; throws NullReference when there is none. Inline: components ask for it
    // in their every-frame steps.
    static Engine& current() {
        if (!current_) [[unlikely]]
            noEngine();
        return *current_;
    }
    static Engine* currentOrNull() { return current_; }

    // ---- services ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    ResourceStore& resources() { return resources_; }
    PointerInput& pointer() { return pointer_; }
    TweenManager& tweens() { return *tweens_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void setScreenSize(int w, int h);
    // Simulated clock (driver): realtime follows unscaled time. Default: the system clocks.
    void setSimulatedClock(bool on);
    bool simulatedClock() const { return simulated_; }
    double realtimeSinceStartup();
    int64_t wallClockMs();
    double targetFrameRate = 60;

    // ---- objects ----
    // A new empty object, active, under parent (or a root of the current scene).
    SceneObject* createObject(const std::string& name, SceneObject* parent = nullptr);
    // Copies of a template or of a live object; creation steps run before these return.
    SceneObject* instantiate(const TemplateAsset& templ, SceneObject* parent = nullptr,
                             std::optional<Vec3> worldPosition = std::nullopt);
    SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             std::optional<Vec3> worldPosition = std::nullopt);
    // Takes effect at the end of the frame (or after delay seconds of game time).
    void destroy(SceneObject* node, float delay = 0);
    void destroy(Component* component);
    void destroyChildren(SceneObject* node);
    // Moves a root object (or the root of the given object) to the objects that survive scene loads.
    void dontDestroyOnLoad(SceneObject* node);

    // First active object of that name: the scene's roots in order, then the persistent ones.
    SceneObject* find(std::string_view name) const;
    // "A/B/C" from a root down (any activity); a bare name means find().
    SceneObject* findByPath(std::string_view path) const;
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    template <class T> T* findComponent() const;
    template <class T> std::vector<T*> findComponents() const; // active objects, hierarchy order
    const std::vector<std::unique_ptr<SceneObject>>& sceneRoots() const { return sceneRoots_; }
    const std::vector<std::unique_ptr<SceneObject>>& persistentRoots() const { return persistentRoots_; }
    // Every live object, pre-order, scene roots then persistent roots.
    void forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive = true) const;

    // ---- scenes ----
    // A scene built by code (tests, demo); otherwise "Scenes/<name>" is read from the resources.
    void registerScene(const std::string& name, std::function<void(Engine&)> build);
    // Takes effect at the start of the next frame; code after the call still runs.
    void loadScene(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    // Why the last scene load failed (not found, a broken document, a throwing builder); empty when it
    // succeeded.
    const std::string& sceneLoadError() const { return sceneLoadError_; }
    // Applies a pending load now (used by the driver's start).
    void applyPendingSceneLoad();

    // ---- frame ----
    void frame(double unscaledDelta);
    // Runs fn in that phase of every frame until the returned connection goes (or is disconnected).
    [[nodiscard]] Connection addHook(Phase phase, std::function<void()> fn);
    // Queues work for the main thread (safe from any thread); run in the BeforeUpdate phase.
    void post(std::function<void()> fn);
    // Application events to every live component.
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);
    void sendApplicationQuit();
    bool quitting() const { return quitting_; }
    // The game asks to end the application: the window closes after this frame (the driver only
    // records the request).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The back key (Esc in the window, the driver's "key"): the handlers are asked newest first and
    // the first that returns true has taken it; when none does, the game asks to end (requestQuit).
    // A handler stays until its connection goes. Returns whether a handler took the key.
    [[nodiscard]] Connection addBackHandler(std::function<bool()> handler);
    bool pressBack();

    // ---- delayed calls and routines ----
    void invoke(Component* c, const std::string& name, float delay, float repeat = -1);
    void cancelInvoke(Component* c, const std::string& name);
    void cancelInvoke(Component* c);
    bool isInvoking(const Component* c, const std::string& name) const;
    void startRoutine(Component* c, Routine routine);
    void stopRoutines(Component* c);

    // Runs fn; a throw is logged with the label and swallowed (one callback ends, the game goes on).
    static bool guard(const char* label, const std::function<void()>& fn);
    static bool guard(const std::string& label, const std::function<void()>& fn) {
        return guard(label.c_str(), fn);
    }

    // Internal: components report here (SceneObject/Component call these).
    void componentAdded(Component* c);
    void activationChanged(SceneObject* node, bool wasActive);
    void enabledChanged(Component* c, bool wasActive);

  private:
    [[noreturn]] static void noEngine();
    static inline Engine* current_ = nullptr;
    friend class SceneObject;
    struct Invocation {
        Ref<Component> target;
        std::string name;
        double due;
        double repeat;
        uint64_t seq;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        Routine routine;
        RoutineWait wait;
        double due = 0;
        int64_t frame = 0;
        uint64_t seq = 0;
    };
    struct DelayedDestroy {
        Ref<SceneObject> node;
        double due;
    };

    void awakeAll(std::vector<Component*> comps);
    void awakeOne(Component* c);
    void runStarts();
    void runFixed();
    void runUpdates();
    void runInvokes();
    void runRoutines();
    void runHooks(Phase phase);
    void endOfFrame();
    void destroyNow(SceneObject* node);
    void callOnDestroy(SceneObject* node);
    const std::vector<Component*>& orderedComponents();
    void collectComponents(SceneObject* node, std::vector<Component*>& out);
    SceneObject* addRoot(std::unique_ptr<SceneObject> node);

    Time time_;
    Random random_;
    ResourceStore resources_;
    PointerInput pointer_;
    int screenW_ = 1080, screenH_ = 1920;
    bool simulated_ = false;
    bool quitting_ = false;
    bool quitRequested_ = false;
    std::chrono::steady_clock::time_point startReal_;
    int64_t startWallMs_ = 0;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<SceneObject>> sceneRoots_;
    std::vector<std::unique_ptr<SceneObject>> persistentRoots_;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    std::string sceneLoadError_;
    std::map<std::string, std::function<void(Engine&)>> sceneBuilders_;

    int building_ = 0;                         // >0 while a document or copy is being built
    std::vector<Component*> buildCreated_;     // components created by that build
    std::vector<Ref<Component>> components_;   // creation order
    std::vector<Component*> ordered_;          // execution order, then creation order
    std::vector<Component*> updaters_;         // ordered_ less those whose update is the empty base one
    std::vector<Component*> fixedUpdaters_;    // likewise for fixedUpdate
    std::vector<Ref<Component>> pendingStart_; // awoken, not yet started
    bool orderDirty_ = true;
    int walking_ = 0; // >0 while a phase walks the lists above (they are not rebuilt meanwhile)
    uint64_t nextSeq_ = 1;

    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Invocation> invocations_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    Signal<> hooks_[4]{Signal<>("frame hook"), Signal<>("frame hook"), Signal<>("frame hook"),
                       Signal<>("frame hook")}; // by Phase
    struct BackHandler {
        std::shared_ptr<detail::SlotState> slot;
        std::function<bool()> fn;
    };
    std::vector<BackHandler> backHandlers_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::unique_ptr<TweenManager> tweens_;
};

inline Engine& Component::engine() const {
    return Engine::current();
}

template <class T> T* Engine::findComponent() const {
    auto all = findComponents<T>();
    return all.empty() ? nullptr : all.front();
}

template <class T> std::vector<T*> Engine::findComponents() const {
    std::vector<T*> out;
    forEachObject(
        [&](SceneObject& n) {
            for (const auto& c : n.components())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    if (!c->isDestroyPending()) out.push_back(t);
        },
        false);
    return out;
}

} // namespace mk
