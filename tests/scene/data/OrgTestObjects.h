#pragma once

// Small placed objects and a container for the organisation tests: just the links that the
// organisation code reads, so the tests need nothing of the scene-object library.

#include "core/Attribute.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "scene/data/SceneDataTypes.h"

namespace OrgTest {

// Carries the three organisation links and counts assignments to a container.
class Placed : public Tavrin::DocumentObject
{
public:
    Placed()
    {
        addAttribute(&designLayer, QStringLiteral("DesignLayer"));
        addAttribute(&objectType, QStringLiteral("ObjectType"));
        addAttribute(&department, QStringLiteral("Department"));
    }
    QString typeName() const override { return QStringLiteral("Placed"); }
    void onAssignedToContainer() override { ++assigned; }

    Tavrin::AttributeLink designLayer;
    Tavrin::AttributeLink objectType;
    Tavrin::AttributeLink department;
    int assigned = 0;
};

// Has a "DesignLayer" attribute that is no link.
class Odd : public Tavrin::DocumentObject
{
public:
    Odd() { addAttribute(&designLayer, QStringLiteral("DesignLayer")); }
    QString typeName() const override { return QStringLiteral("Odd"); }
    Tavrin::AttributeString designLayer;
};

// A group-like container whose members may or may not take the design organisation.
class Holder : public Tavrin::DocumentObject
{
public:
    Holder() { addAttribute(&members, QStringLiteral("Members")); }
    QString typeName() const override { return QStringLiteral("Holder"); }
    bool acceptsMember(const DocumentObject *m) const override
    {
        return m && m->typeName() == QLatin1String("Placed");
    }
    bool containsMember(const DocumentObject *m) const override
    {
        return m && members.containsId(m->id());
    }
    void addMember(DocumentObject *m) override { members.addLink(m); }
    void removeMember(DocumentObject *m) override { members.removeLink(m); }
    bool usesDesignOrganization() const override { return designOrganisation; }

    Tavrin::AttributeLinkList members;
    bool designOrganisation = true;
};

inline void registerTypes()
{
    Tavrin::registerSceneDataTypes();
    Tavrin::DocumentObjectFactory::registerType(QStringLiteral("Placed"),
                                                [] { return new Placed; });
    Tavrin::DocumentObjectFactory::registerType(QStringLiteral("Odd"), [] { return new Odd; });
    Tavrin::DocumentObjectFactory::registerType(QStringLiteral("Holder"),
                                                [] { return new Holder; });
}

template <typename T>
T *add(Tavrin::Document &doc)
{
    return static_cast<T *>(doc.addObject(std::make_unique<T>()));
}

inline QStringList attributeNames(const Tavrin::DocumentObject &object)
{
    QStringList names;
    for (const Tavrin::Attribute *attribute : object.attributes()) {
        names << attribute->name();
    }
    return names;
}

} // namespace OrgTest
