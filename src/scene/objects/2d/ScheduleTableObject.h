#pragma once

#include "scene/objects/other/CompositeObject.h"

namespace Tavrin {

// A report table placed on a sheet; its members (cells, rules, texts) are derived from the
// table and rebuilt by it, never edited on their own. So far only its identity exists.
class ScheduleTableObject : public CompositeObject
{
    Q_OBJECT

public:
    ScheduleTableObject();
    ~ScheduleTableObject() override;

    QString typeName() const override;
};

} // namespace Tavrin
