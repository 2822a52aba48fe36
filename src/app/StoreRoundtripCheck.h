#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace Tavrin {

class Document;

// The comparison behind the document-file round trip: remembers every object's attribute map
// of the document as it was loaded, then compares a reloaded document with it object by object
// and attribute by attribute and writes what differs. It touches no file and never changes
// either document, so it can compare any two documents that should hold the same objects.
class StoreRoundtripCheck
{
public:
    enum Status { Identical = 0, Differs = 5 };
    // Objects past this many differing ones are counted without detail lines.
    static constexpr int detailBudget = 10;

    using LineSink = std::function<void(const QString &line)>;

    // Keyed by the id text; objects sharing an id text collapse into one entry, the later one
    // winning, so that the reloaded count shows the duplicate.
    void takeSnapshot(const Document &document);
    qsizetype snapshotSize() const { return m_snapshot.size(); }

    // Writes the detail lines and the final OK or FAIL line through sink and returns the
    // status; a differing object count is reported alone, without comparing objects.
    int compare(const Document &reloaded, const LineSink &sink) const;

    // A value as a detail line shows it: scalars as text, lists and maps as compact JSON, byte
    // arrays in hexadecimal (cut short when long), an invalid value as nothing.
    static QString valueText(const QVariant &value);

private:
    QHash<QString, QVariantMap> m_snapshot;
};

} // namespace Tavrin
