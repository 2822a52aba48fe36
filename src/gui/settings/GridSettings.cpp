#include "gui/settings/GridSettings.h"

#include "gui/settings/AppConfig.h"

#include <QSettings>

#include <cmath>

namespace Tavrin {

namespace {

const char *const k_methodKeys[3] = {"snapDistance", "snapAngle", "snapScale"};

} // namespace

GridSettings &GridSettings::instance()
{
    static GridSettings settings;
    return settings;
}

GridSettings::GridSettings()
{
    load();
}

void GridSettings::load()
{
    QSettings s(AppConfig::configFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Grid"));
    visible = s.value(QStringLiteral("visible"), visible).toBool();
    bool ok = false;
    const double spacing = s.value(QStringLiteral("spacingSu"), spacingSu).toDouble(&ok);
    const bool legacy = s.value(QStringLiteral("snapToGrid"), false).toBool();
    for (int method = 0; method < 3; ++method) {
        methodSnapFlags[method] = s.value(QLatin1String(k_methodKeys[method]), legacy).toBool();
    }
    s.endGroup();
    spacingSu = usableSpacing(ok ? spacing : 0);
}

void GridSettings::save() const
{
    QSettings s(AppConfig::configFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Grid"));
    s.setValue(QStringLiteral("visible"), visible);
    s.setValue(QStringLiteral("spacingSu"), usableSpacing(spacingSu));
    for (int method = 0; method < 3; ++method) {
        s.setValue(QLatin1String(k_methodKeys[method]), methodSnapFlags[method]);
    }
    s.setValue(QStringLiteral("snapToGrid"), anyMethodSnap());
    s.endGroup();
}

void GridSettings::setVisible(bool on)
{
    if (visible == on) {
        return;
    }
    visible = on;
    save();
    emit changed();
}

void GridSettings::setSnapToGrid(bool on)
{
    std::array<bool, 3> flipped{};
    bool any = false;
    for (int method = 0; method < 3; ++method) {
        flipped[method] = methodSnapFlags[method] != on;
        any = any || flipped[method];
        methodSnapFlags[method] = on;
    }
    if (!any) {
        return;
    }
    save();
    for (int method = 0; method < 3; ++method) {
        if (flipped[method]) {
            emit methodSnapChanged(method, on);
        }
    }
}

void GridSettings::setMethodSnap(int method, bool on)
{
    if (method < 0 || method > 2 || methodSnapFlags[method] == on) {
        return;
    }
    methodSnapFlags[method] = on;
    save();
    emit methodSnapChanged(method, on);
}

bool GridSettings::methodSnap(int method) const
{
    return method >= 0 && method <= 2 && methodSnapFlags[method];
}

bool GridSettings::anyMethodSnap() const
{
    return methodSnapFlags[0] || methodSnapFlags[1] || methodSnapFlags[2];
}

double GridSettings::usableSpacing(double spacing)
{
    return std::isfinite(spacing) && spacing >= k_minSpacingSu ? spacing : k_defaultSpacingSu;
}

double GridSettings::drawnSpacing(double spacing, double extent)
{
    double step = usableSpacing(spacing);
    if (!std::isfinite(extent) || extent <= 0) {
        return step;
    }
    while (extent / step > k_maxLinesAcross && std::isfinite(step * 10)) {
        step *= 10;
    }
    return step;
}

} // namespace Tavrin

#include "moc_GridSettings.cpp"
