// Picks characters of a letter font from its chart, for the letters page's text.
#pragma once

#include <QDialog>

#include "afx.h"

class CInsertChartView;
class QComboBox;
class QLineEdit;

class CInsertCharacterDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInsertCharacterDlg(QWidget* parent = nullptr);

    CString m_strPicked;         // the characters picked, in order
    int m_nFontIndex = 0;        // the chosen font in the (sorted) font list; may be preset
    CStringArray m_arrFontNames;  // the letter fonts to offer; set before the dialog shows

    // One more picked character.
    void AppendChar(const QString& text);
    void OnDeleteAll();
    // The font of the combo's selection loaded and charted.
    void OnFontChanged();

    QComboBox* FontCombo() const { return m_comboFont; }
    CInsertChartView* Chart() const { return m_pChart; }
    QLineEdit* PickedEdit() const { return m_editPicked; }
    // The font name at an index of the list, empty when there is none.
    CString FontName(int index) const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnInitDialog();

    QComboBox* m_comboFont = nullptr;
    CInsertChartView* m_pChart = nullptr;
    QLineEdit* m_editPicked = nullptr;
    bool m_bInitDone = false;
};
