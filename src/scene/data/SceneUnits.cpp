#include "scene/data/SceneUnits.h"

#include "scene/data/ExpressionEval.h"

#include <QRegularExpression>
#include <QSettings>

#include <cmath>

namespace Tavrin {

namespace {

const QString k_settingsKey = QStringLiteral("SceneUnits/unit");

constexpr double k_mmPerSceneUnit = 0.1;
constexpr double k_mmPerFoot = 304.8;
constexpr double k_mmPerInch = 25.4;

bool isKnownUnit(int value)
{
    return value >= SceneUnits::Millimetres && value <= SceneUnits::Kilometres;
}

// Values outside the table convert as millimetres.
double mmPerUnit(SceneUnits::Unit unit)
{
    switch (unit) {
    case SceneUnits::Millimetres:
        return 1.0;
    case SceneUnits::Centimetres:
        return 10.0;
    case SceneUnits::Metres:
        return 1000.0;
    case SceneUnits::Feet:
    case SceneUnits::FeetInches:
        return k_mmPerFoot;
    case SceneUnits::Inches:
        return k_mmPerInch;
    case SceneUnits::Yards:
        return 914.4;
    case SceneUnits::Kilometres:
        return 1000000.0;
    }
    return 1.0;
}

bool isImperial(SceneUnits::Unit unit)
{
    return unit == SceneUnits::Feet || unit == SceneUnits::Inches ||
           unit == SceneUnits::FeetInches || unit == SceneUnits::Yards;
}

QString formatFeetInches(double mm, int decimals, bool trimZeros)
{
    const int d = decimals < 0 ? 0 : decimals;
    const double p = std::pow(10.0, d);
    const double feetTotal = std::abs(mm) / k_mmPerFoot;
    double feet = std::floor(feetTotal);
    double inches = std::round(p * (feetTotal - feet) * 12.0) / p;
    // Rounding can reach a whole foot: 11.99 inches at no decimals must read as the next foot,
    // never as 12".
    if (inches >= 11.999999999) {
        inches -= 12.0;
        feet += 1.0;
    }
    QString inchesText = QString::number(inches, 'f', d);
    if (trimZeros && inchesText.contains(u'.')) {
        while (inchesText.endsWith(u'0')) {
            inchesText.chop(1);
        }
        if (inchesText.endsWith(u'.')) {
            inchesText.chop(1);
        }
    }
    const QString text = QStringLiteral("%1' %2\"").arg(QString::number(feet, 'f', 0), inchesText);
    if (mm < 0 && (feet != 0.0 || inches != 0.0)) {
        return u'-' + text;
    }
    return text;
}

double niceStep(double x)
{
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    const double r = x / p;
    if (r <= 1.0) {
        return p;
    }
    if (r <= 2.0) {
        return 2.0 * p;
    }
    if (r <= 5.0) {
        return 5.0 * p;
    }
    return 10.0 * p;
}

SceneUnits::Unit metricUnitFor(double mm)
{
    if (mm < 100.0) {
        return SceneUnits::Millimetres;
    }
    if (mm < 1000.0) {
        return SceneUnits::Centimetres;
    }
    if (mm < 1000000.0) {
        return SceneUnits::Metres;
    }
    return SceneUnits::Kilometres;
}

} // namespace

SceneUnits::SceneUnits()
{
    load();
}

SceneUnits *SceneUnits::instance()
{
    static SceneUnits units;
    return &units;
}

void SceneUnits::setUnit(Unit unit)
{
    if (!isKnownUnit(unit) || unit == m_unit) {
        return;
    }
    m_unit = unit;
    save();
    emit changed();
}

void SceneUnits::load()
{
    QSettings settings;
    bool ok = false;
    const int stored = settings.value(k_settingsKey, int(m_unit)).toInt(&ok);
    if (ok && isKnownUnit(stored)) {
        m_unit = Unit(stored);
    }
}

void SceneUnits::save() const
{
    QSettings settings;
    settings.setValue(k_settingsKey, int(m_unit));
}

QString SceneUnits::unitSuffix(Unit unit)
{
    switch (unit) {
    case Millimetres:
        return QStringLiteral("mm");
    case Centimetres:
        return QStringLiteral("cm");
    case Metres:
        return QStringLiteral("m");
    case Feet:
        return QStringLiteral("ft");
    case Inches:
        return QStringLiteral("in");
    case FeetInches:
        return QString();
    case Yards:
        return QStringLiteral("yd");
    case Kilometres:
        return QStringLiteral("km");
    }
    return QString();
}

QStringList SceneUnits::allUnitNames()
{
    return {QStringLiteral("Millimetres (mm)"), QStringLiteral("Centimetres (cm)"),
            QStringLiteral("Metres (m)"),       QStringLiteral("Feet (ft)"),
            QStringLiteral("Inches (in)"),      QStringLiteral("Feet + Inches (ft + in)"),
            QStringLiteral("Yards (yd)"),       QStringLiteral("Kilometres (km)")};
}

QString SceneUnits::format(double sceneUnits, Unit unit, int decimals, bool trimZeros)
{
    const double mm = sceneUnits * k_mmPerSceneUnit;
    if (unit == Feet || unit == FeetInches) {
        return formatFeetInches(mm, decimals, trimZeros);
    }
    if (!isKnownUnit(unit)) {
        return QString::number(mm, 'f', decimals);
    }
    return QString::number(mm / mmPerUnit(unit), 'f', decimals) + u' ' + unitSuffix(unit);
}

QString SceneUnits::format(double sceneUnits) const
{
    int decimals = 2;
    if (m_unit == Millimetres) {
        decimals = 0;
    } else if (m_unit == Feet || m_unit == FeetInches) {
        decimals = 1;
    }
    return format(sceneUnits, m_unit, decimals, true);
}

bool SceneUnits::parse(const QString &text, double &sceneUnits, Unit unit)
{
    QString copy = text;
    if (unit == Feet || unit == FeetInches) {
        // 5'-6" is five feet six inches, not a subtraction.
        static const QRegularExpression footDash(QStringLiteral(R"((\d)\s*('|ft)\s*-\s*(?=\d))"));
        copy.replace(footDash, QStringLiteral("\\1\\2 "));
    }
    double value = 0.0;
    const bool ok = ExpressionEval::evaluate(
        copy,
        [unit](const QString &token, double &tokenValue) {
            return parseScalar(token, tokenValue, unit);
        },
        value);
    if (ok) {
        sceneUnits = value * mmPerUnit(unit) / k_mmPerSceneUnit;
    }
    return ok;
}

bool SceneUnits::parseScalar(const QString &token, double &value, Unit unit)
{
    const QString t = token.trimmed();
    if (t.isEmpty()) {
        return false;
    }

    struct Mark
    {
        const char16_t *text;
        Unit unit;
        int minLength;
    };
    // Longer marks first so "mm" is not read as metres; a bare mark is no number.
    static const Mark k_explicit[] = {
        {u"mm", Millimetres, 3}, {u"cm", Centimetres, 3}, {u"km", Kilometres, 3},
        {u"yd", Yards, 3},       {u"ft", Feet, 3},        {u"in", Inches, 3},
        {u"m", Metres, 2},       {u"\"", Inches, 2},      {u"'", Feet, 2},
    };
    for (const Mark &mark : k_explicit) {
        const QString markText = QString::fromUtf16(mark.text);
        if (t.size() < mark.minLength || !t.endsWith(markText, Qt::CaseInsensitive)) {
            continue;
        }
        bool ok = false;
        const double number = t.chopped(markText.size()).trimmed().toDouble(&ok);
        if (ok) {
            value = number * mmPerUnit(mark.unit) / mmPerUnit(unit);
            return true;
        }
        break;
    }

    if (unit == Feet || unit == FeetInches) {
        static const QRegularExpression feetInches(
            QStringLiteral(R"(^\s*(-?\d*\.?\d+)\s*(?:'|ft)?\s*(?:(\d*\.?\d+)\s*(?:\"|in)?)?\s*$)"));
        const QRegularExpressionMatch match = feetInches.match(t);
        if (!match.hasMatch()) {
            return false;
        }
        bool ok = false;
        const QString feetText = match.captured(1);
        const double feet = feetText.toDouble(&ok);
        if (!ok) {
            return false;
        }
        double inches = 0.0;
        const QString inchesText = match.captured(2);
        if (!inchesText.isEmpty()) {
            inches = inchesText.toDouble(&ok);
            if (!ok) {
                return false;
            }
        }
        // The sign belongs to the whole length: "-0 6" is minus half a foot.
        const bool negative = feetText.trimmed().startsWith(u'-');
        const double result = (std::abs(feet) * 12.0 + inches) * k_mmPerInch / k_mmPerFoot;
        value = negative ? -result : result;
        return true;
    }

    QString number = t;
    const QString suffix = unitSuffix(unit);
    if (!suffix.isEmpty() && number.endsWith(suffix, Qt::CaseInsensitive)) {
        number.chop(suffix.size());
    }
    bool ok = false;
    const double plain = number.trimmed().toDouble(&ok);
    if (ok) {
        value = plain;
    }
    return ok;
}

double SceneUnits::niceTickStepSu(double scale, double spacing, Unit unit, Unit *usedUnit)
{
    instance();

    const double target = std::abs(scale * spacing) * k_mmPerSceneUnit;
    Unit working = unit;
    if (unit == FeetInches) {
        working = FeetInches;
    } else if (!(target > 0.0)) {
        working = unit;
    } else if (unit == Feet || unit == Inches || unit == Yards) {
        if (target < k_mmPerFoot) {
            working = Inches;
        } else if (target >= 914.4) {
            working = Yards;
        } else {
            working = Feet;
        }
    } else {
        working = metricUnitFor(target);
    }
    const double factor = mmPerUnit(working);

    double x = target / factor;
    if (x == 0.0 || std::isnan(x)) {
        x = 1.0;
    } else {
        x = std::abs(x);
    }

    double result = niceStep(x) * factor / k_mmPerSceneUnit;
    if (!(result > 0.0)) {
        result = factor / k_mmPerSceneUnit;
    }

    if (usedUnit) {
        if (isImperial(unit)) {
            *usedUnit = working;
        } else {
            const double m = std::abs(result) * k_mmPerSceneUnit;
            *usedUnit = m > 0.0 ? metricUnitFor(m) : unit;
        }
    }
    return result;
}

} // namespace Tavrin

#include "moc_SceneUnits.cpp"
