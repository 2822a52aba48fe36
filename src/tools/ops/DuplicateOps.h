#pragma once

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

namespace Tavrin {

class Document;
class DocumentObject;
class SceneObject;

// Copies of scene objects shifted in their parents' axes, with the rig connections between the
// sources recreated between the copies (a fixture copied with its truss hangs on the copied
// truss). One undo step per call, or part of the caller's.
namespace Ops {

// The most copies one array may make, counted over all sources.
constexpr int kMaxArrayCopies = 10000;

// "Duplicate": one copy of each scene object of the list (repeats copied again), in list order.
// Empty, without a transaction, for a null document, no scene object or a non-finite offset.
QList<SceneObject *> duplicate(Document *document, const QList<DocumentObject *> &objects,
                               const glm::dvec3 &offset);

// "Array": count copies of each source, the k-th step k times the step away; each step's
// copies are joined among themselves as the sources are. All copies, step by step. Empty,
// without a transaction, for a count below 1, a non-finite step, or more than kMaxArrayCopies
// copies in all (then errorText says so).
QList<SceneObject *> arrayLinear(Document *document, const QList<DocumentObject *> &objects,
                                 const glm::dvec3 &step, int count, QString *errorText = nullptr);

} // namespace Ops
} // namespace Tavrin
