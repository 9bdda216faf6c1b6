/*
 * Keeps a byte mask that brush stamps erase or restore. update() turns the pointer into stamp() or
 * stroke(), which convert world positions and brush size to cells for stampCells(); that writes
 * the bytes, adjusts scratched_ and widens dirty_. scratched_ must equal the number of zero cells,
 * so code that writes mask_ has to update it too. The mask is built on first use, so ensureMask()
 * has to run before cells are touched.
 */
#include "platform/views/ScratchMask.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"

namespace mk {

namespace {
constexpr int kMaxSide = 2048;
constexpr int kDefaultSide = 256;
constexpr float kDefaultPpu = 100;
} // namespace

MK_COMPONENT(ScratchMask, .field("surface", &ScratchMask::surface)
                              .field("brushSize", &ScratchMask::brushSize)
                              .field("mode", &ScratchMask::mode)
                              .field("inputEnabled", &ScratchMask::inputEnabled)
                              .field("sortingOrder", &ScratchMask::sortingOrder)
                              .invokable("fill", &ScratchMask::fill)
                              .invokable("clear", &ScratchMask::clear));

// mask_ and lastBrush_ keep their defaults, so the copy builds its own mask in awake() or on first
// use, and progressChanged starts without the original's listeners.
ScratchMask::ScratchMask(const ScratchMask& o)
    : Component(o), surface(o.surface), brushSize(o.brushSize), mode(o.mode), inputEnabled(o.inputEnabled),
      sortingOrder(o.sortingOrder) {}

void ScratchMask::awake() {
    ensureMask();
}

void ScratchMask::ensureMask() {
    if (mask_.empty()) rebuild();
}

// Resets size, bytes, count and dirty area together so that they agree. Each side is capped
// separately: a 4096x1024 sprite gives 2048x1024 cells, so a cell need not be square. No progress
// signal is sent.
void ScratchMask::rebuild() {
    if (surface && surface->width > 0 && surface->height > 0) {
        width_ = std::min(surface->width, kMaxSide);
        height_ = std::min(surface->height, kMaxSide);
    } else {
        width_ = height_ = kDefaultSide;
    }
    mask_.assign(size_t(width_) * size_t(height_), 255);
    scratched_ = 0;
    dirty_ = Rect{0, 0, width_, height_};
    lastBrush_.reset();
}

void ScratchMask::setSurface(SpritePtr sprite) {
    surface = std::move(sprite);
    rebuild();
}

// Forgetting the last point makes the next painted frame begin with a lone stamp instead of a line
// from an old position.
void ScratchMask::setInputEnabled(bool on) {
    inputEnabled = on;
    lastBrush_.reset();
}

void ScratchMask::fill() {
    ensureMask();
    if (scratched_ == 0) return;
    std::fill(mask_.begin(), mask_.end(), uint8_t(255));
    scratched_ = 0;
    grow(0, 0, width_, height_);
    notify();
}

void ScratchMask::clear() {
    ensureMask();
    const int all = width_ * height_;
    if (scratched_ == all) return;
    std::fill(mask_.begin(), mask_.end(), uint8_t(0));
    scratched_ = all;
    grow(0, 0, width_, height_);
    notify();
}

Vec2 ScratchMask::localSize() const {
    if (surface && surface->width > 0 && surface->height > 0) return surface->worldSize();
    return {kDefaultSide / kDefaultPpu, kDefaultSide / kDefaultPpu};
}

// The result is in fractional cells and is not clamped, so a point off the surface falls outside
// the mask's range. With the default 256 cells over 2.56 units, a point on a centred pivot gives
// 128.
Vec2 ScratchMask::worldToCell(Vec3 world) const {
    Vec2 size = localSize();
    Vec2 pivot = surface ? surface->pivot : Vec2{0.5f, 0.5f};
    Vec3 local = world;
    if (node()) {
        Mat4 m = node()->worldMatrix();
        // The node's own z replaces the point's, which puts it on the node's plane before the
        // inverse transform.
        local = m.inverse().transformPoint({world.x, world.y, m.translation().z});
    }
    float u = (local.x + pivot.x * size.x) / size.x;
    float v = (local.y + pivot.y * size.y) / size.y;
    return {u * float(width_), v * float(height_)};
}

void ScratchMask::grow(int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    // An empty rectangle is replaced, not merged, because its zero corners would stretch the union
    // to the origin.
    if (dirty_.empty()) {
        dirty_ = Rect{x0, y0, x1, y1};
        return;
    }
    dirty_.x0 = std::min(dirty_.x0, x0);
    dirty_.y0 = std::min(dirty_.y0, y0);
    dirty_.x1 = std::max(dirty_.x1, x1);
    dirty_.y1 = std::max(dirty_.y1, y1);
}

// Cells whose centres lie inside the ellipse of radii (rx, ry) cells around c.
int ScratchMask::stampCells(Vec2 c, float rx, float ry) {
    if (rx <= 0 || ry <= 0 || width_ == 0) return 0;
    const uint8_t target = mode == ScratchMode::Erase ? 0 : 255;
    // A cell counts when its centre, at index + 0.5, is inside. With centre 10 and half-width 2
    // the bounds are ceil(7.5) = 8 and floor(11.5) = 11, so four cells. Clamping keeps the loops
    // inside the mask.
    int ylo = std::max(0, int(std::ceil(c.y - ry - 0.5f)));
    int yhi = std::min(height_ - 1, int(std::floor(c.y + ry - 0.5f)));
    int changed = 0;
    int bx0 = width_, bx1 = 0, by0 = height_, by1 = 0;
    for (int y = ylo; y <= yhi; ++y) {
        float dy = (float(y) + 0.5f - c.y) / ry;
        float q = 1.0f - dy * dy;
        // Rounding can put a rim row slightly outside the ellipse, where the square root would be
        // NaN.
        if (q < 0) continue;
        float half = rx * std::sqrt(q);
        int xlo = std::max(0, int(std::ceil(c.x - half - 0.5f)));
        int xhi = std::min(width_ - 1, int(std::floor(c.x + half - 0.5f)));
        if (xlo > xhi) continue;
        uint8_t* row = mask_.data() + size_t(y) * size_t(width_);
        int rowChanged = 0;
        for (int x = xlo; x <= xhi; ++x) {
            // Compares before overwriting, so cells already at the target do not alter progress.
            rowChanged += row[x] != target;
            row[x] = target;
        }
        if (rowChanged) {
            changed += rowChanged;
            bx0 = std::min(bx0, xlo);
            bx1 = std::max(bx1, xhi + 1);
            by0 = std::min(by0, y);
            by1 = std::max(by1, y + 1);
        }
    }
    if (changed) {
        scratched_ += mode == ScratchMode::Erase ? changed : -changed;
        grow(bx0, by0, bx1, by1);
    }
    return changed;
}

int ScratchMask::stamp(Vec3 world) {
    ensureMask();
    Vec2 size = localSize();
    Vec3 scale = node() ? node()->lossyScale() : Vec3{1, 1, 1};
    float sx = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1e-6f;
    float sy = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1e-6f;
    float r = brushSize * 0.5f;
    // Converts the world radius to cells per axis: brush 0.5 at scale 1 over 2.56 units and 256
    // cells is 0.25 / 2.56 * 256 = 25 cells; at scale 2 it is 12.5.
    float rx = r / sx / size.x * float(width_), ry = r / sy / size.y * float(height_);
    int changed = stampCells(worldToCell(world), rx, ry);
    if (changed) notify();
    return changed;
}

int ScratchMask::stroke(Vec3 from, Vec3 to) {
    ensureMask();
    float step = std::max(brushSize * 0.25f, 1e-4f);
    float len = Vec3::distance(from, to);
    int n = std::max(1, int(std::ceil(len / step)));
    Vec2 size = localSize();
    Vec3 scale = node() ? node()->lossyScale() : Vec3{1, 1, 1};
    float sx = std::max(std::fabs(scale.x), 1e-6f), sy = std::max(std::fabs(scale.y), 1e-6f);
    float r = brushSize * 0.5f;
    float rx = r / sx / size.x * float(width_), ry = r / sy / size.y * float(height_);
    int changed = 0;
    // Starts at 1 because update() has already painted `from`. With brush 0.5 the step is 0.125,
    // so a length of 0.3 gives 3 stamps, the last at `to`.
    for (int i = 1; i <= n; ++i)
        changed += stampCells(worldToCell(Vec3::lerp(from, to, float(i) / float(n))), rx, ry);
    if (changed) notify();
    return changed;
}

float ScratchMask::progress() const {
    size_t total = size_t(width_) * size_t(height_);
    return total ? float(scratched_) / float(total) : 0.0f;
}

void ScratchMask::notify() {
    progressChanged.emit(progress());
}

void ScratchMask::update() {
    if (!inputEnabled) {
        lastBrush_.reset();
        return;
    }
    PointerInput& in = engine().pointer();
    Camera* cam = Camera::main();
    if (!in.isPressed() || !cam) {
        lastBrush_.reset();
        return;
    }
    Vec3 w = cam->screenToWorld(in.lastScreen());
    w.z = 0;
    // A pointer that has not moved paints nothing more, and the first pressed frame has no earlier
    // point to join.
    if (lastBrush_) {
        if (*lastBrush_ != w) stroke(*lastBrush_, w);
    } else {
        stamp(w);
    }
    lastBrush_ = w;
}

void ScratchMask::describe(nlohmann::json& out) const {
    out["scratch"] = {{"progress", Driver::round4(progress())},
                      {"inputEnabled", inputEnabled},
                      {"mode", mode == ScratchMode::Erase ? "erase" : "restore"},
                      {"brushSize", Driver::round4(brushSize)},
                      {"sortingOrder", sortingOrder}};
}

bool ScratchMask::sortingOrderForHits(int& order) const {
    order = sortingOrder;
    return true;
}

} // namespace mk
