#pragma once
// A world sprite renderer. `enabled` is its visibility: hiding it leaves the node active (still
// found by name, still updated). Sizes are world units: the natural size is the sprite's pixels over
// its pixelsPerUnit; in sliced mode the authored `size` is drawn instead (the border stays unscaled).
//
// Authored fields: "sprite" (resource path), "color" [r,g,b,a], "sortingOrder", "maskInteraction"
// (0 none, 1 visible inside mask, 2 visible outside mask), "drawMode" (0 simple, 1 sliced),
// "size" [w,h] (sliced mode), "material" {"_Progress": 0.0, ...} (material float properties).
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"
#include "platform/views/MaskInteraction.h"

namespace mk {

enum class DrawMode { Simple = 0, Sliced = 1 };

class SpriteView : public Component {
  public:
    SpritePtr sprite;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    DrawMode drawMode = DrawMode::Simple;
    Vec2 size{1, 1}; // drawn size in sliced mode, world units
    std::map<std::string, float> materialFloats;

    bool hasSprite() const { return sprite != nullptr; }
    void setSprite(SpritePtr s) { sprite = std::move(s); }
    void clearSprite() { sprite.reset(); }
    // The sprite's asset name ("0_Blank"), empty without a sprite.
    std::string spriteName() const;

    bool visible() const { return enabled(); }
    void setVisible(bool on) { setEnabled(on); }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    // Sprite pixels / pixelsPerUnit; (0,0) without a sprite.
    Vec2 naturalSize() const;
    // What is drawn, in local world units: `size` when sliced, the natural size otherwise.
    Vec2 drawSize() const;
    // Switching to sliced mode starts from the natural size when the size was never set.
    void setDrawMode(DrawMode mode);
    void setSize(Vec2 s);

    // Material float properties ("_Progress" drives the eye-closing effect); absent reads as def.
    float materialFloat(const std::string& name, float def = 0) const;
    void setMaterialFloat(const std::string& name, float value) { materialFloats[name] = value; }
    bool hasMaterialFloat(const std::string& name) const { return materialFloats.count(name) != 0; }

    void describe(nlohmann::json& out) const override;
    bool sortingOrderForHits(int& order) const override;

  private:
    bool sizeSet_ = false;
};

} // namespace mk
