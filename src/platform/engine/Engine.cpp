/*
 * Owns the scene tree and drives it frame by frame: frame() advances the clocks, applies a pending
 * scene load, then runs start, fixed, update, delayed-call and routine steps, and last frees what
 * was marked for destruction. New components report to componentAdded(), which wakes them at once
 * or, while building_ is above 0, leaves them in buildCreated_ until the whole build is linked.
 * Removal has two stages: destroy() only marks and queues, endOfFrame() calls the hooks and frees.
 * Game callbacks run inside step() or guard(), so one that throws ends alone, and lists they can
 * change are copied, indexed or checked again around the calls.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneDocument.h"
#include "platform/engine/TweenManager.h"
#include "platform/storage/Log.h"

namespace mk {
namespace {
constexpr double kMaxDelta = 1.0 / 3.0;
// With the default step of 0.02 s this covers 0.2 s of game time per frame, less than kMaxDelta
// allows, so runFixed() also has to drop a backlog.
constexpr int kMaxFixedSteps = 10;
} // namespace

Engine::Engine() {
    // The steady clock measures durations and is not moved by changes to the system time. The wall
    // clock reading below is the base that simulated time is added to.
    startReal_ = std::chrono::steady_clock::now();
    startWallMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    // Set before the tween manager is built, so code run by its constructor can already use
    // Engine::current().
    current_ = this;
    tweens_ = std::make_unique<TweenManager>(*this);
}

// All the hooks run first, while both trees and the tween manager still exist. Objects are freed
// next and the tween manager after them, so destructors of components can still reach it.
Engine::~Engine() {
    quitting_ = true;
    for (auto& r : sceneRoots_)
        callOnDestroy(r.get());
    for (auto& r : persistentRoots_)
        callOnDestroy(r.get());
    routines_.clear();
    sceneRoots_.clear();
    persistentRoots_.clear();
    tweens_.reset();
    // A newer engine may have taken over current_ meanwhile, and it must stay current.
    if (current_ == this) current_ = nullptr;
}

void Engine::noEngine() {
    throw NullReference("no engine is running");
}

void Engine::setScreenSize(int w, int h) {
    // At least 1 in each direction, so code that divides by the screen size never divides by zero.
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
}

void Engine::setSimulatedClock(bool on) {
    simulated_ = on;
    // The simulated wall clock starts on a whole second, so that whole-second readings (elapsed
    // seconds since an event) depend on the simulated time alone, not on when the run began.
    if (on) startWallMs_ -= startWallMs_ % 1000;
}

double Engine::realtimeSinceStartup() {
    // Simulated time moves only in frame(), so two readings within one frame are equal.
    if (simulated_) return time_.unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startReal_).count();
}

int64_t Engine::wallClockMs() {
    if (simulated_) return startWallMs_ + int64_t(time_.unscaledTime * 1000.0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Returns false after a throw, so callers can drop the entry that failed. Whatever fn changed
// before it threw stays changed.
bool Engine::guard(const char* label, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string(label) + ": " + e.what());
    } catch (...) {
        Log::error(std::string(label) + ": unknown exception");
    }
    return false;
}

// One lifecycle step of a component; a throw ends that step only and is logged with its name.
template <class F> static void step(Component* c, const char* name, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error(c->typeName() + "." + name + ": " + e.what());
    } catch (...) {
        Log::error(c->typeName() + "." + name + ": unknown exception");
    }
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::addRoot(std::unique_ptr<SceneObject> node) {
    // Taken before the move, which leaves node empty.
    SceneObject* raw = node.get();
    sceneRoots_.push_back(std::move(node));
    return raw;
}

SceneObject* Engine::createObject(const std::string& name, SceneObject* parent) {
    auto n = std::make_unique<SceneObject>(name);
    SceneObject* raw = n.get();
    if (parent) {
        // The parent link is set before refreshActive(), so an object made under an inactive
        // parent starts out inactive in the hierarchy. The parent's children_ then owns it, and
        // the raw pointer returned is only a view.
        n->parent_ = parent;
        n->refreshActive();
        parent->children_.push_back(std::move(n));
    } else {
        addRoot(std::move(n));
    }
    return raw;
}

// Numbers the component in creation order, which breaks ties between equal execution orders.
// During a build it only waits in buildCreated_. On an inactive object nothing more happens here,
// and activationChanged() wakes it later.
void Engine::componentAdded(Component* c) {
    c->seq_ = nextSeq_++;
    components_.push_back(Ref<Component>(c));
    orderDirty_ = true;
    if (building_ > 0) {
        buildCreated_.push_back(c);
    } else if (c->node_ && c->node_->activeInHierarchy()) {
        awakeOne(c);
    }
}

void Engine::awakeOne(Component* c) {
    // Awake runs once per component, and only on an active object. The component itself may be
    // disabled: it still gets awake(), but no onEnable() until it is enabled.
    if (c->awoken_ || !c->node_ || !c->node_->activeInHierarchy()) return;
    // Set before the call, so an awake() that switches its own object off and on cannot start a
    // second awake.
    c->awoken_ = true;
    Ref<Component> ref(c);
    pendingStart_.push_back(ref);
    step(c, "awake", [&] { c->awake(); });
    // The awake step may have led to the component being freed, and c must not be touched then.
    if (!ref) return;
    if (c->isActiveAndEnabled() && !c->enabledCalled_) {
        // enabledCalled_ pairs the hooks: onDisable() runs only when this flag is set and clears
        // it, so neither hook comes twice in a row.
        c->enabledCalled_ = true;
        step(c, "onEnable", [&] { c->onEnable(); });
    }
}

// Wakes the components by execution order, then by creation number. Orders 0, -5, 0 with numbers
// 7, 8, 9 wake as 8, 7, 9. Each gets awake() and onEnable() before the next one's turn, and the
// Refs skip any that die on the way.
void Engine::awakeAll(std::vector<Component*> comps) {
    std::vector<std::pair<std::pair<int, uint64_t>, Ref<Component>>> list;
    for (auto* c : comps)
        list.push_back({{c->type_ ? c->type_->order : 0, c->seq_}, Ref<Component>(c)});
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [key, ref] : list)
        if (Component* c = ref.get()) awakeOne(c);
}

void Engine::collectComponents(SceneObject* node, std::vector<Component*>& out) {
    // Pre-order: an object's own components come before those of its children.
    for (auto& c : node->components_)
        out.push_back(c.get());
    for (auto& ch : node->children_)
        collectComponents(ch.get(), out);
}

void Engine::activationChanged(SceneObject* node, bool wasActive) {
    bool now = node->activeInHierarchy();
    // Switching on an object under an inactive parent changes nothing in the hierarchy, so it ends
    // here. During a build the hooks wait for awakeAll().
    if (now == wasActive || building_ > 0) return;
    std::vector<Component*> comps;
    collectComponents(node, comps);
    if (now) {
        // Components that were awake before get onEnable() right here, in hierarchy order. Those
        // never awoken are gathered and woken afterwards in execution order.
        std::vector<Component*> toAwake;
        for (auto* c : comps) {
            // A child may be switched off itself, or an earlier onEnable() may have switched
            // something off again.
            if (!c->node_->activeInHierarchy()) continue;
            if (!c->awoken_) {
                toAwake.push_back(c);
            } else if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                Ref<Component> ref(c);
                step(c, "onEnable", [&] { c->onEnable(); });
            }
        }
        awakeAll(toAwake);
    } else {
        for (auto* c : comps) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                step(c, "onDisable", [&] { c->onDisable(); });
            }
            // Done for disabled components too, because a routine depends on its object being
            // active and not on the component being enabled.
            stopRoutines(c);
        }
    }
}

// Disabling a component leaves its routines running, unlike deactivating its object. Delayed calls
// go on in both cases, since runInvokes() does not look at activity.
void Engine::enabledChanged(Component* c, bool wasActive) {
    bool now = c->isActiveAndEnabled();
    if (now == wasActive || building_ > 0) return;
    if (now) {
        if (!c->awoken_) {
            awakeOne(c);
        } else if (!c->enabledCalled_) {
            c->enabledCalled_ = true;
            step(c, "onEnable", [&] { c->onEnable(); });
        }
    } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        step(c, "onDisable", [&] { c->onDisable(); });
    }
}

// Builds the tree with awake held back until all references are resolved, so no awake() sees a
// half-linked object. Returns null when the document cannot be built.
SceneObject* Engine::instantiate(const TemplateAsset& templ, SceneObject* parent,
                                 std::optional<Vec3> worldPosition) {
    SceneObject* root = nullptr;
    SceneDocument b(*this, templ.file.empty() ? templ.path : templ.file.string(),
                    [&root](const std::string& path) -> SceneObject* {
                        // root is captured by reference and stays null until build() returns, so
                        // paths can be looked up only from resolveReferences() on. "." and the
                        // empty path mean the new root, others are relative to it.
                        if (!root) return nullptr;
                        if (path == "." || path.empty()) return root;
                        return root->findDescendant(path);
                    });
    ++building_;
    // Builds can nest, so each one remembers where its part of buildCreated_ begins. With 5
    // entries from an outer build, this one takes those from index 5 on and cuts the list back to
    // 5.
    auto createdBefore = buildCreated_.size();
    try {
        root = b.build(templ.doc, parent, "root");
        b.resolveReferences();
    } catch (const std::exception& e) {
        --building_;
        // The raw pointers of the failed build are dropped before their components are freed
        // below. Components that never awoke get no onDestroy() in destroyNow().
        buildCreated_.resize(createdBefore);
        Log::error(std::string("cannot instantiate \"") + templ.path + "\": " + e.what());
        root = nullptr;
        if (b.top()) destroyNow(b.top());
        return nullptr;
    }
    --building_;
    std::vector<Component*> created(buildCreated_.begin() + long(createdBefore), buildCreated_.end());
    buildCreated_.resize(createdBefore);
    // Placed before awakeAll(), so awake() and onEnable() already see the final position.
    if (worldPosition) {
        root->setPosition(*worldPosition);
        root->setRotation({});
    }
    awakeAll(created);
    return root;
}

// Copies in two passes: first the whole tree of objects and components, then the references
// between them. Awake steps come last, as with a template.
SceneObject* Engine::instantiate(const SceneObject& original, SceneObject* parent,
                                 std::optional<Vec3> worldPosition) {
    // From each original object or component to its copy, as the remap step below needs it.
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, const ComponentType*>> clones;
    ++building_;
    auto createdBefore = buildCreated_.size();
    std::function<SceneObject*(const SceneObject&, SceneObject*)> copy = [&](const SceneObject& src,
                                                                             SceneObject* into) {
        // The children as they are before the copy exists: a copy made inside its own original
        // (a flash laid over the image it copies) must not copy itself.
        std::vector<const SceneObject*> kids;
        for (const auto& ch : src.children_)
            if (!ch->destroyPending_) kids.push_back(ch.get());
        SceneObject* n = createObject(src.name_, into);
        map[const_cast<SceneObject*>(&src)] = n;
        // Set directly on the fields, so the copy goes through no activation change while it is
        // being built.
        n->activeSelf_ = src.activeSelf_;
        n->refreshActive();
        n->tag_ = src.tag_;
        n->localPosition_ = src.localPosition_;
        n->localRotation_ = src.localRotation_;
        n->localScale_ = src.localScale_;
        n->hasRect_ = src.hasRect_;
        n->stretch_ = src.stretch_;
        n->hasAnchors_ = src.hasAnchors_;
        n->anchorMin_ = src.anchorMin_;
        n->anchorMax_ = src.anchorMax_;
        n->rectSize_ = src.rectSize_;
        n->pivot_ = src.pivot_;
        for (const auto& c : src.components_) {
            if (c->destroyPending_) continue;
            const ComponentType* t = c->type_;
            // A component left out here has no entry in map, so references to it in the copies
            // still point to the original.
            if (!t || !t->clone) {
                Log::warning("instantiate \"" + src.name_ + "\": component " + c->typeName() +
                             " cannot be copied");
                continue;
            }
            auto cc = t->clone(*c);
            cc->type_ = t;
            Component* raw = cc.get();
            n->addComponent(std::move(cc));
            map[c.get()] = raw;
            clones.push_back({raw, t});
        }
        for (const SceneObject* ch : kids)
            copy(*ch, n);
        return n;
    };
    SceneObject* root = copy(original, parent);
    // References inside the copied tree move to the copies, and those leading out of it stay. A
    // field that pointed to a child of the original points to the copied child, while one to an
    // object elsewhere is unchanged.
    RemapFn remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    // Only after the whole tree is copied, because a field may refer to an object that comes later
    // in the walk.
    for (auto& [c, t] : clones)
        for (auto& f : t->fields)
            if (f.remap) f.remap(*c, remap);
    --building_;
    std::vector<Component*> created(buildCreated_.begin() + long(createdBefore), buildCreated_.end());
    buildCreated_.resize(createdBefore);
    if (worldPosition) {
        root->setPosition(*worldPosition);
        root->setRotation({});
    } else if (!parent) {
        root->setPosition(original.position());
        root->setRotation(original.rotation());
    }
    awakeAll(created);
    return root;
}

void Engine::destroy(SceneObject* node, float delay) {
    if (!node) return;
    // The object is not marked yet and lives on normally until it is due. The delay counts scaled
    // time, so it stands still while timeScale is 0.
    if (delay > 0) {
        delayedDestroy_.push_back({Ref<SceneObject>(node), time_.time + delay});
        return;
    }
    // A second request in the same frame is ignored, so the object is queued once.
    if (node->destroyPending_) return;
    node->destroyPending_ = true;
    pendingDestroy_.push_back(Ref<SceneObject>(node));
}

void Engine::destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    pendingComponentDestroy_.push_back(Ref<Component>(c));
}

void Engine::destroyChildren(SceneObject* node) {
    if (!node) return;
    for (auto& c : node->children_)
        destroy(c.get());
}

void Engine::dontDestroyOnLoad(SceneObject* node) {
    if (!node) return;
    // The whole tree moves with its root. If the root is persistent already, it is not found in
    // sceneRoots_ and nothing happens.
    SceneObject* r = node->root();
    for (auto it = sceneRoots_.begin(); it != sceneRoots_.end(); ++it)
        if (it->get() == r) {
            persistentRoots_.push_back(std::move(*it));
            // Erasing invalidates the iterators, so the search has to end right after it.
            sceneRoots_.erase(it);
            return;
        }
}

// Runs the closing hooks of a subtree, parents before children, and frees nothing: the caller does
// that afterwards. The marks make a destroy() of these objects from within a hook do nothing.
void Engine::callOnDestroy(SceneObject* node) {
    node->destroyPending_ = true;
    // By index and with the size read anew each time, because a hook may add components while the
    // list is walked.
    for (size_t i = 0; i < node->components_.size(); ++i) {
        Component* c = node->components_[i].get();
        c->destroyPending_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            step(c, "onDisable", [&] { c->onDisable(); });
        }
        if (c->awoken_) step(c, "onDestroy", [&] { c->onDestroy(); });
    }
    for (size_t i = 0; i < node->children_.size(); ++i)
        callOnDestroy(node->children_[i].get());
}

void Engine::destroyNow(SceneObject* node) {
    Ref<SceneObject> ref(node);
    callOnDestroy(node);
    // A hook may already have led to the node being freed, and its fields must not be read then.
    if (!ref) return;
    auto remove = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == node) {
                // Moved out before the erase, so the object's destructor runs when the list is
                // whole again.
                auto owned = std::move(*it);
                list.erase(it);
                return true; // freed here
            }
        return false;
    };
    if (node->parent_) {
        remove(node->parent_->children_);
    } else if (!remove(sceneRoots_)) {
        remove(persistentRoots_);
    }
    // ordered_ and the lists made from it hold raw pointers, so whatever frees components must
    // have them rebuilt before the next walk.
    orderDirty_ = true;
}

SceneObject* Engine::find(std::string_view name) const {
    std::function<SceneObject*(SceneObject*)> walk = [&](SceneObject* n) -> SceneObject* {
        // An inactive object hides its whole subtree. activeSelf_ is enough here, since the walk
        // comes down from the root through active objects only.
        if (!n->activeSelf_) return nullptr;
        if (n->name_ == name) return n;
        for (auto& c : n->children_)
            if (auto* r = walk(c.get())) return r;
        return nullptr;
    };
    for (auto& r : sceneRoots_)
        if (auto* f = walk(r.get())) return f;
    for (auto& r : persistentRoots_)
        if (auto* f = walk(r.get())) return f;
    return nullptr;
}

SceneObject* Engine::findByPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) return find(path);
    // "A/B/C" looks for "B/C" below a root named "A". When several roots share the name, each is
    // tried until one has the path.
    std::string_view rootName = path.substr(0, slash);
    for (auto* list : {&sceneRoots_, &persistentRoots_})
        for (auto& r : *list)
            if (r->name_ == rootName)
                if (auto* n = r->findDescendant(path.substr(slash + 1))) return n;
    return nullptr;
}

std::vector<SceneObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject(
        [&](SceneObject& n) {
            if (n.tag() == tag) out.push_back(&n);
        },
        false);
    return out;
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
    std::function<void(SceneObject*)> walk = [&](SceneObject* n) {
        if (!includeInactive && !n->activeSelf_) return;
        fn(*n);
        // By index, so fn may add children or roots, and those appended are visited too.
        for (size_t i = 0; i < n->children_.size(); ++i)
            walk(n->children_[i].get());
    };
    for (size_t i = 0; i < sceneRoots_.size(); ++i)
        walk(sceneRoots_[i].get());
    for (size_t i = 0; i < persistentRoots_.size(); ++i)
        walk(persistentRoots_[i].get());
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(const std::string& name, std::function<void(Engine&)> build) {
    // Registering a name again replaces its builder. A builder is preferred to a document of the
    // same name.
    sceneBuilders_[name] = std::move(build);
}

void Engine::loadScene(const std::string& name) {
    // Only the last request before the next frame counts.
    pendingScene_ = name;
}

void Engine::applyPendingSceneLoad() {
    if (!pendingScene_) return;
    std::string name = *pendingScene_;
    // Cleared before any hook runs, so a loadScene() called by one of them is kept for the next
    // frame and not lost.
    pendingScene_.reset();

    // The old scene goes now, with everything but the persistent objects.
    auto old = std::move(sceneRoots_);
    // The new list is empty before the old scene's hooks run, so a find() from onDestroy() no
    // longer meets the old roots.
    sceneRoots_.clear();
    for (auto& r : old)
        callOnDestroy(r.get());
    old.clear();
    orderDirty_ = true;
    sceneName_ = name;

    ++building_;
    auto createdBefore = buildCreated_.size();
    bool ok = true;
    sceneLoadError_.clear();
    if (auto it = sceneBuilders_.find(name); it != sceneBuilders_.end()) {
        ok = guard("scene \"" + name + "\"", [&] { it->second(*this); });
        if (!ok) sceneLoadError_ = "its builder failed (see the log)";
    } else if (auto doc = resources_.json("Scenes/" + name)) {
        SceneDocument b(*this, doc->file.string(), [this](const std::string& path) -> SceneObject* {
            if (path.empty()) return nullptr;
            // The first part names a root and the rest is searched below it. Scene roots come
            // before persistent ones, so a document can also refer to objects that survived the
            // load. Here the first root of that name decides, even if the rest is not found below
            // it.
            size_t slash = path.find('/');
            std::string rootName = path.substr(0, slash);
            for (auto& r : sceneRoots_)
                if (r->name_ == rootName)
                    return slash == std::string::npos ? r.get() : r->findDescendant(path.substr(slash + 1));
            for (auto& r : persistentRoots_)
                if (r->name_ == rootName)
                    return slash == std::string::npos ? r.get() : r->findDescendant(path.substr(slash + 1));
            return nullptr;
        });
        try {
            b.buildRoots(doc->doc);
            b.resolveReferences();
        } catch (const std::exception& e) {
            ok = false;
            sceneLoadError_ = e.what();
            Log::error(std::string("cannot load scene \"") + name + "\": " + e.what());
        }
    } else {
        ok = false;
        // Tells a file that exists but cannot be read from one that is not there, for the error
        // text.
        if (!resources_.resolve("Scenes/" + name, {".json"}).empty()) {
            // The store has logged what is wrong with the file.
            sceneLoadError_ = "its document cannot be read (see the log)";
            Log::error("scene \"" + name + "\" not loaded: its document cannot be read");
        } else {
            sceneLoadError_ = "not found";
            Log::error("scene \"" + name + "\" not found");
        }
    }
    --building_;
    std::vector<Component*> created(buildCreated_.begin() + long(createdBefore), buildCreated_.end());
    buildCreated_.resize(createdBefore);
    if (!ok) {
        // A broken scene leaves nothing half-made behind.
        auto broken = std::move(sceneRoots_);
        sceneRoots_.clear();
        for (auto& r : broken)
            callOnDestroy(r.get());
        return;
    }
    awakeAll(created);
}

// ---------------------------------------------------------------- frame

Connection Engine::addHook(Phase phase, std::function<void()> fn) {
    // The phase value is the index into hooks_, so a new Phase needs a further entry in that
    // array.
    return hooks_[int(phase)].connect(std::move(fn));
}

Connection Engine::addBackHandler(std::function<bool()> handler) {
    // Disconnecting only clears the flag in the shared slot. The entry itself leaves the list
    // here, when the next handler is added.
    std::erase_if(backHandlers_, [](const BackHandler& h) { return !h.slot->connected; });
    auto slot = std::make_shared<detail::SlotState>();
    backHandlers_.push_back({slot, std::move(handler)});
    return Connection(std::weak_ptr<detail::SlotState>(slot));
}

bool Engine::pressBack() {
    // A copy: a handler may add or drop handlers (a scene load, a popup opening).
    std::vector<BackHandler> now = backHandlers_;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        // The copied entries share their slots with the originals, so a handler disconnected by an
        // earlier one during this key press is skipped.
        if (!it->slot->connected || !it->fn) continue;
        bool taken = false;
        // A handler that throws has done part of its work: the key counts as taken (no quit).
        if (!guard("back key", [&] { taken = it->fn(); }) || taken) return true;
    }
    requestQuit();
    return false;
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::runHooks(Phase phase) {
    hooks_[int(phase)].emit();
}

// Rebuilds the walking lists when something was added or freed. components_ is in creation order
// and the sort is stable, so components of equal execution order stay in creation order.
const std::vector<Component*>& Engine::orderedComponents() {
    // Never rebuilt while a phase walks the lists: components added meanwhile have not started, so
    // they are not due before the next phase anyway.
    if (orderDirty_ && walking_ == 0) {
        std::vector<Ref<Component>> live;
        live.reserve(components_.size());
        for (auto& r : components_)
            if (r) live.push_back(r);
        components_ = std::move(live);
        ordered_.clear();
        for (auto& r : components_)
            ordered_.push_back(r.get());
        std::stable_sort(ordered_.begin(), ordered_.end(), [](Component* a, Component* b) {
            int oa = a->type_ ? a->type_->order : 0, ob = b->type_ ? b->type_->order : 0;
            return oa < ob;
        });
        updaters_.clear();
        fixedUpdaters_.clear();
        for (Component* c : ordered_) {
            if (!c->noUpdate_) updaters_.push_back(c);
            if (!c->noFixedUpdate_) fixedUpdaters_.push_back(c);
        }
        orderDirty_ = false;
    }
    return ordered_;
}

namespace {
// destroy() marks only the object it is given, so a doomed parent is found by walking up.
bool pendingInTree(const SceneObject* n) {
    for (; n; n = n->parent())
        if (n->isDestroyPending()) return true;
    return false;
}
} // namespace

void Engine::runStarts() {
    // A start() may create components, which start in a further pass of the same frame. The limit
    // ends an endless chain, and what is left starts in the next frame.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        // Components wait here from their creation step until they start (or die).
        std::vector<Ref<Component>> due;
        // The predicate both cleans the list and gathers the due ones. A due component stays in
        // the list until a later pass finds it started, and disabled or inactive ones wait on.
        std::erase_if(pendingStart_, [&](const Ref<Component>& r) {
            Component* c = r.get();
            if (!c || c->started_) return true;
            if (!c->destroyPending_ && c->isActiveAndEnabled() && !pendingInTree(c->node_)) due.push_back(r);
            return false;
        });
        if (due.empty()) return;
        std::stable_sort(due.begin(), due.end(), [](const Ref<Component>& ra, const Ref<Component>& rb) {
            Component *a = ra.get(), *b = rb.get();
            int oa = a->type_ ? a->type_->order : 0, ob = b->type_ ? b->type_->order : 0;
            return oa != ob ? oa < ob : a->seq_ < b->seq_;
        });
        for (auto& r : due) {
            Component* c = r.get();
            // Checked again, because an earlier start() in this pass may have disabled or
            // destroyed this one.
            if (!c || c->started_ || c->destroyPending_ || !c->isActiveAndEnabled() ||
                pendingInTree(c->node_))
                continue;
            // Set before the call: a start() that throws is not repeated, and the component gets
            // its updates all the same.
            c->started_ = true;
            step(c, "start", [&] { c->start(); });
        }
    }
}

// Turns the frame's game time into steps of equal length and carries the rest over. With a step of
// 0.02 s and an empty accumulator, a frame of 0.05 s runs 2 steps and keeps 0.01 s.
void Engine::runFixed() {
    fixedAccumulator_ += time_.deltaTime;
    double saved = time_.deltaTime;
    int steps = 0;
    // The small tolerance keeps a step from slipping to the next frame when rounding leaves the
    // sum just below the step length.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < kMaxFixedSteps) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        // fixedUpdate() reads the fixed step as deltaTime. The frame's own value is put back after
        // the loop.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        orderedComponents();
        ++walking_;
        bool dropped = false;
        for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            if (!c->started_ || !c->enabled_ || !c->node_ || !c->node_->activeInHierarchy_) continue;
            step(c, "fixedUpdate", [&] { c->fixedUpdate(); });
            // Read after the call, so a component that sets the flag during its step leaves the
            // list at the next rebuild.
            dropped |= c->noFixedUpdate_;
        }
        --walking_;
        if (dropped) orderDirty_ = true; // components without a fixed step leave the list
        time_.inFixedStep = false;
    }
    // At the limit the backlog is dropped, or slow frames would pile up ever more steps. A frame
    // of 0.333 s from an empty accumulator runs 10 steps and forgets the remaining 0.133 s.
    if (steps == kMaxFixedSteps) fixedAccumulator_ = 0;
    time_.deltaTime = saved;
}

void Engine::runUpdates() {
    orderedComponents();
    ++walking_;
    bool dropped = false;
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        // A component marked for destruction is not left out, so it still gets the updates of this
        // frame.
        if (!c->started_ || !c->enabled_ || !c->node_ || !c->node_->activeInHierarchy_) continue;
        step(c, "update", [&] { c->update(); });
        dropped |= c->noUpdate_;
    }
    --walking_;
    if (dropped) orderDirty_ = true; // components without an update leave the list
}

void Engine::invoke(Component* c, const std::string& name, float delay, float repeat) {
    if (!c || !c->type_) return;
    if (!c->type_->invokables.count(name)) return; // unknown operation: nothing happens
    // A negative repeat means a single call and is stored as -1. A repeat of 0 becomes 0.001 s, so
    // the due time always moves forward.
    double r = repeat < 0 ? -1 : std::max<double>(repeat, 0.001);
    invocations_.push_back({Ref<Component>(c), name, time_.time + std::max(0.0f, delay), r, nextSeq_++});
}

void Engine::cancelInvoke(Component* c, const std::string& name) {
    std::erase_if(invocations_, [&](const Invocation& i) { return i.target.get() == c && i.name == name; });
}

void Engine::cancelInvoke(Component* c) {
    std::erase_if(invocations_, [&](const Invocation& i) { return i.target.get() == c; });
}

bool Engine::isInvoking(const Component* c, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.target.get() == c && i.name == name; });
}

void Engine::runInvokes() {
    std::erase_if(invocations_, [](const Invocation& i) { return !i.target; });
    std::vector<uint64_t> dueSeqs;
    // Works on a copy of the calls due now. A call added by one of them waits for the next frame,
    // even with a delay of 0.
    std::vector<Invocation> due;
    for (auto& i : invocations_)
        if (i.due <= time_.time + 1e-9) due.push_back(i);
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& d : due) {
        // Found again by its number, since earlier calls may have added or removed entries.
        auto it =
            std::find_if(invocations_.begin(), invocations_.end(), [&](auto& i) { return i.seq == d.seq; });
        if (it == invocations_.end()) continue; // cancelled by an earlier call
        Component* c = it->target.get();
        if (!c) {
            invocations_.erase(it);
            continue;
        }
        // Rescheduled or removed before the call, so the operation can cancel or renew itself. Due
        // at 1.0 with repeat 0.5, it is next due at 1.5 when the time is 1.2. When the time is
        // already 3.0, it is due at 3.5 and the missed calls are not made up.
        if (it->repeat >= 0) {
            it->due += it->repeat;
            if (it->due <= time_.time) it->due = time_.time + it->repeat;
        } else {
            invocations_.erase(it);
        }
        auto op = c->type_->invokables.find(d.name);
        if (op == c->type_->invokables.end()) continue;
        auto fn = op->second;
        guard(c->typeName() + "." + d.name, [&] { fn(*c); });
    }
}

// Runs the routine at once up to its first wait, inside the caller. One that finishes or throws
// there is never stored.
void Engine::startRoutine(Component* c, Routine routine) {
    if (!c || !routine.valid()) return;
    if (!c->node_ || !c->node_->activeInHierarchy()) {
        Log::warning("routine of " + c->typeName() + " not started: its object is inactive");
        return;
    }
    auto e = std::make_unique<RoutineEntry>();
    e->owner = Ref<Component>(c);
    e->routine = std::move(routine);
    e->seq = nextSeq_++;
    bool ok = guard(c->typeName() + " routine", [&] { e->wait = e->routine.resume(); });
    if (!ok || e->routine.done()) return;
    // A frame wait needs a later frame than this one, so a routine started in an update is not
    // resumed by runRoutines() in the same frame.
    e->frame = time_.frameCount;
    e->due = (e->wait.unscaled ? time_.unscaledTime : time_.time) + e->wait.seconds;
    routines_.push_back(std::move(e));
}

void Engine::stopRoutines(Component* c) {
    // Only the owner is cleared and the entry stays, so a routine can stop itself while it is
    // running. runRoutines() removes such entries at its end.
    for (auto& r : routines_)
        if (r && r->owner.get() == c) r->owner.reset();
}

void Engine::runRoutines() {
    // Routines started during the loop are appended behind n and wait for the next frame. The
    // entries are held by pointer, so e stays valid when the list grows.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry* e = routines_[i].get();
        Component* c = e->owner.get();
        if (!c || !c->node_ || !c->node_->activeInHierarchy()) continue;
        bool ready = false;
        switch (e->wait.kind) {
        case RoutineWait::Kind::Frame:
        case RoutineWait::Kind::None:
            ready = e->frame < time_.frameCount;
            break;
        case RoutineWait::Kind::Seconds:
            ready = (e->wait.unscaled ? time_.unscaledTime : time_.time) + 1e-9 >= e->due;
            break;
        }
        if (!ready) continue;
        bool ok = guard(c->typeName() + " routine", [&] { e->wait = e->routine.resume(); });
        if (!ok || e->routine.done()) {
            e->owner.reset();
            continue;
        }
        e->frame = time_.frameCount;
        // A new wait counts from now and not from when the old one was due. Resumed at 2.03 with a
        // wait of 0.5 s, the routine is due at 2.53.
        e->due = (e->wait.unscaled ? time_.unscaledTime : time_.time) + e->wait.seconds;
    }
    std::erase_if(routines_, [](const auto& r) { return !r->owner; });
}

void Engine::endOfFrame() {
    // Delayed objects now due join the normal queue and go in this same frame.
    for (auto& d : delayedDestroy_)
        if (d.due <= time_.time + 1e-9 && d.node) destroy(d.node.get());
    std::erase_if(delayedDestroy_,
                  [&](const DelayedDestroy& d) { return !d.node || d.due <= time_.time + 1e-9; });

    // Closing hooks may destroy further objects, which the next pass takes. After 8 passes the
    // rest waits for the end of the next frame.
    for (int pass = 0; pass < 8 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++pass) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                step(c, "onDisable", [&] { c->onDisable(); });
            }
            if (c->awoken_) step(c, "onDestroy", [&] { c->onDestroy(); });
            // The hooks may have led to the component being freed, and then its object's list must
            // not be reached through it.
            if (!r) continue;
            auto& list = c->node_->components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    auto owned = std::move(*it);
                    list.erase(it);
                    break;
                }
            orderDirty_ = true;
        }
        auto nodes = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // If a parent and its child were both queued and the parent went first, the child's Ref is
        // empty by now and is skipped.
        for (auto& r : nodes)
            if (SceneObject* n = r.get()) destroyNow(n);
    }
}

void Engine::frame(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    // Only real time is limited here. In a simulated run, a delta of 1 s adds the full second to
    // unscaledTime but 0.333 s times timeScale to time.
    if (!simulated_) unscaledDelta = std::min(unscaledDelta, kMaxDelta);
    time_.unscaledDeltaTime = unscaledDelta;
    time_.unscaledTime += unscaledDelta;
    time_.deltaTime = std::min(unscaledDelta, kMaxDelta) * time_.timeScale;
    time_.time += time_.deltaTime;

    applyPendingSceneLoad();
    runStarts();
    runFixed();
    pointer_.dispatch();
    {
        std::vector<std::function<void()>> posted;
        {
            // The lock covers only the swap. A task that calls post() therefore does not block on
            // it, and its new work runs in the next frame.
            std::lock_guard lock(postMutex_);
            posted.swap(posted_);
        }
        for (auto& fn : posted)
            guard("main-thread task", fn);
    }
    runHooks(Phase::BeforeUpdate);
    runUpdates();
    runInvokes();
    runRoutines();
    tweens().update();
    runHooks(Phase::Animations);
    runHooks(Phase::Late);
    runHooks(Phase::Render);
    endOfFrame();
    // Raised last, so all phases of a frame see the same number, on which the frame waits of
    // routines rely.
    ++time_.frameCount;
}

void Engine::sendApplicationPause(bool paused) {
    // Walks a copy, because a handler may cause the ordered list to be rebuilt. Disabled and
    // inactive components are told too.
    for (Component* c : std::vector<Component*>(orderedComponents()))
        step(c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
}

void Engine::sendApplicationFocus(bool focused) {
    for (Component* c : std::vector<Component*>(orderedComponents()))
        step(c, "onApplicationFocus", [&] { c->onApplicationFocus(focused); });
}

void Engine::sendApplicationQuit() {
    // Set first, so the handlers already see quitting() as true.
    quitting_ = true;
    for (Component* c : std::vector<Component*>(orderedComponents()))
        step(c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
}

} // namespace mk
