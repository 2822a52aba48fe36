#include "core/MemOwner.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

namespace Tavrin::memowner {

namespace {

// Returns true when the address was not yet counted (and counts it now).
bool firstTime(const void *address, Tally *tally)
{
    if (!tally || !address) {
        return true;
    }
    if (tally->contains(address)) {
        return false;
    }
    tally->insert(address);
    return true;
}

} // namespace

qint64 blockBytes(qint64 n)
{
    if (n <= 0) {
        return 0;
    }
    return ((n + 15) / 16) * 16 + 16;
}

qint64 stringBytes(const QString &text, Tally *tally)
{
    if (text.capacity() == 0 || !firstTime(text.constData(), tally)) {
        return 0;
    }
    return blockBytes(18 + 2 * qint64(text.capacity()));
}

qint64 variantBytes(const QVariant &value, Tally *tally)
{
    if (!value.isValid()) {
        return 0;
    }
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return stringBytes(value.toString(), tally);
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.capacity() == 0 || !firstTime(bytes.constData(), tally)) {
            return 0;
        }
        return blockBytes(17 + bytes.capacity());
    }
    case QMetaType::QStringList: {
        const QStringList list = value.toStringList();
        qint64 total = list.capacity() == 0 ? 32 : blockBytes(16 + 24 * qint64(list.capacity()));
        for (const QString &s : list) {
            total += stringBytes(s, tally);
        }
        return total;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        if (list.capacity() == 0 || !firstTime(list.constData(), tally)) {
            return 0;
        }
        qint64 total = 32 + 32 * qint64(list.capacity());
        for (const QVariant &v : list) {
            total += variantBytes(v, tally);
        }
        return total;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        if (map.isEmpty()) {
            return 0;
        }
        qint64 total = 80 + 112 * qint64(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            total += stringBytes(it.key(), tally) + variantBytes(it.value(), tally);
        }
        return total;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        const qint64 spans = (qint64(hash.capacity()) + 127) / 128;
        qint64 total = blockBytes(spans * 136);
        total += blockBytes(56 * (((qint64(hash.size()) + 15) / 16) * 16)) + 16;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            total += stringBytes(it.key(), tally) + variantBytes(it.value(), tally);
        }
        return total;
    }
    default: {
        const qint64 size = value.metaType().sizeOf();
        return size > 24 ? blockBytes(size) : 0;
    }
    }
}

} // namespace Tavrin::memowner
