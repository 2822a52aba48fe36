#include "storage/ViewportRenderRecord.h"

namespace Tavrin {

QImage ViewportRenderRecord::image() const
{
    if (decodedImage.isNull() && !png.isEmpty()) {
        QImage decoded = QImage::fromData(png, "PNG");
        if (!decoded.isNull()) {
            decoded.convertTo(QImage::Format_RGBA8888);
            decodedImage = decoded;
        }
    }
    return decodedImage;
}

} // namespace Tavrin
