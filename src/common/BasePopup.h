#pragma once
// Base of popups (T derives from BasePopup<T>): a SingletonTemplate whose body scales in on Show and
// out on Close, after which the popup's object is destroyed.
//
// Show data are (key, value) pairs read back with GetData<R>(key, def). A repeated key keeps its first
// value and a value of another type than asked gives the default; both are reported in the log.
#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/PopupAdvancedConfig.h"
#include "common/SingletonTemplate.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"

namespace mk {

template <class T> class BasePopup : public SingletonTemplate<T> {
  public:
    using Data = std::vector<std::pair<std::string, std::any>>;

    PopupAdvancedConfig advancedConfig;
    Ref<SceneObject> body; // authored, may be empty
    bool closing = false;
    std::map<std::string, std::any> dataDic;
    Tween tweenerClose;

    void Show(Data datas = {}) {
        dataDic.clear();
        for (auto& [key, value] : datas) {
            if (!dataDic.emplace(key, std::move(value)).second)
                Log::warning(ClassName::of(typeid(T)) + ": show data \"" + key +
                             "\" given twice; the first is kept");
        }
        SceneObject* b = body.get();
        if (b) b->setActive(true);
        closing = false;
        this->owner().setActive(true);
        if (tweenerClose.isRunning()) tweenerClose.kill();
        PopupShowBegin();
        if (closing) return;
        this->owner().setStretch(true);
        b = body.get();
        if (b && advancedConfig.animScaleWhenShow) {
            b->setLocalScale({0, 0, 0});
            Ref<Object> self(this);
            Tween::scale(Ref<SceneObject>(b), 1.0f, advancedConfig.timeAnimScaleShow).onComplete([self] {
                if (auto* p = dynamic_cast<BasePopup*>(self.get())) p->PopupShowComplete();
            });
        } else {
            PopupShowComplete();
        }
    }

    void Close() {
        closing = true;
        SceneObject* b = body.get();
        Ref<SceneObject> me(&this->owner());
        if (b && advancedConfig.animScaleWhenClose) {
            b->setLocalScale({1, 1, 1});
            tweenerClose =
                Tween::scale(Ref<SceneObject>(b), 0.0f, advancedConfig.timeAnimScaleClose).onComplete([me] {
                    if (SceneObject* n = me.get()) n->engine().destroy(n);
                });
        } else {
            this->engine().destroy(me.get());
        }
    }

    template <class R> R GetData(const std::string& key, R def) const {
        auto it = dataDic.find(key);
        if (it == dataDic.end()) return def;
        if (const R* v = std::any_cast<R>(&it->second)) return *v;
        Log::warning(ClassName::of(typeid(T)) + ": show data \"" + key +
                     "\" has another type; the default is used");
        return def;
    }

    virtual void PopupShowBegin() {}
    virtual void PopupShowComplete() {}
};

} // namespace mk
