#pragma once

#include "core/UniqueId.h"
#include "scene/objects/other/RigMemberObject.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <vector>

namespace Tavrin {

class Document;
class DocumentObject;
class HoistObject;

// The rig members (truss and pipes) and hoists of one document as id lists, rebuilt only when
// that set changes, for snapping and landing that run on every pointer move. Callers hide the
// members they move (excluded ids). Inside an explicit chord batch it also keeps a 4 m grid of
// every visible member's chords, so a long run of snaps reads the chord geometry once; the
// batch is a snapshot, dropped when the outermost batch ends. GUI thread only; it holds ids,
// never owns objects, and never changes the document.
class RigMemberCache : public QObject
{
    Q_OBJECT

public:
    static constexpr double kCellSize = 40000.0;

    struct ChordEntry
    {
        QPointer<RigMemberObject> guard;
        RigMemberObject *member = nullptr;
        RigMemberObject::AttachmentChord chord;
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
    };

    struct ChordBatch
    {
        std::vector<ChordEntry> entries;
        double cellSize = kCellSize;
        QHash<quint64, std::vector<int>> grid;
        std::vector<int> overflow;
        double margin = 0.0;
        int side = 0;
    };

    explicit RigMemberCache(QObject *parent = nullptr);
    ~RigMemberCache() override;

    // The document's own cache, a child object made on first use; null for a null document or
    // off the document's thread.
    static RigMemberCache *documentCache(Document *document);

    void ensure(Document *document);
    std::vector<RigMemberObject *> members(Document *document);
    std::vector<HoistObject *> hoists(Document *document);
    void setExcludedIds(QSet<UniqueId> ids);
    const QSet<UniqueId> &excludedIds() const { return m_excluded; }

    void beginChordBatch() { ++m_batchDepth; }
    void endChordBatch();
    int chordBatchDepth() const { return m_batchDepth; }
    // The batch for these arguments, built when missing; null outside a batch.
    const ChordBatch *chordBatch(Document *document, double margin, int side);

    static quint64 cellKey(qint64 cx, qint64 cy)
    {
        return (quint64(cx) << 32) | quint64(quint32(qint32(cy)));
    }

private:
    void bind(Document *document);
    void onObjectAdded(DocumentObject *object);
    void onObjectRemoved(const UniqueId &id);
    void rebuild();

    QPointer<Document> m_document;
    QList<QMetaObject::Connection> m_connections;
    bool m_dirty = true;
    std::vector<UniqueId> m_memberIds;
    std::vector<UniqueId> m_hoistIds;
    QSet<UniqueId> m_cachedIds;
    QSet<UniqueId> m_excluded;
    int m_batchDepth = 0;
    std::unique_ptr<ChordBatch> m_batch;
};

} // namespace Tavrin
