#pragma once

#include <QList>
#include <QSplitter>

namespace ads {

// A splitter of dock areas and nested splitters. It hides itself while none of its children is
// shown, and remembers the sizes last applied so that a hidden splitter still saves them.
class CDockSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit CDockSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

    bool hasVisibleContent() const;
    // Sizes for a saved state: live while shown, else the ones last applied.
    QList<int> savedSizes() const;
    void applySizes(const QList<int> &sizes);

private:
    QList<int> m_applied;
};

} // namespace ads
