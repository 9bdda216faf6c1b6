/*
 * Moves pooled copies between two maps of the same shape: group number, then object number, then a
 * list of handles. start() fills the idle map through MakeNewObject, Activate moves a copy to the
 * handed-out map and Deactivate moves it back. Each move takes the copy out of one list before
 * adding it to the other. INSTANCE() gives null until awake() has run, and Activate serves just
 * the pairs already present in the idle map.
 */
#include "common/PoolManager.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace mk {

MK_COMPONENT(PoolManager, .field("listPoolGroup", &PoolManager::listPoolGroup));

namespace {
Ref<PoolManager> g_instance;

// Drops handles whose objects are gone.
void sweep(PoolManager::CopyList& list) {
    // A handle tests false once its object is destroyed, so callers sweep first and may then
    // dereference what is left.
    std::erase_if(list, [](const Ref<SceneObject>& r) { return !r; });
}
} // namespace

PoolManager* PoolManager::INSTANCE() {
    return g_instance.get();
}

void PoolManager::awake() {
    engine().dontDestroyOnLoad(node());
    g_instance = Ref<PoolManager>(this);
}

void PoolManager::start() {
    for (const PoolGroup& group : listPoolGroup)
        for (const PoolObject& po : group.listPoolObject)
            for (int32_t i = 0; i < po.amount; ++i)
                MakeNewObject(group.id, po.id, po.ob);
}

SceneObject* PoolManager::MakeNewObject(int32_t groupId, int32_t id, const TemplatePtr& ob) {
    if (!ob) {
        Log::error("PoolManager: group " + std::to_string(groupId) + " object " + std::to_string(id) +
                   " has no template");
        return nullptr;
    }
    SceneObject* copy = engine().instantiate(*ob, node(), Vec3{1000, 1000, 1000});
    if (!copy) return nullptr; // the engine logged why
    copy->setRotation({});
    AddObjectToDictionary(groupId, id, copy, allListObject);
    copy->setActive(false);
    return copy;
}

// A pair's entry stays in the idle map when its list runs empty, which lets the pair grow. With
// amount 2 and both copies out, the third call finds an empty list and makes another; with amount
// 0 start() creates no entry, so the result is null.
SceneObject* PoolManager::Activate(int32_t groupId, int32_t id) {
    auto g = allListObject.find(groupId);
    if (g == allListObject.end()) return nullptr;
    auto p = g->second.find(id);
    if (p == g->second.end()) return nullptr;
    CopyList& idle = p->second;
    sweep(idle);
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        SceneObject* copy = it->get();
        // A copy that other code switched on while it was idle is passed over and stays listed.
        if (copy->activeSelf()) continue;
        copy->setActive(true);
        // Erasing invalidates the loop's iterator, so the function must return without another
        // step of the loop.
        idle.erase(it);
        AddObjectToDictionary(groupId, id, copy, allListObjectActivate);
        return copy;
    }
    const PoolObject* po = findTemplate(groupId, id);
    if (!po) return nullptr;
    SceneObject* copy = MakeNewObject(groupId, id, po->ob);
    if (!copy) return nullptr;
    copy->setActive(true);
    CopyList& idleNow =
        GetOrMakeListObFromDictionary(id, GetOrMakeDicObFromDictionary(groupId, allListObject));
    // MakeNewObject has just listed the new copy as idle; without this removal it would stand in
    // both maps.
    std::erase_if(idleNow, [copy](const Ref<SceneObject>& r) { return r.get() == copy; });
    AddObjectToDictionary(groupId, id, copy, allListObjectActivate);
    return copy;
}

bool PoolManager::Deactivate(int32_t groupId, int32_t id, SceneObject* ob) {
    if (!ob) return false;
    auto g = allListObjectActivate.find(groupId);
    if (g == allListObjectActivate.end()) return false;
    auto p = g->second.find(id);
    if (p == g->second.end()) return false;
    CopyList& out = p->second;
    sweep(out);
    auto it = std::find_if(out.begin(), out.end(), [ob](const Ref<SceneObject>& r) { return r.get() == ob; });
    if (it == out.end()) {
        Log::warning("PoolManager: \"" + ob->name() + "\" is not handed out for group " +
                     std::to_string(groupId) + " object " + std::to_string(id) + "; left as it is");
        return false;
    }
    ob->setActive(false);
    out.erase(it);
    // Returned copies go to the back while Activate searches from the front, so the copy idle
    // longest is tried first.
    AddObjectToDictionary(groupId, id, ob, allListObject);
    return true;
}

void PoolManager::AddObjectToDictionary(int32_t groupId, int32_t id, SceneObject* ob, GroupDic& dic) {
    GetOrMakeListObFromDictionary(id, GetOrMakeDicObFromDictionary(groupId, dic))
        .push_back(Ref<SceneObject>(ob));
}

PoolManager::PairDic& PoolManager::GetOrMakeDicObFromDictionary(int32_t key, GroupDic& dic) {
    // operator[] creates a missing entry, so this suits adding; Activate and Deactivate look up
    // with find() to leave unknown pairs out of the maps.
    return dic[key];
}

PoolManager::CopyList& PoolManager::GetOrMakeListObFromDictionary(int32_t key, PairDic& dic) {
    return dic[key];
}

// The result points into listPoolGroup and is valid until that list or its group's object list
// changes.
const PoolObject* PoolManager::findTemplate(int32_t groupId, int32_t id) const {
    for (const PoolGroup& group : listPoolGroup) {
        if (group.id != groupId) continue;
        for (const PoolObject& po : group.listPoolObject)
            if (po.id == id) return &po;
        return nullptr; // only the first group with that number is searched
    }
    return nullptr;
}

} // namespace mk
