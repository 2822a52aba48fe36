#include "app/StoreRoundtripCheck.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/VariantCompare.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace Tavrin {

namespace {

constexpr qsizetype kMaxHexBytes = 32;

} // namespace

void StoreRoundtripCheck::takeSnapshot(const Document &document)
{
    m_snapshot.clear();
    m_snapshot.reserve(qsizetype(document.objects().size()));
    for (const auto &object : document.objects()) {
        if (object) {
            m_snapshot.insert(object->id().toString(), object->attributesToVariantMap());
        }
    }
}

int StoreRoundtripCheck::compare(const Document &reloaded, const LineSink &sink) const
{
    const qsizetype reloadedCount = qsizetype(reloaded.objects().size());
    if (m_snapshot.size() != reloadedCount) {
        sink(QStringLiteral("store-roundtrip: MISMATCH object count %1 -> %2")
                 .arg(m_snapshot.size())
                 .arg(reloadedCount));
        return Differs;
    }

    int differing = 0;
    for (const auto &object : reloaded.objects()) {
        if (!object) {
            continue;
        }
        const QString id = object->id().toString();
        const auto found = m_snapshot.constFind(id);
        if (found == m_snapshot.cend()) {
            if (differing < detailBudget) {
                sink(QStringLiteral("store-roundtrip: MISSING id %1").arg(id));
            }
            ++differing;
            continue;
        }
        const QVariantMap &before = found.value();
        const QVariantMap after = object->attributesToVariantMap();
        if (variantsEqual(QVariant(before), QVariant(after))) {
            continue;
        }
        if (differing < detailBudget) {
            sink(QStringLiteral("store-roundtrip: PROP MISMATCH id %1 type %2")
                     .arg(id, object->typeName()));
            // Keys only the snapshot has make the object differ but get no line: the reloaded
            // map is what is walked.
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                const QVariant old = before.value(it.key());
                if (!variantsEqual(old, it.value())) {
                    sink(QStringLiteral("    key '%1': %2  ->  %3")
                             .arg(it.key(), valueText(old), valueText(it.value())));
                }
            }
        }
        ++differing;
    }

    if (differing > 0) {
        sink(QStringLiteral("store-roundtrip: FAIL — %1/%2 objects differ")
                 .arg(differing)
                 .arg(m_snapshot.size()));
        return Differs;
    }
    sink(QStringLiteral("store-roundtrip: OK — %1 objects identical across CBOR save/load")
             .arg(m_snapshot.size()));
    return Identical;
}

QString StoreRoundtripCheck::valueText(const QVariant &value)
{
    if (!value.isValid()) {
        return QString();
    }
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        QString text = QString::fromLatin1(bytes.left(kMaxHexBytes).toHex());
        if (bytes.size() > kMaxHexBytes) {
            text += QStringLiteral("… (%1 bytes)").arg(bytes.size());
        }
        return text;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(value.toList()))
                                     .toJson(QJsonDocument::Compact));
    case QMetaType::QVariantMap:
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(value.toMap()))
                                     .toJson(QJsonDocument::Compact));
    default:
        break;
    }
    if (value.canConvert<QString>()) {
        return value.toString();
    }
    // Geometry and other value types have no text conversion; their debug form shows them.
    QString text;
    QDebug(&text).nospace().noquote() << value;
    return text;
}

} // namespace Tavrin
