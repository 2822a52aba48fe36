#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace Tavrin {

class EarlyFileOpenQueue;

// The first stretch of main: everything the process does from entry until the persistent
// types are registered and the command-line modes are tried, in a fixed order that later code
// relies on (the file-open queue exists before the event loop first runs; old application
// data moves after the names are set and before anything reads configuration). GUI thread
// only.
class ProcessStartup
{
public:
    static const QString &applicationName();
    static const QString &organisationDomain();
    // The release number, "+" and the build's commit id in 9 hexadecimal digits.
    static QString applicationVersion();

    // Settings some modes need before any Qt object exists, read straight from argv: the
    // benchmark's swap interval and the render loop and scale of headless 3D renders.
    static void prepareProcess(int argc, char **argv);

    // The QT_SCALE_FACTOR that makes a display with these widths render one pixel per logical
    // pixel: the width ratio rounded half away from zero, inverted when above 1; none for a
    // ratio of 1 or widths of 0.
    static std::optional<QString> scaleFactorForDisplay(int pixelWidth, int pointWidth);

    // From the application object to the version: event filters, style, names, legacy data
    // migration, icon and version. The file-open queue belongs to the application; the
    // desktop start takes the paths it gathered.
    static EarlyFileOpenQueue *setUpApplication(QApplication &app);

    // The text route that "--text-route" asks for: 0 "engine", 1 "outline", -1 no override.
    // An unknown value leaves -1 and sets warning to the line for standard error.
    static int textRouteFromArguments(const QStringList &arguments, QString *warning = nullptr);
    // Reads "--text-route" from the application's arguments, reports an unknown value on
    // standard error and keeps the result for the text view provider.
    static void applyTextRoute();
    static int textRouteOverride();

    // The observers every new document gets, in their fixed order; before any document exists.
    static void registerDocumentSystems();
};

} // namespace Tavrin
