#pragma once

#include <QString>

class QTemporaryFile;

namespace Tavrin {

// Entry points and shared helpers of the headless command-line modes. Each mode runs on the GUI
// thread without a main window, owns everything it makes on its own stack (documents, stores,
// temporary files) and returns the process exit status.

// Writes text and a newline to standard output and flushes at once, so that every result line
// is out before the next step runs, even when the process dies afterwards.
void emitLine(const QString &text);

// Creates the temporary document file "tavrin-<word>-XXXXXX.TAVRIN" in the system temporary
// folder, removed when file is destroyed, and closes it again so that a document store can open
// the path itself. The file's path, or an empty text when it cannot be created.
QString createTemporaryDocumentFile(QTemporaryFile &file, const QString &word);

// Loads the document file, saves it to a temporary document file, loads that into a second
// document and compares both object by object and attribute by attribute. 0 when every object
// came back identical, 5 when objects differ or their count changed, 1 when the input cannot be
// loaded or the temporary file cannot be made, written or read back.
int runHeadlessStoreRoundtrip(const QString &documentPath);

} // namespace Tavrin
