#include "scene/data/PaperProperties.h"

#include "core/Document.h"

#include <QCoreApplication>

namespace Tavrin {

namespace {

struct SizeRow
{
    const char *label;
    double shortSide;
    double longSide;
};

// Indexed by PaperProperties::Size; Custom takes its sides from the attributes.
constexpr SizeRow kSizes[] = {
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "A4"), 210.0, 297.0},
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "A3"), 297.0, 420.0},
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "A2"), 420.0, 594.0},
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "A1"), 594.0, 841.0},
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "A0"), 841.0, 1189.0},
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "Letter"), 215.9, 279.4},
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "Legal"), 215.9, 355.6},
    {QT_TRANSLATE_NOOP("Tavrin::PaperSize", "Tabloid"), 279.4, 431.8},
};
constexpr const char *kCustomLabel = QT_TRANSLATE_NOOP("Tavrin::PaperSize", "Custom");

} // namespace

PaperProperties::PaperProperties()
{
    addAttribute(&m_paperSize, QStringLiteral("PaperSize"));
    addAttribute(&m_orientation, QStringLiteral("Orientation"));
    addAttribute(&m_unit, QStringLiteral("Unit"));
    addAttribute(&m_customWidth, QStringLiteral("CustomWidth"));
    addAttribute(&m_customHeight, QStringLiteral("CustomHeight"));
    addAttribute(&m_marginLeft, QStringLiteral("MarginLeft"));
    addAttribute(&m_marginTop, QStringLiteral("MarginTop"));
    addAttribute(&m_marginRight, QStringLiteral("MarginRight"));
    addAttribute(&m_marginBottom, QStringLiteral("MarginBottom"));
    addAttribute(&m_titleBlockLayout, QStringLiteral("TitleBlockLayout"));
    m_paperSize.setValue(A3);
    m_orientation.setValue(Landscape);
    m_unit.setValue(0);
    m_customWidth.setValue(297.0);
    m_customHeight.setValue(210.0);
    m_marginLeft.setValue(10.0);
    m_marginTop.setValue(10.0);
    m_marginRight.setValue(10.0);
    m_marginBottom.setValue(10.0);
    label().setValue(QStringLiteral("Sheet 1"));
}

PaperProperties::~PaperProperties() = default;

QString PaperProperties::typeName() const
{
    return QStringLiteral("PaperProperties");
}

QString PaperProperties::sizeLabel(qint32 size)
{
    if (size >= 0 && size < Custom) {
        return QString::fromLatin1(kSizes[size].label);
    }
    return QString::fromLatin1(kCustomLabel);
}

QString PaperProperties::sizeDisplayLabel(qint32 size)
{
    return QCoreApplication::translate("Tavrin::PaperSize", sizeLabel(size).toLatin1().constData());
}

QList<PaperProperties *> PaperProperties::all(const Document *document)
{
    QList<PaperProperties *> papers;
    if (!document) {
        return papers;
    }
    for (const auto &owned : document->objects()) {
        if (owned->typeName() == QLatin1String("PaperProperties")) {
            if (auto *paper = qobject_cast<PaperProperties *>(owned.get())) {
                papers.append(paper);
            }
        }
    }
    return papers;
}

double PaperProperties::widthMm() const
{
    const qint32 size = m_paperSize.value();
    if (size == Custom) {
        return m_customWidth.value();
    }
    if (size < 0 || size > Custom) {
        return 0.0;
    }
    return m_orientation.value() == Landscape ? kSizes[size].longSide : kSizes[size].shortSide;
}

double PaperProperties::heightMm() const
{
    const qint32 size = m_paperSize.value();
    if (size == Custom) {
        return m_customHeight.value();
    }
    if (size < 0 || size > Custom) {
        return 0.0;
    }
    return m_orientation.value() == Landscape ? kSizes[size].shortSide : kSizes[size].longSide;
}

QRectF PaperProperties::frameMm() const
{
    const double left = m_marginLeft.value();
    const double top = m_marginTop.value();
    return QRectF(left, top, widthMm() - left - m_marginRight.value(),
                  heightMm() - top - m_marginBottom.value());
}

} // namespace Tavrin
