#pragma once

#include "core/UniqueId.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace Tavrin {

// Who links to whom in one document, by id in both directions, so that removing an object
// finds its referrers without scanning the document. An edge A -> B exists at most once,
// however many links of A point at B. Never holds pointers.
class DependencyGraph
{
public:
    void addDependency(const UniqueId &dependent, const UniqueId &dependency)
    {
        m_dependents[dependency].insert(dependent);
        m_dependencies[dependent].insert(dependency);
    }
    void removeDependency(const UniqueId &dependent, const UniqueId &dependency);
    void removeAllDependencies(const UniqueId &id);

    std::vector<UniqueId> dependents(const UniqueId &id) const;
    std::vector<UniqueId> dependencies(const UniqueId &id) const;
    bool hasDependency(const UniqueId &dependent, const UniqueId &dependency) const;
    bool isEmpty() const { return m_dependents.isEmpty() && m_dependencies.isEmpty(); }
    void clear();

private:
    QHash<UniqueId, QSet<UniqueId>> m_dependents;
    QHash<UniqueId, QSet<UniqueId>> m_dependencies;
};

} // namespace Tavrin
