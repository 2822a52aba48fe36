#pragma once

// Raw DEFLATE decoding: stored, fixed-code and dynamic-code blocks, with an optional output cap
// for callers that must bound what a small input can expand to.

#include "zip/BitReader.h"
#include "zip/HuffTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tavrin_zip::detail {

inline constexpr std::array<std::uint16_t, 29> kLenBase = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<std::uint8_t, 29> kLenExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr std::array<std::uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                            4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                            9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
inline constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

inline constexpr std::size_t kMaxFirstAllocation = 268435456;
// Every symbol plus its extra bits and the distance code with its extra bits fit in 48 bits;
// with that much real input buffered, a symbol cannot run out of input halfway.
inline constexpr unsigned kWholeSymbolBits = 48;

// The output of one decode: a vector kept ahead of the written length, so the hot loop writes
// through a pointer and the vector is cut to length once at the end.
class InflateOutput
{
public:
    InflateOutput(std::vector<std::uint8_t> &out, std::size_t limit) : m_out(out), m_limit(limit) {}
    ~InflateOutput() { m_out.resize(m_length); }

    std::size_t length() const { return m_length; }
    bool atLimit() const { return m_length >= m_limit; }
    std::size_t limit() const { return m_limit; }

    void put(std::uint8_t byte)
    {
        if (m_length == m_out.size()) {
            grow(1);
        }
        m_out[m_length++] = byte;
    }

    void append(const std::uint8_t *bytes, std::size_t n)
    {
        if (m_length + n > m_out.size()) {
            grow(n);
        }
        std::memcpy(m_out.data() + m_length, bytes, n);
        m_length += n;
    }

    // Copies `length` bytes from `distance` back; overlapping copies repeat bytes as they go.
    void copyBack(std::size_t distance, std::size_t length)
    {
        if (m_length + length > m_out.size()) {
            grow(length);
        }
        std::uint8_t *to = m_out.data() + m_length;
        const std::uint8_t *from = to - distance;
        if (distance >= length) {
            std::memcpy(to, from, length);
        } else {
            for (std::size_t i = 0; i < length; ++i) {
                to[i] = from[i];
            }
        }
        m_length += length;
    }

private:
    void grow(std::size_t extra)
    {
        // Within the reserved capacity this only zeroes what is about to be written.
        const std::size_t wanted = m_length + extra;
        const std::size_t step = std::max<std::size_t>(m_out.size() / 2, 65536);
        std::size_t target = std::max(wanted, m_out.size() + step);
        if (m_out.capacity() > wanted) {
            target = std::min(target, m_out.capacity());
        }
        m_out.resize(target);
    }

    std::vector<std::uint8_t> &m_out;
    std::size_t m_length = 0;
    std::size_t m_limit;
};

struct FixedTables
{
    HuffTable literals;
    HuffTable distances;

    FixedTables()
    {
        std::array<std::uint8_t, 288> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        std::fill(lengths.begin() + 280, lengths.end(), 8);
        literals.build(lengths.data(), 288);
        std::array<std::uint8_t, 30> distanceLengths{};
        distanceLengths.fill(5);
        distances.build(distanceLengths.data(), 30);
    }
};

inline const FixedTables &fixedTables()
{
    static const FixedTables tables;
    return tables;
}

// Reads the header of a dynamic block and fills both tables. Fails when the header asks for
// too many codes, repeats a length before there is one, or runs out of input anywhere.
inline bool buildDynamicTables(BitReader &in, HuffTable &literals, HuffTable &distances)
{
    const unsigned hlit = in.getBits(5);
    const unsigned hdist = in.getBits(5);
    const unsigned hclen = in.getBits(4);
    if (in.overrun || hlit > 29 || hdist > 29) {
        return false;
    }
    std::array<std::uint8_t, 19> codeLengthLengths{};
    for (unsigned i = 0; i < hclen + 4; ++i) {
        codeLengthLengths[kOrder[i]] = static_cast<std::uint8_t>(in.getBits(3));
    }
    if (in.overrun) {
        return false;
    }
    HuffTable codeLengths;
    codeLengths.build(codeLengthLengths.data(), 19);

    const unsigned literalCount = hlit + 257;
    const unsigned total = literalCount + hdist + 1;
    std::array<std::uint8_t, 286 + 30> lengths{};
    unsigned i = 0;
    while (i < total) {
        const int symbol = codeLengths.decodeBitwise(in);
        if (symbol < 0 || in.overrun) {
            return false;
        }
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat = 0;
        if (symbol == 16) {
            if (i == 0) {
                return false;
            }
            value = lengths[i - 1];
            repeat = 3 + in.getBits(2);
        } else if (symbol == 17) {
            repeat = 3 + in.getBits(3);
        } else {
            repeat = 11 + in.getBits(7);
        }
        if (in.overrun) {
            return false;
        }
        // A repeat running past the last length is cut there rather than refused.
        repeat = std::min(repeat, total - i);
        std::fill_n(lengths.begin() + i, repeat, value);
        i += repeat;
    }
    literals.build(lengths.data(), literalCount);
    distances.build(lengths.data() + literalCount, hdist + 1);
    return true;
}

// Decodes the symbols of one block up to its end-of-block code.
inline bool inflateBlock(BitReader &in, const HuffTable &literals, const HuffTable &distances,
                         InflateOutput &out, bool *truncated)
{
    for (;;) {
        in.refill();
        const bool buffered = in.bitCount >= kWholeSymbolBits;
        const bool overrunBefore = in.overrun;
        const int symbol = buffered ? literals.decodeBuffered(in) : literals.decodeBitwise(in);
        if (symbol < 0) {
            return false;
        }
        // Past the end of the input only a lone zero bit ending the block is accepted.
        if (overrunBefore && symbol != 256) {
            return false;
        }
        if (symbol == 256) {
            return true;
        }
        if (out.atLimit()) {
            if (truncated) {
                *truncated = true;
            }
            return false;
        }
        if (symbol < 256) {
            out.put(static_cast<std::uint8_t>(symbol));
            continue;
        }
        if (symbol > 285) {
            return false;
        }
        const unsigned lengthIndex = static_cast<unsigned>(symbol) - 257;
        const std::size_t length = kLenBase[lengthIndex] + in.getBits(kLenExtra[lengthIndex]);
        const int distanceSymbol =
            buffered ? distances.decodeBuffered(in) : distances.decodeBitwise(in);
        if (distanceSymbol < 0 || distanceSymbol > 29) {
            return false;
        }
        const std::size_t distance =
            kDistBase[distanceSymbol] + in.getBits(kDistExtra[distanceSymbol]);
        if (distance > out.length()) {
            return false;
        }
        out.copyBack(distance, length);
        if (in.overrun) {
            return false;
        }
    }
}

inline bool inflateStored(BitReader &in, InflateOutput &out, bool *truncated)
{
    in.alignToByte();
    if (in.size - in.pos < 4) {
        return false;
    }
    const std::size_t length = in.data[in.pos] | (in.data[in.pos + 1] << 8);
    in.pos += 4; // the complement that follows is not checked
    if (in.size - in.pos < length) {
        return false;
    }
    if (out.length() + length > out.limit()) {
        if (truncated) {
            *truncated = true;
        }
        return false;
    }
    out.append(in.data + in.pos, length);
    in.pos += length;
    return true;
}

// The decoder behind inflateRaw, with the cap given as a plain limit (SIZE_MAX for none), so
// that a limit of 0 bytes can be asked for too.
inline bool inflateLimited(const std::uint8_t *src, std::size_t srcLen, std::size_t expectedSize,
                           std::vector<std::uint8_t> &out, std::size_t limit, bool *truncated)
{
    out.clear();
    if (truncated) {
        *truncated = false;
    }
    if (src == nullptr || srcLen == 0) {
        return false;
    }
    if (expectedSize != 0) {
        const std::size_t ratioBound =
            srcLen > kMaxFirstAllocation / 1100 ? kMaxFirstAllocation : srcLen * 1100;
        out.reserve(std::min({expectedSize, ratioBound, kMaxFirstAllocation}));
    }
    BitReader in;
    in.data = src;
    in.size = srcLen;
    InflateOutput output(out, limit);
    HuffTable literals;
    HuffTable distances;
    for (;;) {
        if (in.available() < 3) {
            return false;
        }
        const unsigned last = in.getBits(1);
        const unsigned type = in.getBits(2);
        bool ok = false;
        if (type == 0) {
            ok = inflateStored(in, output, truncated);
        } else if (type == 1) {
            const FixedTables &fixed = fixedTables();
            ok = inflateBlock(in, fixed.literals, fixed.distances, output, truncated);
        } else if (type == 2) {
            ok = buildDynamicTables(in, literals, distances) &&
                 inflateBlock(in, literals, distances, output, truncated);
        }
        if (!ok) {
            return false;
        }
        if (last) {
            return true;
        }
    }
}

// Decodes a raw DEFLATE stream (no zlib or gzip framing) into `out`, which is cleared first.
// `expectedSize` only sizes the first allocation; `maxOut` caps the output (0 for none) and
// sets *truncated when it stops the decode. On failure `out` keeps what was decoded.
inline bool inflateRaw(const std::uint8_t *src, std::size_t srcLen, std::size_t expectedSize,
                       std::vector<std::uint8_t> &out, std::size_t maxOut = 0,
                       bool *truncated = nullptr)
{
    const std::size_t limit = maxOut == 0 ? std::numeric_limits<std::size_t>::max() : maxOut;
    return inflateLimited(src, srcLen, expectedSize, out, limit, truncated);
}

} // namespace tavrin_zip::detail
