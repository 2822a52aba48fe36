#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/DocumentObject.h"
#include "scene/data/LeaderAttributes.h"

#include <glm/mat4x4.hpp>

namespace Tavrin {

// A reusable definition that placed copies refer to: a block of geometry, a piece of
// equipment with its schema values, a GDTF fixture, a title-block part, a data-tag style or an
// annotation style. It is not a scene object: it has no placement of its own and is never
// drawn by itself; its content objects are listed in ChildObjects. Equipment assets also carry
// the dynamic schema attributes of their type.
//
// The attribute order is part of the file format (name lookups find the first match), so new
// attributes go at the end.
class Asset : public DocumentObject
{
    Q_OBJECT

public:
    Asset();
    ~Asset() override;

    QString typeName() const override;
    void onReferencedObjectRemoved(DocumentObject *removed) override;

    // ContentTransform text: empty is the identity, otherwise a compact JSON array of the 16
    // entries column by column. Unreadable text, or an array of another length, reads as the
    // identity; an element that is no number reads as 0.
    static glm::dmat4 contentTransformFromText(const QString &text);
    // Compact JSON; a matrix within 1e-12 of the identity in every entry is the empty text.
    static QString contentTransformToText(const glm::dmat4 &matrix);

    LeaderAttributes &tagLeader() { return m_tagLeader; }

    AttributeString &name() { return m_name; }
    const AttributeString &name() const { return m_name; }
    AttributeLinkList &childObjects() { return m_childObjects; }
    const AttributeLinkList &childObjects() const { return m_childObjects; }
    AttributeInt &geometryRevision() { return m_geometryRevision; }
    const AttributeInt &geometryRevision() const { return m_geometryRevision; }
    AttributeString &originRef() { return m_originRef; }
    const AttributeString &originRef() const { return m_originRef; }
    AttributeString &importedFrom() { return m_importedFrom; }
    const AttributeString &importedFrom() const { return m_importedFrom; }
    AttributeString &equipmentType() { return m_equipmentType; }
    const AttributeString &equipmentType() const { return m_equipmentType; }
    AttributeString &styleOrigin() { return m_styleOrigin; }
    const AttributeString &styleOrigin() const { return m_styleOrigin; }
    AttributeString &contentTransform() { return m_contentTransform; }
    const AttributeString &contentTransform() const { return m_contentTransform; }
    AttributeString &hangPoints() { return m_hangPoints; }
    const AttributeString &hangPoints() const { return m_hangPoints; }
    AttributeString &gdtfArchiveId() { return m_gdtfArchiveId; }
    const AttributeString &gdtfArchiveId() const { return m_gdtfArchiveId; }
    AttributeString &gdtfMeshMap() { return m_gdtfMeshMap; }
    const AttributeString &gdtfMeshMap() const { return m_gdtfMeshMap; }
    AttributeString &gdtfDeletedMeshes() { return m_gdtfDeletedMeshes; }
    const AttributeString &gdtfDeletedMeshes() const { return m_gdtfDeletedMeshes; }
    AttributeString &gdtfAssemblyRecord() { return m_gdtfAssemblyRecord; }
    const AttributeString &gdtfAssemblyRecord() const { return m_gdtfAssemblyRecord; }
    AttributeString &moverOverride() { return m_moverOverride; }
    const AttributeString &moverOverride() const { return m_moverOverride; }
    AttributeString &gdtfFileMover() { return m_gdtfFileMover; }
    const AttributeString &gdtfFileMover() const { return m_gdtfFileMover; }
    AttributeString &mountModelOverride() { return m_mountModelOverride; }
    const AttributeString &mountModelOverride() const { return m_mountModelOverride; }
    AttributeFloat &mountSpacingMm() { return m_mountSpacingMm; }
    const AttributeFloat &mountSpacingMm() const { return m_mountSpacingMm; }
    AttributeString &defaultMountAsset() { return m_defaultMountAsset; }
    const AttributeString &defaultMountAsset() const { return m_defaultMountAsset; }
    AttributeString &cardThumbnail() { return m_cardThumbnail; }
    const AttributeString &cardThumbnail() const { return m_cardThumbnail; }
    AttributeInt &cardThumbnailVersion() { return m_cardThumbnailVersion; }
    const AttributeInt &cardThumbnailVersion() const { return m_cardThumbnailVersion; }
    AttributeBool &isTitleBlockPart() { return m_isTitleBlockPart; }
    const AttributeBool &isTitleBlockPart() const { return m_isTitleBlockPart; }
    AttributeBool &stretchEnabled() { return m_stretchEnabled; }
    const AttributeBool &stretchEnabled() const { return m_stretchEnabled; }
    AttributeInt &stretchAxis() { return m_stretchAxis; }
    const AttributeInt &stretchAxis() const { return m_stretchAxis; }
    AttributeFloat &stretchLinePosition() { return m_stretchLinePosition; }
    const AttributeFloat &stretchLinePosition() const { return m_stretchLinePosition; }
    AttributeFloat &minimumWidth() { return m_minimumWidth; }
    const AttributeFloat &minimumWidth() const { return m_minimumWidth; }
    AttributeFloat &minimumHeight() { return m_minimumHeight; }
    const AttributeFloat &minimumHeight() const { return m_minimumHeight; }
    AttributeFloat &stretchLinePositionV() { return m_stretchLinePositionV; }
    const AttributeFloat &stretchLinePositionV() const { return m_stretchLinePositionV; }
    AttributeBool &isEquipmentStyle() { return m_isEquipmentStyle; }
    const AttributeBool &isEquipmentStyle() const { return m_isEquipmentStyle; }
    AttributeBool &isPlacementAsset() { return m_isPlacementAsset; }
    const AttributeBool &isPlacementAsset() const { return m_isPlacementAsset; }
    AttributeBool &isDataTagStyle() { return m_isDataTagStyle; }
    const AttributeBool &isDataTagStyle() const { return m_isDataTagStyle; }
    AttributeInt &dataTagStyleFormat() { return m_dataTagStyleFormat; }
    const AttributeInt &dataTagStyleFormat() const { return m_dataTagStyleFormat; }
    AttributeString &tagAppliesTo() { return m_tagAppliesTo; }
    const AttributeString &tagAppliesTo() const { return m_tagAppliesTo; }
    AttributeInt &tagPlacement() { return m_tagPlacement; }
    const AttributeInt &tagPlacement() const { return m_tagPlacement; }
    AttributeVector &tagDefaultOffset() { return m_tagDefaultOffset; }
    const AttributeVector &tagDefaultOffset() const { return m_tagDefaultOffset; }
    AttributeBool &tagTextUpright() { return m_tagTextUpright; }
    const AttributeBool &tagTextUpright() const { return m_tagTextUpright; }
    AttributeInt &tagStyleRevision() { return m_tagStyleRevision; }
    const AttributeInt &tagStyleRevision() const { return m_tagStyleRevision; }
    AttributeBool &isAnnotationStyle() { return m_isAnnotationStyle; }
    const AttributeBool &isAnnotationStyle() const { return m_isAnnotationStyle; }

private:
    // Registered first: its attributes come before every other attribute of the asset.
    LeaderAttributes m_tagLeader{*this, QStringLiteral("TagLeader")};

    AttributeString m_name;
    AttributeLinkList m_childObjects;
    AttributeInt m_geometryRevision{0};
    AttributeString m_originRef;
    AttributeString m_importedFrom;
    AttributeString m_equipmentType;
    AttributeString m_styleOrigin;
    AttributeString m_contentTransform;
    AttributeString m_hangPoints;
    AttributeString m_gdtfArchiveId;
    AttributeString m_gdtfMeshMap;
    AttributeString m_gdtfDeletedMeshes;
    AttributeString m_gdtfAssemblyRecord;
    AttributeString m_moverOverride;
    AttributeString m_gdtfFileMover;
    AttributeString m_mountModelOverride;
    AttributeFloat m_mountSpacingMm{0.0};
    AttributeString m_defaultMountAsset;
    AttributeString m_cardThumbnail;
    AttributeInt m_cardThumbnailVersion{0};
    AttributeBool m_isTitleBlockPart{false};
    AttributeBool m_stretchEnabled{false};
    AttributeInt m_stretchAxis{0};
    AttributeFloat m_stretchLinePosition{0.0};
    AttributeFloat m_minimumWidth{0.0};
    AttributeFloat m_minimumHeight{0.0};
    AttributeFloat m_stretchLinePositionV{0.0};
    AttributeBool m_isEquipmentStyle{false};
    AttributeBool m_isPlacementAsset{false};
    AttributeBool m_isDataTagStyle{false};
    AttributeInt m_dataTagStyleFormat{0};
    AttributeString m_tagAppliesTo;
    AttributeInt m_tagPlacement{0};
    AttributeVector m_tagDefaultOffset{glm::dvec3(0.0, -60.0, 0.0)};
    AttributeBool m_tagTextUpright{true};
    AttributeInt m_tagStyleRevision{0};
    AttributeBool m_isAnnotationStyle{false};
};

} // namespace Tavrin
