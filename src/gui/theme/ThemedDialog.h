#pragma once

#include <QDialog>

namespace Tavrin {

// The base of the program's dialogs and pop-ups: paints its background in the theme's window
// colour and gives subclasses one hook to restyle whenever the theme changes.
class ThemedDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ThemedDialog(QWidget *parent = nullptr);

protected:
    // Subclasses re-apply their own style sheets and colours here.
    virtual void onThemeChanged() {}
    void paintEvent(QPaintEvent *event) override;

private slots:
    void handleThemeChanged();
};

} // namespace Tavrin
