// The sweeping tools' per-event cost. One drag event of the Applicator (the heaviest sweep: it walks
// its target's whole subtree and then every spot) over a target of 50 points, beside a plain loop over
// the same 50 distances; and one stamp of each scratch-mask tool's real brush on a face-sized mask,
// beside a plain fill of the cells under that brush.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SpriteView.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"

namespace {

// 10 spots (each with a sprite) of 4 points: 50 nodes below the target, far from the tool, so every
// event measures the scan (nothing is wiped).
mk::SceneObject* makeTarget(mk::Engine& engine) {
    mk::SceneObject* target = engine.createObject("FaceDirty");
    target->setPosition({0, 0, 0});
    for (int s = 0; s < 10; ++s) {
        mk::SceneObject* spot = engine.createObject("Spot", target);
        spot->addComponent<mk::SpriteView>();
        spot->setPosition({float(s) * 0.3f, 2, 0});
        for (int p = 0; p < 4; ++p)
            engine.createObject("Point", spot)->setPosition({float(s) * 0.3f, 2.0f + float(p) * 0.2f, 0});
    }
    return target;
}

void BM_ApplicatorDragEvent(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    mk::SceneObject* tool = engine.createObject("Tool");
    auto* controller = tool->addComponent<mk::ToolController>();
    auto* action = tool->addComponent<mk::ToolAction>();
    controller->toolName = mk::ToolName::Applicator;
    mk::SceneObject* target = makeTarget(engine);
    action->currentTarget = mk::Ref<mk::SceneObject>(target);
    action->allPointCount = 1000; // never reached: every event is a full scan
    mk::PointerEvent e;
    e.world = {-3, -3, 0};
    for (auto _ : state) {
        action->onDrag(e);
        benchmark::DoNotOptimize(action->countPoint);
    }
    state.counters["nodes"] = float(target->countActiveDescendants());
}
BENCHMARK(BM_ApplicatorDragEvent);

void BM_ReferenceDistanceLoop(benchmark::State& state) {
    std::vector<mk::Vec3> points;
    for (int i = 0; i < 50; ++i)
        points.push_back({float(i % 10) * 0.3f, 2.0f + float(i / 10) * 0.2f, 0});
    const mk::Vec3 tool{-3, -3, 0};
    for (auto _ : state) {
        int near = 0;
        for (const mk::Vec3& p : points)
            near += (p - tool).length() <= 0.5f;
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_ReferenceDistanceLoop);

// Brush diameters of the tools, in hundredths of a unit: Lipstick 0.2, Mascara 0.35, Applicator and
// Pencil 0.5, Brush2 0.7, Skin 0.8; on a 512 x 512 surface (5.12 units, a face).
void BM_ToolBrushStamp(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    auto sprite = std::make_shared<mk::Sprite>();
    sprite->width = sprite->height = 512;
    auto* mask = engine.createObject("Mask")->addComponent<mk::ScratchMask>();
    mask->setSurface(sprite);
    mask->setBrushSize(float(state.range(0)) / 100.0f);
    bool erase = true;
    for (auto _ : state) {
        mask->setMode(erase ? mk::ScratchMode::Erase : mk::ScratchMode::Restore);
        benchmark::DoNotOptimize(mask->stamp({0.3f, -0.2f, 0}));
        mask->clearDirty();
        erase = !erase;
    }
}
BENCHMARK(BM_ToolBrushStamp)->Arg(20)->Arg(35)->Arg(50)->Arg(70)->Arg(80);

// The same cells written by a plain fill of the brush's bounding rows.
void BM_ReferenceBrushFill(benchmark::State& state) {
    const int side = 512;
    std::vector<uint8_t> cells(size_t(side) * side, 255);
    const int r = int(float(state.range(0)) / 100.0f * 100.0f / 2.0f); // radius in cells (100 px/unit)
    uint8_t value = 0;
    for (auto _ : state) {
        for (int y = side / 2 - r; y < side / 2 + r; ++y)
            std::memset(&cells[size_t(y) * side + size_t(side / 2 - r)], value, size_t(2 * r));
        benchmark::DoNotOptimize(cells.data());
        value = uint8_t(255 - value);
    }
}
BENCHMARK(BM_ReferenceBrushFill)->Arg(20)->Arg(35)->Arg(50)->Arg(70)->Arg(80);

} // namespace
