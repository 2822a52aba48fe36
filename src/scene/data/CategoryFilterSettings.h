#pragma once

#include "core/Document.h"

#include <QObject>
#include <QPointer>

#include <array>

namespace Tavrin {

// How objects outside the active design layer, object type and department are shown (and
// snapped to), for the document being edited. The modes belong to the document: a change is
// written into it at once, not undoably, and reaches the file with the next save. The
// session override (benchmark modes) shows everything and keeps every later change in
// memory, away from any document. GUI thread only.
class CategoryFilterSettings : public QObject
{
    Q_OBJECT

public:
    // Also the index of the document's filter modes and of the file keys "org_mode_N".
    enum Category { DesignLayers = 0, ObjectTypes = 1, Departments = 2 };
    Q_ENUM(Category)
    enum Mode { ActiveOnly = 0, ActiveTranslucent = 1, AllVisible = 2 };
    Q_ENUM(Mode)

    // The program uses instance(); a separate object is for tests.
    CategoryFilterSettings();
    static CategoryFilterSettings *instance();

    // The mode box's labels by mode value and the tooltip that explains them.
    static QString modeLabel(int mode);
    static QString modeToolTip();

    int mode(Category category) const { return m_modes[size_t(category)]; }
    void setMode(Category category, int mode)
    {
        if (mode == m_modes[size_t(category)]) {
            return;
        }
        m_modes[size_t(category)] = mode;
        if (!m_showAllOverride && m_document) {
            writeToDocument(category, mode);
        }
        emit changed();
    }

    void setDocument(Document *doc)
    {
        m_document = doc;
        if (doc && !m_showAllOverride) {
            reloadFromDocument();
        }
    }
    Document *document() const { return m_document; }

    // Takes the modes of the document (any value but 0 and 1 reads as 2); all 2 without one.
    void reloadFromDocument();
    // Shows everything until the process ends, whatever the documents say.
    void showAllForSession();
    bool showAllOverride() const { return m_showAllOverride; }

    // A document's stored mode of a category, any value but 0 and 1 read as 2.
    static int documentMode(const Document &doc, Category category);

Q_SIGNALS:
    void changed();

private:
    void writeToDocument(Category category, int mode);

    std::array<int, 3> m_modes{AllVisible, AllVisible, AllVisible};
    bool m_showAllOverride = false;
    QPointer<Document> m_document;
};

} // namespace Tavrin
