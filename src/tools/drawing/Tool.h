#pragma once

#include "core/UniqueId.h"
#include "tools/drawing/InputHint.h"

#include <QAction>
#include <QCursor>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector3D>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;

namespace Tavrin {

class Document;
class DocumentObject;
class InputMap;

// Base of every interactive tool: a checkable action (so it can sit in menus, palettes and
// button groups and carry a shortcut) plus its contract with the views that host it. The 2D
// canvas and the 3D view write the view context before they forward an event, hand it input
// in document coordinates, and after previewChanged read back what to draw: a tool never
// draws itself. It changes the document only through document operations or its own named
// transactions, announces each object it creates with objectInserted and reports refusals the
// user should see with errorRaised. The base also carries typed numeric entry, a small key
// machine every tool shares.
class Tool : public QAction
{
    Q_OBJECT

public:
    struct InsertionMode
    {
        QString label;
        QString iconPath;
        const char *labelContext = nullptr;
    };
    struct NumericOption
    {
        QString key;
        QString label;
        double defaultValue = 0.0;
        bool isLength = false;
        QString tooltip;
        int hiddenInMode = -1;
        QStringList choices;
        QList<int> shownInModes;
        const char *labelContext = nullptr;
    };
    struct BoolOption
    {
        QString key;
        QString label;
        bool defaultValue = false;
        QString tooltip;
        QList<int> shownInModes;
        bool persisted = false;
        const char *labelContext = nullptr;
    };
    struct LibraryPicker
    {
        QString contentType;
        QString title;
        QString searchHint;
        QString noun;
    };
    struct CursorRay3D
    {
        double origin[3] = {0.0, 0.0, 0.0};
        double direction[3] = {0.0, 0.0, -1.0};
        double pixelSize = 1e-9;
        double elevation = 0.0;
        bool valid = false;

        // The same ray: both valid, with equal origin, direction and elevation.
        bool sameRay(const CursorRay3D &other) const;
    };
    // What a tool whose modes changed makes of an older stored mode index.
    struct InsertionModeMigration
    {
        int mode = 0;
        QHash<QString, bool> boolOptions;
    };
    // The plan frame of the 3D view's draw plane for the event being forwarded.
    struct DrawPlaneFrame
    {
        QPointF origin{0.0, 0.0};
        QPointF axisU{1.0, 0.0};
        QPointF axisV{0.0, 1.0};
        bool aligned = true;
    };
    using PickCallback = std::function<DocumentObject *(const QPointF &documentPoint)>;
    using LibraryRowLookup = std::function<QString(const QString &sourceId, const QString &itemId)>;

    // Ids of the shared typed-entry keys.
    enum TypedEntryAction { TypeValue = 10000, Apply = 10001, Erase = 10002 };

    explicit Tool(QObject *parent = nullptr);
    ~Tool() override;

    // --- identity -------------------------------------------------------------------------
    void setToolName(const char *englishName);
    void setToolName(const char *englishName, const char *displaySource);
    const QString &englishName() const { return m_englishName; }
    static QString insertionModeText(const InsertionMode &mode);
    static QString toolOptionText(const QString &text, const char *context);
    // Shortcuts from the key bindings of the English name, then the tooltip; every tool
    // constructor calls it last.
    void buildTooltip();
    QString currentIconPath() const;
    const QString &iconPath() const { return m_iconPath; }
    void setIconPath(const QString &path) { m_iconPath = path; }
    // Only scripted tools have one ("script:" + script and tool); palettes key every other tool
    // by its icon path.
    const QString &layoutKey() const { return m_layoutKey; }
    void setLayoutKey(const QString &key) { m_layoutKey = key; }
    const QString &iconOverride() const { return m_iconOverride; }
    void setIconOverride(const QString &path) { m_iconOverride = path; }
    const QString &unavailableReason() const { return m_unavailableReason; }
    void setUnavailableReason(const QString &reason) { m_unavailableReason = reason; }

    // --- modes and options ----------------------------------------------------------------
    int insertionMode() const { return m_insertionMode; }
    void setInsertionMode(int index);
    double numericOption(const QString &key) const;
    void setNumericOption(const QString &key, double value);
    bool boolOption(const QString &key) const;
    void setBoolOption(const QString &key, bool value);
    void setLibraryRowLookup(LibraryRowLookup lookup) { m_libraryRowLookup = std::move(lookup); }
    const LibraryRowLookup &libraryRowLookup() const { return m_libraryRowLookup; }

    // --- view context, written by the hosting view before each forwarded event ----------
    Document *document() const { return m_document; }
    double viewScale() const { return m_viewScale; }
    void setViewScale(double scale) { m_viewScale = scale; }
    QPointF rawCursorPoint() const { return m_rawCursorPoint; }
    void setRawCursorPoint(const QPointF &point) { m_rawCursorPoint = point; }
    DocumentObject *viewportUnderCursor() const { return m_viewportUnderCursor; }
    void setViewportUnderCursor(DocumentObject *viewport) { m_viewportUnderCursor = viewport; }
    const PickCallback &pickCallback() const { return m_pickCallback; }
    void setPickCallback(PickCallback callback) { m_pickCallback = std::move(callback); }
    bool snappingEnabled() const { return m_snapping; }
    void setSnappingEnabled(bool snapping) { m_snapping = snapping; }
    const DrawPlaneFrame &drawPlaneFrame() const { return m_drawPlane; }
    void setDrawPlaneFrame(const DrawPlaneFrame &frame) { m_drawPlane = frame; }
    const CursorRay3D &cursorRay() const { return m_cursorRay; }
    void setCursorRay(const CursorRay3D &ray) { m_cursorRay = ray; }
    QPointF cursorPoint() const { return m_cursorPoint; }
    bool cursorPointValid() const { return m_cursorPointValid; }
    bool cursorPointSnapped() const { return m_cursorPointSnapped; }
    void setCursorPoint(const QPointF &point, bool valid, bool snapped = false);

    // --- typed entry ----------------------------------------------------------------------
    const QString &typedText() const { return m_typedText; }
    bool typedEntryActive() const { return m_typedActive; }
    // Text not empty or the active flag set.
    bool typedEntryInUse() const { return !m_typedText.isEmpty() || m_typedActive; }
    void clearTypedValue();
    QString typedFieldText(int index) const;
    bool typedFieldValue(int index, double &value, bool asLength) const;
    bool handleTypedValueKey(QKeyEvent *event, Document *document);
    bool isTypedEntryStartKey(const QKeyEvent *event) const;
    void appendTypedEntryHints(InputHints &hints) const;
    // 18 screen pixels right of and below p.
    QPointF readoutPos(const QPointF &p) const;
    static const InputMap &typedEntryMap();

    // --- what a tool is -------------------------------------------------------------------
    virtual QString iconBadgePath() const;
    virtual bool inDevelopment() const;
    // 0 the plan canvas, 1 the 3D view only, 2 both.
    virtual int surface() const;
    virtual int gizmoMode() const;
    virtual QList<InsertionMode> insertionModes() const;
    virtual QString insertionModeSettingsKey() const;
    virtual std::optional<InsertionModeMigration> migrateInsertionMode(int stored) const;
    virtual QList<NumericOption> numericOptions() const;
    virtual QList<BoolOption> boolOptions() const;
    virtual bool optionShown(const QString &key) const;

    // --- lifecycle and input --------------------------------------------------------------
    virtual void activate(Document *document);
    virtual void deactivate();
    virtual bool mousePressEvent(QMouseEvent *event, const QPointF &docPoint, Document *document);
    virtual bool mouseDoubleClickEvent(QMouseEvent *event, const QPointF &docPoint,
                                       Document *document);
    virtual bool mouseMoveEvent(QMouseEvent *event, const QPointF &docPoint, Document *document);
    virtual bool mouseReleaseEvent(QMouseEvent *event, const QPointF &docPoint, Document *document);
    virtual bool keyPressEvent(QKeyEvent *event, Document *document);
    virtual bool keyReleaseEvent(QKeyEvent *event, Document *document);
    virtual InputHints inputHints(Qt::KeyboardModifiers held) const;

    // --- what the views draw --------------------------------------------------------------
    virtual QLineF previewLine() const;
    virtual QPainterPath previewPath() const;
    virtual QPainterPath previewPath(double scale) const;
    virtual QString previewText() const;
    virtual QPointF previewTextPos() const;
    virtual bool showsGestureReadout3D() const;
    virtual QString warningForView(double scale, const QSize &viewSize) const;
    virtual std::optional<QCursor> toolCursor() const;
    virtual bool wantsIconCursor() const;
    virtual bool wantsDuplicateBadge() const;
    virtual bool snapBias() const;
    virtual QList<UniqueId> liveSnapExclusions() const;
    virtual QList<UniqueId> placementGhostRoots() const;
    virtual bool hasPlacementPayload() const;
    virtual void discardPlacementPayload();
    virtual bool needsMouseTracking() const;
    virtual std::optional<QPointF> drawingAnchor() const;
    virtual bool drawsOnWorkPlane() const;
    virtual bool toolWheelEvent(double delta, Qt::KeyboardModifiers modifiers, Document *document);
    virtual bool wantsPlacementHover() const;
    virtual std::optional<double> documentSpacePlaneZ3D(double fallback) const;
    virtual QList<QVector3D> previewSolid3D(double scale) const;
    virtual QPainterPath previewPath3D(double scale) const;

    // --- library placement ----------------------------------------------------------------
    virtual std::optional<LibraryPicker> libraryPicker() const;
    virtual bool libraryPickerShown() const;
    virtual QString libraryItemName() const;
    virtual bool wantsLibraryPickerOnActivate() const;
    virtual bool acceptsLibraryItem(const QString &itemId) const;
    virtual void libraryItemChosen(const QString &sourceId, const QString &itemId,
                                   const QString &name, const QString &payload);
    virtual bool placeLibraryRowAt(const QString &sourceId, const QString &itemId,
                                   const QString &name, const QString &payload,
                                   const QPointF &docPoint, Document *document);
    virtual bool resolvesFromCursorRay3D() const;

    // --- document and gesture hooks -------------------------------------------------------
    virtual void onObjectRemoved(const UniqueId &id);
    virtual void onObjectAboutToBeRemoved(DocumentObject *object);
    virtual void setSelection(const QList<DocumentObject *> &selection);
    virtual void cancelGesture(Document *document);
    virtual void commitTypedValue(Document *document);
    virtual int typedValueMaxFields() const;
    virtual bool typedValueAllowsChar(QChar c) const;

Q_SIGNALS:
    void previewChanged();
    void typedValueChanged(const QString &text);
    void objectInserted(Tavrin::DocumentObject *object);
    void insertionModeChanged(int index);
    void numericOptionChanged(const QString &key, double value);
    void boolOptionChanged(const QString &key, bool value);
    void cursorChanged();
    void inputHintsChanged();
    void libraryPickerRequested();
    void libraryPickerChanged();
    void libraryRowPlaced(const QString &sourceId, const QString &itemId);
    void errorRaised(const QString &message);

private Q_SLOTS:
    void handleObjectRemoved(const Tavrin::UniqueId &id);
    void handleObjectAboutToBeRemoved(Tavrin::DocumentObject *object);

private:
    Document *m_document = nullptr;
    double m_viewScale = 1.0;
    QPointF m_rawCursorPoint;
    DocumentObject *m_viewportUnderCursor = nullptr;
    PickCallback m_pickCallback;
    bool m_snapping = true;
    DrawPlaneFrame m_drawPlane;
    CursorRay3D m_cursorRay;
    QPointF m_cursorPoint;
    bool m_cursorPointValid = false;
    bool m_cursorPointSnapped = false;
    QString m_typedText;
    bool m_typedActive = false;
    QString m_englishName;
    QString m_unavailableReason;
    QString m_iconPath;
    QString m_iconOverride;
    QString m_layoutKey;
    int m_insertionMode = 0;
    QHash<QString, double> m_numericValues;
    QHash<QString, bool> m_boolValues;
    LibraryRowLookup m_libraryRowLookup;
    QMetaObject::Connection m_aboutToRemoveConnection;
    QMetaObject::Connection m_removedConnection;
};

} // namespace Tavrin
