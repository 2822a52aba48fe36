#include "scene/data/Environment3D.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

const QString k_group = QStringLiteral("Environment3D");

// Relative comparison; the offset lets fields that live near zero compare sensibly.
bool nearlyEqual(double a, double b, double offset)
{
    a += offset;
    b += offset;
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

Environment3D::Environment3D()
{
    load();
}

Environment3D *Environment3D::instance()
{
    static Environment3D environment;
    return &environment;
}

void Environment3D::load()
{
    QSettings settings;
    settings.beginGroup(k_group);
    // Older versions had one switch for all lighting; it still decides when the newer keys
    // are missing.
    const bool lighting = settings.value(QStringLiteral("lightingEnabled"), true).toBool();
    m_sunEnabled = settings.value(QStringLiteral("sunEnabled"), lighting).toBool();
    m_ambientEnabled = settings.value(QStringLiteral("ambientEnabled"), lighting).toBool();
    m_sunIntensity = settings.value(QStringLiteral("sunIntensity"), m_sunIntensity).toDouble();
    m_aoEnabled = settings.value(QStringLiteral("aoEnabled"), m_aoEnabled).toBool();
    m_trackpadScroll =
        settings.value(QStringLiteral("trackpadScroll"), m_trackpadScroll).toInt() == 1 ? 1 : 0;
    settings.endGroup();
}

void Environment3D::save() const
{
    if (!m_persist) {
        return;
    }
    QSettings settings;
    settings.beginGroup(k_group);
    settings.setValue(QStringLiteral("sunEnabled"), m_sunEnabled);
    settings.setValue(QStringLiteral("ambientEnabled"), m_ambientEnabled);
    settings.setValue(QStringLiteral("sunIntensity"), m_sunIntensity);
    settings.setValue(QStringLiteral("aoEnabled"), m_aoEnabled);
    settings.remove(QStringLiteral("sketchTonesEnabled"));
    settings.setValue(QStringLiteral("trackpadScroll"), m_trackpadScroll);
    settings.endGroup();
}

void Environment3D::assignBool(bool &field, bool value)
{
    if (field == value) {
        return;
    }
    field = value;
    save();
    emit changed();
}

void Environment3D::assignDouble(double &field, double value, double compareOffset)
{
    if (nearlyEqual(field, value, compareOffset)) {
        return;
    }
    field = value;
    save();
    emit changed();
}

void Environment3D::setSunEnabled(bool enabled)
{
    assignBool(m_sunEnabled, enabled);
}

void Environment3D::setAmbientEnabled(bool enabled)
{
    assignBool(m_ambientEnabled, enabled);
}

void Environment3D::setAoEnabled(bool enabled)
{
    assignBool(m_aoEnabled, enabled);
}

void Environment3D::setSunAzimuth(double degrees)
{
    // An infinite or NaN angle has no direction; keeping it would poison the sun's position.
    if (!std::isfinite(degrees)) {
        return;
    }
    double value = std::fmod(degrees, 360.0);
    if (value < 0.0) {
        value += 360.0;
    }
    // A tiny negative remainder plus 360 rounds to 360 itself.
    if (value >= 360.0) {
        value = 0.0;
    }
    assignDouble(m_sunAzimuth, value, 0.0);
}

void Environment3D::setSunAltitude(double degrees)
{
    if (std::isnan(degrees)) {
        return;
    }
    assignDouble(m_sunAltitude, std::clamp(degrees, 5.0, 90.0), 0.0);
}

void Environment3D::setSunIntensity(double intensity)
{
    if (std::isnan(intensity)) {
        return;
    }
    assignDouble(m_sunIntensity, std::clamp(intensity, 0.0, 3.0), 0.0);
}

void Environment3D::setAmbientBrightness(double brightness)
{
    if (std::isnan(brightness)) {
        return;
    }
    assignDouble(m_ambientBrightness, std::clamp(brightness, 0.0, 1.0), 1.0);
}

void Environment3D::setAoStrength(double strength)
{
    if (std::isnan(strength)) {
        return;
    }
    assignDouble(m_aoStrength, std::clamp(strength, 0.0, 200.0), 1.0);
}

void Environment3D::setTrackpadScroll(int mode)
{
    const int value = mode == 1 ? 1 : 0;
    if (value == m_trackpadScroll) {
        return;
    }
    m_trackpadScroll = value;
    save();
    emit changed();
}

void Environment3D::setWorkingPlaneAxis(int axis)
{
    // Only the three coordinate axes exist; views index their axis tables with this.
    if (axis < 0 || axis > 2 || axis == m_workingPlaneAxis) {
        return;
    }
    m_workingPlaneAxis = axis;
    m_workingPlaneY = 0.0;
    emit changed();
}

void Environment3D::setWorkingPlaneY(double offset)
{
    if (!std::isfinite(offset) || offset == m_workingPlaneY) {
        return;
    }
    m_workingPlaneY = offset;
    emit changed();
}

} // namespace Tavrin

#include "moc_Environment3D.cpp"
