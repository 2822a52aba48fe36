#pragma once

#include <QString>

namespace Tavrin {

class Document;
class GeneralSceneDescription;
class PaperProperties;

// The operations that add sheets: a paper and the canvas that shows it.
namespace Ops {

// "Add Sheet" (or the open transaction): a new paper with the template's size, orientation,
// unit and margins, named name or "Sheet <count>", linked to the project's default title-block
// layout, with its canvas. Null without a document.
PaperProperties *addSheet(Document *document, const QString &name = QString(),
                          const PaperProperties *templateSheet = nullptr);
// The canvas of a sheet; created (labelled with the sheet's name) when missing and create is
// set, else null. Opens no transaction.
GeneralSceneDescription *sheetContainer(Document *document, PaperProperties *paper, bool create);

} // namespace Ops
} // namespace Tavrin
