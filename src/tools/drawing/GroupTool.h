#pragma once

#include "tools/drawing/Tool.h"

namespace Tavrin {

// A named placeholder for a drafting tool still in development: its name, icon and the
// in-development mark, and no behaviour. Tool sets list it only while in-development tools
// are shown.
class GroupTool : public Tool
{
    Q_OBJECT

public:
    explicit GroupTool(QObject *parent = nullptr);

    bool inDevelopment() const override;
};

} // namespace Tavrin
