#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace Tavrin {

class Attribute;

// How one attribute of one object is presented to the attribute editors: label and group, the
// editor kind, limits, choices, and optional hooks that replace the plain read, write,
// validation and formatting of the value. A plain value built by aggregate initialisation;
// copies carry every field, hooks included. Every member has a default initialiser so that
// producers can name only the fields they set. It owns nothing in the document: `attribute`
// belongs to the object that made the record, and records are dropped with the rows that
// use them.
class EditableAttribute
{
public:
    // Editor kinds, stored in `kind` as a plain integer so that unknown values survive.
    enum Kind : qint32 {
        Auto = 0,                // the editor follows the attribute's own kind
        Colour = 1,              // an integer attribute holding ARGB
        Angle = 2,               // stored in radians, shown in degrees
        AngleDial = 3,           // slider and degree field; -270..270 without a range
        Length = 4,              // in document units
        MultilineText = 5,
        FontFamily = 6,
        HorizontalAlignment = 7, // "Left", "Centre", "Right", "Justify"
        VerticalAlignment = 8,   // "Top", "Middle", "Bottom"
        ListStyle = 9,           // "None", "Ordered", "Unordered"
        Boolean = 10,            // check box
        Scale = 11,              // scale factor from an editable list of presets
        Dpi = 12,                // 1 to 100000 dots per inch, no decimals
        UnitChoice = 13,         // first entry "Document units"
        Choice = 14,             // one of optionValues
    };

    QString label{};
    Attribute *attribute = nullptr;
    qint32 kind = Auto;
    bool readOnly = false;
    std::function<void(double)> setDouble{};
    std::function<bool(double)> validateDouble{}; // a rejected value is not written
    std::function<QString(double)> formatDouble{};
    std::function<void()> extraHook{};
    std::function<void()> action{}; // offered beside the value
    bool hasRange = false;
    double minimum = 0.0; // radians for the angle kinds
    double maximum = 0.0;
    qint32 decimals = -1; // negative: two
    QList<QVariant> optionValues{};
    QStringList optionLabels{}; // used only when there is one per value
    bool matchOptionsIgnoringCase = false;
    std::function<std::optional<double>()> displayValue{};
    std::function<qint32()> lengthDisplay{};
    std::function<void(const QVariant &)> setValue{};
    std::function<bool()> isEnabled{};
    std::function<bool()> isVisible{};
    std::function<bool()> isOverridden{};
    std::function<void()> resetToDefault{};
    QString group{};
    // A numeric row that warns: the note (and the row's action) shows only while the test fails
    // for the value; the value is written either way.
    std::function<bool(double)> testDouble{};
    std::function<QString(double)> noteDouble{};
    // Called with the value the attribute had before, right after the row wrote a new one.
    std::function<void(const QVariant &)> afterChange{};
    // A choice row whose value is empty shows its first option.
    bool emptyShowsFirstOption = false;

    // The row's text: the label, or the attribute's name when the label is empty.
    QString displayLabel() const;
    // The text shown for each option value: its label when every value has one, otherwise the
    // value's own text.
    QStringList optionTexts() const;
    // Digits after the decimal point that numeric editors show.
    int effectiveDecimals() const { return decimals < 0 ? 2 : decimals; }
};

} // namespace Tavrin
