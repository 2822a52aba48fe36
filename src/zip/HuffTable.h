#pragma once

#include "zip/BitReader.h"

#include <array>
#include <cstdint>

namespace tavrin_zip::detail {

// A canonical Huffman code: code counts per length and the symbols in canonical order, plus a
// lookup of every code of up to kFastBits bits so that most symbols decode in one step. The
// lookup is filled from the same counts the bit-by-bit rule reads, shortest codes first, so the
// two agree on every bit pattern, also for over-subscribed or incomplete codes.
struct HuffTable
{
    static constexpr unsigned kFastBits = 10;

    std::array<std::uint16_t, 16> counts{};
    std::array<std::uint16_t, 288> symbols{};
    // (symbol << 4) | code length, or 0 when the code is longer than kFastBits
    std::array<std::uint16_t, 1u << kFastBits> fast{};

    // Fills the table from n code lengths (0 to 15, n at most 288). Never fails.
    void build(const std::uint8_t *lengths, unsigned n)
    {
        counts.fill(0);
        for (unsigned s = 0; s < n; ++s) {
            ++counts[lengths[s] & 15];
        }
        counts[0] = 0;
        std::array<std::uint16_t, 16> next{};
        for (unsigned len = 1; len < 16; ++len) {
            next[len] = static_cast<std::uint16_t>(next[len - 1] + counts[len - 1]);
        }
        for (unsigned s = 0; s < n; ++s) {
            const unsigned len = lengths[s] & 15;
            if (len != 0) {
                symbols[next[len]++] = static_cast<std::uint16_t>(s);
            }
        }
        fillFast();
    }

    // The canonical rule, one bit at a time: after each bit the code so far is compared with
    // the codes of the current length. A bit that overran the input may still complete a code
    // at the length reached, but the code is never extended past it. Returns -1 for no code.
    int decodeBitwise(BitReader &in) const
    {
        int code = 0;
        int first = 0;
        int index = 0;
        for (unsigned len = 1; len < 16; ++len) {
            code |= static_cast<int>(in.getBit());
            const int count = counts[len];
            if (code - count < first) {
                return symbols[index + (code - first)];
            }
            if (in.overrun) {
                return -1;
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    // Needs at least 15 real bits buffered (the caller has checked `available`).
    int decodeBuffered(BitReader &in) const
    {
        const std::uint16_t entry = fast[in.bitBuffer & ((1u << kFastBits) - 1)];
        if (entry != 0) {
            in.consume(entry & 15);
            return entry >> 4;
        }
        return decodeBitwise(in);
    }

private:
    void fillFast()
    {
        fast.fill(0);
        int first = 0;
        int index = 0;
        for (unsigned len = 1; len <= kFastBits; ++len) {
            const int count = counts[len];
            for (int k = 0; k < count; ++k) {
                const int code = first + k;
                if (code >= (1 << len)) {
                    break;
                }
                unsigned reversed = 0;
                for (unsigned b = 0; b < len; ++b) {
                    reversed |= ((static_cast<unsigned>(code) >> b) & 1u) << (len - 1 - b);
                }
                const auto entry = static_cast<std::uint16_t>((symbols[index + k] << 4) | len);
                for (unsigned p = reversed; p < (1u << kFastBits); p += 1u << len) {
                    if (fast[p] == 0) {
                        fast[p] = entry;
                    }
                }
            }
            index += count;
            first = (first + count) << 1;
        }
    }
};

} // namespace tavrin_zip::detail
