// The determinism hash of what can be seen: equal trees hash alike, and each thing a player could see
// change (a drawing node's parent path, its active flag, its renderer shown or hidden, its opacity, a move of
// a hundredth) changes the hash, while moves below the rounding and nodes that draw nothing do not.
#include <gtest/gtest.h>

#include <functional>

#include "app/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/views/SpriteView.h"

namespace mk {
namespace {

TEST(AutoplayHash, FollowsWhatCanBeSeen) {
    auto build = [](const std::function<void(SceneObject&, SceneObject&)>& change) {
        Engine engine;
        SceneObject* root = engine.createObject("Stage");
        SceneObject* child = engine.createObject("Face", root);
        auto look = std::make_shared<Sprite>();
        look->name = "Face";
        child->addComponent<SpriteView>()->setSprite(look);
        child->setPosition({1.0f, 2.0f, 0});
        if (change) change(*root, *child);
        return visibleTreeHash({root});
    };
    const uint64_t base = build({});
    EXPECT_EQ(build({}), base);
    EXPECT_EQ(build([](SceneObject&, SceneObject& c) { c.setPosition({1.001f, 2.0f, 0}); }), base);
    // A point that draws nothing, and the same point gone.
    EXPECT_EQ(build([](SceneObject& r, SceneObject&) {
                  r.engine().createObject("Point", &r)->setPosition({3, 3, 0});
              }),
              base);
    struct Case {
        const char* what;
        std::function<void(SceneObject&, SceneObject&)> change;
    };
    const Case cases[] = {
        {"active", [](SceneObject&, SceneObject& c) { c.setActive(false); }},
        {"hidden", [](SceneObject&, SceneObject& c) { c.getComponent<SpriteView>()->setEnabled(false); }},
        {"faded", [](SceneObject&, SceneObject& c) { c.getComponent<SpriteView>()->setAlpha(0.5f); }},
        {"parent renamed", [](SceneObject& r, SceneObject&) { r.setName("Stage2"); }},
        {"moved",
         [](SceneObject&, SceneObject& c) {
             c.setPosition({1.01f, 2.0f, 0});
         }},
        {"parent moved",
         [](SceneObject& r, SceneObject&) {
             r.setPosition({0, 0.5f, 0});
         }},
    };
    for (const Case& c : cases)
        EXPECT_NE(build(c.change), base) << c.what;
}

} // namespace
} // namespace mk
