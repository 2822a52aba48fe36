#include "scripting/ObjectBounds.h"

#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/data/TextScale.h"
#include "scene/objects/2d/TextObject.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"
#include "scripting/Bridge.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace Tavrin::Scripting {

namespace {

constexpr double kLayoutPixelsPerPoint = 254.0;
constexpr int kMaxContentDepth = 16;

// The recorded box when it was recorded, else the box of the vertices.
bool localMeshBox(const SceneObject3D *part, glm::dvec3 &min, glm::dvec3 &max)
{
    const glm::dvec3 lo = part->meshLocalMin().value();
    const glm::dvec3 hi = part->meshLocalMax().value();
    if (lo != hi) {
        min = lo;
        max = hi;
        return true;
    }
    const std::vector<glm::dvec3> &vertices = part->meshVertices().value();
    if (vertices.empty()) {
        return false;
    }
    min = max = vertices.front();
    for (const glm::dvec3 &v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    return true;
}

// Grows [min, max] by the eight corners of a box mapped through a matrix.
void growByCorners(const glm::dmat4 &matrix, const glm::dvec3 &lo, const glm::dvec3 &hi, bool &any,
                   glm::dvec3 &min, glm::dvec3 &max)
{
    for (int corner = 0; corner < 8; ++corner) {
        const glm::dvec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                           (corner & 4) ? hi.z : lo.z);
        const glm::dvec3 q = glm::dvec3(matrix * glm::dvec4(p, 1.0));
        if (!any) {
            min = max = q;
            any = true;
        } else {
            min = glm::min(min, q);
            max = glm::max(max, q);
        }
    }
}

bool boxOfParts(const DocumentObject *object, const glm::dmat4 &frame, glm::dvec3 &min,
                glm::dvec3 &max)
{
    bool any = false;
    glm::dvec3 lo(0.0);
    glm::dvec3 hi(0.0);
    for (const SceneObject3D *part : mesh3DParts(object)) {
        glm::dvec3 partMin;
        glm::dvec3 partMax;
        if (localMeshBox(part, partMin, partMax)) {
            growByCorners(frame * part->worldMatrix(), partMin, partMax, any, lo, hi);
        }
    }
    if (any) {
        min = lo;
        max = hi;
    }
    return any;
}

QRectF mappedRect(const QRectF &rect, const glm::dmat4 &matrix)
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool first = true;
    for (const QPointF &corner :
         {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()}) {
        const glm::dvec4 p = matrix * glm::dvec4(corner.x(), corner.y(), 0.0, 1.0);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        top = first ? p.y : std::min(top, p.y);
        bottom = first ? p.y : std::max(bottom, p.y);
        first = false;
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void unite(QRectF &total, bool &any, const QRectF &rect)
{
    if (rect.width() <= 0.0 && rect.height() <= 0.0) {
        return;
    }
    if (!any) {
        total = rect;
        any = true;
        return;
    }
    total.setLeft(std::min(total.left(), rect.left()));
    total.setTop(std::min(total.top(), rect.top()));
    total.setRight(std::max(total.right(), rect.right()));
    total.setBottom(std::max(total.bottom(), rect.bottom()));
}

// The plan extent of one drawn member: a text by its laid-out box, a group by its members.
QRectF memberExtent(const SceneObject *member, int depth)
{
    if (const auto *text = qobject_cast<const TextObject *>(member)) {
        return mappedRect(bridge::textLocalBox(*text), text->worldMatrix());
    }
    if (const auto *group = qobject_cast<const SceneGroup *>(member)) {
        QRectF total;
        bool any = false;
        if (depth < kMaxContentDepth) {
            for (DocumentObject *child : group->children().targets()) {
                if (const auto *scene = qobject_cast<const SceneObject *>(child)) {
                    unite(total, any, memberExtent(scene, depth + 1));
                }
            }
        }
        return any ? total : QRectF();
    }
    return member->worldBounds();
}

} // namespace

QList<SceneObject3D *> mesh3DParts(const DocumentObject *object)
{
    QList<SceneObject3D *> parts;
    if (auto *mesh = qobject_cast<SceneObject3D *>(const_cast<DocumentObject *>(object))) {
        parts.append(mesh);
    } else if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
        for (SceneObject *descendant : group->descendantSceneObjects()) {
            if (auto *mesh = qobject_cast<SceneObject3D *>(descendant)) {
                parts.append(mesh);
            }
        }
    }
    return parts;
}

bool worldMeshAABB(const DocumentObject *object, glm::dvec3 &min, glm::dvec3 &max)
{
    return boxOfParts(object, glm::dmat4(1.0), min, max);
}

bool ownMeshAABB(const DocumentObject *object, glm::dvec3 &min, glm::dvec3 &max)
{
    if (const auto *mesh = qobject_cast<const SceneObject3D *>(object)) {
        glm::dvec3 lo;
        glm::dvec3 hi;
        if (!localMeshBox(mesh, lo, hi)) {
            return false;
        }
        min = lo;
        max = hi;
        return true;
    }
    if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
        return boxOfParts(object, glm::inverse(group->worldMatrix()), min, max);
    }
    return false;
}

py::object aabb3ToPy(const glm::dvec3 &min, const glm::dvec3 &max)
{
    const py::object box = py::module_::import("tavrin").attr("_Bounds3d")();
    const glm::dvec3 lo(min.x / 10.0, -max.y / 10.0, min.z / 10.0);
    const glm::dvec3 hi(max.x / 10.0, -min.y / 10.0, max.z / 10.0);
    const glm::dvec3 size = hi - lo;
    const glm::dvec3 centre = (lo + hi) * 0.5;
    const auto tuple = [](const glm::dvec3 &v) { return py::make_tuple(v.x, v.y, v.z); };
    box["min"] = tuple(lo);
    box["max"] = tuple(hi);
    box["size"] = tuple(size);
    box["center"] = tuple(centre);
    return box;
}

QRectF planWorldBox(const SceneObject *object)
{
    if (const auto *text = qobject_cast<const TextObject *>(object)) {
        const QRectF box = bridge::textLocalBox(*text);
        const Transform3D world = text->worldTransform();
        const double r = world.rotation.z;
        const double sx = world.scale.x;
        const double sy = world.scale.y;
        QRectF out;
        bool first = true;
        for (const QPointF &c :
             {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}) {
            const double x = std::cos(r) * sx * c.x() - std::sin(r) * sy * c.y() + world.location.x;
            const double y = std::sin(r) * sx * c.x() + std::cos(r) * sy * c.y() + world.location.y;
            if (first) {
                out = QRectF(QPointF(x, y), QPointF(x, y));
                first = false;
            } else {
                out.setLeft(std::min(out.left(), x));
                out.setRight(std::max(out.right(), x));
                out.setTop(std::min(out.top(), y));
                out.setBottom(std::max(out.bottom(), y));
            }
        }
        return out;
    }
    QRectF content;
    if (bridge::contentWorldBounds(object, content)) {
        return content;
    }
    return object->worldBounds();
}

namespace bridge {

QRectF textLocalBox(const TextObject &text)
{
    const glm::dvec3 topLeft = text.topLeft().value();
    const double fixedWidth = text.width().value();
    const double fixedHeight = text.height().value();
    if (fixedWidth > 0.0 && fixedHeight > 0.0) {
        return QRectF(topLeft.x, topLeft.y, fixedWidth, fixedHeight);
    }
    const double size = text.fontSize().value() > 0.0 ? text.fontSize().value() : 12.0;
    const double unit = TextScale::isPaperText(&text) ? 1.0 / 72.0 : 1.0;
    const bool bold = text.fontBold().value();
    const bool italic = text.fontItalic().value();
    const QString family = text.fontFamily().value();

    QTextDocument document;
    QFont font;
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
    font.setPixelSize(std::max(1, int(size * kLayoutPixelsPerPoint)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    document.setDefaultFont(font);
    document.setIndentWidth(2.0 * size * kLayoutPixelsPerPoint);
    document.setHtml(text.richText().value());
    document.setTextWidth(fixedWidth > 0.0 ? fixedWidth / unit : -1.0);

    QTextCharFormat whole;
    whole.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    whole.setFontItalic(italic);
    if (!family.isEmpty()) {
        whole.setFontFamilies(QStringList{family});
    }
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(whole);

    // Run sizes are points; layout is in pixels.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        std::vector<std::pair<std::pair<int, int>, QTextCharFormat>> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() == 0) {
                continue;
            }
            QTextCharFormat format = fragment.charFormat();
            const double points =
                format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : size;
            format.clearProperty(QTextFormat::FontPointSize);
            format.setProperty(
                QTextFormat::FontPixelSize,
                std::max(1, int((points > 0.0 ? points : size) * kLayoutPixelsPerPoint)));
            runs.push_back({{fragment.position(), fragment.length()}, format});
        }
        for (const auto &run : runs) {
            QTextCursor cursor(&document);
            cursor.setPosition(run.first.first);
            cursor.setPosition(run.first.first + run.first.second, QTextCursor::KeepAnchor);
            cursor.setCharFormat(run.second);
        }
    }

    const QSizeF laidOut = document.size();
    const double width = fixedWidth > 0.0 ? fixedWidth : unit * laidOut.width();
    double height = fixedHeight;
    double shift = 0.0;
    if (fixedHeight <= 0.0) {
        height = unit * laidOut.height();
        const int anchor = std::clamp(text.verticalAnchor().value(), 0, 2);
        shift = height * (anchor == 0 ? 0.0 : anchor == 1 ? -0.5 : -1.0);
    }
    return QRectF(topLeft.x, topLeft.y + shift, width, height);
}

bool contentWorldBounds(const SceneObject *object, QRectF &rect)
{
    QRectF total;
    bool any = false;
    if (const auto *actor = qobject_cast<const Actor *>(object)) {
        const auto *asset = qobject_cast<const Asset *>(actor->assetDef().target());
        if (!asset) {
            return false;
        }
        // The definition's content in its own frame, placed by the actor.
        QRectF local;
        bool anyLocal = false;
        for (DocumentObject *child : asset->childObjects().targets()) {
            if (const auto *scene = qobject_cast<const SceneObject *>(child)) {
                unite(local, anyLocal, memberExtent(scene, 1));
            }
        }
        if (!anyLocal) {
            return false;
        }
        total = mappedRect(local, actor->worldMatrix());
        any = true;
    } else if (qobject_cast<const SceneGroup *>(object)) {
        total = memberExtent(object, 0);
        any = total.width() > 0.0 || total.height() > 0.0;
    }
    if (!any || (total.width() <= 0.0 && total.height() <= 0.0)) {
        return false;
    }
    rect = total;
    return true;
}

bool viewportContent3DBox(Document *document, const QRectF &area, glm::dvec3 &min, glm::dvec3 &max)
{
    if (!document || document->objects().empty()) {
        return false;
    }
    bool any = false;
    glm::dvec3 lo(0.0);
    glm::dvec3 hi(0.0);
    for (const auto &entry : document->objects()) {
        const auto *object = qobject_cast<const SceneObject *>(entry.get());
        if (!object || object->parentAsset().target() || object->parentGroup().target()) {
            continue;
        }
        glm::dvec3 boxMin;
        glm::dvec3 boxMax;
        if (!worldMeshAABB(object, boxMin, boxMax)) {
            const QRectF plan = object->worldBounds();
            if (plan.width() == 0.0 && plan.height() == 0.0) {
                continue;
            }
            const double z0 = object->worldTransform().location.z;
            double top = z0;
            if (const auto *shape = qobject_cast<const SceneObject2D *>(object)) {
                top = z0 + std::max(shape->extrudeHeight().value(), 0.0);
            }
            boxMin = glm::dvec3(plan.left(), plan.top(), z0);
            boxMax = glm::dvec3(plan.right(), plan.bottom(), top);
        }
        const QRectF footprint =
            QRectF(boxMin.x, boxMin.y, boxMax.x - boxMin.x, boxMax.y - boxMin.y)
                .normalized()
                .adjusted(-1.0, -1.0, 1.0, 1.0);
        if (!area.intersects(footprint)) {
            continue;
        }
        if (!any) {
            lo = boxMin;
            hi = boxMax;
            any = true;
        }
        lo = glm::min(lo, glm::min(boxMin, boxMax));
        hi = glm::max(hi, glm::max(boxMin, boxMax));
    }
    if (any) {
        min = lo;
        max = hi;
    }
    return any;
}

} // namespace bridge

} // namespace Tavrin::Scripting
