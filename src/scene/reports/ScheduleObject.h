#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "core/DocumentObject.h"
#include "scene/reports/ScheduleTableColumn.h"

#include <QList>
#include <QStringList>

namespace Tavrin {

class Document;

// The persistent definition of one report: where its rows come from (source kind and value),
// how they are filtered, whether they are summarised or listed one per object, how they are
// grouped and which columns its table shows. Everything it holds is an ordinary attribute, so
// undo, saving, merging and scripts treat it like any other object. The report engine only
// reads it; it is never drawn and keeps nothing of an evaluation.
class ScheduleObject : public DocumentObject
{
    Q_OBJECT

public:
    ScheduleObject();
    ~ScheduleObject() override;

    QString typeName() const override;

    // The list attributes as lists. Writing goes through the attribute's setter (undoable in an
    // open transaction, nothing changes for equal text); malformed stored text reads as empty.
    QStringList sourceIdList() const;
    void setSourceIdList(const QStringList &ids);
    QStringList groupKeyList() const;
    void setGroupKeyList(const QStringList &keys);
    QList<ScheduleTableColumn> tableColumnList() const;
    void setTableColumnList(const QList<ScheduleTableColumn> &columns);

    // Every schedule of the document, in document order; empty for a null document.
    static QList<ScheduleObject *> all(const Document *document);

    AttributeString &objectTypePath() { return m_objectType; }
    const AttributeString &objectTypePath() const { return m_objectType; }
    AttributeBool &includeSubtypes() { return m_includeSubtypes; }
    const AttributeBool &includeSubtypes() const { return m_includeSubtypes; }
    AttributeString &groupKeys() { return m_groupKeys; }
    const AttributeString &groupKeys() const { return m_groupKeys; }
    AttributeString &columns() { return m_columns; }
    const AttributeString &columns() const { return m_columns; }
    AttributeString &filters() { return m_filters; }
    const AttributeString &filters() const { return m_filters; }
    AttributeLink &viewport() { return m_viewport; }
    const AttributeLink &viewport() const { return m_viewport; }
    AttributeString &tableColumns() { return m_tableColumns; }
    const AttributeString &tableColumns() const { return m_tableColumns; }
    // 0 summarise, any other value individual.
    AttributeInt &rowMode() { return m_rowMode; }
    const AttributeInt &rowMode() const { return m_rowMode; }
    // 0 object type, 1 design layer, 2 type path in the source value, 3 department, 4 ids.
    AttributeInt &sourceKind() { return m_sourceKind; }
    const AttributeInt &sourceKind() const { return m_sourceKind; }
    AttributeString &sourceValue() { return m_sourceValue; }
    const AttributeString &sourceValue() const { return m_sourceValue; }
    AttributeString &sourceIds() { return m_sourceIds; }
    const AttributeString &sourceIds() const { return m_sourceIds; }
    AttributeString &filterExpr() { return m_filterExpr; }
    const AttributeString &filterExpr() const { return m_filterExpr; }
    AttributeString &groupKey() { return m_groupKey; }
    const AttributeString &groupKey() const { return m_groupKey; }
    // -1: the document's default.
    AttributeInt &unitPrecision() { return m_unitPrecision; }
    const AttributeInt &unitPrecision() const { return m_unitPrecision; }
    AttributeBool &showUnits() { return m_showUnits; }
    const AttributeBool &showUnits() const { return m_showUnits; }

private:
    AttributeString m_objectType;
    AttributeBool m_includeSubtypes{true};
    AttributeString m_groupKeys;
    AttributeString m_columns;
    AttributeString m_filters;
    AttributeLink m_viewport;
    AttributeString m_tableColumns;
    AttributeInt m_rowMode{0};
    AttributeInt m_sourceKind{0};
    AttributeString m_sourceValue;
    AttributeString m_sourceIds;
    AttributeString m_filterExpr;
    AttributeString m_groupKey;
    AttributeInt m_unitPrecision{-1};
    AttributeBool m_showUnits{false};
};

} // namespace Tavrin
