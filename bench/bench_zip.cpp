// Inflate throughput of the program's own decoder beside zlib's on the same raw DEFLATE
// streams, in MB/s of output. Prints figures; asserts nothing.

#include "zip/Inflate.h"

#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes sample(const std::string &kind, std::size_t size)
{
    std::mt19937 random(7);
    Bytes data;
    data.reserve(size + 16);
    if (kind == "text") {
        static const char *words[] = {"truss", "hoist", "fixture", "stage",   "the",
                                      "of",    "load",  "deck",    "rigging", "universe"};
        while (data.size() < size) {
            const std::string word = words[random() % 10];
            data.insert(data.end(), word.begin(), word.end());
            data.push_back((random() % 11) == 0 ? '\n' : ' ');
        }
    } else if (kind == "mesh") {
        // float vertex data with repeating structure, as in the models of fixture archives
        std::normal_distribution<float> jitter(0.0f, 0.01f);
        while (data.size() < size) {
            const float v[3] = {std::floor(jitter(random) * 1000.0f) / 10.0f, 0.25f,
                                static_cast<float>(data.size() % 977)};
            const auto *p = reinterpret_cast<const std::uint8_t *>(v);
            data.insert(data.end(), p, p + sizeof v);
        }
    } else {
        while (data.size() < size) {
            data.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    data.resize(size);
    return data;
}

Bytes deflateRaw(const Bytes &data, int level)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef *>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

bool zlibInflate(const Bytes &stream, Bytes &out, std::size_t size)
{
    out.resize(size);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef *>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

template <typename F> double megabytesPerSecond(std::size_t bytes, F &&run)
{
    run(); // warm-up
    int rounds = 0;
    const auto start = Clock::now();
    double seconds = 0.0;
    do {
        run();
        ++rounds;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.5);
    return static_cast<double>(bytes) * rounds / seconds / 1e6;
}

} // namespace

int main()
{
    const std::size_t size = 16 * 1024 * 1024;
    std::printf("%-18s %10s %12s %12s %8s\n", "stream", "ratio", "ours MB/s", "zlib MB/s",
                "ours/zlib");
    for (const char *kind : {"text", "mesh", "noise"}) {
        for (int level : {1, 6, 9}) {
            const Bytes data = sample(kind, size);
            const Bytes stream = deflateRaw(data, level);
            Bytes ours;
            Bytes reference;
            const double own = megabytesPerSecond(size, [&] {
                if (!tavrin_zip::detail::inflateRaw(stream.data(), stream.size(), size, ours) ||
                    ours.size() != size) {
                    std::fprintf(stderr, "decode failed\n");
                }
            });
            const double zlib = megabytesPerSecond(size, [&] {
                if (!zlibInflate(stream, reference, size)) {
                    std::fprintf(stderr, "zlib decode failed\n");
                }
            });
            const std::string name = std::string(kind) + " level " + std::to_string(level);
            std::printf("%-18s %10.2f %12.1f %12.1f %8.2f%s\n", name.c_str(),
                        static_cast<double>(size) / stream.size(), own, zlib, own / zlib,
                        ours == data ? "" : "  (output differs!)");
        }
    }
    return 0;
}
