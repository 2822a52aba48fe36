#pragma once

#include <QFont>
#include <QObject>

#include <array>

namespace Tavrin {

// The eight font roles of the application, all derived from the application font by a size step
// and a weight, so the style sheet and custom-painted widgets share one typography.
class FontManager : public QObject
{
    Q_OBJECT

public:
    enum Role { Title, DockTitle, SectionHeader, Body, Small, Body2, Body3, Caption };
    static constexpr int k_roleCount = 8;

    static FontManager &instance();

    QFont font(Role role) const;
    void rebuild();

signals:
    void fontsChanged();

private:
    FontManager();

    std::array<QFont, k_roleCount> m_fonts;
};

} // namespace Tavrin
