// Raw DEFLATE decoding: every stream zlib writes decodes to the bytes it was made from, cut
// streams fail as zlib's do, and the edges of the format (caps, distances, repeat codes, the
// last bits of the input) give exactly the documented result and output.
#include "zip/Inflate.h"

#include "DeflateBits.h"
#include "ZlibOracle.h"

#include <QtTest>

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {

constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct ClStep
{
    int symbol;
    int extra = 0;
};

// A dynamic block header from code-length code lengths (by symbol) and the sequence of
// code-length symbols with their extra bits.
void dynamicHeader(DeflateBits &bits, int hlit, int hdist, const std::vector<int> &clLengths,
                   const std::vector<ClStep> &steps)
{
    bits.put(static_cast<std::uint32_t>(hlit), 5);
    bits.put(static_cast<std::uint32_t>(hdist), 5);
    int n = 19;
    while (n > 4 && clLengths[kOrder[n - 1]] == 0) {
        --n;
    }
    bits.put(static_cast<std::uint32_t>(n - 4), 4);
    for (int i = 0; i < n; ++i) {
        bits.put(static_cast<std::uint32_t>(clLengths[kOrder[i]]), 3);
    }
    const std::vector<std::uint32_t> codes = canonicalCodes(clLengths);
    for (const ClStep &step : steps) {
        bits.code(codes[step.symbol], clLengths[step.symbol]);
        if (step.symbol == 16) {
            bits.put(static_cast<std::uint32_t>(step.extra), 2);
        } else if (step.symbol == 17) {
            bits.put(static_cast<std::uint32_t>(step.extra), 3);
        } else if (step.symbol == 18) {
            bits.put(static_cast<std::uint32_t>(step.extra), 7);
        }
    }
}

// Code lengths 1 for the symbols 1 and `other`: code 0 is symbol 1, code 1 is `other`.
std::vector<int> twoCodeLengths(int other)
{
    std::vector<int> lengths(19, 0);
    lengths[1] = 1;
    lengths[other] = 1;
    return lengths;
}

Bytes repeat(std::size_t n, std::uint8_t byte)
{
    return Bytes(n, byte);
}

Bytes text(const char *s)
{
    return Bytes(s, s + std::strlen(s));
}

} // namespace

class tst_ZipInflate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void edges_data();
    void edges();
    void equalsZlib_data();
    void equalsZlib();
    void cutStreamsFailLikeZlib_data();
    void cutStreamsFailLikeZlib();
    void expectedSizeOnlySizesTheBuffer();
};

void tst_ZipInflate::edges_data()
{
    QTest::addColumn<Bytes>("stream");
    QTest::addColumn<int>("maxOut");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<Bytes>("output");

    auto fixed = [](auto body) {
        DeflateBits bits;
        bits.header(true, 1);
        body(bits);
        return bits.bytes;
    };

    QTest::newRow("100 literals under a cap of 100") << fixed([](DeflateBits &b) {
        b.fixedLiterals(100, 'a');
        b.fixedSymbol(256);
    }) << 100 << true << false << repeat(100, 'a');
    QTest::newRow("101 literals over a cap of 100") << fixed([](DeflateBits &b) {
        b.fixedLiterals(101, 'a');
        b.fixedSymbol(256);
    }) << 100 << false << true << repeat(100, 'a');
    QTest::newRow("a pair starting below the cap is copied whole") << fixed([](DeflateBits &b) {
        b.fixedLiterals(99, 'a');
        b.fixedPair(10, 1);
        b.fixedSymbol(256);
    }) << 100 << true << false << repeat(109, 'a');
    QTest::newRow("distance equal to the output copies from the first byte")
        << fixed([](DeflateBits &b) {
               for (char c : {'a', 'b', 'c'}) {
                   b.fixedSymbol(c);
               }
               b.fixedPair(3, 3);
               b.fixedSymbol(256);
           })
        << 0 << true << false << text("abcabc");
    QTest::newRow("distance one beyond the output") << fixed([](DeflateBits &b) {
        for (char c : {'a', 'b', 'c'}) {
            b.fixedSymbol(c);
        }
        b.fixedPair(3, 4);
        b.fixedSymbol(256);
    }) << 0 << false << false << text("abc");
    QTest::newRow("overlapping copy repeats bytes") << fixed([](DeflateBits &b) {
        b.fixedSymbol('x');
        b.fixedPair(5, 1);
        b.fixedSymbol(256);
    }) << 0 << true << false << repeat(6, 'x');
    QTest::newRow("literal/length symbol 286")
        << fixed([](DeflateBits &b) { b.fixedSymbol(286); }) << 0 << false << false << Bytes();
    QTest::newRow("fixed distance code 30") << fixed([](DeflateBits &b) {
        b.fixedSymbol('x');
        b.fixedSymbol(257);
        b.code(30, 5);
        b.put(0, 16);
    }) << 0 << false << false << text("x");
    QTest::newRow("end-of-block missing only its last zero bit") << [] {
        // 3 header bits, seven 9-bit literals and 6 of the 7 end-of-block bits: 72 bits.
        DeflateBits b;
        b.header(true, 1);
        b.fixedLiterals(7, 200);
        b.code(0, 6);
        return b.bytes;
    }() << 0 << true << false << repeat(7, 200);
    QTest::newRow("end-of-block missing two bits") << Bytes{0x03} << 0 << false << false << Bytes();
    QTest::newRow("a block that is not the last ends the input") << [] {
        DeflateBits b;
        b.header(false, 1);
        b.fixedSymbol('q');
        b.fixedSymbol(256);
        return b.bytes;
    }() << 0 << false << false << text("q");
    QTest::newRow("bytes after the final block are ignored") << [] {
        DeflateBits b;
        b.header(true, 1);
        b.fixedSymbol('z');
        b.fixedSymbol(256);
        b.put(0xFFFFFF, 24);
        return b.bytes;
    }() << 0 << true << false << text("z");
    QTest::newRow("empty input") << Bytes() << 0 << false << false << Bytes();
    QTest::newRow("block type 3") << Bytes{0x07} << 0 << false << false << Bytes();

    QTest::newRow("stored block with a wrong complement")
        << Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 'x', 'y', 'z'} << 0 << true << false << text("xyz");
    QTest::newRow("stored block shorter than its length")
        << Bytes{0x01, 0x05, 0x00, 0xFA, 0xFF, 'x', 'y', 'z'} << 0 << false << false << Bytes();
    QTest::newRow("stored block over the cap copies nothing")
        << Bytes{0x01, 0x03, 0x00, 0xFC, 0xFF, 'x', 'y', 'z'} << 2 << false << true << Bytes();
    QTest::newRow("stored header cut") << Bytes{0x01, 0x03, 0x00} << 0 << false << false << Bytes();

    // 257 lengths: zeros, 1 for 'A', zeros, 1 for end-of-block; the distance length follows.
    const std::vector<ClStep> lengthsForA = {{18, 54}, {1}, {18, 127}, {18, 41}, {1}};
    QTest::newRow("repeat code 18 cut at the last length") << [&] {
        DeflateBits b;
        b.header(true, 2);
        std::vector<ClStep> steps = lengthsForA;
        steps.push_back({18, 127}); // 138 zeros where one length is left
        dynamicHeader(b, 0, 0, twoCodeLengths(18), steps);
        b.code(0, 1); // 'A'
        b.code(1, 1); // end of block
        return b.bytes;
    }() << 0 << true << false << text("A");
    {
        // 'A' is the one-bit code 0: the zero bits padding the last byte read as 'A', one more
        // 'A' is completed by the first missing bit, and then nothing but an end may follow.
        DeflateBits b;
        b.header(true, 2);
        std::vector<ClStep> steps = lengthsForA;
        steps.push_back({1}); // the one distance code
        dynamicHeader(b, 0, 0, twoCodeLengths(18), steps);
        const std::size_t padding = static_cast<std::size_t>((8 - b.used) % 8);
        QTest::newRow("after the input ends only an end-of-block code is taken")
            << b.bytes << 0 << false << false << repeat(padding + 1, 'A');
    }
    QTest::newRow("code-length sequence starting with repeat code 16") << [] {
        DeflateBits b;
        b.header(true, 2);
        dynamicHeader(b, 0, 0, twoCodeLengths(16), {{16, 0}, {1}, {1}});
        b.put(0, 16);
        return b.bytes;
    }() << 0 << false << false << Bytes();
    QTest::newRow("more than 286 literal/length codes") << [] {
        DeflateBits b;
        b.header(true, 2);
        b.put(30, 5);
        b.put(0, 32);
        return b.bytes;
    }() << 0 << false << false << Bytes();
    QTest::newRow("dynamic header cut") << [&] {
        DeflateBits b;
        b.header(true, 2);
        std::vector<ClStep> steps = lengthsForA;
        steps.push_back({1});
        dynamicHeader(b, 0, 0, twoCodeLengths(18), steps);
        b.bytes.resize(b.bytes.size() - 1);
        return b.bytes;
    }() << 0 << false << false << Bytes();
}

void tst_ZipInflate::edges()
{
    QFETCH(Bytes, stream);
    QFETCH(int, maxOut);
    QFETCH(bool, ok);
    QFETCH(bool, truncated);
    QFETCH(Bytes, output);

    Bytes out{1, 2, 3};
    bool wasTruncated = true;
    QCOMPARE(tavrin_zip::detail::inflateRaw(stream.data(), stream.size(), 0, out,
                                            static_cast<std::size_t>(maxOut), &wasTruncated),
             ok);
    QCOMPARE(wasTruncated, truncated);
    QCOMPARE(out, output);
}

void tst_ZipInflate::equalsZlib_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("strategy");

    for (const char *kind : {"text", "skewed", "noise"}) {
        for (int level : {0, 1, 6, 9}) {
            QTest::addRow("%s level %d", kind, level) << kind << level << Z_DEFAULT_STRATEGY;
        }
        QTest::addRow("%s fixed codes", kind) << kind << 6 << Z_FIXED;
        QTest::addRow("%s Huffman only", kind) << kind << 6 << Z_HUFFMAN_ONLY;
        QTest::addRow("%s runs", kind) << kind << 6 << Z_RLE;
    }
}

void tst_ZipInflate::equalsZlib()
{
    QFETCH(QString, kind);
    QFETCH(int, level);
    QFETCH(int, strategy);

    const Bytes data = ZlibOracle::sample(kind.toStdString(), 300000);
    const Bytes stream = ZlibOracle::deflateRaw(data, level, strategy);
    Bytes reference;
    QVERIFY(ZlibOracle::inflateRaw(stream.data(), stream.size(), data.size() + 1, reference));
    Bytes out;
    QVERIFY(tavrin_zip::detail::inflateRaw(stream.data(), stream.size(), data.size(), out));
    QVERIFY(out == reference);
    QVERIFY(out == data);
}

void tst_ZipInflate::cutStreamsFailLikeZlib_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("level");
    QTest::newRow("text") << "text" << 6;
    QTest::newRow("skewed") << "skewed" << 9;
    QTest::newRow("noise, stored") << "noise" << 6;
    QTest::newRow("text, fixed codes") << "text" << -1;
}

void tst_ZipInflate::cutStreamsFailLikeZlib()
{
    QFETCH(QString, kind);
    QFETCH(int, level);

    const Bytes data = ZlibOracle::sample(kind.toStdString(), 100000);
    const Bytes stream =
        level < 0 ? ZlibOracle::deflateRaw(data, 6, Z_FIXED) : ZlibOracle::deflateRaw(data, level);
    std::vector<std::size_t> cuts;
    for (std::size_t k = 1; k < 40; ++k) {
        cuts.push_back(stream.size() * k / 40);
    }
    for (std::size_t back = 1; back <= 8; ++back) {
        cuts.push_back(stream.size() - back);
    }
    for (std::size_t cut : cuts) {
        Bytes ours;
        Bytes reference;
        const bool ourOk = tavrin_zip::detail::inflateRaw(stream.data(), cut, 0, ours);
        const bool zlibOk = ZlibOracle::inflateRaw(stream.data(), cut, data.size() + 1, reference);
        if (ourOk) {
            // Only a final end-of-block code short of a lone zero bit may still succeed.
            QVERIFY2(ours == data, qPrintable(QString("cut at %1").arg(cut)));
            continue;
        }
        QVERIFY2(!zlibOk, qPrintable(QString("cut at %1").arg(cut)));
        // Both decoded the same bytes, but for the last symbol, which either may have left out.
        const std::size_t common = std::min(ours.size(), reference.size());
        const std::size_t checked = common > 258 ? common - 258 : 0;
        QVERIFY2(std::equal(ours.begin(), ours.begin() + checked, reference.begin()),
                 qPrintable(QString("cut at %1").arg(cut)));
        QVERIFY(ours.size() + 65535 + 258 >= reference.size());
    }
}

void tst_ZipInflate::expectedSizeOnlySizesTheBuffer()
{
    const Bytes data = ZlibOracle::sample("text", 5000);
    const Bytes stream = ZlibOracle::deflateRaw(data, 6);
    for (std::size_t expected :
         {std::size_t(0), std::size_t(10), data.size(), std::size_t(1) << 40}) {
        Bytes out;
        QVERIFY(tavrin_zip::detail::inflateRaw(stream.data(), stream.size(), expected, out));
        QVERIFY(out == data);
        QVERIFY(out.capacity() <= std::max<std::size_t>(stream.size() * 1100, data.size() * 2));
    }
}

QTEST_APPLESS_MAIN(tst_ZipInflate)
#include "tst_ZipInflate.moc"
