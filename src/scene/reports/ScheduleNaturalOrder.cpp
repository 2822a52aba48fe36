#include "scene/reports/ScheduleNaturalOrder.h"

namespace Tavrin {
namespace ScheduleEngine {

namespace {

bool isDigit(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') {
        return true;
    }
    return unit > 0x7F && QChar::category(char32_t(unit)) == QChar::Number_DecimalDigit;
}

qsizetype runEnd(const QString &text, qsizetype from)
{
    while (from < text.size() && isDigit(text.at(from).unicode())) {
        ++from;
    }
    return from;
}

qsizetype skipZeros(const QString &text, qsizetype from, qsizetype end)
{
    while (from + 1 < end && text.at(from) == u'0') {
        ++from;
    }
    return from;
}

} // namespace

int naturalCompare(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char16_t ua = a.at(i).unicode();
        const char16_t ub = b.at(j).unicode();
        if (!isDigit(ua) || !isDigit(ub)) {
            const char16_t la = QChar(ua).toLower().unicode();
            const char16_t lb = QChar(ub).toLower().unicode();
            if (la != lb) {
                return la < lb ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        const qsizetype endA = runEnd(a, i);
        const qsizetype endB = runEnd(b, j);
        const qsizetype startA = skipZeros(a, i, endA);
        const qsizetype startB = skipZeros(b, j, endB);
        const qsizetype lengthA = endA - startA;
        const qsizetype lengthB = endB - startB;
        if (lengthA != lengthB) {
            return lengthA < lengthB ? -1 : 1;
        }
        for (qsizetype k = 0; k < lengthA; ++k) {
            const char16_t da = a.at(startA + k).unicode();
            const char16_t db = b.at(startB + k).unicode();
            if (da != db) {
                return da < db ? -1 : 1;
            }
        }
        i = endA;
        j = endB;
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

int compareKeyTexts(const QStringList &a, const QStringList &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < common; ++k) {
        if (const int order = naturalCompare(a.at(k), b.at(k))) {
            return order;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

} // namespace ScheduleEngine
} // namespace Tavrin
