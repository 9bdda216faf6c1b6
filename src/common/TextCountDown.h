#pragma once
// A countdown shown as whole seconds (truncated) on one or two labels. Each frame while running the
// frame time is taken off; once the time falls below `to` it is held at `to`, the countdown stops and
// actionFinish runs once.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/views/TextLabel.h"

namespace mk {

class TextCountDown : public Component {
  public:
    Ref<TextLabel> textTarget;     // authored, optional (plain label)
    Ref<TextLabel> textMeshTarget; // authored, optional (rich label)
    std::function<void()> actionFinish;
    float time = 0;
    float from = 0;
    float to = 0;
    bool running = false;

    void StartCountDown(int from, int to, std::function<void()> actionFinish);
    void Display();
    void update() override;
};

} // namespace mk
