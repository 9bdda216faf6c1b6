/*
 * Animates the step line. Stepping onto a node enlarges it, shrinks the others and flips the
 * earlier nodes not yet marked done. The enlarging scales the node itself while the flip turns its
 * icon child, so the two can overlap.
 */
#include "ui/StepNode.h"

#include <cmath>

#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/views/Button.h"
#include "platform/views/UiImage.h"
#include "ui/Line.h"
#include "ui/UIController.h"

namespace mk {

MK_COMPONENT(StepNode,
             .field("completedImage", &StepNode::completedImage).invokable("onStep", &StepNode::onStep));

namespace {
bool isUnitScale(Vec3 s) {
    return std::fabs(s.x - 1) < 1e-5f && std::fabs(s.y - 1) < 1e-5f && std::fabs(s.z - 1) < 1e-5f;
}
} // namespace

void StepNode::start() {
    if (auto* b = getComponent<Button>()) b->interactable = false;
}

void StepNode::onStep() {
    auto* ui = UIController::instance.get();
    Line* line = ui ? ui->line.get() : nullptr;
    if (line)
        for (auto& other : line->listStepNode) {
            StepNode* n = other.get();
            // Nodes about to be destroyed are passed over, so no new tween is started on them.
            if (!n || n == this || n->isDestroyPending() || n->owner().isDestroyPending()) continue;
            if (!isUnitScale(n->owner().localScale())) {
                // The old tween is stopped first, or two would pull at the same scale.
                n->scaleTween_.kill();
                n->scaleTween_ = Tween::scale(Ref<SceneObject>(&n->owner()), Vec3{1, 1, 1}, 0.5f);
            }
        }
    scaleTween_.kill();
    scaleTween_ = Tween::scale(Ref<SceneObject>(&owner()), Vec3{1.5f, 1.5f, 1.5f}, 0.5f);
    owner().setAsLastSibling();
    auto* lm = LevelManager::instance.get();
    if (!line || !lm) return;
    // Covers the nodes before the current step: step 4 flips indices 0 to 2, delayed by 0, 0.05
    // and 0.1 seconds, and step 1 flips none.
    for (int i = 0; i <= lm->step - 2 && i < int(line->listStepNode.size()); ++i) {
        StepNode* n = line->listStepNode[size_t(i)].get();
        if (!n || n->isCompleted) continue;
        n->completed(0.75f).setDelay(float(i) * 0.05f);
    }
}

Tween StepNode::completed(float duration) {
    // Marked at once, not when the flip ends, so another onStep meanwhile does not start it again.
    isCompleted = true;
    if (owner().childCount() == 0) return {};
    Ref<SceneObject> icon(owner().child(0));
    Tween::scale(icon, 1.1f, 0.1f);
    Ref<StepNode> self(this);
    tween = Tween::rotateLocal(icon, Vec3{0, 90, 0}, duration * 0.25f);
    tween.onComplete([self, icon, duration] {
        if (!self || !icon) return;
        // At 90 degrees the icon is edge-on, which hides the change of picture. A duration of 0.75
        // splits into turns of 0.1875, 0.1875 and 0.375 seconds.
        if (auto* img = icon->getComponent<UiImage>()) img->setSprite(self->completedImage);
        Tween::rotateLocal(icon, Vec3{0, 180, 0}, duration * 0.25f).onComplete([icon, duration] {
            if (!icon) return;
            Tween::rotateLocal(icon, Vec3{0, 0, 0}, duration * 0.5f).onComplete([icon] {
                if (icon) Tween::scale(icon, 1.0f, 0.2f).setDelay(0.05f);
            });
        });
    });
    return tween;
}

} // namespace mk
