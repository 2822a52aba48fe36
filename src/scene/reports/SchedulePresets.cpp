#include "scene/reports/SchedulePresets.h"

#include "scene/reports/ScheduleObject.h"

namespace Tavrin {

namespace {

struct PresetSettings
{
    QString label;
    QString objectType;
    int rowMode = 0;
    QString groupKey;
    QList<ScheduleTableColumn> columns;
};

ScheduleTableColumn column(const char *key, const char *header, int sort = 0, int agg = 0,
                           const char *format = "")
{
    ScheduleTableColumn out;
    out.key = QString::fromUtf8(key);
    out.header = QString::fromUtf8(header);
    out.sort = sort;
    out.agg = agg;
    out.format = QString::fromUtf8(format);
    return out;
}

void apply(ScheduleObject *schedule, const PresetSettings &settings)
{
    schedule->label().setValue(settings.label);
    schedule->sourceKind().setValue(0);
    schedule->objectTypePath().setValue(settings.objectType);
    schedule->includeSubtypes().setValue(true);
    schedule->sourceValue().setValue(QString());
    schedule->filterExpr().setValue(QString());
    schedule->rowMode().setValue(settings.rowMode);
    schedule->groupKey().setValue(settings.groupKey);
    schedule->setTableColumnList(settings.columns);
}

} // namespace

void SchedulePresets::applyInstrumentSchedule(ScheduleObject *schedule)
{
    if (!schedule) {
        return;
    }
    apply(schedule,
          {QStringLiteral("Instrument Report"),
           QStringLiteral("Lighting Device"),
           1,
           QStringLiteral("@host"),
           {column("@host", "Position"), column("unitNumber", "Unit", 1),
            column("manufacturer", "Make"), column("model", "Model"), column("purpose", "Purpose"),
            column("channel", "Channel"), column("", "Address", 0, 0, "{universe}.{address|pad=3}"),
            column("mode", "Mode"), column("colour", "Colour")}});
}

void SchedulePresets::applyEquipmentSummary(ScheduleObject *schedule)
{
    if (!schedule) {
        return;
    }
    apply(schedule,
          {QStringLiteral("Equipment Summary"),
           QString(),
           0,
           QString(),
           {column("@type", "Type"), column("manufacturer", "Make"), column("model", "Model"),
            column("", "Count", 0, 1), column("clampCount", "Clamp Count", 0, 2)}});
}

} // namespace Tavrin
