#pragma once

#include "importers/Model3D/ModelExportOptions.h"
#include "importers/Model3D/ModelExportResult.h"

#include <QString>

namespace Tavrin {

class Document;
class DocumentAssetStore;
class GeneralSceneDescription;

// Exports what the 3D view of one canvas shows (solids, imported model meshes, equipment
// models, truss braces) as one glTF 2.0 binary. Filters and visibility are judged on the
// canvas's top-level objects; a group's members go with their group. Model assets whose soup
// is not ready are left out rather than waited for. Reads the document only (a live preview
// is retracted for the duration, as when saving). GUI thread, synchronous.
class ModelExporter
{
public:
    // The asset store may be null: model meshes are then left out.
    static ModelExportResult build(Document *document, GeneralSceneDescription *canvas,
                                   DocumentAssetStore *store, const ModelExportOptions &options);
    // build(), then the file, replaced only once it is completely written.
    static ModelExportResult exportToFile(Document *document, GeneralSceneDescription *canvas,
                                          DocumentAssetStore *store, const QString &path,
                                          const ModelExportOptions &options);
};

} // namespace Tavrin
