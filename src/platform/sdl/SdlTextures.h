#pragma once
// Textures of one SDL_Renderer: sprite images (PNG and SVG through SDL2_image) cached per file, the
// CPU copy of an image when a caller needs its pixels, and rendered text lines (SDL2_ttf, DejaVu Sans)
// cached per text and pixel size, and tinted copies of sprite textures. Text entries unused for a few
// frames and tinted copies unused for a frame are released by endFrame().
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/ResourceStore.h"

namespace mk {

class SdlTextures {
  public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit SdlTextures(SDL_Renderer* renderer);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The sprite's texture (blend mode set), or null when the file cannot be read (logged once).
    SDL_Texture* sprite(const Sprite& sprite);
    // True for the texture of a sprite image (its pixels never change while this cache lives).
    bool isSpriteTexture(SDL_Texture* texture) const { return spriteTextures_.count(texture) != 0; }
    // A copy of a sprite texture with its colour and alpha multiplied by `tint`, for a tint asked for
    // in two frames in a row (a steady tint, not a fade), kept while it is used each frame and under
    // a pixel budget. Null otherwise: the caller modulates its copy of `base` itself.
    SDL_Texture* tinted(SDL_Texture* base, SDL_Color tint);
    static constexpr long long kTintPixelBudget = 16LL * 1024 * 1024;
    // The sprite's pixels as an RGBA32 surface (owned by the cache), or null.
    SDL_Surface* pixels(const Sprite& sprite);

    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // White text (colour it with the texture's colour mod), wrapped at wrapWidth pixels when > 0,
    // lines aligned by align (0 left, 1 centre, 2 right). Empty texture for empty text or no font.
    Text text(const std::string& text, int pixelSize, int wrapWidth, int align);
    // Releases text textures not used since the previous endFrame().
    void endFrame();

  private:
    struct Image {
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        bool failed = false;
    };
    Image& image(const Sprite& sprite);
    TTF_Font* font(int pixelSize);

    SDL_Renderer* renderer_;
    std::map<std::filesystem::path, Image> images_;
    std::unordered_map<SDL_Texture*, SDL_Surface*> spriteTextures_; // texture -> its pixels
    struct Tint {
        SDL_Texture* texture = nullptr;
        long long pixels = 0;
        unsigned long long lastFrame = 0;
    };
    std::map<std::pair<SDL_Texture*, uint32_t>, Tint> tints_;
    long long tintPixels_ = 0;
    unsigned long long frame_ = 1;
    std::map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
    struct TextEntry {
        Text text;
        bool used = true;
    };
    std::map<std::tuple<std::string, int, int, int>, TextEntry> texts_;
};

} // namespace mk
