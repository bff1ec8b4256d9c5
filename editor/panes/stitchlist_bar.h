// The stitch list pane (its grid comes later).
#pragma once

#include <QDockWidget>

class CNrvStyle;

class CStitchlistBar : public QDockWidget {
public:
    explicit CStitchlistBar(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}
    void SetView(CNrvStyle*) {}
    void SetCurrentStitch(int) {}
};
