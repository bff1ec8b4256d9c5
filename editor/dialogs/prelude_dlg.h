// The splash window shown while the editor starts; for now a plain frameless window with the
// program's name.
#pragma once

#include <QDialog>

class CPreludeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPreludeDlg(QWidget* parent = nullptr);
};
