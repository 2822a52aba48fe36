#include "app/ProcessStartup.h"

#include "app/AppDataMigration.h"
#include "app/CommitId.h"
#include "app/EarlyFileOpenQueue.h"
#include "app/NoAltMenuStyle.h"
#include "app/NoMenuRoleHeuristics.h"
#include "core/SystemDispatcher.h"
#include "scene/data/ClassCapabilitySystem.h"
#include "scene/objects/SceneObjectTypes.h"

#include <QApplication>
#include <QIcon>
#include <QSurfaceFormat>
#include <QTextStream>

#include <cmath>
#include <cstring>

namespace Tavrin {

namespace {

int s_textRoute = -1;

bool anyArgument(int argc, char **argv, bool (*matches)(const char *))
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && matches(argv[i])) {
            return true;
        }
    }
    return false;
}

struct DisplayWidths
{
    int pixels = 0;
    int points = 0;
};

// The main display's width in device pixels and in points. X11 and Wayland sessions hand Qt
// one pixel per point unless QT_SCALE_FACTOR and its siblings say otherwise, and there is no
// display to ask before the application object exists, so this platform has nothing to report.
std::optional<DisplayWidths> mainDisplayWidths()
{
    return std::nullopt;
}

} // namespace

const QString &ProcessStartup::applicationName()
{
    static const QString name = QStringLiteral("Tavrin Vandrel");
    return name;
}

const QString &ProcessStartup::organisationDomain()
{
    static const QString domain = QStringLiteral("tavrinvandrel.com");
    return domain;
}

QString ProcessStartup::applicationVersion()
{
    return QStringLiteral(TAVRIN_VERSION "+" TAVRIN_COMMIT_ID);
}

void ProcessStartup::prepareProcess(int argc, char **argv)
{
    if (anyArgument(argc, argv,
                    [](const char *arg) { return std::strcmp(arg, "--perf-bench") == 0; })) {
        // Frame times must measure rendering, not waiting for the display's refresh.
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(0);
        QSurfaceFormat::setDefaultFormat(format);
    }
    const bool headless3d = anyArgument(argc, argv, [](const char *arg) {
        return std::strcmp(arg, "--export-png-3d") == 0 ||
               std::strcmp(arg, "--viewport-lineart-test") == 0 ||
               std::strcmp(arg, "--ortho-scale-test") == 0;
    });
    if (!headless3d) {
        return;
    }
    // Offscreen 3D renders read back frames synchronously; the threaded render loop would
    // hand them back a frame late. A user's own setting always wins.
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) {
        qputenv("QSG_RENDER_LOOP", "basic");
    }
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ||
        qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING") ||
        qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
        return;
    }
    if (const std::optional<DisplayWidths> widths = mainDisplayWidths()) {
        if (const auto factor = scaleFactorForDisplay(widths->pixels, widths->points)) {
            qputenv("QT_SCALE_FACTOR", factor->toLatin1());
        }
    }
}

std::optional<QString> ProcessStartup::scaleFactorForDisplay(int pixelWidth, int pointWidth)
{
    if (pixelWidth == 0 || pointWidth == 0) {
        return std::nullopt;
    }
    const double ratio = std::round(double(pixelWidth) / double(pointWidth));
    if (ratio <= 1.0) {
        return std::nullopt;
    }
    return QString::number(1.0 / ratio, 'g', 10);
}

EarlyFileOpenQueue *ProcessStartup::setUpApplication(QApplication &app)
{
    app.installEventFilter(new NoMenuRoleHeuristics(&app));

    auto *fileOpenQueue = new EarlyFileOpenQueue;
    fileOpenQueue->setParent(&app);
    app.installEventFilter(fileOpenQueue);

    QApplication::setStyle(new NoAltMenuStyle);

    QCoreApplication::setApplicationName(applicationName());
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(organisationDomain());

    migrateLegacyAppData();

    QGuiApplication::setApplicationDisplayName(applicationName());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/brand/app.ico")));
    QCoreApplication::setApplicationVersion(applicationVersion());
    return fileOpenQueue;
}

int ProcessStartup::textRouteFromArguments(const QStringList &arguments, QString *warning)
{
    const int index = arguments.indexOf(QStringLiteral("--text-route"), 1);
    if (index < 0 || index + 1 >= arguments.size()) {
        return -1;
    }
    const QString value = arguments.at(index + 1).toLower();
    if (value == QLatin1String("engine")) {
        return 0;
    }
    if (value == QLatin1String("outline")) {
        return 1;
    }
    if (warning) {
        *warning =
            QStringLiteral("--text-route must be 'engine' or 'outline' (ignoring '%1')").arg(value);
    }
    return -1;
}

void ProcessStartup::applyTextRoute()
{
    QString warning;
    s_textRoute = textRouteFromArguments(QCoreApplication::arguments(), &warning);
    if (!warning.isEmpty()) {
        QTextStream(stderr) << warning << '\n';
    }
}

int ProcessStartup::textRouteOverride()
{
    return s_textRoute;
}

void ProcessStartup::registerDocumentSystems()
{
    registerSceneObjectSystems();
    SystemDispatcher::addDefaultSystem(&makeClassCapabilitySystem);
}

} // namespace Tavrin
