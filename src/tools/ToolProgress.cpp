/*
 * Turns finished targets into the value shown on the HUD's bar, as a fraction or a plain count
 * depending on the bar type of the current step, which is looked up afresh on each call.
 * setMaxToolProgress has to run first for a step, because it zeroes the counter and keeps the
 * divisor that updateTargetCount needs.
 */
#include "tools/ToolProgress.h"

#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/storage/Log.h"
#include "ui/UIController.h"

namespace mk {

MK_COMPONENT(ToolProgress, .field("value", &ToolProgress::value));

namespace {
Step::ProgressBar barType() {
    const Step* s = LevelManager::instance ? LevelManager::instance->currentStep() : nullptr;
    return s ? s->progressBarType : Step::ProgressBar::None;
}
} // namespace

void ToolProgress::setMaxToolProgress(float maxValue) {
    float passed = maxValue;
    // A count bar leaves maxTargetCount at its earlier value; only the percentage branch of
    // updateTargetCount reads it.
    if (barType() != Step::ProgressBar::Count) {
        maxTargetCount = maxValue;
        passed = 1;
    }
    if (UIController::instance) UIController::instance->setToolProgressMaxValue(passed);
    value = 0;
}

void ToolProgress::updateTargetCount() {
    switch (barType()) {
    case Step::ProgressBar::Percentage: {
        value += 1;
        // A step without targets has nothing to divide by: its bar stays at 0 %.
        float fraction = maxTargetCount > 0 ? value / maxTargetCount : 0.0f;
        if (maxTargetCount <= 0) Log::debug("ToolProgress: the step has no targets; the bar stays at 0 %");
        if (UIController::instance) UIController::instance->updateToolProgressUI(fraction);
        break;
    }
    case Step::ProgressBar::Count:
        value += 1;
        if (UIController::instance) UIController::instance->updateToolProgressUI(value);
        break;
    case Step::ProgressBar::None:
        break;
    }
}

} // namespace mk
