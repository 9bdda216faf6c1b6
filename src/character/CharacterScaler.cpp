/*
 * Runs once in start: the background's sprite is handed to the level image and its renderer reused
 * for a hidden border, then the stage is scaled and the character's height set from the same
 * aspect ratio.
 */
#include "character/CharacterScaler.h"

#include "content/ContentPaths.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/SpriteView.h"
#include "platform/views/UiImage.h"

namespace mk {

MK_COMPONENT(CharacterScaler, .field("scale", &CharacterScaler::scale));

void CharacterScaler::start() {
    if (owner().childCount() > 0) {
        BG = Ref<SceneObject>(owner().child(0));
        BG_render = Ref<SpriteView>(BG->getComponent<SpriteView>());
    }
    if (BG && BG->name() == "Background") {
        if (auto* r = BG_render.get()) {
            r->setDrawMode(DrawMode::Sliced);
            // The level image must take the sprite before the renderer is given the border sprite
            // below.
            if (auto* lm = LevelManager::instance.get(); lm && lm->BG_Image)
                lm->BG_Image->setSprite(r->sprite);
            // Read before the sprite changes, so the border is the background's size plus 0.17 on
            // each axis.
            Vec2 size = r->drawSize();
            r->setSprite(engine().resources().sprite(std::string(ContentPaths::kBorder)));
            r->setSize({size.x + 0.17f, size.y + 0.17f});
            r->setVisible(false);
            r->sortingOrder = 200;
        } else {
            Log::debug("CharacterScaler: the stage's Background has no sprite renderer; no border is made");
        }
    }
    // A 1080x1920 screen gives a = 1 and a character height of -6; a 3:4 screen gives a = 1.333
    // and about -8.53.
    const float a = (float(engine().screenWidth()) / float(engine().screenHeight())) / 0.5625f;
    owner().setLocalScale({a * scale, a * scale, a * scale});
    owner().setPosition({0, -5, 0});
    if (auto* lm = LevelManager::instance.get(); lm && lm->character)
        lm->character->setPosition({0, -3.25f * a * a - 2.75f, 0});
}

} // namespace mk
