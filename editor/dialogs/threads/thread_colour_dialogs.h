// The thread colour dialog (steps through the threads of a palette copy: colour, code, maker,
// name, density) and the change colour dialog (picks a palette index from a colour list).
#pragma once

#include <QByteArray>
#include <QVariantList>

#include "afx.h"
#include "dialogs/sequins/code_dialog.h"
#include "records/colorway.h"

class CColorListBox;
class QFrame;
class QLineEdit;

constexpr int PALETTE_ENTRIES = 256;

// The standard colour dialog, through the dialog seam; TRUE with the chosen colour on OK.
BOOL g_ChooseColour(COLORREF& colour, QWidget* parent = nullptr);

class CEmbColorParaDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nColorCount MEMBER m_nColorCount)
    Q_PROPERTY(int m_nCurrentIndex MEMBER m_nCurrentIndex)
    // The 256 records as their raw bytes.
    Q_PROPERTY(QByteArray m_ThreadTable READ GetThreadTableBytes WRITE SetThreadTableBytes)
public:
    explicit CEmbColorParaDlg(QWidget* parent = nullptr);

    // Copies the 256 records in and loads the current one into the fields.
    void SetThreadTable(const COLORWAY_PARA* table);
    void GetThreadTable(COLORWAY_PARA* table) const;
    QByteArray GetThreadTableBytes() const;
    void SetThreadTableBytes(const QByteArray& bytes);

    int m_nColorCount = 1;
    int m_nCurrentIndex = 0;
    COLORREF m_clrCurrent = RGB(255, 0, 0);
    int m_nSpaceType = 0;
    CString m_strNumber, m_strCode, m_strBrand, m_strExplain;

    COLORWAY_PARA m_Table[PALETTE_ENTRIES] = {};

    void accept() override;

protected:
    void InitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    int ValidIndex(int index) const;
    void LoadRecord();
    void ShowFields();
    void Step(int delta);
    void EnableSteps();
    void StoreText(int id, const QString& text);

    QFrame* m_wndSwatch = nullptr;
    bool m_bShowing = false;
};

class CChangeColorDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_ColorTable READ GetColorTableList WRITE SetColorTableList)
    Q_PROPERTY(int m_nColorIndex MEMBER m_nColorIndex)
public:
    explicit CChangeColorDlg(QWidget* parent = nullptr);

    void SetColorTable(const COLORREF* colours);
    QVariantList GetColorTableList() const;
    void SetColorTableList(const QVariantList& colours);

    COLORREF m_ColorTable[PALETTE_ENTRIES] = {};
    int m_nColorIndex = -1;  // the chosen palette index, -1 for none

    void accept() override;
    CColorListBox* m_wndList = nullptr;

protected:
    void InitDialog() override;
};

// Puts the thread dialogs and the colour dialog into the dialog seam.
void g_RegisterThreadDialogs();
