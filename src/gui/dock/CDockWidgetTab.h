#pragma once

#include <QFrame>
#include <QPoint>

class QLabel;

namespace ads {

class CDockWidget;
class CTitleBarButton;

// The tab of one dock in its area's tab bar: the dock's title and, on the active tab when the
// manager's configuration asks for it, a close button. Clicking makes the dock current;
// dragging tears the dock out of its area.
class CDockWidgetTab : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool activeTab READ isActiveTab WRITE setActiveTab NOTIFY activeTabChanged)

public:
    explicit CDockWidgetTab(CDockWidget *dock, QWidget *parent = nullptr);

    CDockWidget *dockWidget() const { return m_dock; }
    bool isActiveTab() const { return m_active; }
    void setActiveTab(bool active);
    void setText(const QString &text);
    QString text() const;
    QLabel *titleLabel() const { return m_label; }
    void updateCloseButton();

Q_SIGNALS:
    void activeTabChanged();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    CDockWidget *m_dock;
    QLabel *m_label;
    CTitleBarButton *m_closeButton;
    bool m_active = false;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace ads
