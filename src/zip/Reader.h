#pragma once

#include "zip/ByteOrder.h"
#include "zip/Entry.h"
#include "zip/Inflate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin_zip {

// A read-only view of a zip archive held in the caller's memory. It keeps a pointer to the
// bytes and copies nothing, so the bytes must outlive the reader and stay unchanged. It reads
// plain archives only: anything that needs ZIP64 is refused with status 2.
class Reader
{
public:
    enum Status : std::uint32_t { Ok = 0, NotZip = 1, NeedsZip64 = 2 };

    // No entry inflates past this, whatever its directory record says.
    static constexpr std::size_t kMaxEntryOutput = std::size_t(1) << 30;

    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
    std::vector<Entry> entries; // central-directory order; names may repeat
    std::uint32_t status = NotZip;

    bool open(const void *bytes, std::size_t length)
    {
        data = static_cast<const std::uint8_t *>(bytes);
        size = length;
        entries.clear();
        status = NotZip;
        if (data == nullptr || size < 22) {
            return false;
        }
        const std::size_t lowest = size > 65557 ? size - 65557 : 0;
        std::size_t at = size - 22;
        for (;;) {
            if (detail::rd32(data + at) == 0x06054b50) {
                break;
            }
            if (at == lowest) {
                return false;
            }
            --at;
        }
        const std::uint8_t *end = data + at;
        const std::uint16_t count = detail::rd16(end + 10);
        const std::uint32_t directorySize = detail::rd32(end + 12);
        const std::uint32_t directoryOffset = detail::rd32(end + 16);
        if (count == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
            status = NeedsZip64;
            return false;
        }
        if (std::uint64_t(directoryOffset) + directorySize > size) {
            return false;
        }
        const std::uint8_t *record = data + directoryOffset;
        const std::uint8_t *const directoryEnd = record + directorySize;
        for (unsigned read = 0; read < count && directoryEnd - record >= 46; ++read) {
            if (detail::rd32(record) != 0x02014b50) {
                return false;
            }
            Entry entry;
            entry.flags = detail::rd16(record + 8);
            entry.method = detail::rd16(record + 10);
            entry.crc = detail::rd32(record + 16);
            entry.compressedSize = detail::rd32(record + 20);
            entry.uncompressedSize = detail::rd32(record + 24);
            const std::uint16_t nameLength = detail::rd16(record + 28);
            const std::uint16_t extraLength = detail::rd16(record + 30);
            const std::uint16_t commentLength = detail::rd16(record + 32);
            entry.localHeaderOffset = detail::rd32(record + 42);
            if (entry.compressedSize == 0xFFFFFFFFu || entry.uncompressedSize == 0xFFFFFFFFu ||
                entry.localHeaderOffset == 0xFFFFFFFFu) {
                entries.clear();
                status = NeedsZip64;
                return false;
            }
            if (directoryEnd - (record + 46) < nameLength) {
                return false;
            }
            entry.name.assign(reinterpret_cast<const char *>(record + 46), nameLength);
            entries.push_back(std::move(entry));
            const std::size_t step = std::size_t(46) + nameLength + extraLength + commentLength;
            if (std::size_t(directoryEnd - record) < step) {
                break; // the directory ends inside this record's extra field or comment
            }
            record += step;
        }
        status = Ok;
        return true;
    }

    // Writes the uncompressed bytes of `entry` (an element of `entries`) into `out`. Fails for
    // encryption, methods other than stored and deflate, data outside the archive, a broken
    // stream, and an output that grows past the entry's declared uncompressed size or
    // kMaxEntryOutput.
    bool extract(const Entry &entry, std::vector<std::uint8_t> &out) const
    {
        out.clear();
        if ((entry.flags & 1) != 0 || (entry.method != 0 && entry.method != 8)) {
            return false;
        }
        const std::uint64_t header = entry.localHeaderOffset;
        if (data == nullptr || header + 30 > size || detail::rd32(data + header) != 0x04034b50) {
            return false;
        }
        const std::uint64_t start =
            header + 30 + detail::rd16(data + header + 26) + detail::rd16(data + header + 28);
        if (start + entry.compressedSize > size) {
            return false;
        }
        const std::uint8_t *compressed = data + start;
        if (entry.method == 0) {
            out.assign(compressed, compressed + entry.compressedSize);
            return true;
        }
        const std::size_t limit = std::min<std::size_t>(entry.uncompressedSize, kMaxEntryOutput);
        if (!detail::inflateLimited(compressed, entry.compressedSize, entry.uncompressedSize, out,
                                    limit, nullptr)) {
            return false;
        }
        // A pair that starts below the limit is copied whole; what lands past it is refused.
        return out.size() <= limit;
    }

    std::string extractString(const std::string &name) const
    {
        for (const Entry &entry : entries) {
            if (entry.name == name) {
                std::vector<std::uint8_t> bytes;
                if (!extract(entry, bytes)) {
                    return {};
                }
                return std::string(bytes.begin(), bytes.end());
            }
        }
        return {};
    }
};

} // namespace tavrin_zip
