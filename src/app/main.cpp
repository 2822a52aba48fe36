#include "gui/canvas/CanvasSurface.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));

    // Renderer test mode: a self-contained canvas window instead of the normal start.
    if (const int canvasTest = qEnvironmentVariableIntValue("TAVRIN_CANVAS_TEST")) {
        Tavrin::CanvasSurface surface;
        if (canvasTest >= 2) {
            surface.setSceneMode(true);
            surface.buildSceneTest();
        }
        surface.resize(900, 700);
        surface.setTitle(QStringLiteral("GPU Canvas Smoke Test"));
        surface.show();
        return app.exec();
    }

    QTextStream(stdout) << QApplication::applicationName() << ' '
                        << QApplication::applicationVersion() << Qt::endl;
    return 0;
}
