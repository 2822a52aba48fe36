#pragma once

namespace Tavrin {

class Attribute;

// Tolerant comparison of two attributes, for comparing documents (merge) rather than for
// detecting edits: geometry within a small tolerance counts as equal.
namespace AttributeDiff {

bool valuesEqual(const Attribute *a, const Attribute *b);

} // namespace AttributeDiff

} // namespace Tavrin
