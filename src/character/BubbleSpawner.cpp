/*
 * Makes batches of bubbles on a random timer. Each bubble is a copy of the template that rises
 * with one tween and sways with another, and the end of the rise destroys it. The ambient sound is
 * independent of the timer: CharacterBehavior::voiceStartGame starts it from outside.
 */
#include "character/BubbleSpawner.h"

#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/SpriteView.h"

namespace mk {

MK_COMPONENT(BubbleSpawner, .field("bubble", &BubbleSpawner::bubble)
                                .field("time", &BubbleSpawner::time)
                                .field("timeLimit", &BubbleSpawner::timeLimit)
                                .invokable("createBubbles", &BubbleSpawner::createBubbles)
                                .invokable("playSoundUnderWater", &BubbleSpawner::playSoundUnderWater));

void BubbleSpawner::start() {
    // The bubbles rise beside the tool, in the same part of the scene.
    auto* lm = LevelManager::instance.get();
    if (lm && lm->tool) owner().setParent(lm->tool->parent(), true);
}

void BubbleSpawner::update() {
    time += float(engine().time().deltaTime);
    // With the default limit the first batch comes after 2 seconds, and each later wait is drawn
    // anew between 0 and 4.
    if (time >= timeLimit) {
        createBubbles();
        time = 0;
        timeLimit = engine().random().range(0.0f, 4.0f);
    }
}

void BubbleSpawner::createBubbles() {
    if (!bubble) return;
    auto& rnd = engine().random();
    const float x0 = rnd.range(-3.0f, 3.0f);
    const float y = owner().position().y;
    // The integer range leaves out its upper bound, so n and layer are each 1 or 2.
    const int n = rnd.range(1, 3);
    const int layer = rnd.range(1, 3);
    // Layer 1 sorts at 1 and layer 2 at 100; the whole batch shares one order.
    const int order = layer == 1 ? 1 : 100;
    for (int i = 0; i < n; ++i) {
        const float jitter = rnd.range(-0.1f, 0.1f);
        SceneObject* b = engine().instantiate(*bubble, node(), Vec3{x0 + jitter, y, 0});
        if (!b) return;
        b->setRotation(Quat{});
        if (auto* s = b->getComponent<SpriteView>()) s->sortingOrder = order;
        const float size = rnd.range(0.1f, 0.5f);
        b->setLocalScale({size, size, size});
        // The first bubble starts at once (i is 0), the second up to 0.2 seconds later.
        const float delay = rnd.range(0.0f, 0.2f) * float(i);
        Ref<SceneObject> ref(b);
        // The target height is fixed, so the random duration alone varies the speed. The callback
        // tests the reference because the bubble may be gone by then.
        Tween::moveY(ref, 10, rnd.range(5.0f, 10.0f)).setEase(Ease::Linear).setDelay(delay).onComplete([ref] {
            if (ref) Engine::current().destroy(ref.get());
        });
        // The sway dies with the bubble (a tween ends with its target).
        Tween::moveLocalX(ref, b->position().x + 0.1f, rnd.range(0.5f, 1.5f))
            .setEase(Ease::Linear)
            .setLoops(-1, LoopType::Yoyo)
            .setDelay(delay);
    }
}

void BubbleSpawner::playSoundUnderWater() {
    auto* audio = getComponent<AudioChannel>();
    if (audio && audio->clip) audio->play();
}

} // namespace mk
