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

// The coarse comparison of a finished look with its gallery picture: equal pictures do not differ, a
// few stray pixels hardly count, a changed region counts by its share of cells, and pictures of two
// sizes are compared at the same places.
TEST(AutoplayLook, ComparesCoarsely) {
    auto picture = [](int w, int h, uint8_t grey) {
        Picture p{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, grey)};
        for (size_t i = 3; i < p.rgba.size(); i += 4)
            p.rgba[i] = 255;
        return p;
    };
    auto paint = [](Picture& p, int x0, int y0, int x1, int y1, uint8_t v) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + size_t(c)] = v;
    };
    const Picture base = picture(120, 240, 100);
    LookDifference same = compareLooks(base, base);
    EXPECT_EQ(same.mean, 0);
    EXPECT_EQ(same.differing, 0);

    Picture stray = base;
    paint(stray, 5, 5, 7, 7, 255); // 4 pixels of one 12x12 cell
    EXPECT_LT(compareLooks(base, stray).mean, 0.1);
    EXPECT_EQ(compareLooks(base, stray).differing, 0);

    Picture region = base;
    paint(region, 0, 0, 120, 24, 250); // the top tenth
    const LookDifference d = compareLooks(base, region);
    EXPECT_NEAR(d.differing, 0.1, 1e-9);
    EXPECT_NEAR(d.mean, 15, 0.01);

    Picture big = picture(240, 480, 100);
    paint(big, 0, 0, 240, 48, 250);
    EXPECT_NEAR(compareLooks(region, big).mean, 0, 1e-9);
    EXPECT_EQ(compareLooks(base, Picture{}).differing, 1);
}

} // namespace
} // namespace mk
