#include "tools/ops/ToolDefaults.h"

#include "scene/objects/SceneObject2D.h"

#include <QSettings>

#include <cmath>

namespace Tavrin {

namespace {

const QString kGroup = QStringLiteral("ToolDefaults");

QString key(const char *name)
{
    return kGroup + u'/' + QLatin1String(name);
}

// The store is a text file the user can edit: a value that does not read as a finite number
// keeps what the instance holds, as a missing key does, instead of becoming 0 or NaN.
void readNumber(const QSettings &settings, const char *name, double &value)
{
    bool ok = false;
    const double read = settings.value(key(name), value).toDouble(&ok);
    if (ok && std::isfinite(read)) {
        value = read;
    }
}

void readInt(const QSettings &settings, const char *name, int &value)
{
    bool ok = false;
    const int read = settings.value(key(name), value).toInt(&ok);
    if (ok) {
        value = read;
    }
}

void readColor(const QSettings &settings, const char *name, quint32 &value)
{
    bool ok = false;
    const quint32 read = settings.value(key(name), value).toUInt(&ok);
    if (ok) {
        value = read;
    }
}

} // namespace

ToolDefaults::ToolDefaults()
{
    load();
}

ToolDefaults *ToolDefaults::instance()
{
    static ToolDefaults defaults;
    return &defaults;
}

void ToolDefaults::load()
{
    QSettings settings;
    readColor(settings, "strokeColor", m_strokeColor);
    readNumber(settings, "strokeWidth", m_strokeWidth);
    readInt(settings, "strokeStyle", m_strokeStyle);
    readColor(settings, "fillColor", m_fillColor);
    readNumber(settings, "fillOpacity", m_fillOpacity);
    m_closed = settings.value(key("isClosed"), m_closed).toBool();
}

void ToolDefaults::save() const
{
    QSettings settings;
    settings.setValue(key("strokeColor"), m_strokeColor);
    settings.setValue(key("strokeWidth"), m_strokeWidth);
    settings.setValue(key("strokeStyle"), m_strokeStyle);
    settings.setValue(key("fillColor"), m_fillColor);
    settings.setValue(key("fillOpacity"), m_fillOpacity);
    settings.setValue(key("isClosed"), m_closed);
}

void ToolDefaults::resetToFactory()
{
    {
        QSettings settings;
        settings.remove(kGroup);
    }
    takeFactoryValues();
    load();
    emit changed();
}

void ToolDefaults::takeFactoryValues()
{
    m_strokeColor = kFactoryStrokeColor;
    m_strokeWidth = kFactoryStrokeWidth;
    m_strokeStyle = kFactoryStrokeStyle;
    m_fillColor = kFactoryFillColor;
    m_fillOpacity = kFactoryFillOpacity;
    m_closed = kFactoryClosed;
}

void applyToolDefaults(SceneObject2D *object, bool closedFlag)
{
    if (!object) {
        return;
    }
    const ToolDefaults *defaults = ToolDefaults::instance();
    Appearance2D &look = object->appearance();
    // The setters compare first, so equal values leave no undo snapshot and no change signal.
    look.strokeColor().setValue(qint32(defaults->strokeColor()));
    look.strokeWidth().setValue(defaults->strokeWidth());
    look.strokeStyle().setValue(defaults->strokeStyle());
    look.fillColor().setValue(qint32(defaults->fillColor()));
    look.fillOpacity().setValue(defaults->fillOpacity());
    if (closedFlag) {
        look.isClosed().setValue(defaults->isClosed());
    }
}

} // namespace Tavrin
