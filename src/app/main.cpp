#include "app/CommandLine.h"
#include "app/HeadlessExport.h"
#include "app/ModeDispatch.h"
#include "app/PersistentTypeRegistry.h"
#include "app/ProcessStartup.h"
#include "app/PythonRunMode.h"
#include "core/LifecycleTrace.h"
#include "core/StallMeter.h"
#include "gui/canvas/CanvasSurface.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    Tavrin::lifecycle::mark(QStringLiteral("startup  begin"));
    Tavrin::ProcessStartup::prepareProcess(argc, argv);

    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, true);
    QApplication app(argc, argv);
    Tavrin::stall::start();

    Tavrin::EarlyFileOpenQueue *fileOpenQueue = Tavrin::ProcessStartup::setUpApplication(app);
    Tavrin::ProcessStartup::applyTextRoute();
    Tavrin::ProcessStartup::registerDocumentSystems();
    Tavrin::PersistentTypeRegistry::registerAll();

    // Every command-line mode this build provides; the order in which they are tried is fixed
    // by the dispatcher, not by the order of these lines.
    Tavrin::ModeDispatch modes;
    // Renderer test mode: a self-contained canvas window instead of the normal start.
    modes.addMode(QStringLiteral("TAVRIN_CANVAS_TEST"), [&app](const QStringList &) {
        const int canvasTest = qEnvironmentVariableIntValue("TAVRIN_CANVAS_TEST");
        Tavrin::CanvasSurface surface;
        if (canvasTest >= 2) {
            surface.setSceneMode(true);
            surface.buildSceneTest();
        }
        surface.resize(900, 700);
        surface.setTitle(QStringLiteral("GPU Canvas Smoke Test"));
        surface.show();
        return app.exec();
    });
    modes.addMode(QStringLiteral("--store-roundtrip"), [](const QStringList &arguments) {
        const QString path =
            Tavrin::CommandLine::value(arguments, QStringLiteral("--store-roundtrip"));
        if (path.isEmpty() || path.startsWith(QLatin1Char('-'))) {
            QTextStream err(stderr);
            return Tavrin::CommandLine::usageError(err,
                                                   QStringLiteral("--store-roundtrip <in.tavrin>"));
        }
        return Tavrin::runHeadlessStoreRoundtrip(path);
    });
    modes.addMode(QStringLiteral("--python-run"), &Tavrin::PythonRunMode::run);
    if (const std::optional<int> exitCode = modes.run(QCoreApplication::arguments())) {
        return *exitCode;
    }

    // The desktop session takes the queued file-open requests once it exists; until then a
    // run without a mode ends after start-up.
    Q_UNUSED(fileOpenQueue);
    QTextStream(stdout) << QApplication::applicationName() << ' '
                        << QApplication::applicationVersion() << Qt::endl;
    return 0;
}
