// Zip writing: archives carry exactly the documented headers (flags 0x0800, 1 January 2020,
// no ZIP64), refusals leave the archive as it was with the documented text, every archive we
// write reads back through our reader and passes Python's zipfile test.
#include "zip/Crc32.h"
#include "zip/Reader.h"
#include "zip/Writer.h"

#include "ZlibOracle.h"

#include <QtTest>

using Bytes = std::vector<std::uint8_t>;

namespace {

std::uint32_t at32(const Bytes &b, std::size_t i)
{
    return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (std::uint32_t(b[i + 3]) << 24);
}
std::uint16_t at16(const Bytes &b, std::size_t i)
{
    return static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8));
}

bool addText(tavrin_zip::Writer &writer, const std::string &name, const std::string &text)
{
    return writer.add(name, 0, text.data(), text.size(),
                      tavrin_zip::crc32(text.data(), text.size()), text.size());
}

} // namespace

class tst_ZipWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void crc32();
    void emptyArchiveIs22Bytes();
    void headersCarryFixedDateAndFlags();
    void refusals_data();
    void refusals();
    void entryCapStaysBelowTheReadersZip64Marker();
    void finishedWriterRefusesMore();
    void pythonAcceptsOurArchives();
};

void tst_ZipWriter::crc32()
{
    QCOMPARE(tavrin_zip::crc32("123456789", 9), 0xCBF43926u);
    QCOMPARE(tavrin_zip::crc32("", 0), 0u);
    QCOMPARE(tavrin_zip::crc32("6789", 4, tavrin_zip::crc32("12345", 5)), 0xCBF43926u);
}

void tst_ZipWriter::emptyArchiveIs22Bytes()
{
    tavrin_zip::Writer writer;
    Bytes out{9, 9};
    QVERIFY(writer.finish(out));
    const Bytes expected = {0x50, 0x4b, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0,
                            0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0};
    QVERIFY(out == expected);
    QVERIFY(writer.finished);
}

void tst_ZipWriter::headersCarryFixedDateAndFlags()
{
    tavrin_zip::Writer writer;
    QVERIFY(addText(writer, "a.txt", "hello"));
    QVERIFY(addText(writer, "a.txt", "again")); // duplicates are written as given
    QVERIFY(addText(writer, "empty", ""));
    Bytes zip;
    QVERIFY(writer.finish(zip));
    QVERIFY(writer.body.empty());

    const std::size_t end = zip.size() - 22;
    QCOMPARE(at32(zip, end), 0x06054b50u);
    QCOMPARE(at16(zip, end + 8), std::uint16_t(3));
    QCOMPARE(at16(zip, end + 10), std::uint16_t(3));
    const std::uint32_t directory = at32(zip, end + 16);
    QCOMPARE(at32(zip, end + 12), std::uint32_t(end - directory));
    const std::uint32_t locals[] = {0, 30 + 5 + 5, 2 * (30 + 5 + 5)};
    std::size_t record = directory;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t local = locals[i];
        QCOMPARE(at32(zip, local), 0x04034b50u);
        QCOMPARE(at16(zip, local + 4), std::uint16_t(20));
        QCOMPARE(at16(zip, local + 6), std::uint16_t(0x0800));
        QCOMPARE(at16(zip, local + 10), std::uint16_t(0));
        QCOMPARE(at16(zip, local + 12), std::uint16_t(0x5021));
        QCOMPARE(at16(zip, local + 28), std::uint16_t(0));
        QCOMPARE(at32(zip, record), 0x02014b50u);
        QCOMPARE(at16(zip, record + 4), std::uint16_t(20));
        QCOMPARE(at16(zip, record + 8), std::uint16_t(0x0800));
        QCOMPARE(at16(zip, record + 12), std::uint16_t(0));
        QCOMPARE(at16(zip, record + 14), std::uint16_t(0x5021));
        QCOMPARE(at32(zip, record + 42), local);
        record += 46 + at16(zip, record + 28);
    }
    QCOMPARE(at32(zip, locals[2] + 14), 0u); // the CRC of nothing
    QCOMPARE(record, std::size_t(end));

    tavrin_zip::Reader reader;
    QVERIFY(reader.open(zip.data(), zip.size()));
    QCOMPARE(reader.entries.size(), std::size_t(3));
    QCOMPARE(reader.extractString("a.txt"), std::string("hello"));
    Bytes second;
    QVERIFY(reader.extract(reader.entries[1], second));
    QCOMPARE(std::string(second.begin(), second.end()), std::string("again"));
}

void tst_ZipWriter::refusals_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("length");
    QTest::addColumn<qint64>("uncompressed");
    QTest::addColumn<QString>("error");

    QTest::newRow("method 12") << QByteArray("x") << 12 << 4 << qint64(4)
                               << "unsupported compression method";
    QTest::newRow("empty name") << QByteArray() << 0 << 4 << qint64(4) << "invalid entry name";
    QTest::newRow("name of 65536 bytes")
        << QByteArray(65536, 'n') << 0 << 4 << qint64(4) << "invalid entry name";
    QTest::newRow("name of 65535 bytes")
        << QByteArray(65535, 'n') << 0 << 4 << qint64(4) << QString();
    QTest::newRow("stored size mismatch")
        << QByteArray("x") << 0 << 4 << qint64(5) << "stored entry size mismatch";
    QTest::newRow("deflated with any size")
        << QByteArray("x") << 8 << 4 << qint64(99999) << QString();
    QTest::newRow("uncompressed size past 4 GiB") << QByteArray("x") << 8 << 4 << qint64(4294967296)
                                                  << "entry too large (ZIP64 not supported)";
}

void tst_ZipWriter::refusals()
{
    QFETCH(QByteArray, name);
    QFETCH(int, method);
    QFETCH(int, length);
    QFETCH(qint64, uncompressed);
    QFETCH(QString, error);

    tavrin_zip::Writer writer;
    QVERIFY(addText(writer, "first", "kept"));
    const Bytes before = writer.body;
    const std::string data(static_cast<std::size_t>(length), 'd');
    const bool ok = writer.add(name.toStdString(), static_cast<std::uint16_t>(method), data.data(),
                               data.size(), 0, static_cast<std::uint64_t>(uncompressed));
    QCOMPARE(ok, error.isEmpty());
    QCOMPARE(QString::fromStdString(writer.error), error);
    if (!ok) {
        QVERIFY(writer.body == before);
        QCOMPARE(writer.records.size(), std::size_t(1));
    }
}

void tst_ZipWriter::entryCapStaysBelowTheReadersZip64Marker()
{
    tavrin_zip::Writer writer;
    for (int i = 0; i < 65534; ++i) {
        QVERIFY(writer.add("e", 0, "", 0, 0, 0));
    }
    QVERIFY(!writer.add("e", 0, "", 0, 0, 0));
    QCOMPARE(writer.error, std::string("too many entries (ZIP64 not supported)"));
    Bytes zip;
    QVERIFY(writer.finish(zip));
    tavrin_zip::Reader reader;
    QVERIFY(reader.open(zip.data(), zip.size()));
    QCOMPARE(reader.entries.size(), std::size_t(65534));
}

void tst_ZipWriter::finishedWriterRefusesMore()
{
    tavrin_zip::Writer writer;
    Bytes zip;
    QVERIFY(writer.finish(zip));
    QVERIFY(!addText(writer, "late", "x"));
    QCOMPARE(writer.error, std::string("writer already finished"));
    writer.error.clear();
    QVERIFY(!writer.finish(zip));
    QCOMPARE(writer.error, std::string("writer already finished"));
    QCOMPARE(zip.size(), std::size_t(22));
}

void tst_ZipWriter::pythonAcceptsOurArchives()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo::exists(python)) {
        QSKIP("no system Python");
    }
    const Bytes text = ZlibOracle::sample("text", 50000);
    const Bytes noise = ZlibOracle::sample("noise", 30000);
    tavrin_zip::Writer writer;
    const Bytes deflated = ZlibOracle::deflateRaw(text, 9);
    QVERIFY(writer.add("GeneralSceneDescription.xml", 8, deflated.data(), deflated.size(),
                       tavrin_zip::crc32(text.data(), text.size()), text.size()));
    QVERIFY(writer.add("models/B\xc3\xbchne.3ds", 0, noise.data(), noise.size(),
                       tavrin_zip::crc32(noise.data(), noise.size()), noise.size()));
    QVERIFY(addText(writer, "empty", ""));
    Bytes zip;
    QVERIFY(writer.finish(zip));

    QTemporaryDir folder;
    QFile file(folder.filePath("ours.zip"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(zip.data()), qint64(zip.size()));
    file.close();

    QProcess test;
    test.start(python, {"-m", "zipfile", "-t", file.fileName()});
    QVERIFY(test.waitForFinished(20000));
    QVERIFY2(test.exitCode() == 0, test.readAllStandardOutput().constData());

    // Python reads back the same bytes and the UTF-8 name.
    QProcess read;
    read.start(python, {"-c",
                        "import sys, zipfile, hashlib\n"
                        "z = zipfile.ZipFile(sys.argv[1])\n"
                        "for i in z.infolist():\n"
                        "    print(i.filename, i.date_time, hashlib.sha1(z.read(i)).hexdigest())\n",
                        file.fileName()});
    QVERIFY(read.waitForFinished(20000));
    const QStringList lines =
        QString::fromUtf8(read.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    auto sha1 = [](const Bytes &b) {
        return QCryptographicHash::hash(
                   QByteArrayView(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())),
                   QCryptographicHash::Sha1)
            .toHex();
    };
    QCOMPARE(lines[0], "GeneralSceneDescription.xml (2020, 1, 1, 0, 0, 0) " + sha1(text));
    QCOMPARE(lines[1],
             QString::fromUtf8("models/B\xc3\xbchne.3ds (2020, 1, 1, 0, 0, 0) ") + sha1(noise));
    QCOMPARE(lines[2], "empty (2020, 1, 1, 0, 0, 0) " + sha1(Bytes()));
}

QTEST_APPLESS_MAIN(tst_ZipWriter)
#include "tst_ZipWriter.moc"
