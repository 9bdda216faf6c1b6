/*
 * Checks a mask of 100 by 100 byte cells, where 255 is untouched and 0 is scratched off, laid over
 * a surface one world unit wide. The tests stamp or stroke a round brush at world positions, then
 * compare cells, progress and the changed rectangle with values worked out separately. World
 * positions map to cells through the node's position and scale. The last test drives the same
 * painting through a camera and the pointer, where input is picked up only when a frame runs.
 */
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/ScratchMask.h"

using namespace mk;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Builds a mask over the fixture sprite for each test. The mask node sits at the origin with no
// camera, so tests can call stamp() directly without running a frame.
struct ScratchMaskTest : ::testing::Test {
    Engine engine;
    ScratchMask* mask = nullptr;
    void SetUp() override {
        Log::setStderr(false);
        engine.resources().setRoot(std::string(MAKEOVER_TESTS_DIR) + "/fixtures/views");
        auto* n = engine.createObject("EraseMask");
        mask = n->addComponent<ScratchMask>();
        mask->setSurface(engine.resources().sprite("Sprites/Surface")); // 100x100 px = 1x1 unit
        // The dirty rectangle grows with changes until it is cleared, so whatever setting the
        // surface marked must go before a test measures its own.
        mask->clearDirty();
    }
    // Cells whose centre lies within r cells of (cx, cy).
    static bool under(int x, int y, float cx, float cy, float r) {
        // The half moves from a cell's corner to its centre. Cell 50 has its centre at 50.5, so a
        // brush centred on 50 covers cells 49 and 50 alike.
        float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        return dx * dx + dy * dy <= r * r;
    }
};
} // namespace

// Brush size is a diameter in world units: 0.2 means a radius of 0.1 units, or 10 cells. Traced
// for the moved node: (2.2 - 2) * 100 + 50 = 70 and (0.9 - 1) * 100 + 50 = 40. At scale 2 a cell
// is twice as large in the world, so 0.5 lands on cell 75 and the radius is 5 cells.
TEST_F(ScratchMaskTest, StampChangesOnlyTheCellsUnderTheBrush) {
    ASSERT_EQ(mask->maskWidth(), 100);
    ASSERT_EQ(mask->maskHeight(), 100);
    struct Case {
        Vec3 nodePos;
        float scale;
        Vec3 brush;
        float cx, cy, r; // expected centre and radius in cells
    };
    for (Case c :
         {Case{{0, 0, 0}, 1, {0, 0, 0}, 50, 50, 10}, Case{{2, 1, 0}, 1, {2.2f, 0.9f, 0}, 70, 40, 10},
          Case{{0, 0, 0}, 2, {0.5f, 0, 0}, 75, 50, 5}, // scaled node: the brush stays 0.2 world units
          Case{{0, 0, 0}, 1, {0.5f, 0.5f, 0}, 100, 100, 10}}) { // corner: clipped
        mask->node()->setLocalPosition(c.nodePos);
        mask->node()->setLocalScale({c.scale, c.scale, 1});
        // One mask serves all cases, so it is refilled first, and the dirty mark that this may
        // leave is then cleared.
        mask->fill();
        mask->clearDirty();
        mask->setBrushSize(0.2f);
        int changed = mask->stamp(c.brush);
        int expected = 0;
        // Starts as an inverted, empty rectangle that the first covered cell corrects. The right
        // and bottom edges are exclusive, hence x + 1 and y + 1 below.
        int x0 = 100, y0 = 100, x1 = 0, y1 = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                bool in = under(x, y, c.cx, c.cy, c.r);
                ASSERT_EQ(mask->cell(x, y), in ? 0 : 255) << x << "," << y << " case " << c.cx;
                if (in) {
                    ++expected;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
                    y1 = std::max(y1, y + 1);
                }
            }
        EXPECT_EQ(changed, expected);
        EXPECT_FLOAT_EQ(mask->progress(), float(expected) / 10000.0f);
        auto d = mask->dirtyRect();
        EXPECT_EQ(d.x0, x0);
        EXPECT_EQ(d.y0, y0);
        EXPECT_EQ(d.x1, x1);
        EXPECT_EQ(d.y1, y1);
    }
}

// One of the two handlers throws on each report. The stamps must still return normally, and the
// other handler must still hear of each change.
TEST_F(ScratchMaskTest, ProgressCountsEachCellOnceAndHandlersFollowIt) {
    std::vector<float> reports;
    Connection reporting = mask->progressChanged.connect([&](float p) { reports.push_back(p); });
    Connection failing =
        mask->progressChanged.connect([](float) { throw std::runtime_error("handler fails"); });
    mask->setBrushSize(0.2f);
    int first = mask->stamp({0, 0, 0});
    EXPECT_EQ(mask->stamp({0, 0, 0}), 0); // same place: nothing new, no report
    // The brush moves 0.1 units, or 10 cells, which is one radius, so the two circles overlap and
    // only the new part counts.
    int second = mask->stamp({0.1f, 0, 0});
    EXPECT_GT(second, 0);
    EXPECT_LT(second, first); // overlap counted once
    EXPECT_EQ(mask->scratchedCells(), first + second);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports.back(), float(first + second) / 10000.0f);
    // The surface reaches just 0.5 units from its centre, so this stamp changes no cell and sends
    // no report.
    mask->stamp({5, 5, 0}); // off the surface
    EXPECT_EQ(reports.size(), 2u);
}

// Restoring along the same points and stroke must undo erasing byte for byte, which holds only if
// both modes cover the same cells.
TEST_F(ScratchMaskTest, EraseThenRestoreBringsTheMaskBack) {
    std::vector<uint8_t> full = mask->maskBytes();
    mask->setBrushSize(0.3f);
    std::vector<Vec3> points{{0, 0, 0}, {0.3f, 0.2f, 0}, {-0.4f, -0.45f, 0}};
    for (auto p : points)
        mask->stamp(p);
    mask->stroke({-0.3f, 0.3f, 0}, {0.3f, 0.3f, 0});
    EXPECT_GT(mask->progress(), 0.2f);
    mask->setMode(ScratchMode::Restore);
    for (auto p : points)
        mask->stamp(p);
    mask->stroke({-0.3f, 0.3f, 0}, {0.3f, 0.3f, 0});
    EXPECT_EQ(mask->maskBytes(), full);
    EXPECT_EQ(mask->scratchedCells(), 0);

    mask->setMode(ScratchMode::Erase);
    mask->stroke({-0.5f, 0, 0}, {0.5f, 0, 0});
    EXPECT_GT(mask->scratchedCells(), 0);
    // fill() resets the cells and the progress together, without a switch to Restore mode.
    mask->fill();
    EXPECT_EQ(mask->maskBytes(), full);
    EXPECT_FLOAT_EQ(mask->progress(), 0);
}

// Shows three rules: input must be enabled, a move paints only while pressed, and two pointer
// positions are joined by a line.
TEST_F(ScratchMaskTest, WithInputOnTheBrushFollowsThePressedPointer) {
    auto* cam = engine.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<Camera>();
    mask->setBrushSize(0.2f);
    engine.frame(kFrame);
    // Input off: pressing does nothing.
    engine.pointer().push(PointerInput::Action::Down, {540, 960});
    engine.frame(kFrame);
    EXPECT_EQ(mask->scratchedCells(), 0);
    // Releases the pointer before input is enabled, so the next press is a fresh one and not the
    // continuation of an ignored press.
    engine.pointer().push(PointerInput::Action::Up, {540, 960});
    engine.frame(kFrame);

    mask->setInputEnabled(true);
    engine.pointer().push(PointerInput::Action::Down, {540, 960}); // world (0, 0): cell (50, 50)
    engine.frame(kFrame);
    EXPECT_EQ(mask->cell(50, 50), 0);
    int afterPress = mask->scratchedCells();
    EXPECT_GT(afterPress, 0);
    Vec2 right = cam->getComponent<Camera>()->worldToScreen({0.4f, 0, 0});
    engine.pointer().push(PointerInput::Action::Move, right);
    engine.frame(kFrame);
    // 0.4 units is cell 90, and cell 70 lies about 20 cells from both ends. With a radius of 10,
    // stamps at the ends alone would miss it.
    EXPECT_EQ(mask->cell(70, 50), 0); // the segment between the two points is painted
    EXPECT_EQ(mask->cell(89, 50), 0);
    int afterMove = mask->scratchedCells();
    engine.pointer().push(PointerInput::Action::Up, right);
    engine.frame(kFrame);
    Vec2 left = cam->getComponent<Camera>()->worldToScreen({-0.4f, 0.3f, 0});
    engine.pointer().push(PointerInput::Action::Move, left); // not pressed: no paint
    engine.frame(kFrame);
    EXPECT_EQ(mask->scratchedCells(), afterMove);
    // World (-0.4, 0.3) is cell (10, 80), right under the released pointer, and it is still
    // untouched.
    EXPECT_EQ(mask->cell(10, 80), 255);
}
