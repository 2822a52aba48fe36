#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/DocumentObject.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace Tavrin {

class Document;

// One sheet's paper: size, orientation, margins, the unit in which the page setup shows
// sizes, and the title-block layout drawn on it. A sheet is one of these together with the
// canvas whose "PaperSetup" links to it; the sheet's name is this object's label and its
// number is its position among the document's papers. Lengths are millimetres. It offers no
// editor rows of its own (dialogs edit it) and never knows the canvas that shows it.
class PaperProperties : public DocumentObject
{
    Q_OBJECT

public:
    enum Size : qint32 {
        A4 = 0,
        A3 = 1,
        A2 = 2,
        A1 = 3,
        A0 = 4,
        Letter = 5,
        Legal = 6,
        Tabloid = 7,
        Custom = 8,
    };
    enum Orientation : qint32 { Portrait = 0, Landscape = 1 };

    PaperProperties();
    ~PaperProperties() override;

    QString typeName() const override;

    // The untranslated name of a size; anything outside the table is "Custom".
    static QString sizeLabel(qint32 size);
    // sizeLabel translated in the context "Tavrin::PaperSize".
    static QString sizeDisplayLabel(qint32 size);
    // Every paper of the document in document order: the sheets' numbering. Empty for null.
    static QList<PaperProperties *> all(const Document *document);

    // The sheet's size in millimetres; 0 x 0 for a size outside the table.
    double widthMm() const;
    double heightMm() const;
    // The frame inside the margins, in millimetres from the top-left corner, y downwards.
    QRectF frameMm() const;

    AttributeInt &paperSize() { return m_paperSize; }
    const AttributeInt &paperSize() const { return m_paperSize; }
    AttributeInt &orientation() { return m_orientation; }
    const AttributeInt &orientation() const { return m_orientation; }
    AttributeInt &unit() { return m_unit; }
    const AttributeInt &unit() const { return m_unit; }
    AttributeFloat &customWidth() { return m_customWidth; }
    const AttributeFloat &customWidth() const { return m_customWidth; }
    AttributeFloat &customHeight() { return m_customHeight; }
    const AttributeFloat &customHeight() const { return m_customHeight; }
    AttributeFloat &marginLeft() { return m_marginLeft; }
    const AttributeFloat &marginLeft() const { return m_marginLeft; }
    AttributeFloat &marginTop() { return m_marginTop; }
    const AttributeFloat &marginTop() const { return m_marginTop; }
    AttributeFloat &marginRight() { return m_marginRight; }
    const AttributeFloat &marginRight() const { return m_marginRight; }
    AttributeFloat &marginBottom() { return m_marginBottom; }
    const AttributeFloat &marginBottom() const { return m_marginBottom; }
    AttributeLink &titleBlockLayout() { return m_titleBlockLayout; }
    const AttributeLink &titleBlockLayout() const { return m_titleBlockLayout; }

private:
    AttributeInt m_paperSize;
    AttributeInt m_orientation;
    AttributeInt m_unit;
    AttributeFloat m_customWidth;
    AttributeFloat m_customHeight;
    AttributeFloat m_marginLeft;
    AttributeFloat m_marginTop;
    AttributeFloat m_marginRight;
    AttributeFloat m_marginBottom;
    AttributeLink m_titleBlockLayout;
};

} // namespace Tavrin
