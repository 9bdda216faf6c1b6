// Preferences written by one driver process are read by the next; a damaged preference file is
// reported and replaced by defaults without a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Runs one driver process from launch to exit: the script goes into in.jsonl, the shell feeds that
// to standard input, and everything printed comes back as one string. pclose waits for the process
// to end, so whatever it stored is on disk before the next call starts another process. Calls with
// the same dir share the data folder and settings.json, which is how the tests carry state from
// one process to the next.
std::string drive(const fs::path& dir, const std::string& script) {
    fs::path in = dir / "in.jsonl";
    std::ofstream(in) << script;
    std::string cmd = std::string(MAKEOVER_BINARY) + " drive --data-dir " + (dir / "data").string() +
                      " --settings " + (dir / "settings.json").string() + " < " + in.string() + " 2>" +
                      (dir / "err.log").string();
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    if (p) pclose(p);
    return out;
}
} // namespace

TEST(DriverProcess, PreferencesSurviveAndDamagedFileIsSetAside) {
    fs::path dir = fs::temp_directory_path() / ("mk-persist-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    drive(dir, R"({"cmd":"prefs.set","key":"Mermaid","type":"string","value":"2_3"})"
               "\n");
    std::string out = drive(dir, R"({"cmd":"prefs.get","key":"Mermaid"})"
                                 "\n");
    EXPECT_NE(out.find(R"("value":"2_3")"), std::string::npos) << out;

    // Damage the file: the next launch sets it aside, says so, and starts from defaults.
    for (auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("prefs", 0) == 0) fs::remove(e.path());
    // The temporary stream closes at the end of this statement, so the bytes are in place before
    // the next launch. With the old prefs files gone, no earlier copy can answer for Mermaid.
    std::ofstream(dir / "data" / "prefs.sqlite3") << "this is not a database at all, just damaged bytes";
    out = drive(dir, R"({"cmd":"prefs.get","key":"Mermaid"})"
                     "\n"
                     R"({"cmd":"log"})"
                     "\n");
    // A missing file would give this answer too; the log text and the renamed file checked below
    // are what prove the damage was noticed.
    EXPECT_NE(out.find(R"("exists":false)"), std::string::npos) << out;
    EXPECT_NE(out.find("damaged"), std::string::npos) << out;
    bool setAside = false;
    for (auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().find("damaged") != std::string::npos) setAside = true;
    // The damaged file is kept under another name in the same data folder, not deleted.
    EXPECT_TRUE(setAside);
    fs::remove_all(dir);
}

TEST(DriverProcess, SettingsChosenInTheMenuSurviveANewProcess) {
    fs::path dir = fs::temp_directory_path() / ("mk-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    drive(dir, R"({"cmd":"start","scene":"MenuScene"})"
               "\n"
               R"({"cmd":"tap","object":"Canvas/MenuCanvas/SettingBtn"})"
               "\n"
               R"({"cmd":"wait","seconds":0.5})"
               "\n"
               R"({"cmd":"tap","object":"Canvas/SettingCanvas/Panel/BGMusic/Switch"})"
               "\n");
    // The second process opens the panel but taps no switch, so a music toggle that reads off can
    // only come from what the first process saved.
    std::string out = drive(dir, R"({"cmd":"start","scene":"MenuScene"})"
                                 "\n"
                                 R"({"cmd":"tap","object":"Canvas/MenuCanvas/SettingBtn"})"
                                 "\n"
                                 R"({"cmd":"frames","n":1})"
                                 "\n"
                                 R"({"cmd":"find","object":"Canvas/SettingCanvas/Panel/BGMusic/Switch"})"
                                 "\n"
                                 R"({"cmd":"find","object":"Canvas/SettingCanvas/Panel/SoundEffect/Switch"})"
                                 "\n");
    EXPECT_NE(out.find(R"("toggle":{"isOn":false,"key":"Setting_BGMusic"})"), std::string::npos) << out;
    // The untouched switch still reads on, so the tap changed one setting and not both.
    EXPECT_NE(out.find(R"("toggle":{"isOn":true,"key":"Setting_SoundEffect"})"), std::string::npos) << out;
    fs::remove_all(dir);
}
