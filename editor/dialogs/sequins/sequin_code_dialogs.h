// Dialogs that pick sequin or bead codes for their caller, which applies them: select the objects
// by the codes they use, convert one code, convert by a table of fifteen rows.
#pragma once

#include <QVariantList>

#include "dialogs/sequins/code_dialog.h"

class QListWidget;

class CSelectBySequinDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nMode MEMBER m_nMode)
    Q_PROPERTY(QVariantList m_listCodes MEMBER m_listCodes)
    Q_PROPERTY(QVariantList m_listSelected MEMBER m_listSelected)
public:
    explicit CSelectBySequinDlg(QWidget* parent = nullptr);

    int m_nMode = 0;  // 0 sequins, 1 beads
    QVariantList m_listCodes;
    QVariantList m_listSelected;

    void accept() override;
    QListWidget* m_wndList = nullptr;

protected:
    void InitDialog() override;
};

class CObjectConverSequin : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nCurrentCode MEMBER m_nCurrentCode)
    Q_PROPERTY(int m_nTargetCode MEMBER m_nTargetCode)
    Q_PROPERTY(int m_bSwap MEMBER m_bSwap)
public:
    explicit CObjectConverSequin(QWidget* parent = nullptr);

    int m_nCurrentCode = 30;
    int m_nTargetCode = 30;
    int m_bSwap = 0;

protected:
    void InitDialog() override;
};

class CObjectMConverSequin : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nMode MEMBER m_nMode)
    Q_PROPERTY(QVariantList m_nCurrentCode READ GetCurrentCodes WRITE SetCurrentCodes)
    Q_PROPERTY(QVariantList m_nTargetCode READ GetTargetCodes WRITE SetTargetCodes)
    Q_PROPERTY(int m_bSwap MEMBER m_bSwap)
public:
    static constexpr int kRows = 15;
    explicit CObjectMConverSequin(QWidget* parent = nullptr);

    int m_nMode = 0;  // 0 sequins to sequins, 1 sequins to beads
    int m_nCurrentCode[kRows] = {};
    int m_nTargetCode[kRows] = {};
    int m_bSwap = 0;

    QVariantList GetCurrentCodes() const;
    void SetCurrentCodes(const QVariantList& v);
    QVariantList GetTargetCodes() const;
    void SetTargetCodes(const QVariantList& v);

protected:
    void InitDialog() override;

private:
    void SelectDefaults();
    void ReadCodes();
    void ExchangeValues();
    int TargetBase() const { return m_nMode == 1 ? 70 : 30; }
};
