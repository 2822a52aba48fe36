#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));
    QTextStream(stdout) << QApplication::applicationName() << ' '
                        << QApplication::applicationVersion() << Qt::endl;
    return 0;
}
