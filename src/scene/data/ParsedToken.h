#pragma once

#include "scene/data/FieldOptions.h"

#include <QString>

namespace Tavrin {

// One field token read from text such as "address|pad=3": the key and its format options.
struct ParsedToken
{
    QString key;
    FieldOptions options;
};

} // namespace Tavrin
