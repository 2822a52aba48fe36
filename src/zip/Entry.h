#pragma once

#include <cstdint>
#include <string>

namespace tavrin_zip {

// One central-directory record as read. Every value comes from the central directory, never
// from the local header, so entries written with a trailing data descriptor read correctly.
struct Entry
{
    std::string name; // the bytes as stored; bit 11 of flags says whether they are UTF-8
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t localHeaderOffset = 0;
};

} // namespace tavrin_zip
