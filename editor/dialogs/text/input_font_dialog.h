// The text of a new letters object, asked for when the letter tool has its baseline.
#pragma once

#include <QDialog>

#include "afx.h"

class QLineEdit;

class CInputFontDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInputFontDlg(QWidget* parent = nullptr);

    CString m_strText;  // may be preset; the typed text after OK
    QLineEdit* m_editText = nullptr;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
};
