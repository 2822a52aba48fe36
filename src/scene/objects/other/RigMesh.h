#pragma once

#include <QString>

// Geometry vocabulary of trusses and pipes: section shapes and the forms a rig member takes.
// The generators that turn these into solids and edge art live in the same namespace; all of
// it is pure and may be used from any thread.
namespace Tavrin::RigMesh {

// Section shape of a truss; the codes are shared with schema readers and scripts.
enum Shape : int {
    Square = 0,
    Triangular = 1,
    Flat = 2,
    Circular = 3,
    Ladder = 4,
    SingleTube = 5,
};

// How an equipment schema describes a member; decides which generator builds it.
enum class MemberForm : int {
    Straight = 0,
    Arc = 1,
    Junction = 2,
    Accessory = 3,
};

// The whole text compared without regard to case and without trimming; anything unknown is
// a square section, which is also what the schema calls its default.
Shape shapeFromName(const QString &name);

} // namespace Tavrin::RigMesh
