// The balsam tool is run as documented and its failures come back as messages: the source
// file is written under its cleaned extension, the tool starts offscreen unless the caller
// chose a platform, output is listed by name, a glTF that names outside files is refused
// before anything is written, and the tool is found through TAVRIN_BALSAM_PATH first.
#include "importers/Model3D/BalsamConverter.h"
#include "importers/Model3D/ConversionFolder.h"
#include "importers/Model3D/InProcessConverter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;

namespace {

// Stands in for balsam; what it does depends on the first four bytes of the source.
const char *const kFakeBalsam = R"sh(#!/bin/sh
out="$2"
src="$3"
echo "platform=${QT_QPA_PLATFORM:-unset} cwd=$(pwd)" > "$out/run.txt"
echo "$@" >> "$out/run.txt"
case "$(head -c 4 "$src")" in
FAIL) echo "  cannot read this model  " >&2; exit 3 ;;
NONE) exit 0 ;;
PART) printf x > "$out/b.qml"; printf x > "$out/a.qml"; mkdir -p "$out/meshes"
      : > "$out/meshes/z.mesh"; : > "$out/meshes/y.mesh"; : > "$out/meshes/notes.txt"; exit 0 ;;
*) printf x > "$out/scene.qml"; exit 0 ;;
esac
)sh";

QByteArray gltfNaming(const QString &uri)
{
    const QJsonObject buffer{{"uri", uri}, {"byteLength", 36}};
    return QJsonDocument(QJsonObject{{"asset", QJsonObject{{"version", "2.0"}}},
                                     {"buffers", QJsonArray{buffer}}})
        .toJson(QJsonDocument::Compact);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_BalsamConverter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_tool;
    int m_runs = 0;

    QString freshDir() { return m_dir.filePath(QStringLiteral("run%1").arg(++m_runs)); }

private Q_SLOTS:
    void initTestCase();
    void sourceExtension_data();
    void sourceExtension();
    void toolFromEnvironment();
    void missingEnvironmentFileIsPassedOver();
    void outcomes();
    void failureMessages();
    void platform_data();
    void platform();
    void outsideFilesRefused_data();
    void outsideFilesRefused();
};

void tst_BalsamConverter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tool = m_dir.filePath(QStringLiteral("fake-balsam"));
    QFile tool(m_tool);
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write(kFakeBalsam);
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("TAVRIN_BALSAM_PATH", m_tool.toLocal8Bit());
}

void tst_BalsamConverter::sourceExtension_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("capitals") << "GLB"
                              << "glb";
    QTest::newRow("leading dot") << ".fbx"
                                 << "fbx";
    QTest::newRow("empty") << ""
                           << "glb";
    QTest::newRow("lone dot") << "."
                              << "glb";
    QTest::newRow("punctuation and blanks") << " o/b-j "
                                            << "obj";
    QTest::newRow("unicode letters") << "ÄB3"
                                     << "äb3";
}

void tst_BalsamConverter::sourceExtension()
{
    QFETCH(QString, format);
    QFETCH(QString, extension);
    QCOMPARE(ConversionFolder::sourceExtension(format), extension);
    const QString dir = freshDir();
    BalsamConverter::convert("model", format, dir);
    QVERIFY(QFileInfo::exists(dir + QStringLiteral("/source.") + extension));
}

void tst_BalsamConverter::toolFromEnvironment()
{
    QCOMPARE(BalsamConverter::executablePath(), m_tool);
}

void tst_BalsamConverter::missingEnvironmentFileIsPassedOver()
{
    const QString missing = m_dir.filePath(QStringLiteral("no-such-balsam"));
    qputenv("TAVRIN_BALSAM_PATH", missing.toLocal8Bit());
    const QString searched = BalsamConverter::searchExecutable();
    qunsetenv("TAVRIN_BALSAM_PATH");
    const QString withoutVariable = BalsamConverter::searchExecutable();
    qputenv("TAVRIN_BALSAM_PATH", m_tool.toLocal8Bit());
    QVERIFY(searched != missing);
    QCOMPARE(searched, withoutVariable);
    // The answer of the first lookup stays for the whole run.
    QCOMPARE(BalsamConverter::executablePath(), m_tool);
}

void tst_BalsamConverter::outcomes()
{
    const QString parts = freshDir();
    BalsamConverter::Result result = BalsamConverter::convert("PART", "obj", parts);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.qmlPath, QDir(parts).absoluteFilePath(QStringLiteral("a.qml")));
    QCOMPARE(result.meshFiles, QStringList({"meshes/y.mesh", "meshes/z.mesh"}));
    QCOMPARE(readAll(parts + QStringLiteral("/source.obj")), QStringLiteral("PART"));
    const QString run = readAll(parts + QStringLiteral("/run.txt"));
    const QString absolute = QDir(parts).absolutePath();
    QVERIFY2(run.contains(QStringLiteral("cwd=") + absolute), qPrintable(run));
    QVERIFY2(run.contains(QStringLiteral("--outputPath %1 %1/source.obj").arg(absolute)),
             qPrintable(run));

    const QString plain = freshDir();
    result = BalsamConverter::convert("plain", "glb", plain);
    QVERIFY(result.ok);
    QVERIFY(result.meshFiles.isEmpty());
}

void tst_BalsamConverter::failureMessages()
{
    const QString failing = freshDir();
    BalsamConverter::Result result = BalsamConverter::convert("FAIL", "obj", failing);
    QVERIFY(!result.ok);
    QCOMPARE(result.error,
             QStringLiteral("balsam convert failed (exit 3): cannot read this model"));
    QVERIFY(result.qmlPath.isEmpty());
    QVERIFY(QFileInfo::exists(failing + QStringLiteral("/source.obj")));

    const QString silent = freshDir();
    result = BalsamConverter::convert("NONE", "obj", silent);
    QCOMPARE(result.error,
             QStringLiteral("no .qml generated in %1").arg(QDir(silent).absolutePath()));

    QCOMPARE(BalsamConverter::convert({}, "obj", freshDir()).error,
             QStringLiteral("empty model bytes"));
    QCOMPARE(InProcessConverter::convert({}, "obj", freshDir()).error,
             QStringLiteral("empty model bytes"));

    const QString underFile = m_tool + QStringLiteral("/sub");
    QCOMPARE(BalsamConverter::convert("x", "obj", underFile).error,
             QStringLiteral("could not create output dir %1").arg(underFile));
}

void tst_BalsamConverter::platform_data()
{
    QTest::addColumn<QByteArray>("callerPlatform");
    QTest::addColumn<QString>("childPlatform");
    QTest::newRow("unset") << QByteArray() << "offscreen";
    QTest::newRow("chosen") << QByteArray("minimal") << "minimal";
}

void tst_BalsamConverter::platform()
{
    QFETCH(QByteArray, callerPlatform);
    QFETCH(QString, childPlatform);
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    if (callerPlatform.isNull()) {
        qunsetenv("QT_QPA_PLATFORM");
    } else {
        qputenv("QT_QPA_PLATFORM", callerPlatform);
    }
    const QString dir = freshDir();
    const BalsamConverter::Result result = BalsamConverter::convert("plain", "glb", dir);
    qputenv("QT_QPA_PLATFORM", saved);
    QVERIFY(result.ok);
    QVERIFY(readAll(dir + QStringLiteral("/run.txt"))
                .startsWith(QStringLiteral("platform=") + childPlatform + QLatin1Char(' ')));
}

void tst_BalsamConverter::outsideFilesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("named");
    QTest::newRow("parent folder") << gltfNaming("../secret.bin") << "gltf"
                                   << "../secret.bin";
    QTest::newRow("absolute") << gltfNaming("/etc/passwd") << "GLTF"
                              << "/etc/passwd";
    QTest::newRow("file url") << gltfNaming("file:///etc/hosts") << "gltf"
                              << "file:///etc/hosts";
    QTest::newRow("json text stored as glb") << gltfNaming("beside.bin") << "glb"
                                             << "beside.bin";
}

void tst_BalsamConverter::outsideFilesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QString, named);
    for (bool inProcess : {false, true}) {
        const QString dir = freshDir();
        const ModelConversionResult result = inProcess
                                                 ? InProcessConverter::convert(bytes, format, dir)
                                                 : BalsamConverter::convert(bytes, format, dir);
        QVERIFY(!result.ok);
        const QString source =
            QDir(dir).absoluteFilePath(QStringLiteral("source.") + format.toLower());
        QVERIFY2(result.error.startsWith(QStringLiteral("refused %1: ").arg(source)),
                 qPrintable(result.error));
        QVERIFY2(result.error.contains(QLatin1Char('"') + named + QLatin1Char('"')),
                 qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(dir));
    }
    // Embedded content passes the check.
    const QString dir = freshDir();
    const BalsamConverter::Result embedded = BalsamConverter::convert(
        gltfNaming("data:application/octet-stream;base64,AAAA"), "gltf", dir);
    QVERIFY2(embedded.ok, qPrintable(embedded.error));
}

QTEST_GUILESS_MAIN(tst_BalsamConverter)
#include "tst_BalsamConverter.moc"
