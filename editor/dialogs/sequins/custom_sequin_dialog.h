// The custom sequence of a sequin run: twenty steps, each a feeder code and a count of sequins.
#pragma once

#include <QVariantList>

#include "dialogs/sequins/code_dialog.h"

class CCoustomSequinGridCtrl;

class CCoustomSequinDlg : public CCodeDialog {
    Q_OBJECT
    // The twenty types, then the twenty counts.
    Q_PROPERTY(QVariantList m_nCustomTable READ GetCustomTable WRITE SetCustomTable)
public:
    static constexpr int kSteps = 20;
    explicit CCoustomSequinDlg(QWidget* parent = nullptr);

    int m_nCustomTable[2 * kSteps] = {};

    QVariantList GetCustomTable() const;
    void SetCustomTable(const QVariantList& values);

    void accept() override;
    CCoustomSequinGridCtrl* m_wndGrid = nullptr;

protected:
    void InitDialog() override;
};
