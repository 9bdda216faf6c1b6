// `makeover portrait`: a level's starting look and its finished look (every step replayed) as pictures;
// an unknown level and a one-file --out for two pictures are errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The command goes through the shell with both output streams dropped, so the exit code is all
// that a test can judge. A child that did not exit normally, for example one ended by a signal,
// gives -1, which matches none of the codes 0, 1 and 2 that the tests expect.
int run(const std::string& args) {
    const std::string cmd = std::string(MAKEOVER_BINARY) + " portrait " + args + " > /dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Width and height of a PNG file, from its header.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Zero-filled so that a missing file reads as 0 by 0 and fails the size check instead of
    // comparing garbage.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // PNG numbers are big-endian, and the width and height follow the 8-byte signature and the 8
    // bytes of chunk length and type. A width of 270 is stored as 0, 0, 1, 14: 1 << 8 | 14 = 270.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return {be(16), be(20)};
}

} // namespace

std::string bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PortraitTest, RendersALevelsStartingAndFinishedLook) {
    const fs::path dir = fs::temp_directory_path() / ("portrait-" + std::to_string(::getpid()));
    const std::string assets = std::string(MAKEOVER_TESTS_DIR) + "/fixtures/character";
    ASSERT_EQ(run("--assets '" + assets + "' --level Plain --size 270x480 --out '" + dir.string() + "'"), 0);
    const fs::path before = dir / "Plain_Before.png", after = dir / "Plain_After.png";
    EXPECT_EQ(pngSize(before), std::make_pair(270, 480));
    EXPECT_EQ(pngSize(after), std::make_pair(270, 480));
    // The replayed steps change the character.
    EXPECT_NE(bytes(before), bytes(after));
    fs::remove_all(dir);
}

TEST(PortraitTest, OnePngNamesOnePicture) {
    const fs::path out = fs::temp_directory_path() / ("portrait-one-" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(run("--level Mermaid --look after --size 270x480 --out '" + out.string() + "'"), 0);
    EXPECT_EQ(pngSize(out), std::make_pair(270, 480));
    fs::remove(out);
    // The picture made above is removed first, so the existence check below speaks for this run
    // alone. Without --look both pictures are wanted, and this usage error exits with 2, unlike
    // the 1 of an unknown level.
    EXPECT_EQ(run("--level Mermaid --out '" + out.string() + "'"), 2);
    EXPECT_FALSE(fs::exists(out));
}

TEST(PortraitTest, AnUnknownLevelIsAnError) {
    const fs::path out = fs::temp_directory_path() / ("portrait-none-" + std::to_string(::getpid()) + ".png");
    EXPECT_EQ(run("--level NoSuchLevel --out '" + out.string() + "'"), 1);
    EXPECT_FALSE(fs::exists(out));
}
