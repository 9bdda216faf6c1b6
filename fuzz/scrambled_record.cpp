// Scrambled preference records: the stored Base64 text, and records that decrypt to any plain text.
#include "FuzzInput.h"
#include "common/AntiCheatPref.h"
#include "common/DataBase.h"
#include "platform/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    static bool once = [] {
        auto settings = std::make_unique<mk::Settings>();
        settings->set(mk::AntiCheatPref::kPassPhraseSetting, "fuzzpassphrase");
        mk::Settings::setCurrent(std::move(settings));
        return true;
    }();
    (void)once;
    std::string_view input = fuzz::text(data, size);
    // As stored text.
    try {
        std::string plain = mk::AntiCheatPref::Decrypt(input);
        (void)mk::detail::parseRecordText("fuzz", plain);
    } catch (const mk::AntiCheatPrefError&) {
    }
    // As the plain text of a record: scrambling round-trips, and the reader takes what decrypts.
    try {
        std::string stored = mk::AntiCheatPref::Encrypt(input);
        fuzz::check(mk::AntiCheatPref::Decrypt(stored) == input, "scramble round trip");
        (void)mk::detail::parseRecordText("fuzz", std::string(input));
    } catch (const mk::AntiCheatPrefError&) {
    }
    return 0;
}
