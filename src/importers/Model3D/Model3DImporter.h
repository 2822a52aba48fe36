#pragma once

#include <QByteArray>
#include <QString>

namespace Tavrin {

// Brings 3D model files into documents. So far it holds the unit detection that the import
// scan runs on a file's bytes before anything is imported.
class Model3DImporter
{
public:
    struct UnitDetection
    {
        double metresPerUnit = 1.0;
        QString reason; // "FBX header", "glTF spec", "estimated from model size", ...
    };

    // How many metres one model unit is, with the reason, from the bytes and the file suffix.
    // Always a positive scale; never fails.
    static UnitDetection detectUnits(const QByteArray &bytes, const QString &format);
};

} // namespace Tavrin
