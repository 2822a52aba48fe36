#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavrin_zip::detail {

// Bits of a DEFLATE stream, least significant first. A bit read past the end of the input
// reads as 0 and sets `overrun`: the decoder decides from that flag which symbols may still
// complete. `refill` keeps up to 64 bits ahead so the table decoder can peek whole codes;
// `available` tells how many of them are real input.
struct BitReader
{
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0; // next input byte not yet in bitBuffer
    std::uint64_t bitBuffer = 0;
    unsigned bitCount = 0; // real bits in bitBuffer
    bool overrun = false;

    void refill()
    {
        if (size - pos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, data + pos, 8);
            if constexpr (std::endian::native == std::endian::big) {
                word = __builtin_bswap64(word);
            }
            // Bits above bitCount are the same input bits again, so OR-ing is harmless.
            bitBuffer |= word << bitCount;
            pos += (63 - bitCount) >> 3;
            bitCount |= 56;
            return;
        }
        while (bitCount <= 56 && pos < size) {
            bitBuffer |= static_cast<std::uint64_t>(data[pos++]) << bitCount;
            bitCount += 8;
        }
    }

    std::uint64_t available() const
    {
        return bitCount + 8 * static_cast<std::uint64_t>(size - pos);
    }

    unsigned getBit()
    {
        if (bitCount == 0) {
            if (pos >= size) {
                overrun = true;
                return 0;
            }
            bitBuffer = data[pos++];
            bitCount = 8;
        }
        const unsigned bit = static_cast<unsigned>(bitBuffer & 1);
        bitBuffer >>= 1;
        --bitCount;
        return bit;
    }

    std::uint32_t getBits(unsigned n)
    {
        if (n <= bitCount) {
            const auto value = static_cast<std::uint32_t>(bitBuffer & ((1ull << n) - 1));
            bitBuffer >>= n;
            bitCount -= n;
            return value;
        }
        std::uint32_t value = 0;
        for (unsigned i = 0; i < n; ++i) {
            value |= getBit() << i;
        }
        return value;
    }

    void consume(unsigned n)
    {
        bitBuffer >>= n;
        bitCount -= n;
    }

    // Drops the bits left in the current byte and gives back the whole bytes still buffered,
    // so byte-aligned data can be read straight from `data` at `pos`.
    void alignToByte()
    {
        pos -= bitCount / 8;
        bitBuffer = 0;
        bitCount = 0;
    }
};

} // namespace tavrin_zip::detail
