#pragma once

#include <QFlags>
#include <QtGlobal>

namespace Tavrin {

// Behaviour classes an object type or placed object belongs to. Consumers compare and hash
// the set as a whole; no single flag has a reader of its own.
enum class Capability : quint32 {
    GeneratedGeometry = 0x001,
    RigConnectable = 0x002,
    RigStructure = 0x004,
    Fixture = 0x008,
    FixtureOrArray = 0x010,
    RigMember = 0x020,
    FixtureBit6 = 0x040,
    FixtureAccessory = 0x080,
    FixtureBit8 = 0x100,
};
Q_DECLARE_FLAGS(CapabilityFlags, Capability)
Q_DECLARE_OPERATORS_FOR_FLAGS(CapabilityFlags)

// How an object of the type is placed.
enum class PlacementKind : quint8 {
    None = 0,
    Device = 1,
    RigMember = 2,
    Hoist = 3,
    Screen = 4,
    Projector = 5,
    FocusPoint = 6,
};

// Which generator builds the object's geometry.
enum class GeneratorKind : quint8 {
    None = 0,
    StraightTruss = 1,
    CircularTruss = 2,
    TrussJunction = 3,
    TrussAccessory = 4,
    Pipe = 5,
    StageDeck = 6,
    LedWall = 7,
    Speaker = 8,
    SpeakerArray = 9,
    LightingDevice = 10,
    Hoist = 11,
};

// The answer of every capability query. The zero value means no capabilities.
struct CapabilityInfo
{
    CapabilityFlags flags;
    PlacementKind placement = PlacementKind::None;
    GeneratorKind generator = GeneratorKind::None;

    bool isEmpty() const
    {
        return !flags && placement == PlacementKind::None && generator == GeneratorKind::None;
    }

    // flags in bits 0-31, placement in bits 32-39, generator in bits 40-47.
    quint64 packed() const
    {
        return quint64(flags.toInt()) | (quint64(placement) << 32) | (quint64(generator) << 40);
    }
    static CapabilityInfo fromPacked(quint64 packed)
    {
        return CapabilityInfo{CapabilityFlags::fromInt(quint32(packed & 0xffffffffu)),
                              PlacementKind(quint8(packed >> 32)),
                              GeneratorKind(quint8(packed >> 40))};
    }

    friend bool operator==(const CapabilityInfo &a, const CapabilityInfo &b)
    {
        return a.flags == b.flags && a.placement == b.placement && a.generator == b.generator;
    }
    friend bool operator!=(const CapabilityInfo &a, const CapabilityInfo &b) { return !(a == b); }
};

} // namespace Tavrin
