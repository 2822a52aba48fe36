#pragma once

namespace Tavrin {

class DocumentObject;

// Tells paper text (sized in typographic points on a sheet, in title-block parts, tag styles
// and tags) from design text (sized in the model, where a point is 254 scene units). It reads
// the scene objects only through their attribute names and type names, so it stays below the
// scene object classes.
class TextScale
{
public:
    static constexpr double kPaperUnitsPerPoint = 254.0 / 72.0;
    static constexpr double kDesignUnitsPerPoint = 254.0;
    static constexpr double kDesignToPaperFactor = 72.0;
    static constexpr double kDefaultPaperFontSize = 864.0;

    // False for null and for an object outside a document, unless its parent chain reaches a
    // title-block part or a tag.
    static bool isPaperText(const DocumentObject *object);
    // Scene units per point of text in a container: paper points on a sheet, design points
    // everywhere else (also for null).
    static double suPerPtForContainer(const DocumentObject *container);
};

} // namespace Tavrin
