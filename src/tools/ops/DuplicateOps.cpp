#include "tools/ops/DuplicateOps.h"

#include "core/Document.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/RigConnections.h"
#include "tools/ops/OperationTransaction.h"

#include <QCoreApplication>

#include <cmath>

namespace Tavrin::Ops {

namespace {

bool finite(const glm::dvec3 &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

QList<SceneObject *> sourcesOf(const QList<DocumentObject *> &objects)
{
    QList<SceneObject *> sources;
    for (DocumentObject *object : objects) {
        if (auto *scene = qobject_cast<SceneObject *>(object)) {
            sources.append(scene);
        }
    }
    return sources;
}

SceneObject *shiftedCopy(Document *document, SceneObject *source, const glm::dvec3 &offset)
{
    SceneObject *copy = source->duplicate(document);
    if (copy && offset != glm::dvec3(0.0)) {
        copy->location().setValue(copy->location().value() + offset);
    }
    return copy;
}

} // namespace

QList<SceneObject *> duplicate(Document *document, const QList<DocumentObject *> &objects,
                               const glm::dvec3 &offset)
{
    const QList<SceneObject *> sources = document ? sourcesOf(objects) : QList<SceneObject *>();
    if (sources.isEmpty() || !finite(offset)) {
        return {};
    }
    OperationTransaction transaction(document, QStringLiteral("Duplicate"));
    QList<SceneObject *> copies;
    QList<QPair<SceneObject *, SceneObject *>> pairs;
    for (SceneObject *source : sources) {
        if (SceneObject *copy = shiftedCopy(document, source, offset)) {
            copies.append(copy);
            pairs.append(qMakePair(source, copy));
        }
    }
    relinkRigClones(document, pairs, false);
    transaction.commit();
    return copies;
}

QList<SceneObject *> arrayLinear(Document *document, const QList<DocumentObject *> &objects,
                                 const glm::dvec3 &step, int count, QString *errorText)
{
    if (!document || count <= 0 || !finite(step)) {
        return {};
    }
    const QList<SceneObject *> sources = sourcesOf(objects);
    if (sources.isEmpty()) {
        return {};
    }
    if (qint64(count) * sources.size() > kMaxArrayCopies) {
        if (errorText) {
            *errorText = QCoreApplication::translate(
                             "Tavrin::Ops",
                             "An array may make at most %1 copies; %2 copies of %3 objects would "
                             "make %4.")
                             .arg(kMaxArrayCopies)
                             .arg(count)
                             .arg(sources.size())
                             .arg(qint64(count) * sources.size());
        }
        return {};
    }
    OperationTransaction transaction(document, QStringLiteral("Array"));
    const std::vector<RigConnectionRecord> records = internalRigConnections(document, sources);
    QList<SceneObject *> copies;
    for (int k = 1; k <= count; ++k) {
        QList<QPair<SceneObject *, SceneObject *>> pairs;
        for (SceneObject *source : sources) {
            if (SceneObject *copy = shiftedCopy(document, source, double(k) * step)) {
                copies.append(copy);
                pairs.append(qMakePair(source, copy));
            }
        }
        relinkRigClones(document, pairs, records, false);
    }
    transaction.commit();
    return copies;
}

} // namespace Tavrin::Ops
