#pragma once
// A pool of pre-made scene objects by (group number, object number). When its scene starts it makes
// the authored amount of idle (inactive) copies of each template under its own object; Activate hands
// out an idle copy (making a new one when none is idle) and Deactivate takes a handed-out copy back.
// Its object survives scene changes. A copy is in exactly one list of its pair: idle or handed out.
//
// Copies are held by handles: a copy destroyed elsewhere drops out of the lists. Deactivate only
// takes back a copy that is in the handed-out list of that pair, so no copy is listed twice.
#include <cstdint>
#include <map>
#include <vector>

#include "common/PoolGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace mk {

class PoolManager : public Component {
  public:
    using CopyList = std::vector<Ref<SceneObject>>;
    using PairDic = std::map<int32_t, CopyList>;
    using GroupDic = std::map<int32_t, PairDic>;

    // The pool made last, or null once it is gone.
    static PoolManager* INSTANCE();

    std::vector<PoolGroup> listPoolGroup; // authored
    GroupDic allListObject;               // idle copies
    GroupDic allListObjectActivate;       // handed-out copies

    void awake() override;
    void start() override;

    // An idle copy of the pair, activated; a new copy when none is idle; null for a pair that was never
    // made at start or has no template.
    SceneObject* Activate(int32_t groupId, int32_t id);
    // Takes back a handed-out copy of the pair (deactivated, appended to the idle list). False, with
    // nothing changed, when `ob` is not in the pair's handed-out list.
    bool Deactivate(int32_t groupId, int32_t id, SceneObject* ob);
    // One idle copy of `ob` under the pool at (1000, 1000, 1000); null (logged) when it cannot be made.
    SceneObject* MakeNewObject(int32_t groupId, int32_t id, const TemplatePtr& ob);

    void AddObjectToDictionary(int32_t groupId, int32_t id, SceneObject* ob, GroupDic& dic);
    PairDic& GetOrMakeDicObFromDictionary(int32_t key, GroupDic& dic);
    CopyList& GetOrMakeListObFromDictionary(int32_t key, PairDic& dic);

  private:
    const PoolObject* findTemplate(int32_t groupId, int32_t id) const;
};

} // namespace mk
