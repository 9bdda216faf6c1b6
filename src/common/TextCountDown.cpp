/*
 * Counts a number down by frame time and writes it to the labels that are set. StartCountDown only
 * stores the state; the text first changes in the next update().
 */
#include "common/TextCountDown.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"

namespace mk {

MK_COMPONENT(TextCountDown, .field("textTarget", &TextCountDown::textTarget)
                                .field("textMeshTarget", &TextCountDown::textMeshTarget));

void TextCountDown::StartCountDown(int fromValue, int toValue, std::function<void()> finish) {
    actionFinish = std::move(finish);
    time = float(fromValue);
    from = float(fromValue);
    to = float(toValue);
    running = true;
}

void TextCountDown::update() {
    if (!running) return;
    time -= float(engine().time().deltaTime);
    // The test is strict, so a time exactly equal to the end value runs one more frame.
    if (time < to) {
        time = to;
        running = false; // before the callback, so that it may start a new countdown
        if (actionFinish) {
            auto finish = actionFinish; // the callback may replace it
            finish();
        }
    }
    // If the callback started a new countdown, this already shows its start value.
    Display();
}

void TextCountDown::Display() {
    // Truncation drops the fraction: 2.9 shows as 2, and -0.5 as 0.
    std::string text = TextFormat::intText(static_cast<int64_t>(std::trunc(time)));
    if (TextLabel* l = textTarget.get()) l->setText(text);
    if (TextLabel* l = textMeshTarget.get()) l->setText(text);
}

} // namespace mk
