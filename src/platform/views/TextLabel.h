#pragma once
// A UI text label. `richText` labels may carry simple markup tags; the text is kept as given.
//
// Authored fields: "text", "fontSize", "color" [r,g,b,a], "alignment" (0 left, 1 centre, 2 right),
// "richText".
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace mk {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextLabel : public Component {
  public:
    std::string text;
    float fontSize = 36;
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::Center;
    bool richText = false;

    void setText(std::string t) { text = std::move(t); }
    void describe(nlohmann::json& out) const override;
};

} // namespace mk
