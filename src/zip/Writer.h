#pragma once

#include "zip/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin_zip {

// Builds a plain zip archive (no ZIP64) in memory from entries already in their final form:
// stored bytes, or a raw DEFLATE stream the caller made, with the CRC-32 and sizes the caller
// computed. It never compresses. Every entry carries the same timestamp, so an archive
// depends only on its contents and their order.
class Writer
{
public:
    struct Record
    {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t uncompressedSize = 0;
        std::uint32_t localHeaderOffset = 0;
    };

    // The reader takes an entry count of 0xFFFF for a ZIP64 marker, so one entry less is the
    // most a plain archive can hold.
    static constexpr std::size_t kMaxEntries = 65534;

    std::vector<std::uint8_t> body;
    std::vector<Record> records;
    std::string error; // the last failure; a success never clears it
    bool finished = false;

    bool add(const std::string &name, std::uint16_t method, const void *bytes, std::size_t length,
             std::uint32_t crc, std::uint64_t uncompressedSize)
    {
        if (finished) {
            return fail("writer already finished");
        }
        if (method != 0 && method != 8) {
            return fail("unsupported compression method");
        }
        if (name.empty() || name.size() > 65535) {
            return fail("invalid entry name");
        }
        if (records.size() >= kMaxEntries) {
            return fail("too many entries (ZIP64 not supported)");
        }
        if (std::uint64_t(length) >= 4294967296ull || uncompressedSize >= 4294967296ull) {
            return fail("entry too large (ZIP64 not supported)");
        }
        if (method == 0 && uncompressedSize != length) {
            return fail("stored entry size mismatch");
        }
        if (std::uint64_t(body.size()) + 30 + name.size() + length >= 4294967296ull) {
            return fail("archive too large (ZIP64 not supported)");
        }
        Record record;
        record.name = name;
        record.method = method;
        record.crc = crc;
        record.compressedSize = static_cast<std::uint32_t>(length);
        record.uncompressedSize = static_cast<std::uint32_t>(uncompressedSize);
        record.localHeaderOffset = static_cast<std::uint32_t>(body.size());
        detail::wr32(body, 0x04034b50);
        detail::wr16(body, 20);
        detail::wr16(body, kFlags);
        detail::wr16(body, method);
        detail::wr16(body, kTime);
        detail::wr16(body, kDate);
        detail::wr32(body, crc);
        detail::wr32(body, record.compressedSize);
        detail::wr32(body, record.uncompressedSize);
        detail::wr16(body, static_cast<std::uint16_t>(name.size()));
        detail::wr16(body, 0);
        body.insert(body.end(), name.begin(), name.end());
        const auto *p = static_cast<const std::uint8_t *>(bytes);
        if (length != 0) {
            body.insert(body.end(), p, p + length);
        }
        records.push_back(std::move(record));
        return true;
    }

    // Replaces `out` with the whole archive. A failure leaves the writer unfinished.
    bool finish(std::vector<std::uint8_t> &out)
    {
        if (finished) {
            return fail("writer already finished");
        }
        std::vector<std::uint8_t> directory;
        for (const Record &record : records) {
            detail::wr32(directory, 0x02014b50);
            detail::wr16(directory, 20);
            detail::wr16(directory, 20);
            detail::wr16(directory, kFlags);
            detail::wr16(directory, record.method);
            detail::wr16(directory, kTime);
            detail::wr16(directory, kDate);
            detail::wr32(directory, record.crc);
            detail::wr32(directory, record.compressedSize);
            detail::wr32(directory, record.uncompressedSize);
            detail::wr16(directory, static_cast<std::uint16_t>(record.name.size()));
            detail::wr16(directory, 0); // extra field
            detail::wr16(directory, 0); // comment
            detail::wr16(directory, 0); // disk number
            detail::wr16(directory, 0); // internal attributes
            detail::wr32(directory, 0); // external attributes
            detail::wr32(directory, record.localHeaderOffset);
            directory.insert(directory.end(), record.name.begin(), record.name.end());
        }
        if (std::uint64_t(body.size()) + directory.size() + 22 > 4294967295ull) {
            return fail("archive too large (ZIP64 not supported)");
        }
        std::vector<std::uint8_t> end;
        detail::wr32(end, 0x06054b50);
        detail::wr16(end, 0);
        detail::wr16(end, 0);
        detail::wr16(end, static_cast<std::uint16_t>(records.size()));
        detail::wr16(end, static_cast<std::uint16_t>(records.size()));
        detail::wr32(end, static_cast<std::uint32_t>(directory.size()));
        detail::wr32(end, static_cast<std::uint32_t>(body.size()));
        detail::wr16(end, 0);

        out.clear();
        out.reserve(body.size() + directory.size() + end.size());
        out.insert(out.end(), body.begin(), body.end());
        out.insert(out.end(), directory.begin(), directory.end());
        out.insert(out.end(), end.begin(), end.end());
        finished = true;
        std::vector<std::uint8_t>().swap(body);
        return true;
    }

private:
    static constexpr std::uint16_t kFlags = 0x0800; // names are UTF-8
    static constexpr std::uint16_t kTime = 0;       // 00:00:00
    static constexpr std::uint16_t kDate = 0x5021;  // 1 January 2020

    bool fail(const char *text)
    {
        error = text;
        return false;
    }
};

} // namespace tavrin_zip
