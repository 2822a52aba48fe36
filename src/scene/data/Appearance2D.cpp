#include "scene/data/Appearance2D.h"

#include "core/AttributeContainer.h"
#include "scene/data/ObjectType.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tavrin {

namespace {

bool alphaNonZero(qint32 argb)
{
    return (quint32(argb) >> 24) != 0;
}

bool gradientHasUsableStop(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    const QJsonDocument json = QJsonDocument::fromJson(trimmed.toUtf8());
    if (!json.isObject()) {
        return false;
    }
    const QJsonArray stops = json.object().value(QStringLiteral("stops")).toArray();
    for (const QJsonValue &stop : stops) {
        if (stop.isArray() && stop.toArray().size() > 1) {
            return true;
        }
    }
    return false;
}

} // namespace

Appearance2D::Appearance2D(AttributeContainer &container)
{
    container.addAttribute(&m_strokeColor, QStringLiteral("StrokeColor"));
    container.addAttribute(&m_strokeWidth, QStringLiteral("StrokeWidth"));
    container.addAttribute(&m_strokeStyle, QStringLiteral("StrokeStyle"));
    container.addAttribute(&m_strokeInherited, QStringLiteral("StrokeInherited"));
    container.addAttribute(&m_useClassStrokeColor, QStringLiteral("UseClassStrokeColor"));
    container.addAttribute(&m_fillColor, QStringLiteral("FillColor"));
    container.addAttribute(&m_fillOpacity, QStringLiteral("FillOpacity"));
    container.addAttribute(&m_useClassFillColor, QStringLiteral("UseClassFillColor"));
    container.addAttribute(&m_fillType, QStringLiteral("FillType"));
    container.addAttribute(&m_fillTextureId, QStringLiteral("FillTextureId"));
    container.addAttribute(&m_fillTextureFit, QStringLiteral("FillTextureFit"));
    container.addAttribute(&m_fillGradient, QStringLiteral("FillGradient"));
    container.addAttribute(&m_fillFilter, QStringLiteral("FillFilter"));
    container.addAttribute(&m_fillClip, QStringLiteral("FillClip"));
    container.addAttribute(&m_isClosed, QStringLiteral("IsClosed"));
}

bool appearanceOwnFillVisible(const Appearance2D &appearance, const ObjectType *type)
{
    // A NaN opacity compares false here on purpose: it does not hide the fill.
    if (appearance.fillOpacity().value() <= 0.0) {
        return false;
    }
    switch (appearance.fillType().value()) {
    case Appearance2D::FillTexture:
        if (!appearance.fillTextureId().value().isEmpty()) {
            return true;
        }
        break;
    case Appearance2D::FillGradient:
        if (gradientHasUsableStop(appearance.fillGradient().value())) {
            return true;
        }
        break;
    case Appearance2D::FillSolid:
        if (type && appearance.useClassFillColor().value()) {
            const Attribute *typeFill = type->attributeByName(QStringLiteral("FillColour"));
            return typeFill && alphaNonZero(typeFill->toVariant().toInt());
        }
        break;
    default:
        break;
    }
    return alphaNonZero(appearance.fillColor().value());
}

} // namespace Tavrin
