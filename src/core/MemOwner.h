#pragma once

#include <QSet>
#include <QVariant>

namespace Tavrin::memowner {

// Data addresses already counted, so that implicitly shared strings and containers held by
// several undo steps are counted once in the memory audit.
using Tally = QSet<const void *>;

// Estimated heap bytes of a block of n bytes under a 16-byte allocator.
qint64 blockBytes(qint64 n);
qint64 stringBytes(const QString &text, Tally *tally = nullptr);
qint64 variantBytes(const QVariant &value, Tally *tally = nullptr);

} // namespace Tavrin::memowner
