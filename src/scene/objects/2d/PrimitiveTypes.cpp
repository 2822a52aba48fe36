#include "scene/objects/2d/PrimitiveTypes.h"

#include "core/DocumentObjectFactory.h"
#include "scene/objects/2d/ArcObject.h"
#include "scene/objects/2d/CircleObject.h"
#include "scene/objects/2d/ConstructionLineObject.h"
#include "scene/objects/2d/DimensionAlignedObject.h"
#include "scene/objects/2d/DimensionLinearObject.h"
#include "scene/objects/2d/DimensionRadiusObject.h"
#include "scene/objects/2d/EllipseObject.h"
#include "scene/objects/2d/HatchObject.h"
#include "scene/objects/2d/ImageObject.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PdfObject.h"
#include "scene/objects/2d/PointObject.h"
#include "scene/objects/2d/PolylineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/2d/SphereObject.h"
#include "scene/objects/2d/SplineObject.h"
#include "scene/objects/2d/TextObject.h"

namespace Tavrin {

namespace {

template <typename T>
void add(const char *name)
{
    DocumentObjectFactory::registerType(QString::fromLatin1(name), [] { return new T; });
}

} // namespace

void registerPrimitiveTypes()
{
    add<LineObject>("LineObject");
    add<CircleObject>("CircleObject");
    add<SphereObject>("SphereObject");
    add<EllipseObject>("EllipseObject");
    add<RectangleObject>("RectangleObject");
    add<ArcObject>("ArcObject");
    add<PolylineObject>("PolylineObject");
    add<SplineObject>("SplineObject");
    add<TextObject>("TextObject");
    add<ImageObject>("ImageObject");
    add<PdfObject>("PdfObject");
    add<PointObject>("PointObject");
    add<ConstructionLineObject>("ConstructionLineObject");
    add<HatchObject>("HatchObject");
    add<DimensionLinearObject>("DimensionLinearObject");
    add<DimensionAlignedObject>("DimensionAlignedObject");
    add<DimensionRadiusObject>("DimensionRadiusObject");
}

} // namespace Tavrin
