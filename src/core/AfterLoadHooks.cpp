#include "core/AfterLoadHooks.h"

#include <utility>
#include <vector>

namespace Tavrin {

namespace {

struct Entry
{
    AfterLoadHooks::Stage stage;
    QString name;
    AfterLoadHooks::Hook hook;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

void AfterLoadHooks::add(Stage stage, const QString &name, Hook hook)
{
    for (Entry &entry : entries()) {
        if (entry.stage == stage && entry.name == name) {
            entry.hook = std::move(hook);
            return;
        }
    }
    entries().push_back({stage, name, std::move(hook)});
}

bool AfterLoadHooks::run(Stage stage, Document *document)
{
    bool changed = false;
    for (const Entry &entry : entries()) {
        if (entry.stage == stage && entry.hook && entry.hook(document)) {
            changed = true;
        }
    }
    return changed;
}

QStringList AfterLoadHooks::names(Stage stage)
{
    QStringList result;
    for (const Entry &entry : entries()) {
        if (entry.stage == stage) {
            result.append(entry.name);
        }
    }
    return result;
}

} // namespace Tavrin
