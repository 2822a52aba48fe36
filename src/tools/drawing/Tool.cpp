#include "tools/drawing/Tool.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "tools/drawing/KeybindingsManager.h"

#include <QCoreApplication>
#include <QIcon>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

// The relative sense in which an option value is unchanged.
bool sameOptionValue(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

bool Tool::CursorRay3D::sameRay(const CursorRay3D &other) const
{
    if (!valid || !other.valid || elevation != other.elevation) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (origin[i] != other.origin[i] || direction[i] != other.direction[i]) {
            return false;
        }
    }
    return true;
}

Tool::Tool(QObject *parent) : QAction(parent)
{
    setCheckable(true);
}

Tool::~Tool() = default;

void Tool::setToolName(const char *englishName)
{
    m_englishName = QString::fromUtf8(englishName);
    setText(QCoreApplication::translate("Tavrin::ToolName", englishName));
    setProperty("tavrinEnglishText", m_englishName);
}

void Tool::setToolName(const char *englishName, const char *displaySource)
{
    setToolName(englishName);
    setText(QCoreApplication::translate("Tavrin::ToolName", displaySource));
}

QString Tool::insertionModeText(const InsertionMode &mode)
{
    if (mode.label.isEmpty()) {
        return QString();
    }
    return QCoreApplication::translate("Tavrin::InsertionMode", mode.label.toUtf8().constData(),
                                       mode.labelContext);
}

QString Tool::toolOptionText(const QString &text, const char *context)
{
    if (text.isEmpty()) {
        return QString();
    }
    return QCoreApplication::translate("Tavrin::ToolOption", text.toUtf8().constData(), context);
}

void Tool::buildTooltip()
{
    const QString name = m_englishName.isEmpty() ? text() : m_englishName;
    const QList<QKeySequence> bound = KeybindingsManager::instance()->shortcutsFor(name);
    if (!bound.isEmpty()) {
        setShortcuts(bound);
    }
    if (shortcut().isEmpty()) {
        setToolTip(text());
    } else {
        setToolTip(QStringLiteral("%1  (%2)")
                       .arg(text(), shortcut().toString(QKeySequence::PortableText)));
    }
}

QString Tool::currentIconPath() const
{
    const QList<InsertionMode> modes = insertionModes();
    if (m_insertionMode >= 0 && m_insertionMode < modes.size() &&
        !modes.at(m_insertionMode).iconPath.isEmpty()) {
        return modes.at(m_insertionMode).iconPath;
    }
    return m_iconPath;
}

void Tool::setInsertionMode(int index)
{
    if (index == m_insertionMode) {
        return;
    }
    m_insertionMode = index;
    emit insertionModeChanged(index);
}

double Tool::numericOption(const QString &key) const
{
    const auto set = m_numericValues.constFind(key);
    if (set != m_numericValues.constEnd()) {
        return set.value();
    }
    for (const NumericOption &option : numericOptions()) {
        if (option.key == key) {
            return option.defaultValue;
        }
    }
    return 0.0;
}

void Tool::setNumericOption(const QString &key, double value)
{
    if (sameOptionValue(value, numericOption(key))) {
        return;
    }
    m_numericValues.insert(key, value);
    emit numericOptionChanged(key, value);
}

bool Tool::boolOption(const QString &key) const
{
    const auto set = m_boolValues.constFind(key);
    if (set != m_boolValues.constEnd()) {
        return set.value();
    }
    for (const BoolOption &option : boolOptions()) {
        if (option.key == key) {
            return option.defaultValue;
        }
    }
    return false;
}

void Tool::setBoolOption(const QString &key, bool value)
{
    if (value == boolOption(key)) {
        return;
    }
    m_boolValues.insert(key, value);
    emit boolOptionChanged(key, value);
}

void Tool::setCursorPoint(const QPointF &point, bool valid, bool snapped)
{
    m_cursorPoint = point;
    m_cursorPointValid = valid;
    m_cursorPointSnapped = snapped;
}

QString Tool::iconBadgePath() const
{
    return QString();
}
bool Tool::inDevelopment() const
{
    return false;
}
int Tool::surface() const
{
    return 0;
}
int Tool::gizmoMode() const
{
    return 0;
}
QList<Tool::InsertionMode> Tool::insertionModes() const
{
    return {};
}

QString Tool::insertionModeSettingsKey() const
{
    return m_englishName.isEmpty() ? text() : m_englishName;
}

std::optional<Tool::InsertionModeMigration> Tool::migrateInsertionMode(int) const
{
    return std::nullopt;
}

QList<Tool::NumericOption> Tool::numericOptions() const
{
    return {};
}
QList<Tool::BoolOption> Tool::boolOptions() const
{
    return {};
}
bool Tool::optionShown(const QString &) const
{
    return true;
}

void Tool::activate(Document *document)
{
    // A second activation without a deactivation must not double the removal connections.
    disconnect(m_aboutToRemoveConnection);
    disconnect(m_removedConnection);
    m_document = document;
    if (document) {
        m_aboutToRemoveConnection = connect(document, &Document::aboutToRemoveObject, this,
                                            &Tool::handleObjectAboutToBeRemoved);
        m_removedConnection =
            connect(document, &Document::objectRemoved, this, &Tool::handleObjectRemoved);
    }
}

void Tool::deactivate()
{
    if (m_document) {
        disconnect(m_aboutToRemoveConnection);
        disconnect(m_removedConnection);
    }
    m_document = nullptr;
}

bool Tool::mousePressEvent(QMouseEvent *, const QPointF &, Document *)
{
    return false;
}
bool Tool::mouseDoubleClickEvent(QMouseEvent *, const QPointF &, Document *)
{
    return false;
}
bool Tool::mouseMoveEvent(QMouseEvent *, const QPointF &, Document *)
{
    return false;
}
bool Tool::mouseReleaseEvent(QMouseEvent *, const QPointF &, Document *)
{
    return false;
}
bool Tool::keyPressEvent(QKeyEvent *, Document *)
{
    return false;
}
bool Tool::keyReleaseEvent(QKeyEvent *, Document *)
{
    return false;
}
InputHints Tool::inputHints(Qt::KeyboardModifiers) const
{
    return {};
}

QLineF Tool::previewLine() const
{
    return QLineF();
}
QPainterPath Tool::previewPath() const
{
    return QPainterPath();
}
QPainterPath Tool::previewPath(double) const
{
    return previewPath();
}
QString Tool::previewText() const
{
    return QString();
}
QPointF Tool::previewTextPos() const
{
    return QPointF();
}
bool Tool::showsGestureReadout3D() const
{
    return false;
}
QString Tool::warningForView(double, const QSize &) const
{
    return QString();
}
std::optional<QCursor> Tool::toolCursor() const
{
    return std::nullopt;
}
bool Tool::wantsIconCursor() const
{
    return false;
}
bool Tool::wantsDuplicateBadge() const
{
    return false;
}
bool Tool::snapBias() const
{
    return false;
}
QList<UniqueId> Tool::liveSnapExclusions() const
{
    return {};
}
QList<UniqueId> Tool::placementGhostRoots() const
{
    return {};
}
bool Tool::hasPlacementPayload() const
{
    return false;
}
void Tool::discardPlacementPayload() {}
bool Tool::needsMouseTracking() const
{
    return false;
}
std::optional<QPointF> Tool::drawingAnchor() const
{
    return std::nullopt;
}
bool Tool::drawsOnWorkPlane() const
{
    return false;
}
bool Tool::toolWheelEvent(double, Qt::KeyboardModifiers, Document *)
{
    return false;
}
bool Tool::wantsPlacementHover() const
{
    return false;
}
std::optional<double> Tool::documentSpacePlaneZ3D(double) const
{
    return std::nullopt;
}
QList<QVector3D> Tool::previewSolid3D(double) const
{
    return {};
}
QPainterPath Tool::previewPath3D(double scale) const
{
    return previewPath(scale);
}

std::optional<Tool::LibraryPicker> Tool::libraryPicker() const
{
    return std::nullopt;
}
bool Tool::libraryPickerShown() const
{
    return true;
}
QString Tool::libraryItemName() const
{
    return QString();
}

bool Tool::wantsLibraryPickerOnActivate() const
{
    return libraryPickerShown() && libraryItemName().isEmpty();
}

bool Tool::acceptsLibraryItem(const QString &) const
{
    return true;
}
void Tool::libraryItemChosen(const QString &, const QString &, const QString &, const QString &) {}

bool Tool::placeLibraryRowAt(const QString &, const QString &, const QString &, const QString &,
                             const QPointF &, Document *)
{
    return false;
}

bool Tool::resolvesFromCursorRay3D() const
{
    return false;
}
void Tool::onObjectRemoved(const UniqueId &) {}

void Tool::onObjectAboutToBeRemoved(DocumentObject *object)
{
    if (object && object == m_viewportUnderCursor) {
        m_viewportUnderCursor = nullptr;
    }
}

void Tool::setSelection(const QList<DocumentObject *> &) {}
void Tool::cancelGesture(Document *) {}
void Tool::commitTypedValue(Document *) {}
int Tool::typedValueMaxFields() const
{
    return 1;
}
bool Tool::typedValueAllowsChar(QChar) const
{
    return false;
}

void Tool::handleObjectRemoved(const UniqueId &id)
{
    onObjectRemoved(id);
}

void Tool::handleObjectAboutToBeRemoved(DocumentObject *object)
{
    onObjectAboutToBeRemoved(object);
}

} // namespace Tavrin

#include "moc_Tool.cpp"
