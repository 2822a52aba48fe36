#pragma once

#include <QString>

class QSettings;

namespace Tavrin {

// Moves the per-user data of installations made under the program's former name ("Morlith" as
// both organisation and application name) to the locations of the current names: the
// configuration folder, the data folder and the settings store. Runs at every start, after
// the application and organisation names are set and before anything reads configuration,
// key bindings or libraries. Never reports anything: whatever cannot be moved stays where it
// was and is tried again at the next start, and nothing that already exists at the current
// locations is ever overwritten.
class AppDataMigration
{
public:
    static const QString &legacyName();

    // The whole migration: configuration folder, data folder, then settings.
    static void run();

    // Merges legacyFolder into currentFolder unless both name the same place (ignoring letter
    // case), then removes the legacy folder's parent (the old organisation level) when empty.
    static void migrateFolder(const QString &legacyFolder, const QString &currentFolder);

    // Moves the content of source into target recursively. An entry that exists in both
    // stays in both unless both are folders, which are merged in turn. A moved entry is
    // renamed, or copied and then removed when renaming fails. A symbolic link is moved as the
    // link and never followed, so data outside the legacy folder is never touched. source is
    // removed once empty.
    static void mergeDir(const QString &source, const QString &target);

    // Copies every legacy key into an empty current store and clears the legacy store once
    // the copy is safely written. When the current store already holds settings they win and
    // the legacy ones are discarded.
    static void migrateSettings(QSettings &legacy, QSettings &current);
};

// The start-up entry point: AppDataMigration::run().
void migrateLegacyAppData();

} // namespace Tavrin
