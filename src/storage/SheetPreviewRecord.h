#pragma once

#include <QByteArray>
#include <QImage>

namespace Tavrin {

// One sheet's preview picture, kept with the document as PNG. A cache like the viewport
// renders: each form of the pixels is made from the other at most once.
struct SheetPreviewRecord
{
    // Decoded from png on first use; null when there is nothing to decode or decoding fails.
    QImage image() const;
    // png, encoded from decodedImage on first use; empty when there are no pixels.
    QByteArray encodedPng() const;

    mutable QImage decodedImage;
    mutable QByteArray png;
};

} // namespace Tavrin
