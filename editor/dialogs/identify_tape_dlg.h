// The import options of machine stitch files: objects by colour or by stitch section, the
// jump-run count, and what a stop code means. The caller fills the three members before DoModal
// and reads them after an OK.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class CGeneralEdit;

class CIdentifyTapeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CIdentifyTapeDlg(QWidget* parent = nullptr);

    int m_bObjectOutline = 0;  // 0 objects by stitch section, 1 by colour
    int m_nJumpTrimCount = 3;  // 3 .. 10
    int m_nStopCode = 0;       // 0 colour change, 1 stop

    // Shows the members; runs when the dialog is shown, tests call it directly.
    void OnInitDialog();
    void accept() override;

    QCheckBox* m_checkObjectOutline = nullptr;  // 4016
    CGeneralEdit* m_editJumpTrim = nullptr;     // 4017
    QButtonGroup* m_groupStopCode = nullptr;    // 4013, 4014
    QPushButton* m_btnOptions = nullptr;        // 4015

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bInitDone = false;
};
