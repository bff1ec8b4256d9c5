// The small pane of the selection's size and position beside the palette (its fields come later).
#pragma once

#include <QDockWidget>

class CCommonDialogBar : public QDockWidget {
public:
    explicit CCommonDialogBar(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}
};
