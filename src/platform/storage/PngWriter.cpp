/*
 * Streams a picture through filtering and compression into a PNG file, one row at a time. Each row
 * is turned into differences and fed to zlib, whose output gathers in one fixed buffer that
 * becomes an IDAT chunk whenever it fills. The first failure clears `ok`, which skips the
 * remaining steps, and the cleanup still runs.
 */
#include "platform/storage/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

namespace mk {
namespace {

constexpr size_t kChunk = 1 << 18; // IDAT data per chunk

// PNG numbers are big-endian: 258 goes out as 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

// One chunk: length, type, data, CRC of type and data.
bool writeChunk(FILE* f, const char* type, const uint8_t* data, size_t size) {
    std::vector<uint8_t> head;
    // The length counts the data alone, not the type or the CRC.
    put32(head, uint32_t(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) crc = crc32(crc, data, uInt(size));
    std::vector<uint8_t> tail;
    put32(tail, uint32_t(crc));
    return std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
           (size == 0 || std::fwrite(data, 1, size, f) == size) && std::fwrite(tail.data(), 1, 4, f) == 4;
}

} // namespace

std::string PngWriter::write(const std::string& path, const uint8_t* rgba, int width, int height, int pitch) {
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return "no pixels";
    // Cleared so that the final message does not report an error left over from earlier calls.
    errno = 0;
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return std::strerror(errno);

    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    bool ok =
        std::fwrite(signature, 1, 8, f.get()) == 8 && writeChunk(f.get(), "IHDR", ihdr.data(), ihdr.size());

    // Zeroed so that zlib uses its own allocators, and so that deflateEnd has nothing to free when
    // the header failed and deflateInit2 was skipped.
    z_stream z{};
    if (ok && deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return "the compressor did not start";
    const size_t rowBytes = size_t(width) * 4;
    // One byte more than the pixels, for the filter number that starts each PNG row.
    std::vector<uint8_t> row(rowBytes + 1);
    std::vector<uint8_t> out(kChunk);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // Runs deflate until the current row is consumed or, with Z_FINISH, until the stream has
    // ended. A full buffer is written out and emptied before going round again, since zlib may
    // still hold output.
    auto drain = [&](int flush) {
        for (;;) {
            int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) return false;
            if (z.avail_out == 0) {
                if (!writeChunk(f.get(), "IDAT", out.data(), out.size())) return false;
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                continue;
            }
            if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_in == 0) return true;
        }
    };
    for (int y = 0; ok && y < height; ++y) {
        const uint8_t* cur = rgba + size_t(y) * size_t(pitch);
        row[0] = 2; // up
        // The row above the first counts as zeros, so its differences are the pixels themselves.
        if (y == 0) {
            std::memcpy(row.data() + 1, cur, rowBytes);
        } else {
            // Differences use the source pixels above, not the filtered row. They wrap modulo 256:
            // 5 - 10 is stored as 251, and a reader adding 10 gets 5 back.
            const uint8_t* prev = cur - pitch;
            uint8_t* o = row.data() + 1;
            for (size_t i = 0; i < rowBytes; ++i)
                o[i] = uint8_t(cur[i] - prev[i]);
        }
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        ok = drain(Z_NO_FLUSH);
    }
    if (ok) {
        z.next_in = nullptr;
        z.avail_in = 0;
        ok = drain(Z_FINISH);
    }
    // Taken before the stream is released: the bytes of the last, partly filled buffer.
    const size_t pending = out.size() - z.avail_out;
    deflateEnd(&z);
    ok = ok && (pending == 0 || writeChunk(f.get(), "IDAT", out.data(), pending)) &&
         writeChunk(f.get(), "IEND", nullptr, 0);
    // Pushes out what stdio still buffers, so a full disk shows up here rather than unnoticed at
    // the close.
    ok = ok && std::fflush(f.get()) == 0;
    if (!ok) return errno != 0 ? std::strerror(errno) : "the file could not be written";
    return {};
}

} // namespace mk
