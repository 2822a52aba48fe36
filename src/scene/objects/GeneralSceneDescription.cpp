#include "scene/objects/GeneralSceneDescription.h"

#include "core/Document.h"
#include "core/SortKey.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/SceneGroup.h"

#include <QList>
#include <QPointer>

namespace Tavrin {

GeneralSceneDescription::GeneralSceneDescription()
{
    addAttribute(&m_objects, QStringLiteral("Objects"));
    addAttribute(&m_paperSetup, QStringLiteral("PaperSetup"));
    addAttribute(&m_paperTextScale, QStringLiteral("PaperTextScale"));
}

GeneralSceneDescription::~GeneralSceneDescription() = default;

QString GeneralSceneDescription::typeName() const
{
    return QStringLiteral("GeneralSceneDescription");
}

bool GeneralSceneDescription::usesDesignOrganization() const
{
    return m_paperSetup.target() == nullptr;
}

bool GeneralSceneDescription::acceptsMember(const DocumentObject *member) const
{
    if (!member) {
        return false;
    }
    if (isSheet()) {
        return qobject_cast<const SceneObject2D *>(member) ||
               qobject_cast<const SceneGroup *>(member) || qobject_cast<const Actor *>(member);
    }
    return qobject_cast<const SceneObject *>(member) &&
           member->typeName() != QLatin1String("Viewport");
}

bool GeneralSceneDescription::containsMember(const DocumentObject *member) const
{
    return member && m_objects.containsId(member->id());
}

void GeneralSceneDescription::addMember(DocumentObject *member)
{
    if (!member || containsMember(member)) {
        return;
    }
    m_objects.addLink(member);
}

void GeneralSceneDescription::removeMember(DocumentObject *member)
{
    if (!member || !containsMember(member)) {
        return;
    }
    m_objects.removeLinkWithoutNotify(member);
    if (m_objects.isStructural()) {
        bumpStructuralGeneration();
    }
    if (Document *doc = document()) {
        doc->signalAttributeChanged(&m_objects);
    }
}

void GeneralSceneDescription::removeMembers(const std::vector<DocumentObject *> &members)
{
    std::vector<DocumentObject *> contained;
    for (DocumentObject *member : members) {
        if (member && containsMember(member)) {
            contained.push_back(member);
        }
    }
    if (!contained.empty()) {
        m_objects.removeLinks(contained);
    }
}

QString GeneralSceneDescription::mintSortKey() const
{
    QString highest;
    for (const DocumentObject *member : m_objects.targets()) {
        if (member && member->sortKey().value() > highest) {
            highest = member->sortKey().value();
        }
    }
    return SortKey::after(highest);
}

QString GeneralSceneDescription::sortKeyAbove(const QString &key,
                                              const DocumentObject *leaveOut) const
{
    QString next;
    bool found = false;
    for (const DocumentObject *member : m_objects.targets()) {
        if (!member || member == leaveOut) {
            continue;
        }
        const QString &candidate = member->sortKey().value();
        if (candidate > key && (!found || candidate < next)) {
            next = candidate;
            found = true;
        }
    }
    return SortKey::between(key, found ? next : QString());
}

void GeneralSceneDescription::stripDesignOrganizationFromSheets(Document *document)
{
    if (!document) {
        return;
    }
    const bool wasSilent = document->isSilent();
    document->setSilent(true);
    QList<QPointer<SceneObject>> members;
    for (const auto &object : document->objects()) {
        auto *canvas = qobject_cast<GeneralSceneDescription *>(object.get());
        if (!canvas || canvas->usesDesignOrganization()) {
            continue;
        }
        for (DocumentObject *member : canvas->m_objects.targets()) {
            if (auto *scene = qobject_cast<SceneObject *>(member)) {
                members.push_back(scene);
            }
        }
    }
    // Collected first and held weakly: clearing a link notifies the document systems, which
    // may change the object list while it is being walked.
    for (const QPointer<SceneObject> &scene : std::as_const(members)) {
        if (scene) {
            scene->designLayer().setLink(nullptr);
        }
        if (scene) {
            scene->objectType().setLink(nullptr);
        }
        if (scene) {
            scene->department().setLink(nullptr);
        }
    }
    document->setSilent(wasSilent);
}

} // namespace Tavrin
