/*
 * Turns the scene tree into one finished frame. render() first has collect() sort the active nodes
 * into world items, masks and canvas groups, then paints background canvases, world items, the
 * other canvases and finally the ad layer. Sprites, scratch surfaces, text and interface images
 * end up in quad(), which maps local corners to the screen and picks the cheapest way to draw
 * them. Runs of masked sprites take a detour through an offscreen layer. The lists are rebuilt per
 * frame, while textures and layers are kept between frames.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/SdlAdLayer.h"
#include "platform/storage/Log.h"
#include "platform/views/Button.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/Slider.h"
#include "platform/views/SpriteMask.h"
#include "platform/views/SpriteView.h"
#include "platform/views/TextLabel.h"
#include "platform/views/UiImage.h"

namespace mk {
namespace {

// Tells which class WorldItem::component really points to. The static_casts in drawWorldItem() and
// itemBounds() rely on it, so collect() must push a matching pair.
enum Kind { kSprite = 0, kSkeleton = 1, kScratch = 2 };

const std::string kProgressMaterial = "_Progress";

Uint8 byte(float v) {
    // The clamp keeps the product within 0..255, so the cast cannot wrap; 0.5 gives 127.5 and
    // rounds to 128.
    return Uint8(std::lround(clamp01(v) * 255.0f));
}

SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The rectangle of a sprite of `size` around its pivot, in local units.
void pivotRect(Vec2 size, Vec2 pivot, Vec2& lo, Vec2& hi) {
    // The pivot is a fraction of the size: a 2 x 4 sprite with pivot (0.5, 0) spans x -1..1 and y
    // 0..4.
    lo = {-pivot.x * size.x, -pivot.y * size.y};
    hi = {lo.x + size.x, lo.y + size.y};
}

// Text without simple markup tags ("<b>", "</color>", "<size=40>").
std::string stripTags(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            // A "<" with no ">" after it is kept as text. Otherwise everything up to the next ">"
            // is dropped, whether or not it is a known tag.
            size_t close = s.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

} // namespace

Vec2 SdlRenderer::ScreenMap::operator()(Vec3 p) const {
    if (camera) return camera->worldToScreen(p);
    // Canvas positions are already in pixels but count y from the bottom, while SDL counts from
    // the top: at height 720, y 700 becomes 20.
    return {p.x, height - p.y};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), pictures_(renderer) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, s] : scratch_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    if (layerTarget_) SDL_DestroyTexture(layerTarget_);
    if (layerOut_) SDL_DestroyTexture(layerOut_);
}

// Walks parents before children and numbers the nodes in that order. An inactive node hides its
// whole subtree. The group is passed by value, so a canvas claims its own descendants but not its
// siblings; -1 means the node lies outside any canvas.
void SdlRenderer::collect(SceneObject* node, int group, int& seq) {
    if (!node->activeSelf()) return;
    int mySeq = seq++;
    if (auto* cv = node->getComponent<Canvas>(); cv && cv->enabled()) {
        // A canvas inside another starts a group of its own, and its nodes are then ordered by its
        // own settings, not the outer canvas's.
        group = int(canvases_.size());
        canvases_.push_back({cv, mySeq, {}});
    }
    if (group >= 0) {
        // Within a canvas every active node is kept in tree order, and drawCanvas() looks up what
        // there is to draw. World components are recorded one by one, because a node may carry
        // several.
        canvases_[size_t(group)].nodes.push_back(node);
    } else {
        for (auto* s : node->getComponents<SpriteView>())
            if (s->enabled() && s->hasSprite() && s->color.a > 0)
                world_.push_back({s->sortingOrder, mySeq, kSprite, int(s->maskInteraction), s});
        for (auto* s : node->getComponents<SkeletonView>())
            if (s->enabled() && s->visible)
                world_.push_back({s->sortingOrder, mySeq, kSkeleton, int(s->maskInteraction), s});
        for (auto* s : node->getComponents<ScratchMask>())
            if (s->enabled() && s->surface) world_.push_back({s->sortingOrder, mySeq, kScratch, 0, s});
        for (auto* m : node->getComponents<SpriteMask>())
            if (m->enabled() && m->sprite) masks_.push_back(m);
    }
    for (const auto& ch : node->children())
        collect(ch.get(), group, seq);
}

void SdlRenderer::render(Engine& engine, int width, int height) {
    width_ = width;
    height_ = height;
    world_.clear();
    canvases_.clear();
    masks_.clear();
    for (auto& [k, s] : scratch_)
        s.seen = false;

    // One counter runs through both root lists, so at equal sorting order persistent objects are
    // drawn over those of the scene.
    int seq = 0;
    for (const auto& r : engine.sceneRoots())
        collect(r.get(), -1, seq);
    for (const auto& r : engine.persistentRoots())
        collect(r.get(), -1, seq);

    const Camera* cam = Camera::main();
    // Without a main camera the frame is cleared to black and the world items are skipped;
    // canvases need no camera and are still drawn.
    SDL_Color bg = cam ? sdlColor(cam->background) : SDL_Color{0, 0, 0, 255};
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // Background canvases come first, as the loops below split the list at the first one that is
    // not. The stable sort keeps tree order between canvases with equal sorting order.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const CanvasGroup& a, const CanvasGroup& b) {
        if (a.canvas->background != b.canvas->background) return a.canvas->background;
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    size_t ci = 0;
    for (; ci < canvases_.size() && canvases_[ci].canvas->background; ++ci)
        drawCanvas(canvases_[ci]);

    if (cam) {
        ScreenMap map{cam, float(height)};
        std::stable_sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
        for (size_t i = 0; i < world_.size();) {
            // Items that ignore masks are drawn directly, as are outside-mask items when there is
            // no mask, since nothing could cut them.
            if (world_[i].mask == 0 ||
                (masks_.empty() && world_[i].mask == int(MaskInteraction::VisibleOutsideMask))) {
                drawWorldItem(world_[i], map);
                ++i;
                continue;
            }
            // Neighbours with the same mask mode share one pass through the layer. Modes 0, 1, 1,
            // 2 give a direct draw, a run of two and a run of one. Only neighbours are joined,
            // because pulling together items further apart would change which sprite covers which.
            size_t j = i + 1;
            while (j < world_.size() && world_[j].mask == world_[i].mask)
                ++j;
            if (!masks_.empty()) drawMaskedRun(world_, i, j, map);
            i = j; // inside-mask renderers with no mask anywhere are hidden
        }
    }
    for (; ci < canvases_.size(); ++ci)
        drawCanvas(canvases_[ci]);

    // Scratch textures are stored under the component's address. Dropping those not drawn this
    // frame frees their memory and keeps a removed component's entry from being taken for a new
    // one at the same address.
    for (auto it = scratch_.begin(); it != scratch_.end();) {
        if (!it->second.seen) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scratch_.erase(it);
        } else {
            ++it;
        }
    }
    // The ad comes last so that it covers everything, and before endFrame() because it draws its
    // text through the same texture store.
    SdlAdLayer::draw(renderer_, textures_, width, height);
    textures_.endFrame();
    pictures_.endFrame();
}

void SdlRenderer::quad(SDL_Texture* tex, Vec2 lo, Vec2 hi, float s0, float t0, float s1, float t1,
                       const Mat4& m, const ScreenMap& map, Color color) {
    // Only an exact zero extent is skipped here. A negative one passes and gives a mirrored quad.
    if (hi.x - lo.x == 0 || hi.y - lo.y == 0) return;
    SDL_Color c = sdlColor(color);
    if (c.a == 0) return;
    // Corners run from top left clockwise in local space, where y points up. Texture rows run
    // down, so t is turned round: t from 0.75 to 1 becomes v from 0 to 0.25, the upper quarter of
    // the image.
    const Vec2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    const float us[4] = {s0, s1, s1, s0};
    const float vs[4] = {1 - t1, 1 - t1, 1 - t0, 1 - t0};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = map(m.transformPoint({corners[i].x, corners[i].y, 0}));
        v[i].position = {p.x, p.y};
        v[i].color = c;
        v[i].tex_coord = {us[i], vs[i]};
    }
    // tex and c are captured by reference, so replacing them further down changes what this
    // paints. Triangles are the fallback when the plain copy declines.
    auto paint = [&](const SDL_Vertex* pv) {
        if (copyAxisAligned(tex, pv, s0, t0, s1, t1, c)) return;
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex, pv, 4, indices, 6);
    };
    const bool sprite = tex && textures_.isSpriteTexture(tex);
    // A sprite that holds still is copied from its finished picture (software frames only).
    if (sprite && pictures_.enabled() && pictures_.draw(tex, v, paint)) return;
    // A steady tint comes from a tinted copy of the texture (software frames only).
    if (sprite && pictures_.enabled())
        if (SDL_Texture* t = textures_.tinted(tex, c)) {
            tex = t;
            // The copy already carries the tint, so colour and vertices go back to white;
            // otherwise it would be applied twice.
            c = {255, 255, 255, 255};
            for (auto& vertex : v)
                vertex.color = c;
        }
    paint(v);
}

// A quad whose corners stay on the pixel axes (no turn) is a plain, possibly mirrored, copy of the
// texture's rectangle: the renderer's blitter does it much faster than a triangle pair. A tint or
// fade is the texture's colour and alpha modulation for that one copy.
bool SdlRenderer::copyAxisAligned(SDL_Texture* tex, const SDL_Vertex* v, float s0, float t0, float s1,
                                  float t1, SDL_Color c) {
    // A false result asks the caller to draw triangles instead. True means the quad is dealt with,
    // even if nothing was visible.
    constexpr float eps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) < eps; };
    // Corners: 0 (lo.x, hi.y), 1 (hi.x, hi.y), 2 (hi.x, lo.y), 3 (lo.x, lo.y).
    if (!same(v[0].position.y, v[1].position.y) || !same(v[2].position.y, v[3].position.y) ||
        !same(v[0].position.x, v[3].position.x) || !same(v[1].position.x, v[2].position.x))
        return false;
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    // Edges on whole pixels: quads that share an edge (the cells of a sliced sprite) meet without a
    // gap, whatever their fractions (the copy would round each one's start and size on its own).
    const float left = std::round(std::min(x0, x1)), right = std::round(std::max(x0, x1));
    const float top = std::round(std::min(y0, y1)), bottom = std::round(std::max(y0, y1));
    SDL_FRect dst{left, top, right - left, bottom - top};
    // Edges that round to the same pixel leave nothing to draw: 10.1 and 10.4 both become 10.
    if (dst.w < eps || dst.h < eps) return true;
    if (!tex) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return true;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    // Both edges are rounded and then subtracted, so neighbouring cells meet on the same texel. On
    // a texture 64 wide, s from 0.25 to 0.75 covers texels 16 to 48.
    SDL_Rect src{int(std::lround(s0 * float(tw))), int(std::lround((1 - t1) * float(th))), 0, 0};
    src.w = int(std::lround(s1 * float(tw))) - src.x;
    src.h = int(std::lround((1 - t0) * float(th))) - src.y;
    if (src.w <= 0 || src.h <= 0) return true;
    int flip = SDL_FLIP_NONE;
    // The destination was put in ascending order above, so a mirrored quad shows only in the order
    // of its corners and has to be passed on as a flip.
    if (x1 < x0) flip |= SDL_FLIP_HORIZONTAL;
    if (y1 < y0) flip |= SDL_FLIP_VERTICAL;
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    if (tinted) {
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
    }
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    if (tinted) {
        // Modulation stays with the texture, so it is reset or the next quad using this texture
        // would inherit the tint.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    return true;
}

// Draws nine cells: corners keep their size, edges stretch along one direction and the middle
// along both. `bottom` is a height in local units, and whatever lies below it is cut away.
void SdlRenderer::sliced(SDL_Texture* tex, const Sprite& sprite, Vec2 lo, Vec2 hi, const Mat4& m,
                         const ScreenMap& map, Color color, float bottom) {
    float W = float(std::max(sprite.width, 1)), H = float(std::max(sprite.height, 1));
    // Borders are given in pixels in the order left, bottom, right, top. Dividing by pixels per
    // unit turns them into local units: 20 pixels at 100 per unit are 0.2.
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
    float L = sprite.border[0] / ppu, B = sprite.border[1] / ppu, R = sprite.border[2] / ppu,
          T = sprite.border[3] / ppu;
    float w = hi.x - lo.x, h = hi.y - lo.y;
    // Borders wider than the drawn size shrink together.
    if (L + R > std::fabs(w) && L + R > 0) {
        // Both sides shrink by the same factor, so they just meet: two borders of 0.2 in a width
        // of 0.2 become 0.1 each and the middle column vanishes.
        float k = std::fabs(w) / (L + R);
        L *= k;
        R *= k;
    }
    if (B + T > std::fabs(h) && B + T > 0) {
        float k = std::fabs(h) / (B + T);
        B *= k;
        T *= k;
    }
    const float xs[4] = {lo.x, lo.x + L, hi.x - R, hi.x};
    const float ys[4] = {lo.y, lo.y + B, hi.y - T, hi.y};
    // Texture positions use the unshrunk borders, so a shrunken corner shows its whole image
    // squeezed and not a cropped part. A border of 16 in 64 pixels ends at 0.25.
    const float ss[4] = {0, sprite.border[0] / W, 1 - sprite.border[2] / W, 1};
    const float ts[4] = {0, sprite.border[1] / H, 1 - sprite.border[3] / H, 1};
    for (int yi = 0; yi < 3; ++yi) {
        float y0 = ys[yi], t0 = ts[yi];
        // Rows go from the bottom up; one that ends at or below the cut has nothing left to show.
        if (ys[yi + 1] <= bottom) continue;
        if (y0 < bottom) { // a cell cut by the bottom edge keeps its upper part
            // The texture start moves by the same share as the height. A row from y 0 to 2 with t
            // from 0.2 to 0.8, cut at 0.5, loses a quarter and starts at t 0.35.
            t0 += (ts[yi + 1] - ts[yi]) * (bottom - y0) / (ys[yi + 1] - y0);
            y0 = bottom;
        }
        for (int xi = 0; xi < 3; ++xi)
            quad(tex, {xs[xi], y0}, {xs[xi + 1], ys[yi + 1]}, ss[xi], t0, ss[xi + 1], ts[yi + 1], m, map,
                 color);
    }
}

// Draws onto whichever target is bound, which is how drawMaskedRun() can reuse it for its layer.
void SdlRenderer::drawWorldItem(const WorldItem& item, const ScreenMap& map) {
    if (item.kind == kScratch) {
        drawScratch(*static_cast<ScratchMask*>(item.component), map);
        return;
    }
    SpritePtr sprite;
    Color color{1, 1, 1, 1};
    Vec2 size;
    bool slicedMode = false;
    float reveal = 1;
    if (item.kind == kSprite) {
        auto* s = static_cast<SpriteView*>(item.component);
        sprite = s->sprite;
        color = s->color;
        size = s->drawSize();
        slicedMode = s->drawMode == DrawMode::Sliced;
        // An eyelid: drawn from its top edge down to "_Progress" of its height (0 hides it).
        if (!s->materialFloats.empty() && s->hasMaterialFloat(kProgressMaterial))
            reveal = clamp01(s->materialFloat(kProgressMaterial));
    } else {
        auto* s = static_cast<SkeletonView*>(item.component);
        sprite = s->currentSprite();
        if (sprite) size = sprite->worldSize();
    }
    if (!sprite || reveal <= 0) return;
    SDL_Texture* tex = textures_.sprite(*sprite);
    if (!tex) return;
    Mat4 m = item.component->node()->worldMatrix();
    Vec2 lo, hi;
    pivotRect(size, sprite->pivot, lo, hi);
    // The top edge stays fixed and the lower one rises. For y from -1 to 1 and reveal 0.25 the cut
    // is at 0.5, and the plain quad below starts at t 0.75 to match, so the image is cropped and
    // not squeezed.
    const float bottom = hi.y - (hi.y - lo.y) * reveal;
    if (slicedMode)
        sliced(tex, *sprite, lo, hi, m, map, color, bottom);
    else
        quad(tex, {lo.x, bottom}, hi, 0, 1 - reveal, 1, 1, m, map, color);
}

// Keeps one streaming texture per scratch mask, holding the surface's colours with its alpha
// multiplied by the mask. After the first full upload only the region the mask reports as dirty is
// rebuilt.
void SdlRenderer::drawScratch(ScratchMask& scratch, const ScreenMap& map) {
    const Sprite& sprite = *scratch.surface;
    int w = scratch.maskWidth(), h = scratch.maskHeight();
    SDL_Surface* src = textures_.pixels(sprite);
    if (w <= 0 || h <= 0 || !src) return;
    ScratchState& st = scratch_[&scratch];
    st.seen = true;
    bool full = false;
    // A different sprite or mask size makes the stored texture useless. A new texture has
    // undefined contents, so `full` overrides the dirty region.
    if (!st.texture || st.surface != &sprite || st.width != w || st.height != h) {
        if (st.texture) SDL_DestroyTexture(st.texture);
        st.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!st.texture) {
            Log::warning(std::string("cannot create the scratch texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(st.texture, SDL_BLENDMODE_BLEND);
        st.surface = &sprite;
        st.width = w;
        st.height = h;
        full = true;
    }
    ScratchMask::Rect r = full ? ScratchMask::Rect{0, 0, w, h} : scratch.dirtyRect();
    // Limits the region to the mask, since it indexes the mask bytes directly. The upper ends are
    // exclusive.
    r.x0 = std::clamp(r.x0, 0, w);
    r.x1 = std::clamp(r.x1, 0, w);
    r.y0 = std::clamp(r.y0, 0, h);
    r.y1 = std::clamp(r.y1, 0, h);
    if (!r.empty()) {
        // Mask rows run bottom first, texture rows top first; the surface image is sampled at mask
        // resolution (nearest pixel when the sizes differ).
        int rw = r.x1 - r.x0, rh = r.y1 - r.y0;
        std::vector<uint8_t> buf(size_t(rw) * size_t(rh) * 4);
        SDL_LockSurface(src);
        const auto* sp = static_cast<const uint8_t*>(src->pixels);
        const auto& mask = scratch.maskBytes();
        for (int ty = 0; ty < rh; ++ty) {
            int texRow = h - r.y1 + ty; // top row of the rectangle first
            // With a mask 100 high and a region from y 10 to 30, the first pass takes texture row
            // 70 and mask row 29, the last one texture row 89 and mask row 10.
            int maskRow = h - 1 - texRow;
            int srcRow = std::min(src->h - 1, texRow * src->h / h);
            for (int x = 0; x < rw; ++x) {
                int mx = r.x0 + x;
                int srcCol = std::min(src->w - 1, mx * src->w / w);
                const uint8_t* p = sp + size_t(srcRow) * size_t(src->pitch) + size_t(srcCol) * 4;
                uint8_t* o = &buf[(size_t(ty) * size_t(rw) + size_t(x)) * 4];
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
                // Scales alpha by the mask value: 200 with mask 128 gives 25600 / 255 = 100. A
                // mask value of 0 makes the pixel fully transparent.
                o[3] = uint8_t(unsigned(p[3]) * mask[size_t(maskRow) * size_t(w) + size_t(mx)] / 255u);
            }
        }
        SDL_UnlockSurface(src);
        SDL_Rect dst{r.x0, h - r.y1, rw, rh};
        SDL_UpdateTexture(st.texture, &dst, buf.data(), rw * 4);
    }
    // Comes after the upload. The early returns above skip it, so changes not yet uploaded stay
    // marked.
    scratch.clearDirty();
    Vec2 lo, hi;
    pivotRect(scratch.localSize(), sprite.pivot, lo, hi);
    quad(st.texture, lo, hi, 0, 0, 1, 1, scratch.node()->worldMatrix(), map, {1, 1, 1, 1});
}

// Provides the two frame-sized textures for masked runs: a target to draw into and read from, and
// a streaming one that takes the cut pixels back. They are replaced when the frame size changes.
bool SdlRenderer::ensureLayer() {
    if (layerTarget_ && layerW_ == width_ && layerH_ == height_) return true;
    if (layerTarget_) SDL_DestroyTexture(layerTarget_);
    if (layerOut_) SDL_DestroyTexture(layerOut_);
    layerTarget_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    layerOut_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!layerTarget_ || !layerOut_) {
        Log::warning(std::string("masked sprites are not drawn: ") + SDL_GetError());
        if (layerTarget_) SDL_DestroyTexture(layerTarget_);
        if (layerOut_) SDL_DestroyTexture(layerOut_);
        // Neither half of the pair is kept after a failure, so the next masked run tries again
        // from the start.
        layerTarget_ = layerOut_ = nullptr;
        layerW_ = layerH_ = 0;
        return false;
    }
    SDL_SetTextureBlendMode(layerTarget_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(layerOut_, SDL_BLENDMODE_BLEND);
    layerW_ = width_;
    layerH_ = height_;
    layerPixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    return true;
}

// Gives the screen rectangle an item can touch. False means it has nothing to add to a masked run:
// no sprite, or wholly off the screen.
bool SdlRenderer::itemBounds(const WorldItem& item, const ScreenMap& map, SDL_Rect& out) const {
    SpritePtr sprite;
    Vec2 size;
    if (item.kind == kSprite) {
        auto* s = static_cast<SpriteView*>(item.component);
        sprite = s->sprite;
        size = s->drawSize();
    } else if (item.kind == kSkeleton) {
        sprite = static_cast<SkeletonView*>(item.component)->currentSprite();
        if (sprite) size = sprite->worldSize();
    }
    if (!sprite) return false;
    Vec2 lo, hi;
    pivotRect(size, sprite->pivot, lo, hi);
    Mat4 m = item.component->node()->worldMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are mapped because under rotation any of them can be the outermost.
    for (Vec2 c : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        Vec2 p = map(m.transformPoint({c.x, c.y, 0}));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // One spare pixel per side covers rounding when the quad is drawn, and the clamp keeps the
    // later read inside the layer. Edges at 10.4 and 20.2 become 9 and 22.
    int ix0 = std::clamp(int(std::floor(x0)) - 1, 0, width_),
        iy0 = std::clamp(int(std::floor(y0)) - 1, 0, height_);
    int ix1 = std::clamp(int(std::ceil(x1)) + 1, 0, width_),
        iy1 = std::clamp(int(std::ceil(y1)) + 1, 0, height_);
    if (ix1 <= ix0 || iy1 <= iy0) return false;
    out = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    return true;
}

void SdlRenderer::readLayer(const SDL_Rect& r) {
    // Reads from the bound target and packs the rows without gaps, so pixel i of the rectangle
    // starts at byte i * 4. The buffer is sized for the whole frame, so any clamped rectangle
    // fits.
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, layerPixels_.data(), r.w * 4);
}

// Uses the layer twice: first the masks alone, to learn which pixels they cover, then the run's
// sprites. The sprites' pixels are cut by that coverage in memory, and the result is blended onto
// the frame as one picture.
void SdlRenderer::drawMaskedRun(const std::vector<WorldItem>& items, size_t begin, size_t end,
                                const ScreenMap& map) {
    // Only the screen rectangle the run covers is read back and cut.
    SDL_Rect box{0, 0, 0, 0};
    bool any = false;
    for (size_t i = begin; i < end; ++i) {
        SDL_Rect r;
        if (!itemBounds(items[i], map, r)) continue;
        if (!any) {
            box = r;
            any = true;
        } else {
            SDL_UnionRect(&box, &r, &box);
        }
    }
    // The layer is created only once something is known to be visible, so runs wholly off the
    // screen cost no textures.
    if (!any || !ensureLayer()) return;
    const size_t n = size_t(box.w) * size_t(box.h);

    // Coverage: the mask sprites drawn alone, alpha above the (smallest) cutoff.
    SDL_SetRenderTarget(renderer_, layerTarget_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // If no mask has a texture the cutoff stays 1. The limit is then 255, which no alpha exceeds,
    // so nothing counts as covered: inside-mask sprites vanish and outside-mask ones show whole.
    float cutoff = 1;
    for (SpriteMask* mk : masks_) {
        SDL_Texture* tex = textures_.sprite(*mk->sprite);
        if (!tex) continue;
        cutoff = std::min(cutoff, mk->alphaCutoff);
        Vec2 lo, hi;
        pivotRect(mk->sprite->worldSize(), mk->sprite->pivot, lo, hi);
        quad(tex, lo, hi, 0, 0, 1, 1, mk->node()->worldMatrix(), map, {1, 1, 1, 1});
    }
    readLayer(box);
    coverage_.resize(n);
    // The comparison is strict: a cutoff of 0.5 gives 127.5, so alpha 128 is covered and 127 is
    // not.
    const float limit = clamp01(cutoff) * 255.0f;
    for (size_t i = 0; i < n; ++i)
        coverage_[i] = float(layerPixels_[i * 4 + 3]) > limit ? 1 : 0;

    // The run's sprites alone, then cut by the coverage.
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = begin; i < end; ++i)
        drawWorldItem(items[i], map);
    readLayer(box);
    // The frame must be bound again before the copy at the end, or the result would land in the
    // layer itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    // The run shares one mask mode, so its first item speaks for all of them.
    const bool inside = items[begin].mask == int(MaskInteraction::VisibleInsideMask);
    // Dividing by alpha restores the colour: 200 drawn at alpha 128 was stored as about 100, and
    // 100 * 255 / 128 gives 199 again. Fully transparent pixels are cleared first, so there is no
    // division by zero.
    for (size_t i = 0; i < n; ++i) {
        uint8_t* p = &layerPixels_[i * 4];
        bool keep = (coverage_[i] != 0) == inside;
        if (!keep || p[3] == 0) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        // Blending onto a clear layer left the colours multiplied by alpha; undo that so the
        // layer blends onto the frame like the sprites themselves.
        if (p[3] < 255)
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(std::min(255u, unsigned(p[k]) * 255u / p[3]));
    }
    // Only the box is uploaded and copied; the rest of the texture may still hold pixels of an
    // earlier run.
    SDL_UpdateTexture(layerOut_, &box, layerPixels_.data(), box.w * 4);
    SDL_RenderCopy(renderer_, layerOut_, &box, &box);
}

// Draws the nodes in the order collect() stored them, so children cover their parents. For each
// node the image or plain slider comes first and its text on top.
void SdlRenderer::drawCanvas(const CanvasGroup& group) {
    ScreenMap map{nullptr, float(height_)};
    for (SceneObject* node : group.nodes) {
        Mat4 m = node->worldMatrix();
        Vec2 size = node->rectSize(), pivot = node->pivot();
        Vec2 lo, hi;
        pivotRect(size, pivot, lo, hi);
        auto* image = node->getComponent<UiImage>();
        if (image && image->enabled()) {
            Color color = image->color;
            if (auto* b = node->getComponent<Button>(); b && (!b->interactable || !b->enabled()))
                color = times(color, {0.78f, 0.78f, 0.78f, 0.5f});
            // A slider that takes no input is drawn faded, its fill and handle with it.
            Slider* owningSlider = node->getComponent<Slider>();
            if (!owningSlider && node->parent()) owningSlider = node->parent()->getComponent<Slider>();
            if (owningSlider && !owningSlider->interactable) color = times(color, {0.7f, 0.7f, 0.7f, 0.45f});
            Vec2 ilo = lo, ihi = hi;
            if (image->preserveAspect && image->sprite) {
                Vec2 fit = image->sizeToFit(size);
                Vec2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
                // The fitted picture is centred in the node's rectangle, and the fill below then
                // shortens that fitted width.
                ilo = {mid.x - fit.x * 0.5f, mid.y - fit.y * 0.5f};
                ihi = {mid.x + fit.x * 0.5f, mid.y + fit.y * 0.5f};
            }
            float fill = clamp01(image->fillAmount);
            // A slider's "Fill" child shows the slider's value.
            if (auto* parentSlider = node->parent() ? node->parent()->getComponent<Slider>() : nullptr;
                parentSlider && node->name() == "Fill")
                fill *= parentSlider->normalizedValue();
            // The right edge moves in while the texture is cut at the same fraction, so the
            // picture is cropped and not squeezed. With width 200, a fill amount of 0.5 and a
            // slider at half, 50 remain, showing the left quarter.
            ihi.x = ilo.x + (ihi.x - ilo.x) * fill;
            SDL_Texture* tex = image->sprite ? textures_.sprite(*image->sprite) : nullptr;
            // An image without a sprite is a plain coloured rectangle, while one whose sprite
            // gives no texture is left out.
            if (fill > 0 && (tex || !image->sprite)) quad(tex, ilo, ihi, 0, 0, fill, 1, m, map, color);
        } else if (auto* s = node->getComponent<Slider>(); s && s->enabled()) {
            // A slider without images of its own: a track, its filled part and a handle.
            float mid = (lo.y + hi.y) * 0.5f, half = (hi.y - lo.y) * 0.2f;
            float x = lo.x + (hi.x - lo.x) * clamp01(s->normalizedValue());
            quad(nullptr, {lo.x, mid - half}, {hi.x, mid + half}, 0, 0, 1, 1, m, map,
                 {0.55f, 0.55f, 0.6f, 1});
            quad(nullptr, {lo.x, mid - half}, {x, mid + half}, 0, 0, 1, 1, m, map, {0.95f, 0.55f, 0.7f, 1});
            // For a slider 40 high the track is 16 high and the handle 20 wide, centred on the
            // value's position.
            float hw = (hi.y - lo.y) * 0.5f;
            quad(nullptr, {x - hw * 0.5f, lo.y}, {x + hw * 0.5f, hi.y}, 0, 0, 1, 1, m, map, {1, 1, 1, 1});
        }
        auto* label = node->getComponent<TextLabel>();
        if (label && label->enabled() && !label->text.empty()) {
            Vec3 col0 = m.transformVector({1, 0, 0});
            // The length of the transformed x axis is the number of screen pixels per local unit.
            // Text is rasterised at that size so that scaling does not blur it.
            float scale = std::sqrt(col0.x * col0.x + col0.y * col0.y);
            // A node scaled to nothing shows no text, and the divisions by scale below need a
            // value above zero.
            if (scale <= 1e-6f) continue;
            std::string text = label->richText ? stripTags(label->text) : label->text;
            int px = int(std::lround(label->fontSize * scale));
            int wrap = int(std::lround((hi.x - lo.x) * scale));
            auto t = textures_.text(text, px, wrap, int(label->alignment));
            if (!t.texture) continue;
            // Converts back to local units because quad() applies the matrix again. At scale 2 a
            // font size of 30 is rasterised at 60; a texture 120 wide counts as 60 units and
            // covers 120 pixels again.
            float tw = float(t.width) / scale, th = float(t.height) / scale;
            float x0 = label->alignment == TextAlignment::Left    ? lo.x
                       : label->alignment == TextAlignment::Right ? hi.x - tw
                                                                  : (lo.x + hi.x - tw) * 0.5f;
            float y0 = (lo.y + hi.y - th) * 0.5f;
            quad(t.texture, {x0, y0}, {x0 + tw, y0 + th}, 0, 0, 1, 1, m, map, label->color);
        }
    }
}

} // namespace mk
