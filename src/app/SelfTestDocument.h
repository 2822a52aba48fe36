#pragma once

#include <QString>

namespace Tavrin {

class Document;
class GeneralSceneDescription;

// The scaffold most scenario self-tests start from: a design canvas labelled "Model" made the
// active container, and a design layer made active, so that new scene objects land where the
// program's own tools would put them. Records no undo step (no transaction is open).
class SelfTestDocument
{
public:
    // Adds the model container to an empty document and makes it active; with a layer name,
    // also adds that design layer and makes it active. The container is owned by the document.
    static GeneralSceneDescription *prepare(Document &document,
                                            const QString &layerName = QStringLiteral("Layer 1"));
};

} // namespace Tavrin
