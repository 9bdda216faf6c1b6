/*
 * Loads effect assets from authored data, shares them through a static instance and plays the
 * eye-drop animation. Skeleton data goes through a custom reader that turns a path into loaded
 * data, while sprites and templates are plain fields. The drop is a chain of tweens in which each
 * stage starts the next and the last one destroys the object.
 */
#include "character/EffectController.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "tools/ToolController.h"

namespace mk {
namespace {

// A null or empty value clears the field and is not an error. The lines after each ctx.fail rely
// on it not returning, since they go on to use the string and the resources.
void readSkeleton(SkeletonDataPtr& out, const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a skeleton data path");
    if (!ctx.resources) ctx.fail("no resources to read skeleton data from");
    try {
        out = SkeletonData::load(*ctx.resources, j.get<std::string>());
    } catch (const DocumentError& e) {
        ctx.fail(e.what());
    }
}

// The member pointer is a template argument, so each skeleton field gets its own plain function
// with the signature that custom() takes.
template <SkeletonDataPtr EffectController::*Member>
void readSkeletonField(EffectController& c, const nlohmann::json& j, FieldContext& ctx) {
    readSkeleton(c.*Member, j, ctx);
}

} // namespace

MK_COMPONENT(EffectController, .field("hairCut", &EffectController::hairCut)
                                   .field("eyeDropWater", &EffectController::eyeDropWater)
                                   .custom("Pond", readSkeletonField<&EffectController::Pond>)
                                   .field("Cream", &EffectController::Cream)
                                   .field("ConcealerCream", &EffectController::ConcealerCream)
                                   .field("BlusherEff", &EffectController::BlusherEff)
                                   .custom("hairFlyFx", readSkeletonField<&EffectController::hairFlyFx>)
                                   .field("Concealer", &EffectController::Concealer)
                                   .custom("ShampooGel", readSkeletonField<&EffectController::ShampooGel>)
                                   .custom("Bubble", readSkeletonField<&EffectController::Bubble>)
                                   .field("BeautyCleanWater", &EffectController::BeautyCleanWater));

SingleInstance<EffectController> EffectController::instance;

void EffectController::awake() {
    instance.claim(this, SingleInstance<EffectController>::Duplicate::Keep);
}

void EffectController::onDestroy() {
    instance.release(this);
}

void EffectController::EyeDropEffect(Vec3 pos, SceneObject* target, float range) {
    if (!eyeDropWater) {
        Log::debug("EffectController: no eye-drop template; no drop falls");
        return;
    }
    SceneObject* drop = engine().instantiate(*eyeDropWater, target, pos);
    if (!drop) return;
    drop->setRotation(Quat{});
    // The callbacks run after this method has returned, and the drop may be gone by then, so they
    // hold a Ref by value and test it before use.
    Ref<SceneObject> d(drop);
    auto play = [d](const char* name) {
        if (!d) return;
        if (auto* sk = d->getComponent<SkeletonView>()) sk->setAnimation(0, name, false);
    };
    // The drop falls to below the tool, wherever the target lies.
    float toolY = ToolController::instance ? ToolController::instance->owner().position().y : pos.y;
    // With the tool at y = 2 and a range of 1.5, the drop falls to 0.5 in 0.25 s and then sinks to
    // 0.35 in another 0.1 s. Without a tool the height of pos is used instead.
    Tween::moveY(d, toolY - range, 0.25f).onStart([play] { play("WaterFall"); }).onComplete([d, play] {
        if (!d) return;
        Tween::moveY(d, d->position().y - 0.15f, 0.1f).onStart([d, play] {
            play("WaterTouch");
            // The completion of this tween removes the drop, 1.5 s after the splash animation
            // starts, so the tween also sets how long the splash stays.
            Tween::scale(d, Vec3{1, 1, 1}, 1.5f).onComplete([d] {
                if (d) Engine::current().destroy(d.get());
            });
        });
    });
}

} // namespace mk
