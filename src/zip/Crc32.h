#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrin_zip {

namespace detail {

constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        }
        table[n] = c;
    }
    return table;
}

inline constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

} // namespace detail

// The CRC-32 of zip archives. Pass the previous result as `start` to continue over more bytes.
inline std::uint32_t crc32(const void *data, std::size_t length, std::uint32_t start = 0)
{
    const auto *p = static_cast<const std::uint8_t *>(data);
    std::uint32_t c = ~start;
    for (std::size_t i = 0; i < length; ++i) {
        c = detail::kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    }
    return ~c;
}

} // namespace tavrin_zip
