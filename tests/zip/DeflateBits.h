#pragma once

// Hand-written DEFLATE bits for tests: fields least significant bit first, Huffman codes most
// significant bit first, and the fixed and canonical codes the decoder must understand.

#include <cstdint>
#include <vector>

struct DeflateBits
{
    std::vector<std::uint8_t> bytes;
    int used = 0; // bits used in the last byte

    void put(std::uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (used == 0) {
                bytes.push_back(0);
            }
            bytes.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << used);
            used = (used + 1) % 8;
        }
    }

    void code(std::uint32_t value, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            put((value >> i) & 1u, 1);
        }
    }

    void header(bool last, int type)
    {
        put(last ? 1 : 0, 1);
        put(static_cast<std::uint32_t>(type), 2);
    }

    void fixedSymbol(int symbol)
    {
        if (symbol < 144) {
            code(0x30 + symbol, 8);
        } else if (symbol < 256) {
            code(0x190 + symbol - 144, 9);
        } else if (symbol < 280) {
            code(symbol - 256, 7);
        } else {
            code(0xC0 + symbol - 280, 8);
        }
    }

    // A length/distance pair in a fixed block, for lengths up to 10 and distances up to 4.
    void fixedPair(int length, int distance)
    {
        fixedSymbol(257 + length - 3);
        code(static_cast<std::uint32_t>(distance - 1), 5);
    }

    void fixedLiterals(int count, int symbol)
    {
        for (int i = 0; i < count; ++i) {
            fixedSymbol(symbol);
        }
    }
};

// Canonical codes for the given lengths (0 = unused), as the format assigns them.
inline std::vector<std::uint32_t> canonicalCodes(const std::vector<int> &lengths)
{
    std::vector<int> count(16, 0);
    for (int length : lengths) {
        if (length > 0) {
            ++count[length];
        }
    }
    std::vector<std::uint32_t> next(16, 0);
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + static_cast<std::uint32_t>(count[bits - 1])) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] > 0) {
            codes[s] = next[lengths[s]]++;
        }
    }
    return codes;
}
