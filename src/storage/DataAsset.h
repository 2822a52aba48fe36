#pragma once

#include "storage/LibraryAsset.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

namespace Tavrin {

// An embedded data file (CSV, JSON, YAML, ...) with its provenance. Copyable: replacing the
// bytes makes a changed copy so that holders of the old object keep the old bytes.
class DataAsset : public LibraryAsset
{
public:
    static QString staticAssetType() { return QStringLiteral("data"); }

    QString assetType() const override { return staticAssetType(); }
    // A badge with the format word; made afresh on every call, GUI thread only.
    QIcon icon() const override;

    // Lower-case format word of a file suffix; "binary" for anything unknown.
    static QString formatForSuffix(const QString &suffix);
    static QString mimeForFormat(const QString &format);
    // Suffixes offered as data files, in menu order.
    static QStringList fileSuffixes();
    // Lower-case hexadecimal SHA-256.
    static QString checksumOf(const QByteArray &bytes);

    QByteArray data;
    QString format;
    QString mimeType;
    QString sourcePath;     // absolute path of the imported file, or empty
    QString sourceRel;      // that path relative to the import base folder, or empty
    QString sourceFileName; // file name with extension; the display name for data from bytes
    QDateTime importedAt;   // UTC
    QDateTime modifiedAt;   // UTC; invalid until the bytes are first replaced
    QString checksum;
};

} // namespace Tavrin
