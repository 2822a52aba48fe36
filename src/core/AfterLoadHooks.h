#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Tavrin {

class Document;

// Fix-ups that the document loader runs once every loaded object is built, linked and its
// derived geometry regenerated. The modules that own them add them at start-up, in the fixed
// registration order, which is also the order they run in; the loader knows them only through
// this list, so storage never names a scene module's fix-up. GUI thread only.
class AfterLoadHooks
{
public:
    enum class Stage {
        // Brings stored values in line with what this release expects. A hook returns true
        // when it changed the document; the saved undo history then no longer applies.
        Reconcile,
        // Rebuilds caches derived from the loaded values; the result is ignored.
        Rebuild,
    };
    using Hook = std::function<bool(Document *document)>;

    // A second hook under the same name replaces the first and keeps its place.
    static void add(Stage stage, const QString &name, Hook hook);
    // Runs the stage's hooks in registration order; true when any reported a change.
    static bool run(Stage stage, Document *document);
    static QStringList names(Stage stage);
};

} // namespace Tavrin
