#include "core/SortKey.h"

namespace Tavrin {

namespace {

constexpr int NoDigit = -1;
constexpr int DigitCount = 36;
// Once this many characters have been copied without finding room, between() stops and
// appends the middle digit, so pathological input cannot make ever longer keys.
constexpr qsizetype MaxCopiedPosition = 64;

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'z') {
        return u - u'a' + 10;
    }
    return NoDigit;
}

QChar digitChar(int value)
{
    return value < 10 ? QChar(u'0' + value) : QChar(u'a' + (value - 10));
}

// A head letter "a".."z" followed by exactly as many digits as the letter's rank (a: 1, z: 26).
bool isRegular(const QString &key)
{
    if (key.isEmpty()) {
        return false;
    }
    const char16_t head = key.at(0).unicode();
    if (head < u'a' || head > u'z') {
        return false;
    }
    const qsizetype digits = head - u'a' + 1;
    if (key.size() != digits + 1) {
        return false;
    }
    for (qsizetype i = 1; i < key.size(); ++i) {
        if (digitValue(key.at(i)) == NoDigit) {
            return false;
        }
    }
    return true;
}

// Fallback for keys that cannot be counted up: raise the first digit that still has room and
// drop everything after it, or append a fresh one-digit key when no digit has room.
QString afterIrregular(const QString &key)
{
    for (qsizetype i = 0; i < key.size(); ++i) {
        const int value = digitValue(key.at(i));
        if (value != NoDigit && value < DigitCount - 1) {
            QString result;
            result.reserve(i + 1);
            result.append(QStringView(key).left(i));
            result.append(digitChar(value + 1));
            return result;
        }
    }
    return key + QStringLiteral("a1");
}

} // namespace

QString SortKey::after(const QString &key)
{
    if (key.isEmpty()) {
        return QStringLiteral("a1");
    }
    if (!isRegular(key)) {
        return afterIrregular(key);
    }

    // Count up like a number whose digits run 1..z: trailing "z"s wrap to "1".
    qsizetype pos = key.size() - 1;
    while (pos >= 1 && key.at(pos) == u'z') {
        --pos;
    }
    if (pos >= 1) {
        const int value = digitValue(key.at(pos));
        if (value < 1) {
            // A zero digit cannot be counted from; such keys only come from between().
            return afterIrregular(key);
        }
        QString result;
        result.reserve(key.size());
        result.append(QStringView(key).left(pos));
        result.append(digitChar(value + 1));
        result.append(QString(key.size() - 1 - pos, u'1'));
        return result;
    }

    const char16_t head = key.at(0).unicode();
    if (head == u'z') {
        return afterIrregular(key);
    }
    const qsizetype digits = head - u'a' + 1;
    QString result;
    result.reserve(digits + 2);
    result.append(QChar(head + 1));
    result.append(QString(digits + 1, u'1'));
    return result;
}

QString SortKey::between(const QString &lower, const QString &upper)
{
    if (upper.isEmpty()) {
        return after(lower);
    }

    QString result;
    result.reserve(qMin(qMax(lower.size(), upper.size()), MaxCopiedPosition) + 2);
    bool below = false; // the result is already smaller than upper
    for (qsizetype i = 0;; ++i) {
        const int e = i < lower.size() ? digitValue(lower.at(i)) : NoDigit;
        int f = DigitCount;
        if (!below && i < upper.size()) {
            const int u = digitValue(upper.at(i));
            if (u != NoDigit) {
                f = u;
            }
        }

        if (e + 1 < f) {
            if (e + f >= 2) {
                result.append(digitChar((e + f) / 2));
                return result;
            }
            // Only "0" fits below upper here; the next position is then free.
            result.append(u'0');
            below = true;
            continue;
        }

        const int copied = e >= 1 ? e : 0;
        result.append(digitChar(copied));
        if (copied < f) {
            below = true;
        }
        if (i >= MaxCopiedPosition) {
            result.append(digitChar(DigitCount / 2));
            return result;
        }
    }
}

} // namespace Tavrin
