/*
 * Holds what is needed to draw a sprite in the world and works out its drawn size. In simple mode
 * the size follows the sprite; in sliced mode it is the stored size, which setDrawMode can seed
 * from the sprite. The flag sizeSet_ links the two setters: once setSize has run, switching modes
 * no longer replaces the size.
 */
#include "platform/views/SpriteView.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/JsonReader.h"

namespace mk {

namespace {
// Entries are merged into the map, so properties the object does not mention keep their values.
void readMaterial(SpriteView& v, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object of float properties");
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::optional<float> n = jsonNumber<float>(it.value());
        if (!n) {
            // The key is added to the location before failing so the error points at the property,
            // not just at the material.
            ctx.where += "." + it.key();
            ctx.fail("expected a number in range");
        }
        v.materialFloats[it.key()] = *n;
    }
}
} // namespace

MK_COMPONENT(SpriteView, .field("sprite", &SpriteView::sprite)
                             .field("color", &SpriteView::color)
                             .field("sortingOrder", &SpriteView::sortingOrder)
                             .field("maskInteraction", &SpriteView::maskInteraction)
                             .field("drawMode", &SpriteView::drawMode)
                             .custom("size",
                                     [](SpriteView& v, const nlohmann::json& j, FieldContext& ctx) {
                                         Vec2 s;
                                         FieldIO<Vec2>::read(j, s, ctx);
                                         // Going through setSize marks the size as chosen, which a
                                         // plain field binding would not do.
                                         v.setSize(s);
                                     })
                             .custom("material", readMaterial));

std::string SpriteView::spriteName() const {
    return sprite ? sprite->name : std::string();
}

Vec2 SpriteView::naturalSize() const {
    return sprite ? sprite->worldSize() : Vec2{0, 0};
}

Vec2 SpriteView::drawSize() const {
    return drawMode == DrawMode::Sliced ? size : naturalSize();
}

void SpriteView::setSize(Vec2 s) {
    size = s;
    sizeSet_ = true;
}

void SpriteView::setDrawMode(DrawMode mode) {
    // Seeding leaves sizeSet_ false, so going back to simple and then to sliced again takes the
    // size of the sprite held at that time.
    if (mode == DrawMode::Sliced && drawMode != DrawMode::Sliced && !sizeSet_ && sprite) size = naturalSize();
    drawMode = mode;
}

float SpriteView::materialFloat(const std::string& name, float def) const {
    // Looking up with find keeps a read from inserting the name, which would make hasMaterialFloat
    // true.
    auto it = materialFloats.find(name);
    return it == materialFloats.end() ? def : it->second;
}

void SpriteView::describe(nlohmann::json& out) const {
    out["sprite"] = {{"name", sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr)},
                     {"visible", enabled()},
                     {"color",
                      {Driver::round4(color.r), Driver::round4(color.g), Driver::round4(color.b),
                       Driver::round4(color.a)}},
                     {"sortingOrder", sortingOrder}};
}

bool SpriteView::sortingOrderForHits(int& order) const {
    order = sortingOrder;
    return true;
}

} // namespace mk
