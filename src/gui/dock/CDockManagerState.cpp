// Saving and restoring the arrangement of a CDockManager as XML.

#include "gui/dock/CDockAreaWidget.h"
#include "gui/dock/CDockManager.h"
#include "gui/dock/CDockSplitter.h"
#include "gui/dock/CDockWidget.h"
#include "gui/dock/CFloatingDockContainer.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace ads {

namespace {

const QString RootName = QStringLiteral("QtAdvancedDockingSystem");
constexpr int MaxDepth = 64;
constexpr int MaxSize = 1000000;

// One element of a read state, checked in full before the layout is touched.
struct StateNode
{
    bool splitter = false;
    Qt::Orientation orientation = Qt::Horizontal;
    std::vector<StateNode> children;
    QList<int> sizes;
    QStringList names;
    QList<bool> closed;
    QString current;
    DockWidgetAreas allowed = AllDockAreas;
};

struct StateContainer
{
    bool floating = false;
    QByteArray geometry;
    StateNode root;
};

class StateParser
{
public:
    explicit StateParser(const QByteArray &xml) : m_xml(xml) {}

    bool parse(int userVersion, std::vector<StateContainer> *out, QString *errorText)
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != RootName) {
            return fail(QStringLiteral("not a dock state"), errorText);
        }
        const auto a = m_xml.attributes();
        bool ok = false;
        const int version = a.value(QStringLiteral("Version")).toInt(&ok);
        if (!ok || version != CDockManager::StateFormatVersion) {
            return fail(QStringLiteral("unsupported dock state version"), errorText);
        }
        if (a.value(QStringLiteral("UserVersion")).toInt(&ok) != userVersion || !ok) {
            return fail(QStringLiteral("dock state made for another version"), errorText);
        }
        const int count = a.value(QStringLiteral("Containers")).toInt(&ok);
        if (!ok || count < 1) {
            return fail(QStringLiteral("dock state without containers"), errorText);
        }
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Container")) {
                return fail(QStringLiteral("unexpected element"), errorText);
            }
            StateContainer c;
            if (!readContainer(&c)) {
                return fail(m_error.isEmpty() ? m_xml.errorString() : m_error, errorText);
            }
            out->push_back(std::move(c));
        }
        if (m_xml.hasError()) {
            return fail(m_xml.errorString(), errorText);
        }
        if (int(out->size()) != count) {
            return fail(QStringLiteral("container count does not match"), errorText);
        }
        int main = 0;
        for (const StateContainer &c : *out) {
            main += c.floating ? 0 : 1;
        }
        if (main != 1 || out->front().floating) {
            return fail(QStringLiteral("dock state needs exactly one main container, first"),
                        errorText);
        }
        return true;
    }

private:
    bool fail(const QString &why, QString *errorText)
    {
        if (errorText) {
            *errorText = why;
        }
        return false;
    }

    bool bad(const QString &why)
    {
        m_error = why;
        return false;
    }

    bool readContainer(StateContainer *c)
    {
        c->floating = m_xml.attributes().value(QStringLiteral("Floating")) == QLatin1String("1");
        bool haveRoot = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Geometry")) {
                c->geometry = QByteArray::fromBase64(m_xml.readElementText().toLatin1());
            } else if (m_xml.name() == QLatin1String("Splitter") && !haveRoot) {
                if (!readSplitter(&c->root)) {
                    return false;
                }
                haveRoot = true;
            } else {
                return bad(QStringLiteral("unexpected element in container"));
            }
        }
        return haveRoot ? !m_xml.hasError() : bad(QStringLiteral("container without splitter"));
    }

    bool readSplitter(StateNode *node, int depth = 1)
    {
        // Real arrangements nest a few levels; a state nesting deeper is not one of ours.
        if (depth > MaxDepth) {
            return bad(QStringLiteral("dock state nests too deep"));
        }
        node->splitter = true;
        const auto a = m_xml.attributes();
        const auto o = a.value(QStringLiteral("Orientation"));
        if (o == QLatin1String("|")) {
            node->orientation = Qt::Horizontal;
        } else if (o == QLatin1String("-")) {
            node->orientation = Qt::Vertical;
        } else {
            return bad(QStringLiteral("unknown splitter orientation"));
        }
        bool ok = false;
        const int count = a.value(QStringLiteral("Count")).toInt(&ok);
        if (!ok || count < 0) {
            return bad(QStringLiteral("bad splitter count"));
        }
        bool haveSizes = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Splitter") && !haveSizes) {
                StateNode child;
                if (!readSplitter(&child, depth + 1)) {
                    return false;
                }
                node->children.push_back(std::move(child));
            } else if (m_xml.name() == QLatin1String("Area") && !haveSizes) {
                StateNode child;
                if (!readArea(&child)) {
                    return false;
                }
                node->children.push_back(std::move(child));
            } else if (m_xml.name() == QLatin1String("Sizes") && !haveSizes) {
                haveSizes = true;
                const QString text = m_xml.readElementText();
                for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const int v = part.toInt(&ok);
                    if (!ok || v < 0) {
                        return bad(QStringLiteral("bad splitter size"));
                    }
                    node->sizes.append(qMin(v, MaxSize));
                }
            } else {
                return bad(QStringLiteral("unexpected element in splitter"));
            }
        }
        if (m_xml.hasError()) {
            return false;
        }
        if (int(node->children.size()) != count || node->sizes.size() != count) {
            return bad(QStringLiteral("splitter counts do not match"));
        }
        return true;
    }

    bool readArea(StateNode *node)
    {
        const auto a = m_xml.attributes();
        bool ok = false;
        const int tabs = a.value(QStringLiteral("Tabs")).toInt(&ok);
        if (!ok || tabs < 0) {
            return bad(QStringLiteral("bad tab count"));
        }
        node->current = a.value(QStringLiteral("Current")).toString();
        if (a.hasAttribute(QStringLiteral("AllowedAreas"))) {
            const int allowed = a.value(QStringLiteral("AllowedAreas")).toInt(&ok, 16);
            if (!ok || allowed < 0 || allowed > int(AllDockAreas)) {
                return bad(QStringLiteral("bad allowed areas"));
            }
            node->allowed = DockWidgetAreas(allowed);
        }
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Widget")) {
                return bad(QStringLiteral("unexpected element in area"));
            }
            const auto w = m_xml.attributes();
            const QString name = w.value(QStringLiteral("Name")).toString();
            if (name.isEmpty()) {
                return bad(QStringLiteral("dock without name"));
            }
            node->names.append(name);
            node->closed.append(w.value(QStringLiteral("Closed")) == QLatin1String("1"));
            m_xml.skipCurrentElement();
        }
        if (m_xml.hasError()) {
            return false;
        }
        return node->names.size() == tabs ? true : bad(QStringLiteral("tab count does not match"));
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

void writeArea(QXmlStreamWriter &w, const CDockAreaWidget *area)
{
    w.writeStartElement(QStringLiteral("Area"));
    w.writeAttribute(QStringLiteral("Tabs"), QString::number(area->dockWidgetsCount()));
    const CDockWidget *current = area->currentDockWidget();
    w.writeAttribute(QStringLiteral("Current"), current ? current->objectName() : QString());
    if (area->allowedAreas() != AllDockAreas) {
        w.writeAttribute(QStringLiteral("AllowedAreas"),
                         QString::number(int(area->allowedAreas()), 16));
    }
    for (const CDockWidget *d : area->dockWidgets()) {
        w.writeEmptyElement(QStringLiteral("Widget"));
        w.writeAttribute(QStringLiteral("Name"), d->objectName());
        w.writeAttribute(QStringLiteral("Closed"),
                         d->isClosed() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    w.writeEndElement();
}

void writeSplitter(QXmlStreamWriter &w, const CDockSplitter *s)
{
    w.writeStartElement(QStringLiteral("Splitter"));
    w.writeAttribute(QStringLiteral("Orientation"), s->orientation() == Qt::Horizontal
                                                        ? QStringLiteral("|")
                                                        : QStringLiteral("-"));
    w.writeAttribute(QStringLiteral("Count"), QString::number(s->count()));
    for (int i = 0; i < s->count(); ++i) {
        if (auto *child = qobject_cast<const CDockSplitter *>(s->widget(i))) {
            writeSplitter(w, child);
        } else if (auto *area = qobject_cast<const CDockAreaWidget *>(s->widget(i))) {
            writeArea(w, area);
        }
    }
    QString sizes;
    for (int v : s->savedSizes()) {
        sizes += QString::number(v) + QLatin1Char(' ');
    }
    w.writeTextElement(QStringLiteral("Sizes"), sizes);
    w.writeEndElement();
}

// The docks a state can place: each name once, only docks the manager knows.
struct Builder
{
    CDockManager *manager;
    CDockContainerWidget *container;
    QSet<CDockWidget *> placed;
    std::vector<std::pair<CDockSplitter *, QList<int>>> sizes;

    // Builds node into parent; false when nothing of it could be placed.
    bool build(const StateNode &node, CDockSplitter *parent)
    {
        if (node.splitter) {
            auto *s = new CDockSplitter(node.orientation);
            QList<int> kept;
            for (size_t i = 0; i < node.children.size(); ++i) {
                if (build(node.children[i], s)) {
                    kept.append(node.sizes.value(int(i)));
                }
            }
            if (s->count() == 0) {
                delete s;
                return false;
            }
            parent->addWidget(s);
            sizes.emplace_back(s, kept);
            return true;
        }
        QList<CDockWidget *> docks;
        QList<bool> closed;
        for (int i = 0; i < node.names.size(); ++i) {
            CDockWidget *d = manager->findDockWidget(node.names.at(i));
            if (d && !placed.contains(d)) {
                placed.insert(d);
                docks.append(d);
                closed.append(node.closed.at(i));
            }
        }
        if (docks.isEmpty()) {
            return false;
        }
        CDockAreaWidget *area = container->createArea();
        parent->addWidget(area);
        area->setAllowedAreas(node.allowed);
        for (int i = 0; i < docks.size(); ++i) {
            docks.at(i)->setClosedState(closed.at(i));
            area->insertDockWidget(i, docks.at(i), false);
        }
        CDockWidget *current = manager->findDockWidget(node.current);
        if (current && docks.contains(current) && !current->isClosed()) {
            area->setCurrentDockWidget(current);
        }
        area->updateOpenState();
        return true;
    }

    void buildRoot(const StateNode &root)
    {
        CDockSplitter *r = container->rootSplitter();
        r->setOrientation(root.orientation);
        QList<int> kept;
        for (size_t i = 0; i < root.children.size(); ++i) {
            if (build(root.children[i], r)) {
                kept.append(root.sizes.value(int(i)));
            }
        }
        sizes.emplace_back(r, kept);
    }

    void finish()
    {
        // Innermost first, so each splitter's visibility is known before its parent's.
        for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
            CDockSplitter *s = it->first;
            if (s != container->rootSplitter()) {
                s->setVisible(s->hasVisibleContent());
            }
            s->applySizes(it->second);
        }
    }
};

} // namespace

QByteArray CDockManager::saveState(int version) const
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(RootName);
    w.writeAttribute(QStringLiteral("Version"), QString::number(StateFormatVersion));
    w.writeAttribute(QStringLiteral("UserVersion"), QString::number(version));
    w.writeAttribute(QStringLiteral("Containers"), QString::number(1 + m_floating.size()));
    w.writeStartElement(QStringLiteral("Container"));
    w.writeAttribute(QStringLiteral("Floating"), QStringLiteral("0"));
    writeSplitter(w, m_root);
    w.writeEndElement();
    for (const CFloatingDockContainer *f : m_floating) {
        w.writeStartElement(QStringLiteral("Container"));
        w.writeAttribute(QStringLiteral("Floating"), QStringLiteral("1"));
        w.writeTextElement(QStringLiteral("Geometry"),
                           QString::fromLatin1(f->saveGeometry().toBase64()));
        writeSplitter(w, f->dockContainer()->rootSplitter());
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return testConfigFlag(XmlCompressionEnabled) ? qCompress(xml, 9) : xml;
}

bool CDockManager::restoreState(const QByteArray &state, int version, QString *errorText)
{
    const QByteArray xml =
        state.startsWith("<?xml") || state.size() < 5 ? state : qUncompress(state);
    std::vector<StateContainer> parsed;
    if (xml.isEmpty()) {
        if (errorText) {
            *errorText = QStringLiteral("empty or unreadable dock state");
        }
        return false;
    }
    if (!StateParser(xml).parse(version, &parsed, errorText)) {
        return false;
    }

    emit restoringState();
    m_restoring = true;
    ++m_settleDepth;

    // Take every dock out of the old arrangement, then drop the old arrangement.
    for (CDockContainerWidget *c : dockContainers()) {
        for (CDockAreaWidget *a : c->dockAreas()) {
            for (CDockWidget *d : a->dockWidgets()) {
                a->removeDockWidgetForRestore(d, this);
            }
        }
    }
    clearAreas();
    const QList<CFloatingDockContainer *> oldFloating = m_floating;
    m_floating.clear();
    for (CFloatingDockContainer *f : oldFloating) {
        f->dockContainer()->clearAreas();
        f->hide();
        f->deleteLater();
    }

    QSet<CDockWidget *> placed;
    for (const StateContainer &c : parsed) {
        CFloatingDockContainer *floating = nullptr;
        CDockContainerWidget *container = this;
        if (c.floating) {
            floating = createFloating(QRect(defaultFloatingPos(QSize(300, 400)), QSize(300, 400)));
            if (!c.geometry.isEmpty()) {
                floating->restoreGeometry(c.geometry);
            }
            container = floating->dockContainer();
        }
        Builder b{this, container, placed, {}};
        b.buildRoot(c.root);
        b.finish();
        placed = b.placed;
        if (floating && container->dockAreaCount() == 0) {
            m_floating.removeAll(floating);
            delete floating;
        }
    }
    // Docks the state does not mention stay known but closed, in no area.
    for (CDockWidget *d : std::as_const(m_docks)) {
        if (!placed.contains(d)) {
            d->setClosedState(true);
        }
    }
    --m_settleDepth;
    m_restoring = false;
    settle();
    for (CFloatingDockContainer *f : std::as_const(m_floating)) {
        emit floatingWidgetCreated(f);
    }
    emit dockAreasRemoved();
    emit dockAreasAdded();
    emit stateRestored();
    return true;
}

} // namespace ads
