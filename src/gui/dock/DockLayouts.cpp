#include "gui/dock/DockLayouts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Tavrin {

namespace {

// The walk both readers share: which Sizes count, and along which axis.
class SizesWalk
{
public:
    // Updates the walk for the reader's current token; true when it is a Sizes start tag
    // inside a main-window splitter.
    bool step(const QXmlStreamReader &r)
    {
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("Container")) {
                m_scalable = r.attributes().value(QStringLiteral("Floating")) != QLatin1String("1");
            } else if (r.name() == QLatin1String("Splitter")) {
                m_stack.append(r.attributes().value(QStringLiteral("Orientation")) ==
                               QLatin1String("|"));
            } else if (r.name() == QLatin1String("Sizes")) {
                return m_scalable && !m_stack.isEmpty();
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("Splitter") &&
                   !m_stack.isEmpty()) {
            m_stack.removeLast();
        }
        return false;
    }
    bool horizontal() const { return m_stack.last(); }
    int depth() const { return int(m_stack.size()); }

private:
    bool m_scalable = false;
    QList<bool> m_stack;
};

QStringList sizeParts(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int partValue(const QString &part)
{
    bool ok = false;
    const int v = part.toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

QByteArray dockStateXml(const QByteArray &state)
{
    return state.startsWith("<?xml") ? state : qUncompress(state);
}

QSize dockStateAuthoredSize(const QByteArray &xml)
{
    struct Best
    {
        int depth = INT_MAX;
        qint64 sum = -1;
    } best[2]; // [0] height ("-"), [1] width ("|")
    QXmlStreamReader r(xml);
    SizesWalk walk;
    while (!r.atEnd()) {
        r.readNext();
        if (!walk.step(r)) {
            continue;
        }
        Best &b = best[walk.horizontal() ? 1 : 0];
        const int depth = walk.depth();
        const QString text = r.readElementText();
        if (depth > b.depth) {
            continue;
        }
        qint64 sum = 0;
        for (const QString &part : sizeParts(text)) {
            sum += partValue(part);
        }
        sum = std::clamp<qint64>(sum, 0, MaxDockStateSize);
        if (depth < b.depth || sum > b.sum) {
            b.depth = depth;
            b.sum = sum;
        }
    }
    if (r.hasError()) {
        return QSize(-1, -1);
    }
    return QSize(int(best[1].sum), int(best[0].sum));
}

QByteArray rescaleDockState(const QByteArray &state, const QSize &target)
{
    const QByteArray xml = dockStateXml(state);
    const int W = target.width();
    const int H = target.height();
    if (xml.isEmpty() || W < 1 || H < 1) {
        return state;
    }
    const QSize authored = dockStateAuthoredSize(xml);
    const int w = authored.width();
    const int h = authored.height();
    double fx = 0;
    double fy = 0;
    if (w > 0) {
        fx = double(W) / w;
        fy = h > 0 ? double(H) / h : fx;
    } else if (h > 0) {
        fx = fy = double(H) / h;
    } else {
        return state;
    }

    QByteArray out;
    QXmlStreamReader r(xml);
    QXmlStreamWriter wr(&out);
    SizesWalk walk;
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError()) {
            break;
        }
        if (walk.step(r)) {
            const double f = walk.horizontal() ? fx : fy;
            QString text;
            for (const QString &part : sizeParts(r.readElementText())) {
                const double scaled = partValue(part) * f;
                double n = std::trunc(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
                n = std::clamp(n, 0.0, double(MaxDockStateSize));
                text += QString::number(qint64(n)) + QLatin1Char(' ');
            }
            wr.writeStartElement(QStringLiteral("Sizes"));
            wr.writeCharacters(text);
            wr.writeEndElement();
            continue;
        }
        wr.writeCurrentToken(r);
    }
    if (r.hasError()) {
        return state;
    }
    return out;
}

QSize dockTargetSize(const QWidget *dockManager)
{
    if (dockManager && dockManager->width() >= 200 && dockManager->height() >= 200) {
        return dockManager->size();
    }
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        return screen->availableSize();
    }
    return dockManager ? dockManager->size() : QSize();
}

QByteArray bestBakedDockLayout(const QSize &target, QString *chosenPath, const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Unsorted);
    QByteArray chosen;
    bool have = false;
    qint64 bestDw = 0;
    qint64 bestDh = 0;
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray bytes = file.readAll();
        const QSize size = dockStateAuthoredSize(dockStateXml(bytes));
        const qint64 dw =
            size.width() > 0 ? std::llabs(qint64(size.width()) - target.width()) : INT_MAX;
        const qint64 dh =
            size.height() > 0 ? std::llabs(qint64(size.height()) - target.height()) : INT_MAX;
        if (!have || dw < bestDw || (dw == bestDw && dh < bestDh)) {
            have = true;
            chosen = bytes;
            bestDw = dw;
            bestDh = dh;
            if (chosenPath) {
                *chosenPath = file.fileName();
            }
        }
    }
    return chosen;
}

} // namespace Tavrin
