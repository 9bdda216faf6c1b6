// Drawing checks on the fixture scene tests/fixtures/render/Scenes/Render.json, drawn offscreen at
// 1080x1920 (192 pixels per world unit, world (0, 0) at pixel [540, 960], UI pixels = screen pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <SDL_image.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/storage/Log.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "platform/views/TextLabel.h"
#include "platform/views/UiImage.h"

using namespace mk;

namespace {

using Rgba = std::array<int, 4>;
const Rgba kBlack{0, 0, 0, 255};

struct SdlFrameTest : ::testing::Test {
    Engine engine;
    SdlFrame frame;
    void SetUp() override {
        Log::setStderr(false);
        engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/render");
        engine.setScreenSize(1080, 1920);
        engine.loadScene("Render");
        step();
    }
    void step() {
        engine.frame(1.0 / 60);
        ASSERT_TRUE(frame.render(engine)) << frame.lastError();
    }
    Rgba at(int x, int y) {
        Rgba p{};
        std::string err = frame.pixel(x, y, p.data());
        EXPECT_EQ(err, "");
        return p;
    }
    // Pixels in [x0, x1) x [y0, y1) that differ from the black background, and their mean x.
    int lit(int x0, int y0, int x1, int y1, double* meanX = nullptr) {
        int n = 0;
        double sx = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y) != kBlack) {
                    ++n;
                    sx += x;
                }
        if (meanX) *meanX = n ? sx / n : -1;
        return n;
    }
    template <class T> T* component(const char* path) {
        SceneObject* n = engine.findByPath(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? n->getComponent<T>() : nullptr;
    }
};

} // namespace

TEST_F(SdlFrameTest, TextIsDrawnInItsRectAndFollowsItsAlignment) {
    // Caption: rect 800x150 centred at UI (540, 1660), i.e. screen x 140..940, y 185..335; the red
    // sprites start at y 288, so only the band above them is counted.
    double centre = 0;
    EXPECT_GT(lit(140, 185, 940, 287, &centre), 500);
    EXPECT_NEAR(centre, 540, 40);
    EXPECT_EQ(lit(140, 120, 940, 180), 0); // nothing above the rect

    auto* label = component<TextLabel>("Canvas/Caption");
    ASSERT_NE(label, nullptr);
    label->alignment = TextAlignment::Left;
    step();
    double left = 0;
    EXPECT_GT(lit(140, 185, 940, 287, &left), 500);
    EXPECT_LT(left, 400);
    label->alignment = TextAlignment::Right;
    step();
    double right = 0;
    EXPECT_GT(lit(140, 185, 940, 287, &right), 500);
    EXPECT_GT(right, 680);

    label->setText("");
    step();
    EXPECT_EQ(lit(140, 185, 940, 287), 0);
}

TEST_F(SdlFrameTest, MasksCutInsideAndOutside) {
    // The mask covers half a unit (96 px) around [828, 1344]; the masked green sprite a whole unit.
    EXPECT_EQ(at(828, 1344), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(900, 1344), kBlack);
    auto* masked = component<SpriteView>("Masked");
    ASSERT_NE(masked, nullptr);
    masked->maskInteraction = MaskInteraction::VisibleOutsideMask;
    step();
    EXPECT_EQ(at(828, 1344), kBlack);
    EXPECT_EQ(at(900, 1344), (Rgba{0, 255, 0, 255}));
    // Without any mask, inside-mask sprites stay hidden and outside-mask ones are drawn in full.
    component<SceneObject>("Window"); // exists
    engine.findByPath("Window")->setActive(false);
    step();
    EXPECT_EQ(at(828, 1344), (Rgba{0, 255, 0, 255}));
    masked->maskInteraction = MaskInteraction::VisibleInsideMask;
    step();
    EXPECT_EQ(at(828, 1344), kBlack);
}

TEST_F(SdlFrameTest, HiddenAndTranslucentSprites) {
    auto* red = component<SpriteView>("Red");
    ASSERT_NE(red, nullptr);
    red->setAlpha(0.5f);
    step();
    EXPECT_EQ(at(252, 384), (Rgba{128, 0, 0, 255}));
    red->setVisible(false);
    step();
    EXPECT_EQ(at(252, 384), kBlack);
}

TEST_F(SdlFrameTest, SlicedSpriteUsesItsSizeAndImagesTheirFill) {
    auto* tinted = component<SpriteView>("Tinted"); // white sprite at world (-1.5, -2), tinted orange
    ASSERT_NE(tinted, nullptr);
    tinted->setDrawMode(DrawMode::Sliced);
    tinted->setSize({2, 0.5f});
    step();
    EXPECT_NE(at(252 + 180, 1344), kBlack); // 0.94 units right of the centre: inside the 2-unit width
    EXPECT_EQ(at(252, 1344 - 60), kBlack);  // 0.31 units up: outside the half-unit height

    auto* canvas = engine.findByPath("Canvas");
    auto* bar = engine.createObject("Bar", canvas);
    bar->setRect({400, 100});
    bar->setLocalPosition({0, -700, 0}); // screen x 340..740, y 1610..1710
    auto* image = bar->addComponent<UiImage>();
    image->setSprite(engine.resources().sprite("Sprites/White"));
    image->setFillAmount(0.25f);
    step();
    EXPECT_EQ(at(380, 1660), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(at(500, 1660), kBlack);
}

TEST_F(SdlFrameTest, ProgressMaterialRevealsTheSpriteFromItsTopEdgeDown) {
    // Sprites/Lid: top half red, bottom half blue, one unit square at world (0, 4) = screen
    // x 444..636, y 96..288. The upper quarter is sampled at y 130, the second quarter at y 175 (blue
    // there would mean the whole image was squeezed into the cut), the lower half at y 240.
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    struct Case {
        float progress;
        float turn;  // z rotation, degrees
        bool sliced; // two units wide, sliced
        Rgba upper, second, lower;
    } cases[] = {
        {0, 0, false, kBlack, kBlack, kBlack}, {-0.2f, 0, false, kBlack, kBlack, kBlack},
        {0.5f, 0, false, red, red, kBlack},    {1, 0, false, red, red, blue},
        {1.5f, 0, false, red, red, blue},      {0.5f, 180, false, kBlack, kBlack, red},
        {0.5f, 0, true, red, red, kBlack},
    };
    auto* n = engine.createObject("Lid");
    n->setPosition({0, 4, 0});
    auto* lid = n->addComponent<SpriteView>();
    lid->setSprite(engine.resources().sprite("Sprites/Lid"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "progress " << c.progress << " turn " << c.turn << " sliced " << c.sliced);
        lid->setMaterialFloat("_Progress", c.progress);
        n->setEulerAngles({0, 0, c.turn});
        lid->setDrawMode(c.sliced ? DrawMode::Sliced : DrawMode::Simple);
        lid->setSize(c.sliced ? Vec2{2, 1} : Vec2{1, 1});
        step();
        const int x = c.sliced ? 540 + 150 : 540; // beyond the one-unit width when sliced
        EXPECT_EQ(at(x, 130), c.upper);
        EXPECT_EQ(at(x, 175), c.second);
        EXPECT_EQ(at(x, 240), c.lower);
    }
}

TEST_F(SdlFrameTest, SlicedCellsMeetWithoutAGapAtAnyFraction) {
    // A white sprite with a 30-pixel slice border drawn at fractional places and sizes: every pixel on a
    // line through it, and on a column through it, is white (no background between two cells).
    auto white = std::make_shared<Sprite>(*engine.resources().sprite("Sprites/White"));
    white->border[0] = white->border[1] = white->border[2] = white->border[3] = 30;
    auto* n = engine.createObject("Frame");
    auto* frame9 = n->addComponent<SpriteView>();
    frame9->setSprite(white);
    frame9->setDrawMode(DrawMode::Sliced);
    for (float shift : {0.0f, 0.0013f, 0.0021f, 0.0034f, 0.0047f}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift);
        n->setPosition({shift, 4 + shift, 0}); // centre near screen [540, 192]
        frame9->setSize({1.5f + shift * 7, 0.9f + shift * 5});
        step();
        int gaps = 0;
        for (int x = 540 - 130; x <= 540 + 130; ++x)
            gaps += at(x, 192) == kBlack;
        for (int y = 192 - 75; y <= 192 + 75; ++y)
            gaps += at(540 - 100, y) == kBlack;
        EXPECT_EQ(gaps, 0);
    }
}

TEST_F(SdlFrameTest, ScratchedCellsShowThroughAfterTheNextFrame) {
    auto* n = engine.createObject("Scratch");
    n->setPosition({0, 4, 0}); // screen [540, 192], 192 px square
    auto* scratch = n->addComponent<ScratchMask>();
    scratch->setSurface(engine.resources().sprite("Sprites/White"));
    scratch->setBrushSize(0.3f);
    step();
    EXPECT_EQ(at(540, 192), (Rgba{255, 255, 255, 255}));
    EXPECT_GT(scratch->stamp({0, 4, 0}), 0);
    step();
    EXPECT_EQ(at(540, 192), kBlack);
    EXPECT_EQ(at(540 + 80, 192), (Rgba{255, 255, 255, 255})); // beyond the brush
    EXPECT_TRUE(scratch->dirtyRect().empty());
    scratch->fill();
    step();
    EXPECT_EQ(at(540, 192), (Rgba{255, 255, 255, 255}));
}

TEST_F(SdlFrameTest, ScreenshotWritesThePngOfTheFrame) {
    auto dir = std::filesystem::temp_directory_path() / ("sdlframe-" + std::to_string(::getpid()));
    auto file = dir / "shots" / "frame.png";
    ASSERT_EQ(frame.savePng(file.string()), "");
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 1080);
    EXPECT_EQ(back->h, 1920);
    SDL_FreeSurface(back);
    std::filesystem::remove_all(dir);

    EXPECT_NE(frame.savePng("/proc/no-such-place/frame.png"), "");
    Rgba p{};
    EXPECT_NE(frame.pixel(-1, 0, p.data()), "");
    SdlFrame fresh;
    EXPECT_EQ(fresh.pixel(0, 0, p.data()), "no frame has been drawn");
}

TEST_F(SdlFrameTest, SkeletonDrawsTheFrameOfItsAnimation) {
    auto* n = engine.createObject("Skeleton");
    n->setPosition({0, 4, 0}); // screen [540, 192]
    auto* skeleton = n->addComponent<SkeletonView>();
    ASSERT_TRUE(skeleton->setSkeletonData("Skeletons/Blink"));
    ASSERT_NE(skeleton->setAnimation(0, "Blink", true), nullptr);
    step();
    EXPECT_EQ(at(540, 192), (Rgba{255, 0, 0, 255}));
    for (int i = 0; i < 33; ++i)
        step();
    EXPECT_EQ(at(540, 192), (Rgba{0, 255, 0, 255}));
    skeleton->setAnimation(0, "Still", false);
    step();
    EXPECT_EQ(at(540 - 48, 192), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(540 + 48, 192), (Rgba{0, 0, 255, 255}));
    skeleton->visible = false;
    step();
    EXPECT_EQ(at(540, 192), kBlack);
}

// A sprite that holds still is copied from a finished picture from its second frame on; the frame
// must look as if every quad had been drawn directly (a new frame, with nothing cached yet, is the
// reference), also once a cached sprite moves, turns or changes its tint.
TEST_F(SdlFrameTest, StillSpritesCopiedFromTheirPicturesLookDrawnDirectly) {
    auto* red = component<SpriteView>("Red");
    auto* over = component<SpriteView>("Over");
    auto* under = component<SpriteView>("Under");
    ASSERT_TRUE(red && over && under);
    red->color = {1, 0.8f, 0.6f, 0.7f};
    over->node()->setLocalEulerAngles({0, 0, 25});
    under->color = {0.5f, 1, 1, 0.5f};
    under->node()->setLocalScale({1.3f, 1.3f, 1});
    auto compare = [&](const char* what, const std::function<void()>& eachFrame = {}) {
        SCOPED_TRACE(what);
        for (int i = 0; i < 3; ++i) {
            if (eachFrame) eachFrame();
            step();
        }
        SdlFrame fresh;
        ASSERT_TRUE(fresh.render(engine)) << fresh.lastError();
        SDL_Surface* a = frame.surface();
        SDL_Surface* b = fresh.surface();
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        int worst = 0, off = 0;
        for (int y = 0; y < a->h; ++y) {
            const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
            const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
            for (int i = 0; i < a->w * 4; ++i) {
                int d = std::abs(int(pa[i]) - int(pb[i]));
                worst = std::max(worst, d);
                off += d > 2;
            }
        }
        EXPECT_LE(worst, 2);
        EXPECT_EQ(off, 0);
    };
    compare("still");
    red->node()->setLocalPosition(red->node()->localPosition() + Vec3{0.013f, -0.21f, 0});
    compare("moved");
    over->node()->setLocalEulerAngles({0, 0, -40});
    red->color = {0.3f, 1, 0.6f, 0.9f};
    compare("turned and tinted again");
    // Moving every frame with a steady tint: drawn from a tinted copy of its texture.
    compare("moving", [&] {
        red->node()->setLocalPosition(red->node()->localPosition() + Vec3{0.013f, 0, 0});
    });
}
