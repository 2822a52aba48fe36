#pragma once

// zlib as the reference the program's own decoder is measured against; tests only.

#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ZlibOracle {

using Bytes = std::vector<std::uint8_t>;

inline Bytes deflateRaw(const Bytes &data, int level, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
    z.next_in = const_cast<Bytef *>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// True when the stream ends properly; `out` holds whatever zlib could decode.
inline bool inflateRaw(const std::uint8_t *data, std::size_t size, std::size_t capacity, Bytes &out)
{
    z_stream z{};
    inflateInit2(&z, -15);
    out.resize(capacity);
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// Sample inputs: prose-like text, bytes of a skewed distribution and uniform noise, which zlib
// stores rather than compresses.
inline Bytes sample(const std::string &kind, std::size_t size)
{
    std::mt19937 random(20201);
    Bytes data;
    data.reserve(size);
    if (kind == "text") {
        static const char *words[] = {"truss",   "hoist", "fixture",  "stage", "the",  "of",
                                      "rigging", "point", "load",     "deck",  "and",  "cable",
                                      "DMX",     "patch", "universe", "beam",  "yoke", "clamp"};
        while (data.size() < size) {
            const std::string word = words[random() % 18];
            data.insert(data.end(), word.begin(), word.end());
            data.push_back((random() % 11) == 0 ? '\n' : ' ');
        }
    } else if (kind == "skewed") {
        std::geometric_distribution<int> geometric(0.08);
        while (data.size() < size) {
            data.push_back(static_cast<std::uint8_t>(geometric(random) & 0xFF));
        }
    } else {
        while (data.size() < size) {
            data.push_back(static_cast<std::uint8_t>(random() & 0xFF));
        }
    }
    data.resize(size);
    return data;
}

} // namespace ZlibOracle
