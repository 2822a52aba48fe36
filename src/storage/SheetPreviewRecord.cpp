#include "storage/SheetPreviewRecord.h"

#include <QBuffer>

namespace Tavrin {

QImage SheetPreviewRecord::image() const
{
    if (decodedImage.isNull() && !png.isEmpty()) {
        decodedImage = QImage::fromData(png, "PNG");
    }
    return decodedImage;
}

QByteArray SheetPreviewRecord::encodedPng() const
{
    if (png.isEmpty() && !decodedImage.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!decodedImage.save(&buffer, "PNG")) {
            png.clear();
        }
    }
    return png;
}

} // namespace Tavrin
