#pragma once

#include "importers/Model3D/ModelConversionResult.h"

#include <QByteArray>
#include <QString>

namespace Tavrin {

// The steps both converters share around the conversion itself: writing the model into the
// output folder as "source.<ext>" and listing what the conversion left there. A glTF model
// that names any file other than embedded "data:" content is refused before anything is
// written: the converters read model files through the file system, and a stored document
// must never make them read (or copy) files beside or outside that folder.
class ConversionFolder
{
public:
    // The format lower-cased with everything but letters and digits removed; "glb" when
    // nothing remains.
    static QString sourceExtension(const QString &format);

    // Why a model may not be converted: it is glTF (a binary container or JSON text) and names
    // a file, that is a "uri" that is not "data:" content, or it is or claims to be glTF and
    // its JSON cannot be checked. Empty when it may.
    static QString refusal(const QByteArray &bytes, const QString &extension);

    // Creates the folder when missing and writes the bytes atomically as the source file.
    // False with the converter's message in errorText.
    static bool writeSource(const QByteArray &bytes, const QString &format,
                            const QString &outputDir, QString *sourcePath, QString *errorText);

    // Fills qmlPath and meshFiles from the folder; false (with the message logged under
    // logPrefix) when no .qml was generated.
    static bool collect(const QString &outputDir, const char *logPrefix,
                        ModelConversionResult *result);
};

} // namespace Tavrin
