#include "tools/ops/ToolDefaults.h"

#include "scene/objects/SceneObject2D.h"

#include <QSettings>

namespace Tavrin {

namespace {

const QString kGroup = QStringLiteral("ToolDefaults");

QString key(const char *name)
{
    return kGroup + u'/' + QLatin1String(name);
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
    m_strokeColor = settings.value(key("strokeColor"), m_strokeColor).toUInt();
    m_strokeWidth = settings.value(key("strokeWidth"), m_strokeWidth).toDouble();
    m_strokeStyle = settings.value(key("strokeStyle"), m_strokeStyle).toInt();
    m_fillColor = settings.value(key("fillColor"), m_fillColor).toUInt();
    m_fillOpacity = settings.value(key("fillOpacity"), m_fillOpacity).toDouble();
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
