#pragma once
// Builds the gallery: one button per level, in the remote level order, under its own object. When
// the remote configuration serves no order, the built-in one (the text asset `builtInLevelOrder`,
// names separated by commas or line breaks) lists the shipped levels. Names that no level asset has
// are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "content/CharacterData.h"
#include "platform/engine/Component.h"
#include "platform/engine/ResourceStore.h"

namespace mk {

class MenuCharacter : public Component {
  public:
    static constexpr float kButtonHeight = 930;
    static constexpr float kListPadding = 200;

    TemplatePtr menuBtnTemplate;
    TextAssetPtr builtInLevelOrder;

    void start() override;
    void fetchMenuLevel();
    void loadMenuLevel(const std::vector<CharacterData>& list);
    void scale();

    // The order text in force: the remote one when served, else the built-in asset's text.
    std::string levelOrderText() const;
    // Splits an order at "," (and line breaks), trims spaces and drops empty entries.
    static std::vector<std::string> splitOrder(std::string_view text);
};

} // namespace mk
