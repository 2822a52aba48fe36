#include "scene/data/CategoryFilterSettings.h"

namespace Tavrin {

namespace {

int normalised(int mode)
{
    return mode == CategoryFilterSettings::ActiveOnly
                   || mode == CategoryFilterSettings::ActiveTranslucent
               ? mode
               : int(CategoryFilterSettings::AllVisible);
}

int &modeField(Document::ViewState &state, CategoryFilterSettings::Category category)
{
    switch (category) {
    case CategoryFilterSettings::DesignLayers:
        return state.layerFilterMode;
    case CategoryFilterSettings::ObjectTypes:
        return state.objectTypeFilterMode;
    case CategoryFilterSettings::Departments:
        break;
    }
    return state.departmentFilterMode;
}

} // namespace

CategoryFilterSettings::CategoryFilterSettings() = default;

CategoryFilterSettings *CategoryFilterSettings::instance()
{
    static CategoryFilterSettings settings;
    return &settings;
}

QString CategoryFilterSettings::modeLabel(int mode)
{
    switch (mode) {
    case ActiveOnly:
        return QStringLiteral("Active Only");
    case ActiveTranslucent:
        return QStringLiteral("Active & Translucent Others");
    case AllVisible:
        return QStringLiteral("All Visible");
    default:
        return {};
    }
}

QString CategoryFilterSettings::modeToolTip()
{
    return QStringLiteral("How objects in non-active items of this category are shown "
                          "\u2014 and whether they can be snapped to:\n"
                          "  Active Only \u2014 hide non-active (not snappable)\n"
                          "  Active & Translucent Others \u2014 fade non-active (still snap, "
                          "weakly)\n"
                          "  All Visible \u2014 show all at their own visibility");
}

int CategoryFilterSettings::documentMode(const Document &doc, Category category)
{
    Document::ViewState state = doc.viewState();
    return normalised(modeField(state, category));
}

void CategoryFilterSettings::writeToDocument(Category category, int mode)
{
    Document::ViewState state = m_document->viewState();
    modeField(state, category) = normalised(mode);
    m_document->setViewState(state);
    m_document->markModifiedNonUndoable();
}

void CategoryFilterSettings::reloadFromDocument()
{
    const std::array<int, 3> before = m_modes;
    for (int c = DesignLayers; c <= Departments; ++c) {
        m_modes[size_t(c)] = m_document ? documentMode(*m_document, Category(c)) : int(AllVisible);
    }
    if (m_modes != before) {
        emit changed();
    }
}

void CategoryFilterSettings::showAllForSession()
{
    m_showAllOverride = true;
    const std::array<int, 3> before = m_modes;
    m_modes.fill(AllVisible);
    if (m_modes != before) {
        emit changed();
    }
}

} // namespace Tavrin
