#pragma once

namespace Tavrin {

class DocumentObject;

// Tells paper text (sized in points on the sheet) from design text (sized in the model).
// For now an object counts as paper text when the container that holds it is a sheet; the
// title-block and data-tag rules join when those objects exist.
class TextScale
{
public:
    // Read only; false for a null object or one outside a document.
    static bool isPaperText(const DocumentObject *object);
};

} // namespace Tavrin
