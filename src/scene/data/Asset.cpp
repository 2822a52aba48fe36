#include "scene/data/Asset.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace Tavrin {

Asset::Asset()
{
    addAttribute(&m_name, QStringLiteral("Name"));
    addAttribute(&m_childObjects, QStringLiteral("ChildObjects"));
    addAttribute(&m_geometryRevision, QStringLiteral("GeometryRevision"));
    addAttribute(&m_originRef, QStringLiteral("OriginRef"));
    addAttribute(&m_importedFrom, QStringLiteral("ImportedFrom"));
    addAttribute(&m_equipmentType, QStringLiteral("EquipmentType"));
    addAttribute(&m_styleOrigin, QStringLiteral("StyleOrigin"));
    addAttribute(&m_contentTransform, QStringLiteral("ContentTransform"));
    addAttribute(&m_hangPoints, QStringLiteral("HangPoints"));
    addAttribute(&m_gdtfArchiveId, QStringLiteral("GdtfArchiveId"));
    addAttribute(&m_gdtfMeshMap, QStringLiteral("GdtfMeshMap"));
    addAttribute(&m_gdtfDeletedMeshes, QStringLiteral("GdtfDeletedMeshes"));
    addAttribute(&m_gdtfAssemblyRecord, QStringLiteral("GdtfAssemblyRecord"));
    addAttribute(&m_moverOverride, QStringLiteral("MoverOverride"));
    addAttribute(&m_gdtfFileMover, QStringLiteral("GdtfFileMover"));
    addAttribute(&m_mountModelOverride, QStringLiteral("MountModelOverride"));
    addAttribute(&m_mountSpacingMm, QStringLiteral("MountSpacingMm"));
    addAttribute(&m_defaultMountAsset, QStringLiteral("DefaultMountAsset"));
    addAttribute(&m_cardThumbnail, QStringLiteral("CardThumbnail"));
    addAttribute(&m_cardThumbnailVersion, QStringLiteral("CardThumbnailVersion"));
    addAttribute(&m_isTitleBlockPart, QStringLiteral("IsTitleBlockPart"));
    addAttribute(&m_stretchEnabled, QStringLiteral("StretchEnabled"));
    addAttribute(&m_stretchAxis, QStringLiteral("StretchAxis"));
    addAttribute(&m_stretchLinePosition, QStringLiteral("StretchLinePosition"));
    addAttribute(&m_minimumWidth, QStringLiteral("MinimumWidth"));
    addAttribute(&m_minimumHeight, QStringLiteral("MinimumHeight"));
    addAttribute(&m_stretchLinePositionV, QStringLiteral("StretchLinePositionV"));
    addAttribute(&m_isEquipmentStyle, QStringLiteral("IsEquipmentStyle"));
    addAttribute(&m_isPlacementAsset, QStringLiteral("IsPlacementAsset"));
    addAttribute(&m_isDataTagStyle, QStringLiteral("IsDataTagStyle"));
    addAttribute(&m_dataTagStyleFormat, QStringLiteral("DataTagStyleFormat"));
    addAttribute(&m_tagAppliesTo, QStringLiteral("TagAppliesTo"));
    addAttribute(&m_tagPlacement, QStringLiteral("TagPlacement"));
    addAttribute(&m_tagDefaultOffset, QStringLiteral("TagDefaultOffset"));
    addAttribute(&m_tagTextUpright, QStringLiteral("TagTextUpright"));
    addAttribute(&m_tagStyleRevision, QStringLiteral("TagStyleRevision"));
    addAttribute(&m_isAnnotationStyle, QStringLiteral("IsAnnotationStyle"));
}

Asset::~Asset() = default;

QString Asset::typeName() const
{
    return QStringLiteral("Asset");
}

void Asset::onReferencedObjectRemoved(DocumentObject *removed)
{
    DocumentObject::onReferencedObjectRemoved(removed);
    // Dropped quietly: the removal itself is what views react to, and undo of the removal
    // restores the entry from the snapshot taken here.
    if (removed && m_childObjects.containsId(removed->id())) {
        m_childObjects.removeLinkWithoutNotify(removed);
    }
}

glm::dmat4 Asset::contentTransformFromText(const QString &text)
{
    if (text.isEmpty()) {
        return glm::dmat4(1.0);
    }
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    if (!json.isArray() || json.array().size() != 16) {
        return glm::dmat4(1.0);
    }
    const QJsonArray entries = json.array();
    glm::dmat4 matrix(0.0);
    for (int k = 0; k < 16; ++k) {
        const QJsonValue entry = entries.at(k);
        matrix[k / 4][k % 4] = entry.isDouble() ? entry.toDouble() : 0.0;
    }
    return matrix;
}

QString Asset::contentTransformToText(const glm::dmat4 &matrix)
{
    bool identity = true;
    QJsonArray entries;
    for (int k = 0; k < 16; ++k) {
        const double value = matrix[k / 4][k % 4];
        const double expected = (k / 4 == k % 4) ? 1.0 : 0.0;
        if (!(std::abs(value - expected) <= 1e-12)) {
            identity = false;
        }
        entries.append(value);
    }
    if (identity) {
        return QString();
    }
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

} // namespace Tavrin
