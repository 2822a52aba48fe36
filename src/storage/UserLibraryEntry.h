#pragma once

#include <QString>

namespace Tavrin {

// One listed row of a library database, read without touching any blob.
struct UserLibraryEntry
{
    QString id;
    QString name;
    QString type; // "symbol" when the row stores none
    QString folder;
    quint32 colour = 0;       // ARGB, 0 for none
    bool hasModel = false;    // a model blob is stored, even a zero-length one
    int modelFormatBytes = 0; // UTF-8 length of the model format word
};

} // namespace Tavrin
