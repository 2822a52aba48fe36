#include "core/DependencyGraph.h"

namespace Tavrin {

namespace {

void eraseFromSet(QHash<UniqueId, QSet<UniqueId>> &map, const UniqueId &key, const UniqueId &value)
{
    const auto it = map.find(key);
    if (it == map.end()) {
        return;
    }
    it->remove(value);
    if (it->isEmpty()) {
        map.erase(it);
    }
}

std::vector<UniqueId> copyOf(const QHash<UniqueId, QSet<UniqueId>> &map, const UniqueId &key)
{
    const auto it = map.constFind(key);
    if (it == map.cend()) {
        return {};
    }
    return std::vector<UniqueId>(it->cbegin(), it->cend());
}

} // namespace

void DependencyGraph::removeDependency(const UniqueId &dependent, const UniqueId &dependency)
{
    eraseFromSet(m_dependents, dependency, dependent);
    eraseFromSet(m_dependencies, dependent, dependency);
}

void DependencyGraph::removeAllDependencies(const UniqueId &id)
{
    const auto dependentsIt = m_dependents.find(id);
    if (dependentsIt != m_dependents.end()) {
        const QSet<UniqueId> dependents = *dependentsIt;
        m_dependents.erase(dependentsIt);
        for (const UniqueId &dependent : dependents) {
            eraseFromSet(m_dependencies, dependent, id);
        }
    }
    const auto dependenciesIt = m_dependencies.find(id);
    if (dependenciesIt != m_dependencies.end()) {
        const QSet<UniqueId> dependencies = *dependenciesIt;
        m_dependencies.erase(dependenciesIt);
        for (const UniqueId &dependency : dependencies) {
            eraseFromSet(m_dependents, dependency, id);
        }
    }
}

std::vector<UniqueId> DependencyGraph::dependents(const UniqueId &id) const
{
    return copyOf(m_dependents, id);
}

std::vector<UniqueId> DependencyGraph::dependencies(const UniqueId &id) const
{
    return copyOf(m_dependencies, id);
}

bool DependencyGraph::hasDependency(const UniqueId &dependent, const UniqueId &dependency) const
{
    const auto it = m_dependencies.constFind(dependent);
    return it != m_dependencies.cend() && it->contains(dependency);
}

void DependencyGraph::clear()
{
    m_dependents.clear();
    m_dependencies.clear();
}

} // namespace Tavrin
