#pragma once
// Writes 8-bit RGBA pictures as PNG files, quickly: every row takes the "up" filter (its difference
// to the row above, which turns the flat and repeated areas of a game frame into zeros) and zlib's
// fastest level squeezes them. Files are larger than a thorough encoder's, made many times faster.
#include <cstdint>
#include <string>

namespace mk {

class PngWriter {
  public:
    // rgba: height rows of width * 4 bytes, `pitch` bytes apart. Returns why the file could not be
    // written, or empty. The parent folder must exist.
    static std::string write(const std::string& path, const uint8_t* rgba, int width, int height, int pitch);
};

} // namespace mk
