#include "platform/engine/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace mk {

std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Read in pieces up to one byte past the limit: the size on disk may change under us, and a
    // special file (a pipe, /dev/zero) has none.
    std::string out;
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        out.append(buffer, static_cast<size_t>(in.gcount()));
        if (out.size() > maxBytes) {
            std::error_code ec;
            auto size = std::filesystem::file_size(file, ec);
            error =
                (ec ? std::string("is larger than") : "is " + std::to_string(size) + " bytes, more than") +
                " the limit of " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    return out;
}

} // namespace mk
