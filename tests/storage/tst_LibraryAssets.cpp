// Guards the payload kinds: the data format vocabulary, the data badge and the image thumbnail
// cache, which must never be replaced by a failed decode.
#include "storage/DataAsset.h"
#include "storage/ImageAsset.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using Tavrin::DataAsset;
using Tavrin::ImageAsset;

namespace {

QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage iconImage(const QString &format)
{
    DataAsset asset;
    asset.format = format;
    return asset.icon().pixmap(256, 256).toImage();
}

} // namespace

class tst_LibraryAssets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatAndMimeOfSuffix_data();
    void formatAndMimeOfSuffix();
    void mimeForFormatIsExact();
    void offeredSuffixes();
    void dataIconShowsFormatWord();
    void thumbnailFitsAndIsCached();
    void undecodableBytesKeepTheCache();
};

void tst_LibraryAssets::formatAndMimeOfSuffix_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("mime");

    QTest::newRow("GeoJSON") << "GeoJSON"
                             << "json"
                             << "application/json";
    QTest::newRow("json") << "json"
                          << "json"
                          << "application/json";
    QTest::newRow("YML") << "YML"
                         << "yaml"
                         << "application/yaml";
    QTest::newRow("yaml") << "yaml"
                          << "yaml"
                          << "application/yaml";
    QTest::newRow("csv") << "csv"
                         << "csv"
                         << "text/csv";
    QTest::newRow("Tab") << "Tab"
                         << "tsv"
                         << "text/tab-separated-values";
    QTest::newRow("tsv") << "tsv"
                         << "tsv"
                         << "text/tab-separated-values";
    QTest::newRow("xml") << "xml"
                         << "xml"
                         << "application/xml";
    QTest::newRow("TXT") << "TXT"
                         << "text"
                         << "text/plain";
    QTest::newRow("empty") << ""
                           << "binary"
                           << "application/octet-stream";
    QTest::newRow("bin") << "bin"
                         << "binary"
                         << "application/octet-stream";
    QTest::newRow("leading dot") << ".csv"
                                 << "binary"
                                 << "application/octet-stream";
}

void tst_LibraryAssets::formatAndMimeOfSuffix()
{
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    QFETCH(QString, mime);

    QCOMPARE(DataAsset::formatForSuffix(suffix), format);
    QCOMPARE(DataAsset::mimeForFormat(format), mime);
}

void tst_LibraryAssets::mimeForFormatIsExact()
{
    QCOMPARE(DataAsset::mimeForFormat(QStringLiteral("JSON")),
             QStringLiteral("application/octet-stream"));
    QCOMPARE(DataAsset::mimeForFormat(QString()), QStringLiteral("application/octet-stream"));
}

void tst_LibraryAssets::offeredSuffixes()
{
    // Narrower than what formatForSuffix classifies: geojson, tab and txt are not offered.
    QCOMPARE(DataAsset::fileSuffixes(), (QStringList{"csv", "tsv", "json", "xml", "yaml", "yml"}));
}

void tst_LibraryAssets::dataIconShowsFormatWord()
{
    const QImage binary = iconImage(QStringLiteral("binary"));
    QCOMPARE(binary.size(), QSize(256, 256));
    // "binary" is shown as DATA, exactly as a format that upper-cases to DATA would be.
    QCOMPARE(binary, iconImage(QStringLiteral("data")));
    QVERIFY(binary != iconImage(QStringLiteral("csv")));
    QCOMPARE(iconImage(QStringLiteral("csv")), iconImage(QStringLiteral("CSV")));

    bool inked = false;
    for (int y = 0; y < binary.height() && !inked; ++y) {
        for (int x = 0; x < binary.width() && !inked; ++x) {
            const QColor c = binary.pixelColor(x, y);
            inked = c.alpha() == 255 && c.red() == 60 && c.green() == 150 && c.blue() == 170;
        }
    }
    QVERIFY(inked);
    QCOMPARE(binary.pixelColor(0, 0).alpha(), 0);
}

void tst_LibraryAssets::thumbnailFitsAndIsCached()
{
    ImageAsset asset;
    asset.data = pngOf(400, 200);

    const QPixmap small = asset.thumbnail(100);
    QCOMPARE(small.size(), QSize(100, 50));
    QCOMPARE(asset.thumbnail(100).cacheKey(), small.cacheKey());

    // One size is cached: another size decodes again and replaces it.
    QCOMPARE(asset.thumbnail(40).size(), QSize(40, 20));
    QVERIFY(asset.thumbnail(100).cacheKey() != small.cacheKey());
    QCOMPARE(asset.icon().availableSizes().value(0), QSize(256, 128));
}

void tst_LibraryAssets::undecodableBytesKeepTheCache()
{
    ImageAsset asset;
    asset.data = pngOf(10, 20);
    const QPixmap cached = asset.thumbnail(10);
    QCOMPARE(cached.size(), QSize(5, 10));

    asset.data = QByteArrayLiteral("not an image");
    QVERIFY(asset.thumbnail(64).isNull());
    QCOMPARE(asset.cachedThumbnail().cacheKey(), cached.cacheKey());
    QCOMPARE(asset.thumbnail(10).cacheKey(), cached.cacheKey());

    ImageAsset empty;
    QVERIFY(empty.thumbnail(32).isNull());
    QVERIFY(empty.icon().isNull());
}

QTEST_MAIN(tst_LibraryAssets)
#include "tst_LibraryAssets.moc"
