#include "scene/data/FieldResolver.h"

#include "scene/data/SceneUnits.h"

#include <QStringList>

#include <cmath>
#include <numbers>

namespace Tavrin {
namespace FieldResolver {

namespace {

// Millimetres per display unit, by unit index; the bare number of a length is written in these.
double millimetresPerUnit(int unit)
{
    static constexpr double sizes[] = {1.0, 10.0, 1000.0, 304.8, 25.4, 304.8, 914.4, 1000000.0};
    return unit >= 0 && unit < 8 ? sizes[unit] : 1.0;
}

bool readInt(const QString &text, int &out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok) {
        out = value;
    }
    return ok;
}

int caseFromWord(const QString &word, int fallback)
{
    if (word == QLatin1String("upper")) {
        return 1;
    }
    if (word == QLatin1String("lower")) {
        return 2;
    }
    if (word == QLatin1String("title")) {
        return 3;
    }
    return fallback;
}

int emptyRuleFromWord(const QString &word, int fallback)
{
    if (word == QLatin1String("dash")) {
        return 1;
    }
    if (word == QLatin1String("line")) {
        return 2;
    }
    if (word == QLatin1String("shape")) {
        return 3;
    }
    return fallback;
}

QString formatLength(double sceneUnits, const FieldOptions &options)
{
    const auto unit = SceneUnits::instance()->unit();
    const int decimals = options.dp >= 0 ? options.dp : (unit == SceneUnits::Millimetres ? 0 : 2);
    if (options.units) {
        return SceneUnits::format(sceneUnits, unit, decimals, true);
    }
    return QString::number(sceneUnits * 0.1 / millimetresPerUnit(unit), 'f', decimals);
}

QString formatAngle(double radians, const FieldOptions &options)
{
    const int decimals = options.dp >= 0 ? options.dp : 1;
    QString text = QString::number(radians * 180.0 / std::numbers::pi, 'f', decimals);
    if (options.units) {
        text += QChar(0x00B0);
    }
    return text;
}

QString padLeadingDigits(const QString &text, int width)
{
    const qsizetype start =
        text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    qsizetype end = start;
    while (end < text.size() && text.at(end).isDigit()) {
        ++end;
    }
    const qsizetype digits = end - start;
    if (digits == 0 || digits >= width) {
        return text;
    }
    QString out = text;
    out.insert(start, QString(width - digits, QLatin1Char('0')));
    return out;
}

QString titleCase(const QString &text)
{
    QString out = text.toLower();
    bool atWordStart = true;
    for (QChar &c : out) {
        if (c.isLetter()) {
            if (atWordStart) {
                c = c.toUpper();
            }
            atWordStart = false;
        } else {
            atWordStart = true;
        }
    }
    return out;
}

} // namespace

ParsedToken parseToken(const QString &token)
{
    ParsedToken parsed;
    const QStringList parts = token.split(QLatin1Char('|'));
    parsed.key = parts.constFirst().trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype equals = parts.at(i).indexOf(QLatin1Char('='));
        if (equals < 0) {
            continue;
        }
        const QString name = parts.at(i).left(equals).trimmed();
        const QString value = parts.at(i).mid(equals + 1).trimmed();
        FieldOptions &options = parsed.options;
        if (name == QLatin1String("dp")) {
            readInt(value, options.dp);
        } else if (name == QLatin1String("pad")) {
            readInt(value, options.pad);
        } else if (name == QLatin1String("case")) {
            options.letterCase = caseFromWord(value, options.letterCase);
        } else if (name == QLatin1String("units")) {
            options.units = value == QLatin1String("1") ||
                            value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (name == QLatin1String("empty")) {
            options.emptyRule = emptyRuleFromWord(value, options.emptyRule);
        }
    }
    return parsed;
}

QString applyOptions(const QString &value, const FieldOptions &options, QuantityKind kind)
{
    if (value.isEmpty()) {
        return value;
    }
    QString text = value;
    // Only a set dp, a length or an angle can rewrite a number; other texts are not parsed.
    const bool mayRewrite =
        options.dp >= 0 || kind == QuantityKind::Length || kind == QuantityKind::Angle;
    bool isNumber = false;
    const double number = mayRewrite ? value.toDouble(&isNumber) : 0.0;
    if (isNumber && std::isfinite(number)) {
        if (kind == QuantityKind::Angle) {
            text = formatAngle(number, options);
        } else if (kind == QuantityKind::Length) {
            text = formatLength(number, options);
        } else if (options.dp >= 0) {
            text = QString::number(number, 'f', options.dp);
        }
    }
    if (options.pad > 0) {
        text = padLeadingDigits(text, options.pad);
    }
    switch (options.letterCase) {
    case 1:
        return text.toUpper();
    case 2:
        return text.toLower();
    case 3:
        return titleCase(text);
    default:
        return text;
    }
}

} // namespace FieldResolver
} // namespace Tavrin
