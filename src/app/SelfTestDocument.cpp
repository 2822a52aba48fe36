#include "app/SelfTestDocument.h"

#include "core/Document.h"
#include "scene/objects/GeneralSceneDescription.h"

#include <memory>

namespace Tavrin {

GeneralSceneDescription *SelfTestDocument::prepare(Document &document, const QString &layerName)
{
    auto container = std::make_unique<GeneralSceneDescription>();
    container->label().fromVariant(QStringLiteral("Model"));
    auto *model = static_cast<GeneralSceneDescription *>(document.addObject(std::move(container)));
    document.setActiveContainer(model);
    if (!layerName.isEmpty()) {
        document.setActiveDesignLayer(document.addDesignLayer(layerName));
    }
    return model;
}

} // namespace Tavrin
