#include "storage/ImageAsset.h"

namespace Tavrin {

QIcon ImageAsset::icon() const
{
    return QIcon(thumbnail(256));
}

QPixmap ImageAsset::thumbnail(int size) const
{
    if (!m_thumbnail.isNull() && m_thumbnailSize == size) {
        return m_thumbnail;
    }
    QPixmap decoded;
    if (!decoded.loadFromData(data) || decoded.isNull()) {
        return QPixmap();
    }
    m_thumbnail = decoded.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_thumbnailSize = size;
    return m_thumbnail;
}

} // namespace Tavrin
