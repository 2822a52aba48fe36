#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace Tavrin {

// One attribute that differs between an object of the open document and its namesake in a
// document being merged in, with the user's decision about it. Values are copies: the delta
// stays readable after either object changes.
struct AttributeDelta
{
    QString name;
    // What the review shows; differs from name only where the persistent name would puzzle.
    QString displayName;
    // Review section ("Transform", "Stroke", "Fill"); empty for the rest.
    QString group;
    // Invalid where that side lacks the attribute.
    QVariant currentValue;
    QVariant incomingValue;
    // Labels of link targets, each looked up in its own side's document.
    QString currentLinkLabel;
    QString incomingLinkLabel;
    bool isColour = false;
    bool decided = false;
    bool takeIncoming = false;
    // Seconds; 0 for a side that lacks the attribute.
    quint32 currentModified = 0;
    quint32 incomingModified = 0;
};

} // namespace Tavrin
