#pragma once

#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/DocumentObject.h"

#include <vector>

namespace Tavrin {

class Document;

// One canvas of the document: the design canvas, or a paper sheet when its "PaperSetup" link
// resolves to an object. It lists what is drawn on it, answers the container questions the
// document asks when it places, finds and detaches objects, mints stacking keys among its
// members, and decides whether its members take part in the design organisation (the design
// canvas) or not (sheets).
class GeneralSceneDescription : public DocumentObject
{
    Q_OBJECT

public:
    GeneralSceneDescription();
    ~GeneralSceneDescription() override;

    QString typeName() const override;
    bool usesDesignOrganization() const override;
    bool acceptsMember(const DocumentObject *member) const override;
    bool containsMember(const DocumentObject *member) const override;
    void addMember(DocumentObject *member) override;
    void removeMember(DocumentObject *member) override;
    void removeMembers(const std::vector<DocumentObject *> &members) override;

    bool isSheet() const { return !usesDesignOrganization(); }
    // A key above every member's key.
    QString mintSortKey() const;
    // A key just above key, below the next greater member key (leaving out one object).
    QString sortKeyAbove(const QString &key, const DocumentObject *leaveOut) const;
    // Clears design layer, object type and department of every sheet member, silently: older
    // documents carried them on sheets, where they mean nothing.
    static void stripDesignOrganizationFromSheets(Document *document);

    AttributeLinkList &objects() { return m_objects; }
    const AttributeLinkList &objects() const { return m_objects; }
    AttributeLink &paperSetup() { return m_paperSetup; }
    const AttributeLink &paperSetup() const { return m_paperSetup; }
    // 0 while paper text is still sized in design units, 1 once migrated.
    AttributeInt &paperTextScale() { return m_paperTextScale; }
    const AttributeInt &paperTextScale() const { return m_paperTextScale; }

private:
    AttributeLinkList m_objects;
    AttributeLink m_paperSetup;
    AttributeInt m_paperTextScale;
};

} // namespace Tavrin
