#include "core/Attribute.h"

#include "core/AttributeContainer.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/Transaction.h"
#include "core/VariantCompare.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <deque>

namespace Tavrin {

namespace {

std::atomic<quint64> g_structuralGeneration{0};

// Names are shared by every object of a document; schema attributes are named on loader
// threads, hence the mutex. Stored strings never move (deque) and are never freed.
struct NameTable
{
    QMutex mutex;
    QHash<QString, const QString *> index;
    std::deque<QString> store;
};

NameTable &nameTable()
{
    static NameTable *table = new NameTable;
    return *table;
}

} // namespace

quint64 structuralGeneration()
{
    return g_structuralGeneration.load();
}

void bumpStructuralGeneration()
{
    g_structuralGeneration.fetch_add(1);
}

Attribute::~Attribute() = default;

void Attribute::resolveLinks(Document *) {}
void Attribute::resolveLinkPointers(Document *) {}
void Attribute::registerLinkDependencies(Document *) {}
void Attribute::releaseTargets(const QSet<const DocumentObject *> &) {}
void Attribute::reacquireTargets(Document *, const QSet<UniqueId> &) {}
bool Attribute::holdsResolvedTarget(const UniqueId &) const
{
    return false;
}

void Attribute::setName(const QString &name)
{
    NameTable &table = nameTable();
    QMutexLocker lock(&table.mutex);
    const auto it = table.index.constFind(name);
    if (it != table.index.cend()) {
        m_name = it.value();
        return;
    }
    table.store.push_back(name);
    const QString *stored = &table.store.back();
    table.index.insert(name, stored);
    m_name = stored;
}

DocumentObject *Attribute::ownerObject() const
{
    return m_owner ? m_owner->asDocumentObject() : nullptr;
}

Document *Attribute::document() const
{
    return m_owner ? m_owner->document() : nullptr;
}

void Attribute::assignFromVariant(const QVariant &value)
{
    if (variantsEqual(toVariant(), value)) {
        return;
    }
    recordBeforeChange();
    fromVariant(value);
    finishChange();
}

void Attribute::recordBeforeChange()
{
    Document *doc = document();
    if (!doc || doc->isSilent()) {
        return;
    }
    if (Transaction *t = doc->currentTransaction()) {
        t->recordSnapshot(this);
    }
}

void Attribute::finishChange()
{
    if (m_structural) {
        bumpStructuralGeneration();
    }
    if (Document *doc = document()) {
        doc->signalAttributeChanged(this);
    }
}

} // namespace Tavrin
