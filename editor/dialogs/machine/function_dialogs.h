// The small dialogs around the stitch list: insert, edit and view machine functions, filter the
// stitches by length, move one stitch, choose a sequin feed and give the count and length of lock
// stitches. They only collect values; their callers apply them.
#pragma once

#include <QVariantList>

#include "afx.h"

#include "dialogs/sequins/code_dialog.h"

class QGroupBox;
class QListWidget;
class QRadioButton;

// The nine machine functions of the lists, at positions 0 to 8, and their codes.
constexpr int kFunctionCount = 9;
constexpr int kFunctionCodes[kFunctionCount] = {8, 25, 2, 15, 4, 5, 9, 10, 30};
QStringList g_FunctionNames();

class CInsertFunDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nFunction MEMBER m_nFunction)
    Q_PROPERTY(int m_nInsertPos MEMBER m_nInsertPos)
    Q_PROPERTY(int m_bShowPosition MEMBER m_bShowPosition)
public:
    explicit CInsertFunDlg(QWidget* parent = nullptr);

    int m_nFunction = 0;       // meaningful once a function is chosen (OK waits for that)
    int m_nInsertPos = 0;      // 0 a new stitch position, 1 at the current stitch
    int m_bShowPosition = 1;   // 0 hides both choices

protected:
    void InitDialog() override;

private:
    void OnSelectFunction();
    void ShowInsertPos();
    QListWidget* m_wndList = nullptr;
    QRadioButton* m_radioPos[2] = {};
};

class CModifyFunDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nInsertPos MEMBER m_nInsertPos)
public:
    explicit CModifyFunDlg(QWidget* parent = nullptr);
    int m_nInsertPos = 0;  // 0 after the current stitch, 1 at it

protected:
    void InitDialog() override;
};

class CShowFunDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_abShow READ GetShow WRITE SetShow)
public:
    explicit CShowFunDlg(QWidget* parent = nullptr);
    int m_abShow[kFunctionCount] = {};

    QVariantList GetShow() const;
    void SetShow(const QVariantList& v);

protected:
    void InitDialog() override;

private:
    QListWidget* m_wndList = nullptr;
};

class CShowStitchDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_bLonger MEMBER m_bLonger)
    Q_PROPERTY(int m_bShorter MEMBER m_bShorter)
    Q_PROPERTY(int m_nLongerMode MEMBER m_nLongerMode)
    Q_PROPERTY(int m_nShorterMode MEMBER m_nShorterMode)
    Q_PROPERTY(double m_dLongerAxial MEMBER m_dLongerAxial)
    Q_PROPERTY(double m_dLongerRadial MEMBER m_dLongerRadial)
    Q_PROPERTY(double m_dShorterAxial MEMBER m_dShorterAxial)
    Q_PROPERTY(double m_dShorterRadial MEMBER m_dShorterRadial)
public:
    explicit CShowStitchDlg(QWidget* parent = nullptr);

    int m_bLonger = 1, m_bShorter = 1;
    int m_nLongerMode = 0, m_nShorterMode = 0;  // 0 along X and Y, 1 radial
    double m_dLongerAxial = 0.3, m_dLongerRadial = 0.3;
    double m_dShorterAxial = 12.1, m_dShorterRadial = 12.1;

    void accept() override;

protected:
    void InitDialog() override;

private:
    void EnableGroups();
};

class CMoveSitichDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dX MEMBER m_dX)
    Q_PROPERTY(double m_dY MEMBER m_dY)
    Q_PROPERTY(int m_nStitchNo MEMBER m_nStitchNo)
public:
    explicit CMoveSitichDlg(QWidget* parent = nullptr);
    void SetStitch(double x, double y, int stitchNo);

    double m_dX = 0.0, m_dY = 0.0;  // mm
    int m_nStitchNo = 0;

    void accept() override;

protected:
    void InitDialog() override;
};

class CSelectSequinDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nSequinCode MEMBER m_nSequinCode)
public:
    explicit CSelectSequinDlg(QWidget* parent = nullptr);
    int m_nSequinCode = 30;

protected:
    void InitDialog() override;
};

class CLockValueDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nStitchCount MEMBER m_nStitchCount)
    Q_PROPERTY(double m_dStitchLength MEMBER m_dStitchLength)
public:
    explicit CLockValueDlg(QWidget* parent = nullptr);
    int m_nStitchCount = 2;        // 1 to 8
    double m_dStitchLength = 1.0;  // mm, 0.1 to 5.0

    void accept() override;

protected:
    void InitDialog() override;
};

// The value of a numeric edit as the data exchange reads it: FALSE, after the message, when the
// text is no number (the dialog then stays open with the focus on that edit).
BOOL g_ExchangeEditNumber(CGeneralEdit* edit, double& value);

// Puts the machine-function dialogs into the dialog seam.
void g_RegisterMachineDialogs();
