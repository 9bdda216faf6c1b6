#pragma once
// An alpha mask over a surface sprite, scratched by a round brush. The mask has one byte per cell
// (255 = surface shown, 0 = scratched away), sized from the surface sprite's pixels (at most 2048 a
// side; 256x256 over 2.56 units without a sprite) and laid over the sprite's rectangle around the
// node (pivot, scale and position of the node). Erase stamps set the cells under the brush to 0,
// restore stamps set them to 255; fill() restores everything. Progress = fraction of cells
// scratched, kept by counting the cells each stamp changes (no scan). A stamp touches only the
// cells under the brush and grows the dirty rectangle that the drawing backend uploads and clears.
//
// With input on, while the pointer is pressed the brush follows it (main camera, each frame) and
// paints by itself in the current mode, joining successive points with stamps.
//
// Authored fields: "surface" (sprite path), "brushSize" (brush diameter, world units), "mode"
// (0 erase, 1 restore), "inputEnabled", "sortingOrder".
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/Signal.h"

namespace mk {

enum class ScratchMode { Erase = 0, Restore = 1 };

class ScratchMask : public Component {
  public:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // cells [x0, x1) x [y0, y1); y0 = bottom row
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    SpritePtr surface;
    float brushSize = 0.5f;
    ScratchMode mode = ScratchMode::Erase;
    bool inputEnabled = false;
    int sortingOrder = 0;

    ScratchMask() = default;
    ScratchMask(const ScratchMask& o); // a copy gets a fresh, full mask
    ScratchMask& operator=(const ScratchMask&) = delete;

    // Sets the surface and rebuilds a full mask for it.
    void setSurface(SpritePtr sprite);
    void setBrushSize(float worldUnits) { brushSize = worldUnits; }
    void setMode(ScratchMode m) { mode = m; }
    void setInputEnabled(bool on);
    // Restores every cell (progress 0).
    void fill();
    // Scratches every cell (progress 1): nothing of the surface shows until restore stamps paint it.
    void clear();

    // One brush stamp centred at a world point in the current mode; returns the cells changed.
    int stamp(Vec3 world);
    // Stamps along the segment a -> b, spaced by a quarter of the brush; returns the cells changed.
    int stroke(Vec3 from, Vec3 to);

    // Fraction of cells scratched, 0..1.
    float progress() const;
    int scratchedCells() const { return scratched_; }
    // Emitted with the progress after each stamp or stroke that changed cells (guarded).
    Signal<float> progressChanged{"scratch progress"};

    int maskWidth() const { return width_; }
    int maskHeight() const { return height_; }
    // Row-major, bottom row first.
    const std::vector<uint8_t>& maskBytes() const { return mask_; }
    uint8_t cell(int x, int y) const { return mask_[size_t(y) * size_t(width_) + size_t(x)]; }
    Rect dirtyRect() const { return dirty_; }
    void clearDirty() { dirty_ = Rect{}; }
    // Size of the covered rectangle in the node's local units, and the cell under a world point.
    Vec2 localSize() const;
    Vec2 worldToCell(Vec3 world) const;

    void awake() override;
    void update() override;
    void describe(nlohmann::json& out) const override;
    bool sortingOrderForHits(int& order) const override;

  private:
    void ensureMask();
    void rebuild();
    int stampCells(Vec2 cellCentre, float rx, float ry);
    void notify();
    void grow(int x0, int y0, int x1, int y1);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> mask_;
    int scratched_ = 0;
    Rect dirty_;
    std::optional<Vec3> lastBrush_;
};

} // namespace mk
