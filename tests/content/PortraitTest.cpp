// `makeover portrait`: a level's starting look as a picture; an unknown level is an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int run(const std::string& args) {
    const std::string cmd = std::string(MAKEOVER_BINARY) + " portrait " + args + " > /dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Width and height of a PNG file, from its header.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return {be(16), be(20)};
}

} // namespace

TEST(PortraitTest, RendersALevelsStartingLook) {
    const fs::path out = fs::temp_directory_path() / ("portrait-" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(run("--level Mermaid --size 270x480 --out '" + out.string() + "'"), 0);
    EXPECT_EQ(pngSize(out), std::make_pair(270, 480));
    fs::remove(out);
}

TEST(PortraitTest, AnUnknownLevelIsAnError) {
    const fs::path out = fs::temp_directory_path() / ("portrait-none-" + std::to_string(::getpid()) + ".png");
    EXPECT_EQ(run("--level NoSuchLevel --out '" + out.string() + "'"), 1);
    EXPECT_FALSE(fs::exists(out));
}
