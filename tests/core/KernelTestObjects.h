#pragma once

// Small concrete objects for the kernel tests: one carrying an attribute of every kind, a
// design layer stand-in and a group that owns a member list.

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/AttributeVectorList.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"

#include <algorithm>

namespace KernelTest {

class Thing : public Tavrin::DocumentObject
{
public:
    Thing()
    {
        addAttribute(&width, QStringLiteral("Width"));
        addAttribute(&count, QStringLiteral("Count"));
        addAttribute(&flag, QStringLiteral("Flag"));
        addAttribute(&name, QStringLiteral("Name"));
        addAttribute(&weights, QStringLiteral("Weights"));
        addAttribute(&location, QStringLiteral("Location"));
        addAttribute(&points, QStringLiteral("Points"));
        addAttribute(&parent, QStringLiteral("Parent"));
        addAttribute(&others, QStringLiteral("Others"));
    }
    QString typeName() const override { return QStringLiteral("Thing"); }

    Tavrin::AttributeFloat width;
    Tavrin::AttributeInt count;
    Tavrin::AttributeBool flag;
    Tavrin::AttributeString name;
    Tavrin::AttributeFloatList weights;
    Tavrin::AttributeVector location;
    Tavrin::AttributeVectorList points;
    Tavrin::AttributeLink parent;
    Tavrin::AttributeLinkList others;
};

class Layer : public Tavrin::DocumentObject
{
public:
    Layer() { addAttribute(&name, QStringLiteral("Name")); }
    QString typeName() const override { return QStringLiteral("DesignLayer"); }
    Tavrin::AttributeString name;
};

// A container in the way groups are: members in a link list, left when they are removed.
class Group : public Tavrin::DocumentObject
{
public:
    Group() { addAttribute(&members, QStringLiteral("Members")); }
    QString typeName() const override { return QStringLiteral("Group"); }
    bool acceptsMember(const DocumentObject *) const override { return true; }
    bool containsMember(const DocumentObject *m) const override
    {
        return m && members.containsId(m->id());
    }
    void addMember(DocumentObject *m) override { members.addLink(m); }
    void removeMember(DocumentObject *m) override { members.removeLink(m); }
    Tavrin::AttributeLinkList members;
};

inline void registerTypes()
{
    Tavrin::DocumentObjectFactory::registerType(QStringLiteral("Thing"), [] { return new Thing; });
    Tavrin::DocumentObjectFactory::registerType(QStringLiteral("DesignLayer"),
                                                [] { return new Layer; });
    Tavrin::DocumentObjectFactory::registerType(QStringLiteral("Group"), [] { return new Group; });
}

template <typename T> T *add(Tavrin::Document &doc)
{
    return static_cast<T *>(doc.addObject(std::make_unique<T>()));
}

} // namespace KernelTest
