#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QString>

namespace Tavrin {

// The last raster a view made of one sheet viewport, kept with the document so that a reopened
// file shows its viewports without rendering them again. A cache: losing it costs a render.
// The pixels live as decodedImage (what views store), png (what the file holds) or both; the
// const accessors fill the missing form in place.
struct ViewportRenderRecord
{
    // Decoded from png on first use, as RGBA8888 (what the canvas uploads). Null when there is
    // nothing to decode or decoding fails; a failed decode is tried again next time.
    QImage image() const;

    QString stateKey; // reused only while it equals the viewport's current key
    QRectF sourceRect;
    QSet<QString> visibleIds;
    QSet<QString> dependencyIds;
    bool restored = false; // read from the file, not made by a view in this session
    mutable QImage decodedImage;
    mutable QByteArray png;
};

} // namespace Tavrin
