// Which sequin feeder code replaces a sequin (E to O) or bead (A to K) code that the machine
// files cannot carry. The dialogs edit a copy of the global table and write it back on OK only.
#pragma once

#include "dialogs/sequins/code_dialog.h"

class CReplaceSetDlg : public CCodeDialog {
    Q_OBJECT
public:
    static constexpr int kEntries = 11;
    int m_nCodes[kEntries] = {};  // the copy being edited

    void accept() override;

protected:
    CReplaceSetDlg(QWidget* parent, int* table, int firstId, const QString& caption, const QString& heading,
                   const QString& labelPrefix, int firstLetter);
    void InitDialog() override;

private:
    int* m_pTable;
    int m_nFirstId;
};

class CSequinReplaceSetDlg : public CReplaceSetDlg {
    Q_OBJECT
public:
    explicit CSequinReplaceSetDlg(QWidget* parent = nullptr);
};

class CBeadReplaceSetDlg : public CReplaceSetDlg {
    Q_OBJECT
public:
    explicit CBeadReplaceSetDlg(QWidget* parent = nullptr);
};
