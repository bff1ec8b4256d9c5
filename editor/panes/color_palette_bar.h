// The thread palette pane along the bottom of the main window (its cells come later).
#pragma once

#include <QDockWidget>

#include <vector>

struct COLORWAY_PARA;

class CColorPaletteBar : public QDockWidget {
public:
    explicit CColorPaletteBar(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}
    void SetUsedColors(const std::vector<int>&) {}
    void SetColorTable(const COLORWAY_PARA*) {}
    void SetColorCount(int) {}
    void SelectColor(int) {}
};
