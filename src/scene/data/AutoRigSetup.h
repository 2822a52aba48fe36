#pragma once

#include "core/AttributeString.h"
#include "core/DocumentObject.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Tavrin {

class Document;

// Settings of the auto-rig fill (which fixtures go on a truss run, how they are patched and
// how linked edits spread) and the records of the fills that were made. Reading always brings
// values into their bounds, so a stored set-up read back is always usable.
namespace AutoRig {

enum ChordPick : int { Chord0 = 0, Chord1 = 1, Chord2 = 2, Chord3 = 3 };

struct FixtureRule
{
    FixtureRule();

    QString ruleId;
    QString sourceId;
    QString itemId;
    QString name;
    qint32 mode = 0;
    qint32 quantity = 4;
    double spacing = 5000.0;
    qint32 chord = Chord0;
    qint32 aim = 0;
    double tilt = 30.0;

    bool operator==(const FixtureRule &other) const = default;
};

struct PatchRule
{
    bool enabled = true;
    qint32 order = 0;
    bool alongRun = true;
    qint32 route = 5;
    bool descending = false;
    qint32 rotation = 0;
    bool mirror = false;
    qint32 start = 0;
    qint32 universe = 1;
    qint32 address = 1;
    bool universePerType = false;

    bool operator==(const PatchRule &other) const = default;
};

struct Setup
{
    QString name;
    QList<FixtureRule> rules;
    double endMargin = 2500.0;
    bool wholeRun = true;
    bool replaceExisting = true;
    PatchRule patch;
    qint32 link = 0;

    QJsonObject toJson() const;
    static Setup fromJson(const QJsonObject &json);
    bool operator==(const Setup &other) const = default;
};

struct FillRecord
{
    QString fillId;
    QStringList members;
    // Object id of each fixture the fill made, with the rule that placed it.
    QList<QPair<QString, QString>> fixtures;

    QJsonObject toJson() const;
    static FillRecord fromJson(const QJsonObject &json);
    bool operator==(const FillRecord &other) const = default;
};

QJsonObject setupToLibraryJson(const Setup &setup);
// False, leaving `setup` untouched, unless the object is a saved auto-rig set-up.
bool setupFromLibraryJson(const QJsonObject &json, Setup &setup);

} // namespace AutoRig

// The one object per document that stores the auto-rig set-up and one text attribute per fill
// ("Fill_" + fill id). Fill attributes are created on demand and only ever emptied; empty ones
// are left out of the saved file.
class AutoRigSetup : public DocumentObject
{
    Q_OBJECT

public:
    AutoRigSetup();
    ~AutoRigSetup() override;

    QString typeName() const override;
    QVariantMap attributesToPersistentMap() const override;
    void materializeDynamicAttributes(const QVariantMap &state) override;

    static AutoRigSetup *find(const Document *document);
    static AutoRigSetup *findOrCreate(Document *document);

    AutoRig::Setup setup() const;
    void setSetup(const AutoRig::Setup &setup);
    QList<AutoRig::FillRecord> fills() const;
    void setFills(const QList<AutoRig::FillRecord> &fills);
    AttributeString *fillAttribute(const QString &name);

    AttributeString &setupJson() { return m_setupJson; }
    const AttributeString &setupJson() const { return m_setupJson; }
    AttributeString &fillsJson() { return m_fillsJson; }
    const AttributeString &fillsJson() const { return m_fillsJson; }

private:
    AttributeString m_setupJson;
    AttributeString m_fillsJson;
    // Fill attributes in creation order, with their names.
    std::vector<std::pair<QString, std::unique_ptr<AttributeString>>> m_fillAttributes;
};

} // namespace Tavrin
