#pragma once

#include <QtGlobal>

#include <bit>

namespace Tavrin {

// One step of the SplitMix64 generator (golden-ratio increment, then its finaliser). Stored
// mesh content hashes and solid input hashes are built on it, so it must never change.
inline quint64 splitMix64(quint64 z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The IEEE 754 bit pattern of a double, as hashes and the packed mesh lists read it.
inline quint64 doubleBits(double value)
{
    return std::bit_cast<quint64>(value);
}

} // namespace Tavrin
