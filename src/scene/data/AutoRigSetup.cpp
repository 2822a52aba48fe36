#include "scene/data/AutoRigSetup.h"

#include "core/Document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace Tavrin {

namespace {

const QString kFillPrefix = QStringLiteral("Fill_");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

double doubleOr(const QJsonValue &v, double fallback)
{
    return v.isDouble() ? v.toDouble() : fallback;
}

// An integral JSON number within [lo, hi]; anything else gives the fallback.
qint32 choice(const QJsonValue &v, qint32 lo, qint32 hi, qint32 fallback)
{
    const int value = v.toInt(fallback);
    return value >= lo && value <= hi ? value : fallback;
}

QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject parseObject(const QString &text)
{
    if (text.isEmpty()) {
        return {};
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

namespace AutoRig {

FixtureRule::FixtureRule() : ruleId(newId()) {}

QJsonObject Setup::toJson() const
{
    QJsonArray ruleArray;
    for (const FixtureRule &r : rules) {
        ruleArray.append(QJsonObject{{"ruleId", r.ruleId},
                                     {"sourceId", r.sourceId},
                                     {"itemId", r.itemId},
                                     {"name", r.name},
                                     {"mode", r.mode},
                                     {"quantity", r.quantity},
                                     {"spacing", r.spacing},
                                     {"chord", r.chord},
                                     {"aim", r.aim},
                                     {"tilt", r.tilt}});
    }
    const QJsonObject patchObject{{"enabled", patch.enabled},
                                  {"order", patch.order},
                                  {"alongRun", patch.alongRun},
                                  {"route", patch.route},
                                  {"descending", patch.descending},
                                  {"rotation", patch.rotation},
                                  {"mirror", patch.mirror},
                                  {"start", patch.start},
                                  {"universe", patch.universe},
                                  {"address", patch.address},
                                  {"universePerType", patch.universePerType}};
    return QJsonObject{{"name", name},
                       {"rules", ruleArray},
                       {"endMargin", endMargin},
                       {"wholeRun", wholeRun},
                       {"replaceExisting", replaceExisting},
                       {"patch", patchObject},
                       {"link", link}};
}

Setup Setup::fromJson(const QJsonObject &json)
{
    Setup s;
    s.name = json.value("name").toString();
    for (const QJsonValue &element : json.value("rules").toArray()) {
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject o = element.toObject();
        FixtureRule r;
        const QString id = o.value("ruleId").toString();
        if (!id.isEmpty()) {
            r.ruleId = id;
        }
        r.sourceId = o.value("sourceId").toString();
        r.itemId = o.value("itemId").toString();
        r.name = o.value("name").toString();
        r.mode = choice(o.value("mode"), 0, 1, 0);
        r.quantity = std::max(o.value("quantity").toInt(4), 1);
        r.spacing = doubleOr(o.value("spacing"), 5000.0);
        if (!(r.spacing > 0.0)) {
            r.spacing = 5000.0;
        }
        r.chord = choice(o.value("chord"), 0, 3, 0);
        r.aim = choice(o.value("aim"), 0, 2, 0);
        r.tilt = std::clamp(doubleOr(o.value("tilt"), 30.0), 0.0, 90.0);
        s.rules.append(r);
    }
    s.endMargin = std::max(doubleOr(json.value("endMargin"), 2500.0), 0.0);
    s.wholeRun = json.value("wholeRun").toBool(true);
    s.replaceExisting = json.value("replaceExisting").toBool(true);
    const QJsonValue patchValue = json.value("patch");
    if (patchValue.isObject()) {
        const QJsonObject p = patchValue.toObject();
        s.patch.enabled = p.value("enabled").toBool(true);
        s.patch.alongRun = p.value("alongRun").toBool(true);
        s.patch.descending = p.value("descending").toBool(false);
        s.patch.mirror = p.value("mirror").toBool(false);
        s.patch.universePerType = p.value("universePerType").toBool(false);
        s.patch.order = choice(p.value("order"), 0, 1, 0);
        s.patch.start = choice(p.value("start"), 0, 1, 0);
        s.patch.route = choice(p.value("route"), 0, 9, 5);
        s.patch.rotation = std::clamp(p.value("rotation").toInt(0), 0, 3);
        s.patch.universe = std::max(p.value("universe").toInt(1), 1);
        s.patch.address = std::clamp(p.value("address").toInt(1), 1, 512);
    }
    s.link = choice(json.value("link"), 0, 2, 0);
    return s;
}

QJsonObject FillRecord::toJson() const
{
    QJsonArray fixtureArray;
    for (const auto &f : fixtures) {
        fixtureArray.append(QJsonObject{{"id", f.first}, {"rule", f.second}});
    }
    return QJsonObject{{"fillId", fillId},
                       {"members", QJsonArray::fromStringList(members)},
                       {"fixtures", fixtureArray}};
}

FillRecord FillRecord::fromJson(const QJsonObject &json)
{
    FillRecord r;
    r.fillId = json.value("fillId").toString();
    for (const QJsonValue &m : json.value("members").toArray()) {
        r.members.append(m.toString());
    }
    for (const QJsonValue &f : json.value("fixtures").toArray()) {
        const QJsonObject o = f.toObject();
        const QString id = o.value("id").toString();
        if (!id.isEmpty()) {
            r.fixtures.append({id, o.value("rule").toString()});
        }
    }
    return r;
}

QJsonObject setupToLibraryJson(const Setup &setup)
{
    return QJsonObject{{"kind", "auto-rig-setup"}, {"version", 1}, {"setup", setup.toJson()}};
}

bool setupFromLibraryJson(const QJsonObject &json, Setup &setup)
{
    const QJsonValue kind = json.value("kind");
    if (!kind.isString() || kind.toString() != QLatin1String("auto-rig-setup")) {
        return false;
    }
    const QJsonValue inner = json.value("setup");
    if (!inner.isObject()) {
        return false;
    }
    setup = Setup::fromJson(inner.toObject());
    return true;
}

} // namespace AutoRig

AutoRigSetup::AutoRigSetup()
{
    addAttribute(&m_setupJson, QStringLiteral("SetupJson"));
    addAttribute(&m_fillsJson, QStringLiteral("FillsJson"));
}

AutoRigSetup::~AutoRigSetup() = default;

QString AutoRigSetup::typeName() const
{
    return QStringLiteral("AutoRigSetup");
}

QVariantMap AutoRigSetup::attributesToPersistentMap() const
{
    QVariantMap map = DocumentObject::attributesToPersistentMap();
    for (const auto &[name, attribute] : m_fillAttributes) {
        if (attribute->value().isEmpty()) {
            map.remove(name);
        }
    }
    return map;
}

void AutoRigSetup::materializeDynamicAttributes(const QVariantMap &state)
{
    DocumentObject::materializeDynamicAttributes(state);
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        if (it.key().startsWith(kFillPrefix) && !attributeByName(it.key())) {
            fillAttribute(it.key());
        }
    }
}

AutoRigSetup *AutoRigSetup::find(const Document *document)
{
    if (!document) {
        return nullptr;
    }
    for (const auto &object : document->objects()) {
        if (auto *setup = qobject_cast<AutoRigSetup *>(object.get())) {
            return setup;
        }
    }
    return nullptr;
}

AutoRigSetup *AutoRigSetup::findOrCreate(Document *document)
{
    if (!document) {
        return nullptr;
    }
    if (AutoRigSetup *existing = find(document)) {
        return existing;
    }
    return static_cast<AutoRigSetup *>(document->addObject(std::make_unique<AutoRigSetup>()));
}

AutoRig::Setup AutoRigSetup::setup() const
{
    return AutoRig::Setup::fromJson(parseObject(m_setupJson.value()));
}

void AutoRigSetup::setSetup(const AutoRig::Setup &setup)
{
    m_setupJson.setValue(compact(setup.toJson()));
}

QList<AutoRig::FillRecord> AutoRigSetup::fills() const
{
    QList<AutoRig::FillRecord> out;
    QSet<QString> seen;
    for (const auto &[name, attribute] : m_fillAttributes) {
        const QString id = name.mid(kFillPrefix.size());
        seen.insert(id);
        const QJsonDocument doc = QJsonDocument::fromJson(attribute->value().toUtf8());
        if (!doc.isObject()) {
            continue;
        }
        AutoRig::FillRecord record = AutoRig::FillRecord::fromJson(doc.object());
        record.fillId = id; // the attribute name is the record's identity
        out.append(record);
    }
    if (!m_fillsJson.value().isEmpty()) {
        const QJsonArray legacy = QJsonDocument::fromJson(m_fillsJson.value().toUtf8()).array();
        for (const QJsonValue &element : legacy) {
            if (!element.isObject()) {
                continue;
            }
            AutoRig::FillRecord record = AutoRig::FillRecord::fromJson(element.toObject());
            if (!record.fillId.isEmpty() && !seen.contains(record.fillId)) {
                seen.insert(record.fillId);
                out.append(record);
            }
        }
    }
    return out;
}

void AutoRigSetup::setFills(const QList<AutoRig::FillRecord> &fills)
{
    QStringList names;
    QHash<QString, QString> texts;
    for (AutoRig::FillRecord fill : fills) {
        if (fill.fillId.isEmpty()) {
            fill.fillId = newId();
        }
        const QString name = kFillPrefix + fill.fillId;
        if (!texts.contains(name)) {
            names.append(name);
        }
        texts.insert(name, compact(fill.toJson()));
    }
    for (const auto &[name, attribute] : m_fillAttributes) {
        attribute->setValue(texts.value(name));
    }
    for (const QString &name : names) {
        AttributeString *attribute = fillAttribute(name);
        attribute->setValue(texts.value(name));
    }
    if (!m_fillsJson.value().isEmpty()) {
        m_fillsJson.setValue(QString());
    }
}

AttributeString *AutoRigSetup::fillAttribute(const QString &name)
{
    for (const auto &[existingName, attribute] : m_fillAttributes) {
        if (existingName == name) {
            return attribute.get();
        }
    }
    auto attribute = std::make_unique<AttributeString>();
    AttributeString *raw = attribute.get();
    m_fillAttributes.emplace_back(name, std::move(attribute));
    addAttribute(raw, name);
    return raw;
}

} // namespace Tavrin
