// `makeover check-content`: the shipped levels are sound; a copy with faults fails and names each
// fault's file and field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Runs the built program as a child process and judges it by its exit status and its printed text,
// as a user's script would. The fault test prepares a temporary asset folder, breaks three things
// in it, runs the check once and then looks for one line per fault. The shipped assets are only
// read.
struct CheckRun {
    int status = -1;
    std::string output;
};

// Error output is merged into the pipe because popen captures standard output alone. The status
// stays -1 when the program cannot be started or ends by a signal, so it cannot be mistaken for a
// real exit code.
CheckRun checkContent(const fs::path& assets) {
    const std::string cmd =
        std::string(MAKEOVER_BINARY) + " check-content --assets '" + assets.string() + "' 2>&1";
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    // The pipe is read to its end before pclose, so a long report cannot block the child. The
    // buffer has no terminator, hence the explicit length.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

nlohmann::json readJson(const fs::path& f) {
    std::ifstream in(f);
    return nlohmann::json::parse(in);
}

void writeJson(const fs::path& f, const nlohmann::json& j) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // checker opens it.
    std::ofstream(f) << j.dump(1);
}

// The tests path must have no trailing slash: /p/tests leads to /p/assets, but /p/tests/ would
// lead to /p/tests/assets.
const fs::path kShipped = fs::path(MAKEOVER_TESTS_DIR).parent_path() / "assets";

} // namespace

TEST(CheckContentTest, ShippedLevelsAreSound) {
    const CheckRun r = checkContent(kShipped);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("is sound"), std::string::npos) << r.output;
}

TEST(CheckContentTest, FaultsNameTheirFileAndField) {
    const fs::path dir = fs::temp_directory_path() / ("check-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The parts the faults touch are copied; the rest of the levels' assets are linked.
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(kShipped)) {
        const std::string name = entry.path().filename().string();
        // The edits below write and delete inside these two folders; through a link they would
        // change the shipped files.
        if (name == "Data" || name == "Icon")
            fs::copy(entry.path(), dir / name, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), dir / name);
    }
    // A target renamed: the Mermaid's first step works on a node its character does not have.
    const fs::path mermaid = dir / "Data" / "Characters" / "Mermaid.json";
    nlohmann::json level = readJson(mermaid);
    level["listStages"][0]["listSteps"][0]["listTargetsName"][0] = "NoSuchFace";
    writeJson(mermaid, level);
    // An icon removed: the Dryer's step icon.
    fs::remove(dir / "Icon" / "Dryer.png");
    // A level name used twice in the catalogue.
    const fs::path catalogue = dir / "Data" / "CharaterDataHolder.json";
    nlohmann::json holder = readJson(catalogue);
    // The new entry is expected at index 6 and its clash at index 0, so this relies on a shipped
    // catalogue of six levels with Mermaid first.
    holder["listCharacterDatas"].push_back("Characters/Mermaid");
    writeJson(catalogue, holder);

    const CheckRun r = checkContent(dir);
    EXPECT_EQ(r.status, 1) << r.output;
    const struct {
        const char* file;
        const char* field;
        const char* reason;
    } expected[] = {
        {"Data/Characters/Mermaid.json", ": listStages[0].listSteps[0].listTargetsName[0]: ", "'NoSuchFace'"},
        {"Data/Characters/SnowWhite.json", ".toolName: ", "no step icon Icon/Dryer"},
        {"Data/CharaterDataHolder.json",
         ": listCharacterDatas[6].name: ", "'Mermaid' is already used by listCharacterDatas[0]"},
    };
    for (const auto& e : expected) {
        // File, field and reason must all stand on the same line; the order of the lines does not
        // matter.
        bool found = false;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            found =
                found || (line.find(e.file) != std::string::npos && line.find(e.field) != std::string::npos &&
                          line.find(e.reason) != std::string::npos);
        EXPECT_TRUE(found) << "no line naming " << e.file << e.field << e.reason << " in:\n" << r.output;
    }
    // Links are removed without being followed, so the shipped folders stay.
    fs::remove_all(dir);
}

TEST(CheckContentTest, AMissingFolderIsAFault) {
    const CheckRun r = checkContent("/nonexistent/assets");
    EXPECT_EQ(r.status, 1);
    // Content faults also exit with 1, so the message is what tells this case apart.
    EXPECT_NE(r.output.find("is not a folder"), std::string::npos) << r.output;
}
