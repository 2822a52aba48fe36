#pragma once

#include "core/UniqueId.h"
#include "scene/merge/MergeResult.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace Tavrin {

class Document;
class DocumentObject;

// Compares the open document with another document (already loaded by the caller, usually
// from another project file) object by object through their ids, and applies the chosen
// differences to the open document as one undo step "Merge from file".
//
// The merge is additive: it never deletes an object and never removes a link-list entry.
// Children that a dimension, data tag or schedule table derives from itself are neither
// compared nor listed; they come along when their parent is created. The engine holds no
// state, reads files itself never, and knows no views.
class MergeEngine
{
public:
    struct Options
    {
        // Decide every delta in advance: take the incoming value where the incoming object
        // was modified later than the current one (both times known).
        bool autoResolveByTime = false;
    };

    MergeEngine() = delete;

    // Both documents are only read; a live preview in progress on either is hidden while
    // comparing. Either document null gives an empty result.
    static MergeResult diff(const Document *current, const Document *incoming,
                            const Options &options);
    static MergeResult diff(const Document *current, const Document *incoming);
    // Applies result (which diff made from these same two documents) to current in one
    // transaction: creates incoming-only objects with their own ids, assigns the deltas that
    // take the incoming value, grows link lists and resolves links. Returns the number of
    // changes (objects created, objects changed, links added); 0 and nothing done when either
    // document is null.
    static int apply(Document *current, const Document *incoming, const MergeResult &result);

    // A scene object whose parent group is a dimension, data tag or schedule table, which
    // regenerate their children themselves.
    static bool isDerivedCompositeChild(const DocumentObject *object);

    static QHash<UniqueId, const DocumentObject *> buildAuthoredMap(const Document *document);
    // The object's non-empty "Label", else its type name.
    static QString labelOf(const DocumentObject *object);
    static QString groupFor(const QString &attributeName);
    // labelOf the object whose id the value holds as text; empty for no such object.
    static QString resolveLinkLabel(const Document *document, const QVariant &value);
};

} // namespace Tavrin
