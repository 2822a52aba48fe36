#include "scene/data/TextScale.h"

#include "core/AttributeLink.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scene/data/Asset.h"

namespace Tavrin {

namespace {

// Parent chains are walked a bounded number of steps: a damaged file may make them cyclic. The
// asset rule looks at the object and 63 ancestors; the tag rule as far as placement does.
constexpr int kMaxChainWalk = 64;
constexpr int kMaxTagWalk = 4096;

DocumentObject *linkTarget(const DocumentObject *object, const char *name)
{
    const auto *link =
        dynamic_cast<const AttributeLink *>(object->attributeByName(QString::fromLatin1(name)));
    return link ? link->target() : nullptr;
}

bool flagSet(const DocumentObject *object, const char *name)
{
    const Attribute *attribute = object->attributeByName(QString::fromLatin1(name));
    return attribute && attribute->toVariant().toBool();
}

bool isSceneObject(const DocumentObject *object)
{
    return object->inherits("Tavrin::SceneObject");
}

bool isSheetCanvas(const DocumentObject *container)
{
    return container && container->typeName() == QLatin1String("GeneralSceneDescription") &&
           linkTarget(container, "PaperSetup") != nullptr;
}

// The first object up the chain that belongs to an asset decides.
bool insidePaperAsset(const DocumentObject *object)
{
    const DocumentObject *current = object;
    for (int visited = 0; current && visited < kMaxChainWalk; ++visited) {
        if (const auto *asset = qobject_cast<const Asset *>(linkTarget(current, "ParentAsset"))) {
            return flagSet(asset, "IsTitleBlockPart") || flagSet(asset, "IsDataTagStyle");
        }
        current = linkTarget(current, "ParentGroup");
    }
    return false;
}

bool insideTag(const DocumentObject *object)
{
    const DocumentObject *current = object;
    for (int visited = 0; current && visited < kMaxTagWalk; ++visited) {
        if (current->typeName() == QLatin1String("DataTagInstance")) {
            return true;
        }
        current = linkTarget(current, "ParentGroup");
    }
    return false;
}

} // namespace

bool TextScale::isPaperText(const DocumentObject *object)
{
    if (!object) {
        return false;
    }
    if (isSceneObject(object) && (insidePaperAsset(object) || insideTag(object))) {
        return true;
    }
    Document *document = object->document();
    return document && isSheetCanvas(document->containerOf(object));
}

double TextScale::suPerPtForContainer(const DocumentObject *container)
{
    return isSheetCanvas(container) ? kPaperUnitsPerPoint : kDesignUnitsPerPoint;
}

} // namespace Tavrin
