// The children of a report table: the roster created once by buildChildren, and the layout
// passes that position and style them in place. A pass never creates or deletes a child; a
// part that is not needed is hidden, and every write goes through a setter that compares
// first, so an unchanged table records and signals nothing.
#include "core/Document.h"
#include "scene/data/TextScale.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "scene/objects/2d/TextObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

namespace Tavrin {

namespace {

using RowKind = ScheduleTableObject::RowKind;

struct RectStyle
{
    qint32 strokeColor = 0;
    double strokeWidth = 0.0;
    qint32 fillColor = 0;
    bool frame = false; // the live frame also writes its stroke style
    bool writeStroke = true;
};

void writeRect(RectangleObject *rect, double cx, double cy, double halfW, double halfH,
               const RectStyle &style)
{
    if (!rect) {
        return;
    }
    rect->location().setValue(glm::dvec3(cx, cy, 0.0));
    rect->corner1().setValue(glm::dvec3(-halfW, -halfH, 0.0));
    rect->corner2().setValue(glm::dvec3(halfW, halfH, 0.0));
    Appearance2D &a = rect->appearance();
    a.isClosed().setValue(true);
    if (style.writeStroke) {
        a.strokeColor().setValue(style.strokeColor);
    }
    if (style.frame) {
        a.strokeStyle().setValue(Appearance2D::Solid);
    }
    a.strokeWidth().setValue(style.strokeWidth);
    a.fillColor().setValue(style.fillColor);
    a.fillOpacity().setValue(1.0);
}

void hideRect(RectangleObject *rect)
{
    if (rect) {
        rect->appearance().strokeWidth().setValue(0.0);
        rect->appearance().fillOpacity().setValue(0.0);
    }
}

void writeLine(LineObject *line, double mx, double my, const QPointF &start, const QPointF &end,
               qint32 color, double width)
{
    if (!line) {
        return;
    }
    line->location().setValue(glm::dvec3(mx, my, 0.0));
    line->startPoint().setValue(glm::dvec3(start.x(), start.y(), 0.0));
    line->endPoint().setValue(glm::dvec3(end.x(), end.y(), 0.0));
    line->appearance().strokeColor().setValue(color);
    line->appearance().strokeWidth().setValue(width);
}

void hideLine(LineObject *line)
{
    if (line) {
        line->appearance().strokeWidth().setValue(0.0);
    }
}

struct CellStyle
{
    double fontSize = 0.0;
    QString family;
    qint32 color = 0;
};

void writeCell(TextObject *text, const QString &content, bool bold, int alignment, double x,
               double y, double w, double h, const CellStyle &style)
{
    if (!text) {
        return;
    }
    text->location().setValue(glm::dvec3(x, y, 0.0));
    text->width().setValue(std::max(w, 0.0));
    text->height().setValue(std::max(h, 0.0));
    text->richText().setValue(ScheduleTableObject::cellHtml(style.fontSize, content));
    text->fontSize().setValue(style.fontSize);
    text->fontFamily().setValue(style.family);
    text->fontBold().setValue(bold);
    text->textColor().setValue(style.color);
    text->alignment().setValue(alignment);
    text->verticalAnchor().setValue(TextObject::AnchorMiddle);
    text->isDynamic().setValue(false);
}

// A live cell with no text keeps its place and style and only loses its text.
void writeLiveCell(TextObject *text, const QString &content, bool bold, int alignment, double x,
                   double y, double w, double h, const CellStyle &style)
{
    if (text && content.isEmpty()) {
        text->richText().setValue(QString());
        return;
    }
    writeCell(text, content, bold, alignment, x, y, w, h, style);
}

void clearCell(TextObject *text)
{
    if (text) {
        text->richText().setValue(QString());
    }
}

int alignmentCode(int flags)
{
    if (flags & Qt::AlignHCenter) {
        return 1;
    }
    return (flags & Qt::AlignRight) ? 2 : 0;
}

// Positional access to the roster; a child of another kind reads as null and is skipped.
template <class T> T *childAt(const std::vector<DocumentObject *> &children, qint64 index)
{
    if (index < 0 || index >= qint64(children.size())) {
        return nullptr;
    }
    return qobject_cast<T *>(children[size_t(index)]);
}

} // namespace

double ScheduleTableObject::fontSizeForCells() const
{
    const double perPoint = TextScale::isPaperText(this) ? TextScale::kPaperUnitsPerPoint
                                                         : TextScale::kDesignUnitsPerPoint;
    return effectiveTextHeight() / perPoint;
}

void ScheduleTableObject::buildChildren(Document *document)
{
    if (!document || !children().targets().empty()) {
        return;
    }
    const bool live = m_scheduleLink.target() || !m_scheduleLink.targetId().isNull();
    DocumentObject *layer = designLayer().target();
    DocumentObject *type = objectType().target();
    const auto make = [&](auto *tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        T *child = document->addObject<T>(layer, type);
        if constexpr (std::is_same_v<T, TextObject>) {
            child->appearance().strokeWidth().setValue(0.0);
            child->appearance().fillOpacity().setValue(0.0);
        }
        addChild(child);
    };
    const auto makeMany = [&](auto *tag, qint64 count) {
        for (qint64 i = 0; i < count; ++i) {
            make(tag);
        }
    };
    RectangleObject *rect = nullptr;
    LineObject *line = nullptr;
    TextObject *text = nullptr;

    if (live) {
        const qint64 r = m_builtRowsPerCol.value();
        const qint64 f = m_builtFlowCols.value();
        const qint64 c = m_builtColCount.value();
        if (r <= 0 || f <= 0 || c <= 0) {
            return;
        }
        DocumentObject *previous = document->activeContainer();
        DocumentObject *holder = document->containerOf(this);
        const bool switched = holder && holder != previous;
        if (switched) {
            document->setActiveContainer(holder);
        }
        makeMany(rect, f);           // frames
        makeMany(rect, f);           // header bands
        makeMany(rect, f * r);       // zebra bands
        makeMany(line, f * (r + 1)); // per flow column: header rule, then row rules
        makeMany(line, f * (c - 1)); // column rules
        makeMany(text, f * c);       // header cells
        makeMany(text, f * r * c);   // body cells
        if (switched) {
            document->setActiveContainer(previous);
        }
    } else {
        const qint64 h = headers().size();
        const qint64 n = bodyRows().size();
        if (h == 0) {
            return;
        }
        makeMany(rect, 2);     // frame, header band
        makeMany(line, n);     // row rules
        makeMany(line, h - 1); // column rules
        makeMany(text, h * (n + 1));
    }
    if (m_regenerating) {
        return;
    }
    if (live) {
        regenerateLive();
    } else {
        regenerateSnapshot();
    }
}

void ScheduleTableObject::layoutLive()
{
    const std::vector<DocumentObject *> &kids = children().targets();
    const qint64 R = m_builtRowsPerCol.value();
    const qint64 F = m_builtFlowCols.value();
    const qint64 C = m_builtColCount.value();
    const double h = effectiveTextHeight();
    const double pad = 0.35 * h;
    const double rowH = 2.0 * h;
    const double lw = std::max(m_lineWidth.value(), 0.0);
    const bool showHeader = m_showHeader.value();
    const CellStyle style{fontSizeForCells(), m_fontFamily.value(), m_textColor.value()};

    // Column widths and positions.
    std::vector<double> widths(size_t(C), 5.0 * h);
    for (qint64 j = 0; j < C && j < m_columns.size(); ++j) {
        const Column &column = m_columns.at(j);
        double w = 0.0;
        if (column.fixedWidth && column.width > 0.0) {
            w = 4.0 * column.width;
        } else {
            qsizetype longest = column.header.size();
            for (const Row &row : m_rows) {
                if (row.kind != RowKind::GroupHeading && j < row.cells.size()) {
                    longest = std::max(longest, row.cells.at(j).size());
                }
            }
            w = 2.0 * pad + 0.62 * h * double(longest);
        }
        widths[size_t(j)] = std::max(w, 5.0 * h);
    }
    std::vector<double> xs(size_t(C) + 1, 0.0);
    for (qint64 j = 0; j < C; ++j) {
        xs[size_t(j) + 1] = xs[size_t(j)] + widths[size_t(j)];
    }
    const double S = xs[size_t(C)];

    QList<int> slotTable;
    packRows(m_rows, int(R), int(F), &slotTable);
    const auto slotRow = [&](qint64 p, qint64 i) -> int {
        const qint64 index = p * R + i;
        return index < slotTable.size() ? slotTable.at(index) : -1;
    };

    const double headerH = showHeader ? rowH : 0.0;
    const double pitch = S + 3.0 * h;
    const qint64 ruleBase = (R + 2) * F;
    const qint64 columnRuleBase = (2 * R + 3) * F;
    const qint64 headerCellBase = (2 * R + C + 2) * F;
    const qint64 bodyCellBase = (2 * R + 2 * C + 2) * F;
    int visibleCount = 0;
    double tallest = 0.0;
    double extent = 0.0;

    for (qint64 p = 0; p < F; ++p) {
        qint64 used = 0;
        for (qint64 i = 0; i < R; ++i) {
            if (slotRow(p, i) >= 0) {
                used = i + 1;
            }
        }
        const double G = double(p) * pitch;
        const double E = std::max(headerH + rowH * double(used), rowH);
        const bool visible = p == 0 || used > 0;
        const double midX = G + S / 2.0;

        auto *frame = childAt<RectangleObject>(kids, p);
        if (visible) {
            writeRect(frame, midX, E / 2.0, S / 2.0, E / 2.0,
                      {m_lineColor.value(), lw + 1.0, m_backgroundColor.value(), true});
        } else {
            hideRect(frame);
        }
        auto *band = childAt<RectangleObject>(kids, F + p);
        if (visible && showHeader) {
            writeRect(band, midX, rowH / 2.0, S / 2.0, rowH / 2.0,
                      {0, 0.0, m_headerBackground.value(), false, false});
        } else {
            hideRect(band);
        }
        int objectRows = 0;
        for (qint64 i = 0; i < R; ++i) {
            auto *zebra = childAt<RectangleObject>(kids, 2 * F + p * R + i);
            const int r = slotRow(p, i);
            bool shade = false;
            if (r >= 0 && m_rows.at(r).kind == RowKind::Detail) {
                shade = (++objectRows % 2) == 0;
            }
            if (shade && m_zebra.value() && visible) {
                writeRect(zebra, midX, headerH + rowH * double(i) + rowH / 2.0, S / 2.0, rowH / 2.0,
                          {0, 0.0, m_zebraColor.value(), false, false});
            } else {
                hideRect(zebra);
            }
        }
        const QPointF ruleStart(-S / 2.0, 0.0);
        const QPointF ruleEnd(S / 2.0, 0.0);
        auto *headerRule = childAt<LineObject>(kids, ruleBase + p * (R + 1));
        if (visible && showHeader && used > 0) {
            writeLine(headerRule, midX, headerH, ruleStart, ruleEnd, m_lineColor.value(), lw);
        } else {
            hideLine(headerRule);
        }
        for (qint64 i = 1; i <= R; ++i) {
            auto *rule = childAt<LineObject>(kids, ruleBase + p * (R + 1) + i);
            if (visible && m_rowLines.value() && i <= used) {
                writeLine(rule, midX, headerH + rowH * double(i), ruleStart, ruleEnd,
                          m_lineColor.value(), lw);
            } else {
                hideLine(rule);
            }
        }
        for (qint64 k = 1; k < C; ++k) {
            auto *rule = childAt<LineObject>(kids, columnRuleBase + p * (C - 1) + k - 1);
            if (used >= 1) {
                writeLine(rule, G + xs[size_t(k)], E / 2.0, QPointF(0.0, -E / 2.0),
                          QPointF(0.0, E / 2.0), m_lineColor.value(), lw);
            } else {
                hideLine(rule);
            }
        }
        for (qint64 j = 0; j < C; ++j) {
            auto *cell = childAt<TextObject>(kids, headerCellBase + p * C + j);
            if (visible && showHeader && j < m_columns.size()) {
                const Column &column = m_columns.at(j);
                writeLiveCell(cell, column.header, true, alignmentCode(column.alignment),
                              G + xs[size_t(j)] + pad, pad, widths[size_t(j)] - 2.0 * pad,
                              rowH - 2.0 * pad, style);
            } else {
                clearCell(cell);
            }
        }
        for (qint64 i = 0; i < R; ++i) {
            const int r = visible ? slotRow(p, i) : -1;
            const double y = headerH + rowH * double(i) + pad;
            for (qint64 j = 0; j < C; ++j) {
                auto *cell = childAt<TextObject>(kids, bodyCellBase + (p * R + i) * C + j);
                if (r < 0) {
                    clearCell(cell);
                    continue;
                }
                const Row &row = m_rows.at(r);
                if (row.kind == RowKind::GroupHeading) {
                    if (j == 0) {
                        writeLiveCell(cell, row.label, true, 0, G + pad, y, S - 2.0 * pad,
                                      rowH - 2.0 * pad, style);
                    } else {
                        clearCell(cell);
                    }
                    continue;
                }
                const QString text = j < row.cells.size() ? row.cells.at(j) : QString();
                const bool bold = row.kind == RowKind::Subtotal || row.kind == RowKind::Total;
                const int align =
                    j < m_columns.size() ? alignmentCode(m_columns.at(j).alignment) : 0;
                writeLiveCell(cell, text, bold, align, G + xs[size_t(j)] + pad, y,
                              widths[size_t(j)] - 2.0 * pad, rowH - 2.0 * pad, style);
            }
        }
        if (visible) {
            ++visibleCount;
            tallest = std::max(tallest, E);
            extent = G + S;
        }
    }
    m_layoutWidth = extent;
    m_layoutHeight = tallest;
    m_layoutFlowColumns = visibleCount;
}

void ScheduleTableObject::regenerateSnapshot()
{
    const QJsonObject grid = QJsonDocument::fromJson(m_scheduleTableGrid.value().toUtf8()).object();
    const QStringList heads = headers();
    const QList<QStringList> rows = bodyRows();
    const qint64 H = heads.size();
    const qint64 N = rows.size();
    const std::vector<DocumentObject *> &kids = children().targets();
    if (H <= 0 || qint64(kids.size()) != frozenRosterSize(H, N)) {
        return;
    }
    const QScopedValueRollback<bool> guard(m_regenerating, true);
    const double h = effectiveTextHeight();
    const double pad = 0.35 * h;
    const double rowH = 2.0 * h;
    const double lw = std::max(m_lineWidth.value(), 0.0);
    const CellStyle style{fontSizeForCells(), m_fontFamily.value(), m_textColor.value()};

    const QJsonArray storedWidths = grid.value(QLatin1String("widths")).toArray();
    std::vector<double> xs(size_t(H) + 1, 0.0);
    std::vector<double> widths(size_t(H), 0.0);
    for (qint64 c = 0; c < H; ++c) {
        const double stored = c < storedWidths.size() ? storedWidths.at(c).toDouble(0.0) : 0.0;
        widths[size_t(c)] = std::max(stored > 0.0 ? 4.0 * stored : 10.0 * h, 5.0 * h);
        xs[size_t(c) + 1] = xs[size_t(c)] + widths[size_t(c)];
    }
    const double W = xs[size_t(H)];
    const double T = rowH * double(N + 1);

    writeRect(childAt<RectangleObject>(kids, 0), W / 2.0, T / 2.0, W / 2.0, T / 2.0,
              {m_lineColor.value(), lw + 1.0, m_backgroundColor.value()});
    writeRect(childAt<RectangleObject>(kids, 1), W / 2.0, rowH / 2.0, W / 2.0, rowH / 2.0,
              {0, 0.0, m_headerBackground.value(), false, false});
    for (qint64 k = 1; k <= N; ++k) {
        writeLine(childAt<LineObject>(kids, 1 + k), W / 2.0, rowH * double(k),
                  QPointF(-W / 2.0, 0.0), QPointF(W / 2.0, 0.0), m_lineColor.value(), lw);
    }
    for (qint64 k = 1; k < H; ++k) {
        writeLine(childAt<LineObject>(kids, N + 1 + k), xs[size_t(k)], T / 2.0,
                  QPointF(0.0, -T / 2.0), QPointF(0.0, T / 2.0), m_lineColor.value(), lw);
    }
    for (qint64 r = 0; r <= N; ++r) {
        for (qint64 c = 0; c < H; ++c) {
            QString content;
            if (r == 0) {
                content = heads.at(c);
            } else if (c < rows.at(r - 1).size()) {
                content = rows.at(r - 1).at(c);
            }
            writeCell(childAt<TextObject>(kids, N + H + 1 + r * H + c), content, r == 0, 0,
                      xs[size_t(c)] + pad, rowH * double(r) + pad, widths[size_t(c)] - 2.0 * pad,
                      rowH - 2.0 * pad, style);
        }
    }
    m_layoutWidth = W;
    m_layoutHeight = T;
    m_layoutFlowColumns = 1;
}

} // namespace Tavrin
