#pragma once

#include "storage/LibraryAsset.h"

#include <QByteArray>
#include <QPixmap>

namespace Tavrin {

// An embedded image, or any opaque payload stored with a MIME type only (PDF, GDTF, models:
// those have 0 x 0 dimensions). The bytes are kept exactly as received, never re-encoded.
class ImageAsset : public LibraryAsset
{
public:
    static QString staticAssetType() { return QStringLiteral("image"); }

    QString assetType() const override { return staticAssetType(); }
    // The thumbnail at 256 pixels.
    QIcon icon() const override;

    // The image scaled to fit size x size, cached for the last size asked. Bytes that do not
    // decode give a null pixmap and leave the cache alone. GUI thread only.
    QPixmap thumbnail(int size) const;
    const QPixmap &cachedThumbnail() const { return m_thumbnail; }

    QByteArray data;
    QString mimeType;
    qint32 width = 0;
    qint32 height = 0;

private:
    mutable QPixmap m_thumbnail;
    mutable int m_thumbnailSize = 0;
};

} // namespace Tavrin
