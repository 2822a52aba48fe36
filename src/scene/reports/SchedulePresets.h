#pragma once

namespace Tavrin {

class ScheduleObject;

// The two built-in reports a schedule can be set to: "Instrument Report" (every lighting device
// with position, unit, make, model, purpose, channel, address, mode and colour) and "Equipment
// Summary" (all equipment counted by type, make and model). They write through the attribute
// setters, so the caller's open transaction records the change; they open none of their own.
class SchedulePresets
{
public:
    SchedulePresets() = delete;

    static void applyInstrumentSchedule(ScheduleObject *schedule);
    static void applyEquipmentSummary(ScheduleObject *schedule);
};

} // namespace Tavrin
