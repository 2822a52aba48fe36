// Zip reading: archives made by Python's zipfile (stored, deflated, with data descriptors, with
// the longest comment) extract byte for byte; damaged, ZIP64 and hostile archives are refused
// with the documented status, and no entry expands past what its directory record declares.
#include "zip/Crc32.h"
#include "zip/Reader.h"
#include "zip/Writer.h"

#include "ZlibOracle.h"

#include <QtTest>

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {

void put32(Bytes &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void put16(Bytes &bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

Bytes toBytes(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

struct Item
{
    std::string name;
    Bytes data;
    bool deflate = false;
    std::uint32_t crcOverride = 0;            // 0: the real CRC
    std::uint32_t declaredSize = 0xFFFFFFFFu; // 0xFFFFFFFF: the real size
};

Bytes archive(const std::vector<Item> &items)
{
    tavrin_zip::Writer writer;
    for (const Item &item : items) {
        const Bytes data = item.deflate ? ZlibOracle::deflateRaw(item.data, 6) : item.data;
        const std::uint32_t crc = item.crcOverride
                                      ? item.crcOverride
                                      : tavrin_zip::crc32(item.data.data(), item.data.size());
        const std::uint64_t size =
            item.declaredSize != 0xFFFFFFFFu ? item.declaredSize : item.data.size();
        if (!writer.add(item.name, item.deflate ? 8 : 0, data.data(), data.size(), crc, size)) {
            qFatal("%s", writer.error.c_str());
        }
    }
    Bytes out;
    writer.finish(out);
    return out;
}

// Offsets of the end record and of the first central-directory record of an archive we wrote.
std::size_t endRecord(const Bytes &zip)
{
    return zip.size() - 22;
}
std::size_t firstRecord(const Bytes &zip)
{
    const std::size_t end = endRecord(zip);
    return zip[end + 16] | (zip[end + 17] << 8) | (zip[end + 18] << 16) |
           (std::size_t(zip[end + 19]) << 24);
}

const QString kPython = QStringLiteral("/usr/bin/python3");

} // namespace

class tst_ZipReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pythonArchivesReadByteEqual_data();
    void pythonArchivesReadByteEqual();
    void open_data();
    void open();
    void extract_data();
    void extract();
    void extractStringTakesTheFirstOfTwoNames();
};

void tst_ZipReader::pythonArchivesReadByteEqual_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("stored") << "stored";
    QTest::newRow("deflated") << "deflated";
    QTest::newRow("data descriptors") << "descriptors";
    QTest::newRow("65535-byte comment") << "comment";
}

void tst_ZipReader::pythonArchivesReadByteEqual()
{
    QFETCH(QString, mode);
    if (!QFileInfo::exists(kPython)) {
        QSKIP("no system Python");
    }
    // The payloads are written by Python too, beside the archive, so both sides are its bytes.
    static const char *script = R"(
import io, os, random, sys, zipfile
mode, folder = sys.argv[1], sys.argv[2]
rng = random.Random(5)
payloads = {
    'readme.txt': b'Truss and hoists\n' * 300,
    'models/noise.bin': bytes(rng.getrandbits(8) for _ in range(70000)),
    'empty': b'',
    'B\u00fchne/deck.xml'.encode('utf-8').decode('utf-8'): ('<Deck name="B\u00fchne"/>' * 50).encode('utf-8'),
}
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
method = zipfile.ZIP_STORED if mode == 'stored' else zipfile.ZIP_DEFLATED
with open(os.path.join(folder, 'archive.zip'), 'wb') as raw:
    target = Unseekable(raw) if mode == 'descriptors' else raw
    with zipfile.ZipFile(target, 'w', method) as z:
        for name, data in payloads.items():
            z.writestr(name, data)
        if mode == 'comment':
            z.comment = b'#' * 65535
os.mkdir(os.path.join(folder, 'payloads'))
for i, (name, data) in enumerate(payloads.items()):
    with open(os.path.join(folder, 'payloads', str(i)), 'wb') as f:
        f.write(name.encode('utf-8') + b'\0' + data)
)";
    QTemporaryDir folder;
    QProcess python;
    python.start(kPython, {"-c", script, mode, folder.path()});
    QVERIFY(python.waitForFinished(20000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

    QFile file(folder.filePath("archive.zip"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();
    tavrin_zip::Reader reader;
    QVERIFY(reader.open(zip.constData(), static_cast<std::size_t>(zip.size())));
    QCOMPARE(reader.status, 0u);
    QCOMPARE(reader.entries.size(), std::size_t(4));
    for (int i = 0; i < 4; ++i) {
        QFile payload(folder.filePath(QStringLiteral("payloads/%1").arg(i)));
        QVERIFY(payload.open(QIODevice::ReadOnly));
        const QByteArray all = payload.readAll();
        const qsizetype split = all.indexOf('\0');
        const tavrin_zip::Entry &entry = reader.entries[static_cast<std::size_t>(i)];
        QCOMPARE(QByteArray::fromStdString(entry.name), all.left(split));
        QCOMPARE(bool(entry.flags & 8), mode == "descriptors");
        Bytes out;
        QVERIFY(reader.extract(entry, out));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size())),
                 all.mid(split + 1));
        QCOMPARE(tavrin_zip::crc32(out.data(), out.size()), entry.crc);
    }
}

void tst_ZipReader::open_data()
{
    QTest::addColumn<Bytes>("zip");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("status");
    QTest::addColumn<int>("entries");

    const Bytes empty = archive({});
    const Bytes two = archive({{"a.txt", toBytes("alpha")}, {"b.txt", toBytes("beta")}});

    QTest::newRow("no entries") << empty << true << 0u << 0;
    QTest::newRow("two entries") << two << true << 0u << 2;
    QTest::newRow("too short") << Bytes(empty.begin(), empty.end() - 1) << false << 1u << 0;
    QTest::newRow("not a zip") << Bytes(500, 'x') << false << 1u << 0;
    {
        Bytes zip = two;
        zip.insert(zip.end(), 65535, '#');
        put16(zip, endRecord(two) + 20, 65535);
        QTest::newRow("end record under the longest comment") << zip << true << 0u << 2;
        zip.push_back('#');
        QTest::newRow("end record one byte too far back") << zip << false << 1u << 0;
    }
    {
        Bytes zip = two;
        put16(zip, endRecord(zip) + 10, 0xFFFF);
        QTest::newRow("0xFFFF entries is ZIP64") << zip << false << 2u << 0;
        zip = two;
        put32(zip, endRecord(zip) + 12, 0xFFFFFFFFu);
        QTest::newRow("directory size all ones is ZIP64") << zip << false << 2u << 0;
        zip = two;
        put32(zip, firstRecord(zip) + 46 + 5 + 20, 0xFFFFFFFFu);
        QTest::newRow("second record's compressed size all ones is ZIP64")
            << zip << false << 2u << 0;
        zip = two;
        put32(zip, firstRecord(zip) + 42, 0xFFFFFFFFu);
        QTest::newRow("local header offset all ones is ZIP64") << zip << false << 2u << 0;
    }
    {
        Bytes zip = two;
        put32(zip, endRecord(zip) + 16, static_cast<std::uint32_t>(zip.size()));
        QTest::newRow("directory outside the bytes") << zip << false << 1u << 0;
        zip = two;
        put32(zip, endRecord(zip) + 16, 0xFFFFFFF0u);
        put32(zip, endRecord(zip) + 12, 0x20u);
        QTest::newRow("directory offset and size wrap in 32 bits") << zip << false << 1u << 0;
        zip = two;
        zip[firstRecord(zip) + 46 + 5] = 'X';
        QTest::newRow("second record without its signature") << zip << false << 1u << 1;
        zip = two;
        put16(zip, firstRecord(zip) + 46 + 5 + 28, 200);
        QTest::newRow("name past the directory") << zip << false << 1u << 1;
    }
    {
        Bytes zip = two;
        put32(zip, endRecord(zip) + 12, 46 + 5);
        QTest::newRow("directory ends before the count") << zip << true << 0u << 1;
        zip = two;
        put32(zip, endRecord(zip) + 12, 45);
        QTest::newRow("directory shorter than a record") << zip << true << 0u << 0;
    }
}

void tst_ZipReader::open()
{
    QFETCH(Bytes, zip);
    QFETCH(bool, ok);
    QFETCH(uint, status);
    QFETCH(int, entries);

    tavrin_zip::Reader reader;
    reader.entries.resize(3); // a reader is reusable: open starts from an empty list
    QCOMPARE(reader.open(zip.data(), zip.size()), ok);
    QCOMPARE(reader.status, status);
    QCOMPARE(int(reader.entries.size()), entries);
    QVERIFY(!reader.open(nullptr, 100));
}

void tst_ZipReader::extract_data()
{
    QTest::addColumn<Bytes>("zip");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Bytes>("content");

    const Bytes text = ZlibOracle::sample("text", 20000);
    QTest::newRow("stored") << archive({{"s", toBytes("stored bytes")}}) << true
                            << toBytes("stored bytes");
    QTest::newRow("deflated") << archive({{"d", text, true}}) << true << text;
    QTest::newRow("wrong CRC") << archive({{"d", text, true, 0x12345678u}}) << true << text;
    QTest::newRow("empty stored") << archive({{"e", {}}}) << true << Bytes();
    QTest::newRow("declared larger than it inflates")
        << archive({{"d", text, true, 0, 30000}}) << true << text;
    QTest::newRow("inflates past its declared size")
        << archive({{"d", text, true, 0, 19999}}) << false << Bytes();
    QTest::newRow("declared empty but inflates")
        << archive({{"d", text, true, 0, 0}}) << false << Bytes();
    const Bytes bomb(4000000, 0);
    QTest::newRow("small entry expanding 1000-fold")
        << archive({{"bomb", bomb, true, 0, 4096}}) << false << Bytes();

    const Bytes base = archive({{"s", toBytes("stored bytes")}});
    const std::size_t record = firstRecord(base);
    auto patched = [&](auto change) {
        Bytes zip = base;
        change(zip);
        return zip;
    };
    QTest::newRow("encrypted") << patched([&](Bytes &z) { put16(z, record + 8, 0x0801); }) << false
                               << Bytes();
    QTest::newRow("method 12") << patched([&](Bytes &z) { put16(z, record + 10, 12); }) << false
                               << Bytes();
    QTest::newRow("local header without signature")
        << patched([&](Bytes &z) { z[0] = 'X'; }) << false << Bytes();
    QTest::newRow("local header offset near 4 GiB")
        << patched([&](Bytes &z) { put32(z, record + 42, 0xFFFFFFF0u); }) << false << Bytes();
    QTest::newRow("compressed size near 4 GiB")
        << patched([&](Bytes &z) { put32(z, record + 20, 0xFFFFFFF0u); }) << false << Bytes();
    QTest::newRow("data past the end")
        << patched([&](Bytes &z) { put32(z, record + 20, static_cast<std::uint32_t>(z.size())); })
        << false << Bytes();
    QTest::newRow("local sizes zero, directory sizes used") << patched([&](Bytes &z) {
        put16(z, 6, 0x0808);
        put32(z, 14, 0);
        put32(z, 18, 0);
        put32(z, 22, 0);
    }) << true << toBytes("stored bytes");
}

void tst_ZipReader::extract()
{
    QFETCH(Bytes, zip);
    QFETCH(bool, ok);
    QFETCH(Bytes, content);

    tavrin_zip::Reader reader;
    QVERIFY(reader.open(zip.data(), zip.size()));
    QCOMPARE(reader.entries.size(), std::size_t(1));
    Bytes out;
    QCOMPARE(reader.extract(reader.entries.front(), out), ok);
    if (ok) {
        QVERIFY(out == content);
        QCOMPARE(reader.extractString(reader.entries.front().name),
                 std::string(content.begin(), content.end()));
    } else {
        QVERIFY(reader.extractString(reader.entries.front().name).empty());
    }
}

void tst_ZipReader::extractStringTakesTheFirstOfTwoNames()
{
    const Bytes zip = archive(
        {{"same", toBytes("first")}, {"Same", toBytes("other case")}, {"same", toBytes("second")}});
    tavrin_zip::Reader reader;
    QVERIFY(reader.open(zip.data(), zip.size()));
    QCOMPARE(reader.entries.size(), std::size_t(3));
    QCOMPARE(reader.extractString("same"), std::string("first"));
    QCOMPARE(reader.extractString("Same"), std::string("other case"));
    QVERIFY(reader.extractString("missing").empty());
}

QTEST_APPLESS_MAIN(tst_ZipReader)
#include "tst_ZipReader.moc"
