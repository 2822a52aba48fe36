#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Tavrin {

class Attribute;
class DependencyGraph;
class DocumentObject;
class SystemDispatcher;
class Transaction;

// The root of one open drawing. Owns every object (by unique pointer, indexed by id), the
// undo machinery, the active organisation, the view state the file keeps, the document
// systems and the dependency graph of links. Every attribute setter ends in
// signalAttributeChanged. It lives on the GUI thread and knows no views: views follow its
// signals and hold ids or non-owning pointers that they drop on aboutToRemoveObject.
class Document : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("core/DocumentObject.h")

public:
    // Why a held transaction's owner is asked to finish.
    enum class HeldInterrupt { Finish = 0, Undo = 1, Redo = 2 };
    // Why a live preview is taken back.
    enum class PreviewInterrupt { NewTransaction = 0, UndoRedo = 1, Persist = 2, Replaced = 3 };

    struct LivePreviewHooks
    {
        std::function<void(PreviewInterrupt)> retract;
        std::function<void()> reapply;
    };

    struct View2D
    {
        double centreX = 0.0;
        double centreY = 0.0;
        double zoom = 1.0;
        double rotation = 0.0;
    };
    struct Camera3D
    {
        double targetX = 0.0;
        double targetY = 0.0;
        double targetZ = 0.0;
        double yaw = 45.0;
        double pitch = -35.264;
        double distance = 10000.0;
        bool orthographic = false;
    };
    struct FrameView
    {
        bool valid = false;
        bool is3D = false;
        bool hasCam = false;
        View2D view;
        Camera3D camera;
    };
    // What the views store in the document file beside the objects.
    struct ViewState
    {
        View2D designView;
        bool hasDesignView = false;
        Camera3D camera;
        bool has3DView = false;
        int renderMode = 1;
        std::array<FrameView, 4> frameViews;
        int splitLayout = 1;
        int layerFilterMode = 2;
        int objectTypeFilterMode = 2;
        int departmentFilterMode = 2;
    };

    // Hides an active live preview while the document is written out (save, export,
    // clipboard, scripts), so that no previewed value is ever persisted. Nested scopes
    // retract and reapply once.
    class PersistScope
    {
    public:
        explicit PersistScope(Document *document);
        ~PersistScope();
        PersistScope(const PersistScope &) = delete;
        PersistScope &operator=(const PersistScope &) = delete;

    private:
        QPointer<Document> m_document;
        quint64 m_token = 0;
    };

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // --- objects ---------------------------------------------------------------------------
    DocumentObject *addObject(std::unique_ptr<DocumentObject> object);
    void removeObject(const UniqueId &id);
    void removeObjects(const QList<UniqueId> &ids);
    void beginBulkAdd();
    void endBulkAdd();
    bool isBulkAdding() const;
    bool isInOpenBatch(const DocumentObject *object) const;

    const std::vector<std::unique_ptr<DocumentObject>> &objects() const;
    DocumentObject *findObject(const UniqueId &id) const;
    quint64 removalCount() const;

    DependencyGraph &dependencyGraph();
    void markDependencyGraphStale();
    void ensureDependencyGraph();
    SystemDispatcher *systems() const;

    // While silent, setters record nothing and signalAttributeChanged stops after the
    // document systems (undo, redo, abort, preview writes and loading set it).
    bool isSilent() const { return m_silent; }
    void setSilent(bool silent) { m_silent = silent; }
    // The design layer that objects on a removed layer move to, only during a removal.
    DocumentObject *layerReplacement() const { return m_layerReplacement; }
    void setLayerReplacement(DocumentObject *layer) { m_layerReplacement = layer; }

    // --- modified state and the change hub ----------------------------------------------
    bool isModified() const;
    void setModified(bool modified);
    void markModifiedNonUndoable();
    quint64 cleanEpoch() const;
    void signalAttributeChanged(Attribute *attribute);
    // Positive while a live preview is being written; views tell preview writes from edits.
    int livePreviewWriteDepth() const;

    // --- active organisation --------------------------------------------------------------
    DocumentObject *activeDesignLayer() const;
    DocumentObject *activeObjectType() const;
    DocumentObject *activeDepartment() const;
    DocumentObject *activeContainer() const;
    void setActiveDesignLayer(DocumentObject *layer);
    void setActiveObjectType(DocumentObject *type);
    void setActiveDepartment(DocumentObject *department);
    void setActiveContainer(DocumentObject *container);

    // New objects: the template form creates a T, lets the active container adopt it when
    // that container accepts it, adds it and gives it its organisation. designLayer and
    // objectType override the active ones.
    template <class T>
    T *addObject(DocumentObject *designLayer = nullptr, DocumentObject *objectType = nullptr)
    {
        return static_cast<T *>(adoptNewObject(std::make_unique<T>(), designLayer, objectType));
    }
    // Container membership, or else the design layer, object type and department links that a
    // new object takes (given ones before the active ones).
    void applyNewObjectOrganization(DocumentObject *obj, DocumentObject *layer,
                                    DocumentObject *type);
    // Each creation is recorded in the open transaction and makes the new object active.
    // Layer and department names are trimmed and may not be empty.
    DocumentObject *addDesignLayer(const QString &name);
    DocumentObject *addObjectType(const QString &name);
    // Levels joined by "-"; each level is found below the previous one (exact name, same
    // parent) or created there with the parent's colours. Returns the deepest level.
    DocumentObject *addObjectTypePath(const QString &path, DocumentObject *parent = nullptr);
    DocumentObject *addDepartment(const QString &name);
    // Raw renames for scripts: nothing recorded, stamped or marked modified; document systems
    // are still told.
    void renameDesignLayer(DocumentObject *layer, const QString &name);
    void renameObjectType(DocumentObject *type, const QString &name);
    // The first referrer of the object (through the dependency graph) that holds it as a
    // member; null when no container holds it.
    DocumentObject *containerOf(const DocumentObject *object);

    const ViewState &viewState() const;
    void setViewState(const ViewState &state);

    // --- transactions ---------------------------------------------------------------------
    void openTransaction(const QString &name);
    void commitTransaction();
    void abortTransaction();
    void discardTransaction();
    bool discardIfNoNetChange();
    bool recordExistingCreation(const UniqueId &id);
    bool reopenLastTransaction();
    bool canJoinTransaction();
    void holdTransaction(std::function<void(HeldInterrupt)> finish);
    bool releaseHeldTransaction();
    void pushUndoTransaction(std::unique_ptr<Transaction> transaction);
    void pushRedoTransaction(std::unique_ptr<Transaction> transaction);
    void clearUndos();
    QStringList undoStackNames() const;
    QStringList redoStackNames() const;

    Transaction *currentTransaction() const;
    const std::vector<std::unique_ptr<Transaction>> &undoStack() const;
    const std::vector<std::unique_ptr<Transaction>> &redoStack() const;
    quint64 transactionCounter() const;
    bool isTransactionHeld() const;
    int undoDepthLimit() const;

    void undo();
    void redo();

    // --- live preview ---------------------------------------------------------------------
    quint64 setLivePreview(LivePreviewHooks hooks);
    void clearLivePreview(quint64 token);
    void writeLivePreview(const std::function<void()> &write,
                          const QList<DocumentObject *> &objects);

Q_SIGNALS:
    void transactionOpened(const QString &name);
    void transactionCommitted();
    void transactionAborted();
    void transactionClosed();
    void heldTransactionChanged();
    void undoStackChanged();
    void undone(const QString &name);
    void redone(const QString &name);
    void objectAdded(Tavrin::DocumentObject *object);
    void bulkObjectsAdded(const QList<Tavrin::DocumentObject *> &objects);
    void aboutToRemoveObject(Tavrin::DocumentObject *object);
    void objectRemoved(const Tavrin::UniqueId &id);
    void documentModified(bool modified);
    void activeDesignLayerChanged(Tavrin::DocumentObject *layer);
    void activeObjectTypeChanged(Tavrin::DocumentObject *type);
    void activeDepartmentChanged(Tavrin::DocumentObject *department);
    void activeContainerChanged(Tavrin::DocumentObject *container);

private:
    struct Private;
    friend class UndoHistory;

    void markModified();
    DocumentObject *adoptNewObject(std::unique_ptr<DocumentObject> object, DocumentObject *layer,
                                   DocumentObject *type);
    void renameRaw(DocumentObject *object, const QString &name);
    bool finishHeld(HeldInterrupt interrupt);
    void retractPreview(PreviewInterrupt interrupt);
    void restoreActiveDesignLayer(const Transaction &transaction, bool allowed);
    DocumentObject *findSurvivingDesignLayer(const QSet<UniqueId> &excluded) const;
    void clearActiveOrganisationFor(DocumentObject *object, const QSet<UniqueId> &excluded);
    DocumentObject *recreateFromRecord(const QString &typeName, const UniqueId &id,
                                       const QVariantMap &state);
    void releaseLinksTo(const QSet<const DocumentObject *> &removed);
    void emitObjectChangedQuietly(const std::vector<UniqueId> &ids, bool recompute);
    // Undo (true) or redo through the history, after a live preview and a held gesture have
    // had their say.
    void replayNewest(bool undoing);

    bool m_silent = false;
    DocumentObject *m_layerReplacement = nullptr;
    std::unique_ptr<Private> d;
};

// Estimated heap bytes of the whole undo history, shared data counted once.
qint64 historyMemoryBytes(const Document &document, int *undoCount = nullptr,
                          int *redoCount = nullptr);

} // namespace Tavrin
