// The PNG writer's files read back (through SDL2_image) as the pixels they were made from.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/storage/PngWriter.h"

using namespace mk;

namespace {

// pitch is the bytes from one row to the next, at least width * 4; {3, 2, 16} has 12 pixel bytes
// and 4 of padding per row.
struct Case {
    int width, height, pitch;
};

std::filesystem::path tempPng(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("makeover-pngwriter-") + name + ".png");
}

} // namespace

TEST(PngWriterTest, FilesReadBackAsTheirPixels) {
    // One pixel, padded rows, a picture larger than one data chunk, translucent and varied pixels.
    for (Case c : {Case{1, 1, 4}, Case{3, 2, 16}, Case{517, 300, 517 * 4}, Case{64, 64, 64 * 4 + 8}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The loops below overwrite only pixel bytes, so padding keeps 0xEE and would show up as
        // wrong pixels if it were written out.
        std::vector<uint8_t> px(size_t(c.pitch) * size_t(c.height), 0xEE);
        uint32_t seed = 12345;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width * 4; ++x) {
                // Unsigned overflow wraps, so the fixed seed gives the same bytes on each run.
                // Noise goes into every second block of 16 bytes, which is four pixels.
                seed = seed * 1103515245u + 12345u;
                // flat runs and noise both
                px[size_t(y) * size_t(c.pitch) + size_t(x)] =
                    (x / 16) % 2 ? uint8_t(seed >> 24) : uint8_t(x * 7 + y);
            }
        auto path = tempPng("case");
        ASSERT_EQ(PngWriter::write(path.string(), px.data(), c.width, c.height, c.pitch), "");
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // The loader may choose another pixel layout; RGBA32 puts the bytes in R, G, B, A order,
        // as in px.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        ASSERT_EQ(rgba->w, c.width);
        ASSERT_EQ(rgba->h, c.height);
        // Mismatches are counted to give one failure per picture instead of one per byte. Each
        // side steps by its own pitch, as the row lengths can differ.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width * 4; ++x)
                wrong += static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x] !=
                         px[size_t(y) * size_t(c.pitch) + size_t(x)];
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(rgba);
        std::filesystem::remove(path);
    }
}

TEST(PngWriterTest, ReportsWhyAFileCannotBeWritten) {
    uint8_t px[4] = {1, 2, 3, 4};
    EXPECT_NE(PngWriter::write("/nonexistent-folder/x.png", px, 1, 1, 4), "");
    EXPECT_NE(PngWriter::write(tempPng("empty").string(), nullptr, 1, 1, 4), "");
    // Two pixels need 8 bytes but px holds 4, so the call has to be refused before the row is
    // read.
    EXPECT_NE(PngWriter::write(tempPng("narrow").string(), px, 2, 1, 4), ""); // rows shorter than the width
    std::filesystem::remove(tempPng("empty"));
    std::filesystem::remove(tempPng("narrow"));
}
