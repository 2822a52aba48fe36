#pragma once

#include <QByteArray>
#include <QString>

namespace Tavrin {

// Converts the bytes of any model file assimp reads into one glTF 2.0 binary with the vertices
// pre-transformed into scene space and optionally scaled to metres. assimp sees only the given
// bytes: a file that names other files (a .gltf buffer "uri", an OBJ material library) gets
// nothing for them, so a model can never make the program read a file it was not given.
// One conversion at a time in the whole process; callable from any thread.
class AssimpConverter
{
public:
    // Empty bytes on any failure. `format` is the file suffix (any case), `scale` the metres
    // per model unit, applied when above 0 and not 1.
    static QByteArray toGlb(const QByteArray &bytes, const QString &format, double scale);

    // Replaces every byte with its high bit set in the first JSON chunk by '?', byte for byte,
    // so the chunk is plain ASCII and no length changes.
    static void sanitizeGlbJsonUtf8(QByteArray &glb);
};

} // namespace Tavrin
