// The thread palette pane along the bottom of the main window (its cells come later).
#pragma once

#include <QDockWidget>

class CColorPaletteBar : public QDockWidget {
public:
    explicit CColorPaletteBar(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}
};
