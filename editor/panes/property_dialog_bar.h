// The object property panel (its pages come later).
#pragma once

#include <QDockWidget>

class CPropertyDialogBar : public QDockWidget {
public:
    explicit CPropertyDialogBar(const QString& title, QWidget* parent = nullptr) : QDockWidget(title, parent) {}
    void SelectPage(int /*page*/, int /*extra*/) {}
};
