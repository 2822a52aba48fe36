#include "tools/ops/RigMemberCache.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/PerfStages.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

const QString kDocumentCacheName = QStringLiteral("tavrinDocumentRigMemberCache");

} // namespace

RigMemberCache::RigMemberCache(QObject *parent) : QObject(parent) {}

RigMemberCache::~RigMemberCache()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections)) {
        QObject::disconnect(connection);
    }
}

RigMemberCache *RigMemberCache::documentCache(Document *document)
{
    if (!document || QThread::currentThread() != document->thread()) {
        return nullptr;
    }
    auto *cache =
        document->findChild<RigMemberCache *>(kDocumentCacheName, Qt::FindDirectChildrenOnly);
    if (!cache) {
        cache = new RigMemberCache(document);
        cache->setObjectName(kDocumentCacheName);
    }
    return cache;
}

void RigMemberCache::bind(Document *document)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections)) {
        QObject::disconnect(connection);
    }
    m_connections.clear();
    m_document = document;
    m_connections.append(
        connect(document, &Document::objectAdded, this, &RigMemberCache::onObjectAdded));
    m_connections.append(connect(document, &Document::bulkObjectsAdded, this,
                                 [this](const QList<DocumentObject *> &) { m_dirty = true; }));
    m_connections.append(
        connect(document, &Document::objectRemoved, this, &RigMemberCache::onObjectRemoved));
    m_dirty = true;
}

void RigMemberCache::onObjectAdded(DocumentObject *object)
{
    PerfStages::count(PerfStages::HasClassCap);
    if (qobject_cast<RigMemberObject *>(object)) {
        m_dirty = true;
    }
}

void RigMemberCache::onObjectRemoved(const UniqueId &id)
{
    if (m_cachedIds.contains(id)) {
        m_dirty = true;
    }
}

void RigMemberCache::ensure(Document *document)
{
    if (!document) {
        return;
    }
    if (m_document != document) {
        bind(document);
    }
    if (m_dirty) {
        rebuild();
    }
}

void RigMemberCache::rebuild()
{
    PerfStages::Scope timing(PerfStages::CacheScan);
    m_memberIds.clear();
    m_hoistIds.clear();
    m_cachedIds.clear();
    const auto &objects = m_document->objects();
    PerfStages::count(PerfStages::CacheObjects, objects.size());
    // Hoists join the lists once the rig has a hoist class; until then only members do.
    const QMetaObject *lastClass = nullptr;
    bool lastIsMember = false;
    for (const auto &owned : objects) {
        const QMetaObject *objectClass = owned->metaObject();
        if (objectClass != lastClass) {
            PerfStages::count(PerfStages::HasClassCap);
            lastClass = objectClass;
            lastIsMember = qobject_cast<RigMemberObject *>(owned.get()) != nullptr;
        }
        if (lastIsMember) {
            m_memberIds.push_back(owned->id());
            m_cachedIds.insert(owned->id());
        }
    }
    m_dirty = false;
    m_batch.reset();
}

std::vector<RigMemberObject *> RigMemberCache::members(Document *document)
{
    std::vector<RigMemberObject *> result;
    if (!document) {
        return result;
    }
    ensure(document);
    result.reserve(m_memberIds.size());
    for (const UniqueId &id : m_memberIds) {
        if (m_excluded.contains(id)) {
            continue;
        }
        if (auto *member = qobject_cast<RigMemberObject *>(document->findObject(id))) {
            result.push_back(member);
        }
    }
    return result;
}

std::vector<HoistObject *> RigMemberCache::hoists(Document *document)
{
    ensure(document);
    return {};
}

void RigMemberCache::setExcludedIds(QSet<UniqueId> ids)
{
    if (ids == m_excluded) {
        return;
    }
    m_excluded = std::move(ids);
    m_batch.reset();
}

void RigMemberCache::endChordBatch()
{
    if (m_batchDepth <= 0) {
        return;
    }
    if (--m_batchDepth == 0) {
        m_batch.reset();
    }
}

const RigMemberCache::ChordBatch *RigMemberCache::chordBatch(Document *document, double margin,
                                                             int side)
{
    if (!document || m_batchDepth < 1) {
        return nullptr;
    }
    if (m_document != document) {
        m_batch.reset();
    }
    ensure(document);
    if (m_batch && m_batch->margin == margin && m_batch->side == side) {
        return m_batch.get();
    }
    m_batch.reset();
    PerfStages::Scope timing(PerfStages::ChordBatch);
    auto batch = std::make_unique<ChordBatch>();
    batch->margin = margin;
    batch->side = side;
    for (RigMemberObject *member : members(document)) {
        PerfStages::count(PerfStages::MemberShape);
        const double halfWidth = member->memberWidth() / 2.0;
        for (const RigMemberObject::AttachmentChord &chord : member->attachmentChordsWorld(side)) {
            const double pad = std::max(halfWidth, chord.radius) + margin + 1.0;
            ChordEntry entry;
            entry.guard = member;
            entry.member = member;
            entry.chord = chord;
            entry.minX = std::min(chord.start.x, chord.end.x) - pad;
            entry.minY = std::min(chord.start.y, chord.end.y) - pad;
            entry.maxX = std::max(chord.start.x, chord.end.x) + pad;
            entry.maxY = std::max(chord.start.y, chord.end.y) + pad;
            batch->entries.push_back(std::move(entry));
        }
    }
    for (int index = 0; index < int(batch->entries.size()); ++index) {
        const ChordEntry &entry = batch->entries[size_t(index)];
        const double cx0 = std::floor(entry.minX / kCellSize);
        const double cx1 = std::floor(entry.maxX / kCellSize);
        const double cy0 = std::floor(entry.minY / kCellSize);
        const double cy1 = std::floor(entry.maxY / kCellSize);
        bool overflow = false;
        for (const double c : {cx0, cx1, cy0, cy1}) {
            overflow = overflow || !std::isfinite(c) || std::abs(c) >= 2e9;
        }
        overflow = overflow || (cx1 - cx0 + 1.0) * (cy1 - cy0 + 1.0) > 4096.0;
        if (overflow) {
            batch->overflow.push_back(index);
            continue;
        }
        for (qint64 cx = qint64(cx0); cx <= qint64(cx1); ++cx) {
            for (qint64 cy = qint64(cy0); cy <= qint64(cy1); ++cy) {
                batch->grid[cellKey(cx, cy)].push_back(index);
            }
        }
    }
    m_batch = std::move(batch);
    return m_batch.get();
}

} // namespace Tavrin

#include "moc_RigMemberCache.cpp"
