// The text of a new letters object, asked for when the letter tool has its baseline.
#pragma once

#include <QDialog>

#include "afx.h"

class QLineEdit;

class CInputFontDlg : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_strText READ TextProperty WRITE SetTextProperty)
public:
    explicit CInputFontDlg(QWidget* parent = nullptr);

    CString m_strText;  // may be preset; the typed text after OK
    QString TextProperty() const { return QString::fromStdString(m_strText.ToUtf8()); }
    void SetTextProperty(const QString& text) { m_strText = CString::FromUtf8(text.toStdString()); }
    QLineEdit* m_editText = nullptr;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// Puts the text input dialog into the dialog seam, where the letter tool opens it by class name.
void g_RegisterTextDialogs();
