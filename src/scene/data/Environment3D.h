#pragma once

#include <QObject>

namespace Tavrin {

// The 3D view's viewing preferences: sun and ambient light, ambient occlusion, the working
// plane and what a trackpad scroll does. Not part of any document. The lighting switches, the
// sun intensity and the trackpad choice persist in the platform settings store; the rest lasts
// for the running process. Views re-read everything on changed().
class Environment3D : public QObject
{
    Q_OBJECT
public:
    // The program uses instance(); a separate object is for tools and tests that must not
    // disturb the shared one. Construction reads the stored preferences.
    Environment3D();

    static Environment3D *instance();

    void load();
    void save() const;

    bool sunEnabled() const { return m_sunEnabled; }
    bool ambientEnabled() const { return m_ambientEnabled; }
    double sunAzimuth() const { return m_sunAzimuth; }
    double sunAltitude() const { return m_sunAltitude; }
    double sunIntensity() const { return m_sunIntensity; }
    double ambientBrightness() const { return m_ambientBrightness; }
    bool aoEnabled() const { return m_aoEnabled; }
    double aoStrength() const { return m_aoStrength; }
    bool persist() const { return m_persist; }
    bool workingPlaneVisible() const { return m_workingPlaneVisible; }
    double workingPlaneY() const { return m_workingPlaneY; }
    int workingPlaneAxis() const { return m_workingPlaneAxis; }
    int trackpadScroll() const { return m_trackpadScroll; }
    // A two-finger scroll orbits (trackpadScroll 0) rather than pans (1).
    bool trackpadScrollOrbits() const { return m_trackpadScroll == 0; }

    // Each setter brings its value into range and, when that changes the field, saves and
    // emits changed().
    void setSunEnabled(bool enabled);
    void setAmbientEnabled(bool enabled);
    void setAoEnabled(bool enabled);
    void setSunAzimuth(double degrees);
    void setSunAltitude(double degrees);
    void setSunIntensity(double intensity);
    void setAmbientBrightness(double brightness);
    void setAoStrength(double strength);
    void setTrackpadScroll(int mode);
    // Resets the working plane's offset; nothing is saved.
    void setWorkingPlaneAxis(int axis);
    // The working plane's offset along its axis; lasts for the running process only.
    void setWorkingPlaneY(double offset);

    // Cleared by runs that override the lighting for one job (the headless image export), so
    // the user's stored preferences stay untouched. Emits nothing.
    void setPersist(bool persist) { m_persist = persist; }

Q_SIGNALS:
    void changed();

private:
    void assignBool(bool &field, bool value);
    void assignDouble(double &field, double value, double compareOffset);

    bool m_sunEnabled = true;
    bool m_ambientEnabled = true;
    double m_sunAzimuth = 58.0;
    double m_sunAltitude = 32.0;
    double m_sunIntensity = 1.0;
    double m_ambientBrightness = 0.9;
    bool m_aoEnabled = true;
    double m_aoStrength = 200.0;
    bool m_persist = true;
    bool m_workingPlaneVisible = false;
    double m_workingPlaneY = 0.0;
    int m_workingPlaneAxis = 0;
    int m_trackpadScroll = 0;
};

} // namespace Tavrin
