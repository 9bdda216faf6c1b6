#pragma once
// Whole-file reads with a size limit, for every file read at start-up (settings, documents, text
// resources): a file past its limit is refused with a clear error instead of filling the memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mk {

// Limits used by the readers (bytes).
inline constexpr std::uintmax_t kMaxSettingsBytes = 1u << 20;  // the settings file
inline constexpr std::uintmax_t kMaxDocumentBytes = 16u << 20; // scene, template and content documents
inline constexpr std::uintmax_t kMaxTextBytes = 4u << 20;      // text resources

// The bytes of `file` when it is a readable regular file of at most `maxBytes`; otherwise nullopt and
// `error` says why ("is 20000000 bytes, more than the limit of 16777216", "cannot be read: ...").
std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string& error);

} // namespace mk
