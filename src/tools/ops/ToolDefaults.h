#pragma once

#include <QObject>

namespace Tavrin {

class SceneObject2D;

// The stroke and fill that newly drafted 2D objects get, the same for every document, kept in
// the group "ToolDefaults" of the platform settings store. One per process, created on first
// use; it loads once and never watches the store. Editors set a value, save() and emit
// changed(); nothing here writes by itself except resetToFactory's removal of the group.
class ToolDefaults : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 kFactoryStrokeColor = 0xff000000u;
    static constexpr double kFactoryStrokeWidth = 1.0;
    static constexpr int kFactoryStrokeStyle = 0;
    static constexpr quint32 kFactoryFillColor = 0xffffffffu;
    static constexpr double kFactoryFillOpacity = 1.0;
    static constexpr bool kFactoryClosed = false;

    ToolDefaults();

    static ToolDefaults *instance();

    // Reads the six keys, keeping the value held for every key that is missing.
    void load();
    void save() const;
    // Forgets the stored group and takes the factory values without writing them back.
    void resetToFactory();

    quint32 strokeColor() const { return m_strokeColor; }
    void setStrokeColor(quint32 argb) { m_strokeColor = argb; }
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width) { m_strokeWidth = width; }
    int strokeStyle() const { return m_strokeStyle; }
    void setStrokeStyle(int style) { m_strokeStyle = style; }
    quint32 fillColor() const { return m_fillColor; }
    void setFillColor(quint32 argb) { m_fillColor = argb; }
    double fillOpacity() const { return m_fillOpacity; }
    void setFillOpacity(double opacity) { m_fillOpacity = opacity; }
    bool isClosed() const { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }

Q_SIGNALS:
    void changed();

private:
    void takeFactoryValues();

    quint32 m_strokeColor = kFactoryStrokeColor;
    double m_strokeWidth = kFactoryStrokeWidth;
    int m_strokeStyle = kFactoryStrokeStyle;
    quint32 m_fillColor = kFactoryFillColor;
    double m_fillOpacity = kFactoryFillOpacity;
    bool m_closed = kFactoryClosed;
};

// Copies the defaults onto a new object through the attribute setters (so an open transaction
// records what changed and equal values record nothing). IsClosed is written only when
// closedFlag is set, as the polyline and spline tools ask; every other caller passes false.
void applyToolDefaults(SceneObject2D *object, bool closedFlag);

} // namespace Tavrin
