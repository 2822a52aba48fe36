#pragma once

#include "core/UniqueId.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Tavrin {

class Attribute;
class Document;
class DocumentObject;
class Transaction;

// A document's undo and redo stacks, the depth rule, and the one replay that both undo and redo
// run: it takes the newest step of one stack back out of (undo) or into (redo) the document and
// pushes its twin, the step that reverses the replay, onto the other stack. Steps hold values
// and ids, never object pointers past their recording. Owned by its document, which keeps the
// public undo API and decides when a replay may run (live preview, held gestures); the history
// never opens or commits a transaction itself. GUI thread only.
class UndoHistory
{
public:
    enum class Direction { Undo, Redo };

    explicit UndoHistory(Document &document);
    ~UndoHistory();
    UndoHistory(const UndoHistory &) = delete;
    UndoHistory &operator=(const UndoHistory &) = delete;

    const std::vector<std::unique_ptr<Transaction>> &undoStack() const { return m_undo; }
    const std::vector<std::unique_ptr<Transaction>> &redoStack() const { return m_redo; }
    QStringList undoNames() const;
    QStringList redoNames() const;
    bool isEmpty(Direction direction) const;

    // The committed steps kept for undo; a commit beyond it drops the oldest.
    int depthLimit() const { return m_depthLimit; }
    // A committed step joins the undo stack under the depth rule.
    void pushCommitted(std::unique_ptr<Transaction> step);
    // A step read back from a file joins as it is: the saved history may be deeper than the
    // limit, and only a commit trims.
    void pushSaved(Direction direction, std::unique_ptr<Transaction> step);
    // The newest undo step, taken off to be reopened; null when there is none.
    std::unique_ptr<Transaction> takeNewestUndo();
    void clearRedo();
    void clear();

    // Replays the newest step of the direction's stack and pushes its twin onto the other one.
    // Returns the step's name; empty and changing nothing when the stack is empty.
    QString replay(Direction direction);

private:
    friend class Document;

    // What a rollback or replay must revisit once every value is back and every object exists.
    struct ReplayState
    {
        struct Remembered
        {
            Attribute *attribute;
            DocumentObject *owner;
            UniqueId ownerId;
        };
        bool structural = false;
        std::vector<Remembered> lists;
        std::vector<Remembered> links;
        // Edges owner -> target that the overwritten link values held; dropped afterwards
        // unless a link of the owner still resolves to the target.
        std::vector<std::pair<UniqueId, UniqueId>> previousEdges;
    };

    // Objects a replay takes out or brings back, with what the step recorded of each.
    struct ObjectRecords
    {
        std::vector<UniqueId> ids;
        std::vector<QString> typeNames;
        std::vector<QVariantMap> states;
        std::vector<UniqueId> layerIds;

        void append(const UniqueId &id, const QString &typeName, const QVariantMap &state,
                    const UniqueId &layerId);
    };

    // How one step replays in one direction.
    struct ReplayPlan
    {
        ObjectRecords leaveFirst;  // taken out before the returning objects come back
        ObjectRecords leaveAfter;  // taken out after them
        ObjectRecords returning;   // brought back from their recorded state
        QSet<UniqueId> leaving;    // every id that leaves
        std::vector<UniqueId> announced; // leaving objects present now, told before anything changes
        QSet<UniqueId> skipValues; // objects whose recorded values are not restored
        bool leavingAsCreations = false; // the twin makes the leaving objects again
    };

    static ReplayPlan planFor(Direction direction, const Transaction &step,
                              const Document &document);

    Attribute *snapshotTarget(DocumentObject *object, Attribute *recorded,
                              const QString &name) const;
    void restoreSnapshotValue(Attribute *attribute, const QVariant &value, ReplayState &state);
    void resolveAfterReplay(const std::vector<DocumentObject *> &recreated, ReplayState &state);
    void restoreValues(const Transaction &source, Transaction &twin, const QSet<UniqueId> &skip,
                       ReplayState &state);
    bool removeObjects(const ObjectRecords &records, Transaction &twin, bool recordAsCreation,
                       const QSet<UniqueId> &excludedLayers);
    std::vector<DocumentObject *> recreateObjects(const ObjectRecords &records, Transaction &twin,
                                                  bool recordAsDeletion);
    void finishReplay(const std::vector<DocumentObject *> &recreated, bool removedAny,
                      ReplayState &state, const Transaction &step, Transaction &twin,
                      bool wasSilent, bool mayFollow, const UniqueId &layerBefore,
                      const std::vector<UniqueId> &restoredIds);
    void notifyRestored(const std::vector<UniqueId> &restored, const QSet<UniqueId> &recreated);

    Document &m_document;
    std::vector<std::unique_ptr<Transaction>> m_undo;
    std::vector<std::unique_ptr<Transaction>> m_redo;
    int m_depthLimit = 50;
};

} // namespace Tavrin
