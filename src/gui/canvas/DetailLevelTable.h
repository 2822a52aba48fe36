#pragma once

namespace Tavrin {

// Raster sizing constants of a record whose detail content (text) is rasterised for the zoom:
// the record only points at a table owned by its provider, which reads the values.
struct DetailLevelTable
{
    double minGlyphPx = 0;     // smallest target glyph height in pixels
    double maxGlyphPx = 0;     // largest target glyph height in pixels
    double defaultGlyphPx = 0; // target when no zoom is known
    double oversampling = 1;   // raster pixels per screen pixel
    double growThreshold = 1;  // a raster is redone when the target grows past this factor
    double shrinkDivisor = 1;  // ... or shrinks below its height divided by this
};

} // namespace Tavrin
