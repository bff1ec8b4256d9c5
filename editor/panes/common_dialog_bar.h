// The small pane of the selection's size and position beside the palette (its fields come later).
#pragma once

#include <QDockWidget>

#include "globals/frame_services.h"

class CCommonDialogBar : public QDockWidget {
public:
    explicit CCommonDialogBar(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}
    void SetValues(const SIZE_BAR_VALUES&) {}
    void GetSelectionGeometry(SIZE_BAR_VALUES&) const {}
    void ResetFields() {}
};
