#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "core/AttributeStringList.h"
#include "core/DocumentObject.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Tavrin {

class Document;

// The document's one record of project facts that every title block shares (name, client,
// venue, people, company, revision), the user's custom fields, the layout new sheets get, the
// logo and the display unit. Field tokens reach it through "revision" and the keys beginning
// "project."; editing a field here changes it on every sheet. It opens no transaction: its
// writers bring theirs.
class ProjectInfo : public DocumentObject
{
    Q_OBJECT

public:
    using Field = QPair<QString, QString>;

    ProjectInfo();
    ~ProjectInfo() override;

    QString typeName() const override;

    // The document's first ProjectInfo, added (into the open transaction, if any) when there is
    // none; null for a null document.
    static ProjectInfo *findOrCreate(Document *document);

    // (name, value) per custom field, in order; a missing value is empty.
    QList<Field> customFields() const;
    // Names are trimmed; a pair whose name is blank is dropped; values are kept as given.
    void setCustomFields(const QList<Field> &fields);

    // The value behind a token's base key (text before the first "|", trimmed): a fixed key
    // exactly as written, or "project.<name>" naming a custom field without regard to case.
    QString valueForToken(const QString &token) const;
    // Writes a fixed key's attribute, or updates (or appends) the named custom field; any other
    // key changes nothing.
    void setValueForToken(const QString &token, const QString &value);

    AttributeString &projectName() { return m_projectName; }
    const AttributeString &projectName() const { return m_projectName; }
    AttributeString &client() { return m_client; }
    const AttributeString &client() const { return m_client; }
    AttributeString &venue() { return m_venue; }
    const AttributeString &venue() const { return m_venue; }
    AttributeString &drawnBy() { return m_drawnBy; }
    const AttributeString &drawnBy() const { return m_drawnBy; }
    AttributeString &checkedBy() { return m_checkedBy; }
    const AttributeString &checkedBy() const { return m_checkedBy; }
    AttributeString &company() { return m_company; }
    const AttributeString &company() const { return m_company; }
    AttributeString &revision() { return m_revision; }
    const AttributeString &revision() const { return m_revision; }
    AttributeStringList &customFieldNames() { return m_customFieldNames; }
    const AttributeStringList &customFieldNames() const { return m_customFieldNames; }
    AttributeStringList &customFieldValues() { return m_customFieldValues; }
    const AttributeStringList &customFieldValues() const { return m_customFieldValues; }
    AttributeLink &defaultTitleBlockLayout() { return m_defaultTitleBlockLayout; }
    const AttributeLink &defaultTitleBlockLayout() const { return m_defaultTitleBlockLayout; }
    AttributeString &logoAssetId() { return m_logoAssetId; }
    const AttributeString &logoAssetId() const { return m_logoAssetId; }
    AttributeFloat &logoAspect() { return m_logoAspect; }
    const AttributeFloat &logoAspect() const { return m_logoAspect; }
    // A scene unit index 0..7; anything else means none.
    AttributeInt &displayUnit() { return m_displayUnit; }
    const AttributeInt &displayUnit() const { return m_displayUnit; }

private:
    // The attribute a fixed key names, or null.
    AttributeString *fixedField(const QString &baseKey) const;

    AttributeString m_projectName;
    AttributeString m_client;
    AttributeString m_venue;
    AttributeString m_drawnBy;
    AttributeString m_checkedBy;
    AttributeString m_company;
    AttributeString m_revision;
    AttributeStringList m_customFieldNames;
    AttributeStringList m_customFieldValues;
    AttributeLink m_defaultTitleBlockLayout;
    AttributeString m_logoAssetId;
    AttributeFloat m_logoAspect;
    AttributeInt m_displayUnit;
};

} // namespace Tavrin
