#pragma once

#include "scene/objects/other/ConnectionFace.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace Tavrin {

class Document;
class RigMemberObject;
class SchemaPreset;

// Straight truss pieces placed free, butted onto a free face of the rig, standing as a tower
// leg, or spanning two points whose ends land on faces or chords. Each joins or opens its own
// transaction; a refusal before it touches nothing, one after removes what the call created.
namespace Ops {

// A plain description of a straight truss section.
struct TrussProfile
{
    QString name;
    int shape = 0; // 0 square, 1 triangular, 2 flat, 3 circular, 4 ladder, 5 single tube
    double width = 0.0;
    double height = 0.0;
    double chordDiameter = 0.0;
    double length = 0.0;

    SchemaPreset toPreset() const;
};

// "Insert Truss". A length not above 0 takes the preset's (else 2 m); stored points with a
// position keep the preset's length. With a target face the piece is butted onto it with the
// face the joining rule allows (errorText: the refusal when none does).
RigMemberObject *placeTruss(Document *document, const SchemaPreset &preset, double length,
                            const std::optional<ConnectionFace> &target, const QPointF &point,
                            double z, bool overlapConnections, double rotation,
                            QString *errorText = nullptr);
// "Insert Truss", standing: its start face at the base height, turned by the rotation about
// its own (vertical) axis.
RigMemberObject *placeTrussVertical(Document *document, const SchemaPreset &preset, double length,
                                    const QPointF &point, double baseHeight, double rotation,
                                    bool overlapConnections);
// "Place Straight Truss" from start to end (at least 1 apart), turned end for end when that
// joins the given faces better, at the height of a given face or chord, else the given one.
RigMemberObject *placeTrussBetween(Document *document, const SchemaPreset *preset,
                                   const QPointF &start, const QPointF &end, double height,
                                   const std::optional<ConnectionFace> &startFace,
                                   const std::optional<ConnectionFace> &endFace,
                                   bool overlapConnections,
                                   const std::optional<double> &startChordZ = std::nullopt,
                                   const std::optional<double> &endChordZ = std::nullopt,
                                   QString *errorText = nullptr);

// Joins each free face of the member to a free face of another member that lies within 1 mm
// of it and faces it, when the joining rule allows. Runs in the caller's transaction.
void createArcEndConnections(RigMemberObject *member, Document *document);

} // namespace Ops
} // namespace Tavrin
