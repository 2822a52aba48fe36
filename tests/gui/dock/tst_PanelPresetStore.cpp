// Panel presets are "TAVP" version 1 files named safely from their presets' names; unreadable
// files are skipped, the legacy settings array is migrated once, and a save that fails to write
// reports it and deletes nothing.

#include "gui/dock/PanelPresetStore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Tavrin;

namespace {

QList<PanelPreset> named(const QStringList &names)
{
    QList<PanelPreset> presets;
    for (const QString &n : names) {
        presets.append({n, "geometry:" + n.toUtf8(), "state:" + n.toUtf8()});
    }
    return presets;
}

QStringList namesOf(const QList<PanelPreset> &presets)
{
    QStringList names;
    for (const PanelPreset &p : presets) {
        names.append(p.name);
    }
    return names;
}

void writeRaw(const QString &path, quint32 magic, quint16 version, const QString &name,
              bool truncate = false)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << magic << version << name << QByteArray("g") << QByteArray("s");
    if (truncate) {
        bytes.chop(3);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class tst_PanelPresetStore : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void writeThenRead();
    void unreadableFilesSkipped_data();
    void unreadableFilesSkipped();
    void legacyArrayMigratedOnce();
    void failedWriteDeletesNothing();
    void reservedName();
};

void tst_PanelPresetStore::fileNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("slash and colon collide")
        << QStringList{"A/B", "A:B"} << QStringList{"A_B.pre", "A_B (2).pre"};
    QTest::newRow("stars") << QStringList{"***"} << QStringList{"___.pre"};
    QTest::newRow("only spaces") << QStringList{"   "} << QStringList{"preset.pre"};
    QTest::newRow("case collides")
        << QStringList{"a", "A", "a (2)"} << QStringList{"a.pre", "A (2).pre", "a (2) (2).pre"};
    QTest::newRow("control characters") << QStringList{"x\ty\n"} << QStringList{"x_y_.pre"};
}

void tst_PanelPresetStore::fileNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, files);
    QCOMPARE(PanelPresetStore::fileNamesFor(named(names)), files);
}

void tst_PanelPresetStore::writeThenRead()
{
    QTemporaryDir dir;
    PanelPresetStore store(dir.path() + "/panel presets");
    QVERIFY(store.write(named({"Wide", "A/B", "Compact"})));
    QSettings legacy(dir.filePath("legacy.ini"), QSettings::IniFormat);
    const QList<PanelPreset> read = store.read(legacy);
    // Read back in file-name order, each with its own unaltered name.
    QCOMPARE(namesOf(read), (QStringList{"A/B", "Compact", "Wide"}));
    QCOMPARE(read.at(1).geometry, QByteArray("geometry:Compact"));
    QCOMPARE(read.at(1).state, QByteArray("state:Compact"));

    QFile f(store.folder() + "/Wide.pre");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.left(6), QByteArray("TAVP\x00\x01", 6));
    QCOMPARE(bytes.mid(6, 4), QByteArray("\x00\x00\x00\x08", 4)); // "Wide" in UTF-16
    QCOMPARE(bytes.mid(10, 2), QByteArray("\x00W", 2));

    // Rewriting a smaller list removes the files of presets no longer listed.
    QVERIFY(store.write(named({"Compact"})));
    QCOMPARE(QDir(store.folder()).entryList({"*.pre"}), QStringList{"Compact.pre"});
}

void tst_PanelPresetStore::unreadableFilesSkipped_data()
{
    QTest::addColumn<quint32>("magic");
    QTest::addColumn<quint16>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("truncate");
    QTest::addColumn<bool>("read");
    QTest::newRow("version 0") << PanelPresetStore::Magic << quint16(0) << "Old" << false << true;
    QTest::newRow("version 2") << PanelPresetStore::Magic << quint16(2) << "New" << false << false;
    QTest::newRow("wrong magic") << quint32(0x54415651) << quint16(1) << "X" << false << false;
    QTest::newRow("truncated") << PanelPresetStore::Magic << quint16(1) << "Cut" << true << false;
    QTest::newRow("empty name") << PanelPresetStore::Magic << quint16(1) << "" << false << false;
}

void tst_PanelPresetStore::unreadableFilesSkipped()
{
    QFETCH(quint32, magic);
    QFETCH(quint16, version);
    QFETCH(QString, name);
    QFETCH(bool, truncate);
    QFETCH(bool, read);
    QTemporaryDir dir;
    PanelPresetStore store(dir.path());
    QVERIFY(store.write(named({"Good"})));
    writeRaw(dir.filePath("other.pre"), magic, version, name, truncate);
    QSettings legacy(dir.filePath("legacy.ini"), QSettings::IniFormat);
    const QStringList expected = read ? QStringList{"Good", name} : QStringList{"Good"};
    QCOMPARE(namesOf(store.read(legacy)), expected);
}

void tst_PanelPresetStore::legacyArrayMigratedOnce()
{
    QTemporaryDir dir;
    PanelPresetStore store(dir.path() + "/presets");
    QSettings legacy(dir.filePath("legacy.ini"), QSettings::IniFormat);
    legacy.beginWriteArray("panelPresets");
    const QStringList names{"Second", "   ", ""};
    for (int i = 0; i < names.size(); ++i) {
        legacy.setArrayIndex(i);
        legacy.setValue("name", names.at(i));
        legacy.setValue("geometry", QByteArray("g"));
        legacy.setValue("state", QByteArray("s"));
    }
    legacy.endArray();

    QCOMPARE(namesOf(store.read(legacy)), (QStringList{"Second", "   "}));
    QVERIFY(!legacy.contains("panelPresets/size"));
    QCOMPARE(QDir(store.folder()).entryList({"*.pre"}, QDir::Files, QDir::Name),
             (QStringList{"Second.pre", "preset.pre"}));
    // Now from the files, by file name ("preset.pre" holds the name of spaces).
    QCOMPARE(namesOf(store.read(legacy)), (QStringList{"Second", "   "}));
}

void tst_PanelPresetStore::failedWriteDeletesNothing()
{
    QTemporaryDir dir;
    PanelPresetStore store(dir.path());
    QVERIFY(store.write(named({"Old"})));
    // A folder in the way of one preset's file makes that write fail.
    QVERIFY(QDir(dir.path()).mkdir("Blocked.pre"));
    QString error;
    QVERIFY(!store.write(named({"New", "Blocked"}), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFile::exists(dir.filePath("Old.pre")));
    QVERIFY(QFile::exists(dir.filePath("New.pre")));

    QVERIFY(QDir(dir.path()).rmdir("Blocked.pre"));
    QVERIFY(store.write(named({"New", "Blocked"}), &error));
    QVERIFY(!QFile::exists(dir.filePath("Old.pre")));
    QSettings legacy(dir.filePath("legacy.ini"), QSettings::IniFormat);
    QCOMPARE(namesOf(store.read(legacy)), (QStringList{"Blocked", "New"}));
}

void tst_PanelPresetStore::reservedName()
{
    QVERIFY(PanelPresetStore::isReservedName("Default"));
    QVERIFY(PanelPresetStore::isReservedName("dEFAULT"));
    QVERIFY(PanelPresetStore::isReservedName(QString("default ").trimmed()));
    QVERIFY(!PanelPresetStore::isReservedName("Default 2"));
}

QTEST_GUILESS_MAIN(tst_PanelPresetStore)
#include "tst_PanelPresetStore.moc"
