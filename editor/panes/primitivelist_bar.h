// The object list pane (its list comes later).
#pragma once

#include <QDockWidget>

class CNrvStyle;

class CPrimitivelistBar : public QDockWidget {
public:
    explicit CPrimitivelistBar(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}
    void Refresh() {}
    void SetStyle(CNrvStyle*) {}
};
