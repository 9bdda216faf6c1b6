// The settings file, read at start-up.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "platform/storage/Settings.h"

// Writes the fuzz input to a temporary file, loads it as settings and reads keys with several
// types and fallbacks. Only a file that loaded goes on to the odd keys and the write.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    // The process id keeps parallel fuzz processes from overwriting each other's file.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("makeover-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    {
        // The inner scope closes the stream, so all bytes are written before Settings reads them;
        // trunc drops what a longer earlier input left.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    mk::Settings s(file);
    fuzz::check(s.broken() != s.problem().empty(), "a broken file says why");
    // Typed reads of the keys the game uses, and of whatever the file holds.
    (void)s.get<double>("ads.simulator.loadTime", 1.0);
    (void)s.get<float>("remoteConfig.fetchDelay", 0.5f);
    (void)s.get<int>("ads.simulator.showSeconds", 5);
    (void)s.get<bool>("ads.simulator.fill", true);
    (void)s.get("session.serverAddress", "");
    (void)s.get<nlohmann::json>("remoteConfig.values", nlohmann::json::object());
    if (!s.broken()) {
        for (const auto& key : {"a", "a.b", "a.b.c", ".", "..", "a."}) {
            (void)s.get<int64_t>(key, 0);
            (void)s.get<float>(key, 0);
            (void)s.get<std::string>(key, "");
        }
        // Must hold even if the file already has x as a plain number.
        s.set("x.y.z", 1);
        fuzz::check(s.get<int>("x.y.z", 0) == 1, "a value set reads back");
    }
    return 0;
}
