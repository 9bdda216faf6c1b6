#pragma once
// How a renderer (sprite or skeleton) reacts to the sprite masks in the scene.
namespace mk {

enum class MaskInteraction {
    None = 0,               // drawn in full, masks ignored
    VisibleInsideMask = 1,  // drawn only where a SpriteMask covers it
    VisibleOutsideMask = 2, // drawn only where no SpriteMask covers it
};

} // namespace mk
