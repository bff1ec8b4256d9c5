// Where the machine starts and ends a design. The view presets the exchange record as
// properties; the dialog reads it into its own form when it opens and writes it back on OK.
#pragma once

#include "dialogs/sequins/code_dialog.h"

class CSetEmbStartEndPointDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nPosMode MEMBER m_nPosMode)
    Q_PROPERTY(int m_nStartType MEMBER m_nStartType)
    Q_PROPERTY(int m_nEndType MEMBER m_nEndType)
    Q_PROPERTY(int m_nStartOffsetX MEMBER m_nStartOffsetX)
    Q_PROPERTY(int m_nStartOffsetY MEMBER m_nStartOffsetY)
    Q_PROPERTY(int m_nEndOffsetX MEMBER m_nEndOffsetX)
    Q_PROPERTY(int m_nEndOffsetY MEMBER m_nEndOffsetY)
    Q_PROPERTY(int m_nLinkType MEMBER m_nLinkType)
    Q_PROPERTY(double m_dJumpLength MEMBER m_dJumpLength)
    Q_PROPERTY(double m_dRunLength MEMBER m_dRunLength)
public:
    explicit CSetEmbStartEndPointDlg(QWidget* parent = nullptr);

    // The exchange record: place codes 2 first stitch, 3 last stitch, 4 user point, 5-13 anchors
    // of the extent, 16 view centre; offsets in whole millimetres; link 14 jump, 15 run.
    int m_nPosMode = 1;
    int m_nStartType = 2, m_nEndType = 3;
    int m_nStartOffsetX = 0, m_nStartOffsetY = 0, m_nEndOffsetX = 0, m_nEndOffsetY = 0;
    int m_nLinkType = 14;
    double m_dJumpLength = 7.0, m_dRunLength = 3.0;

    // Record to form, form to record.
    void SetPara();
    void GetPara();

    void accept() override;

protected:
    void InitDialog() override;

private:
    void UpdateControls();
    void ShowAnchors(const int* ids, int anchor, bool enable);

    // The form: mode, choices, anchors, offset magnitudes with their signs (1 plus), link.
    int m_nMode = 1;
    int m_nOneChoice = 0, m_nOneAnchor = 8;
    int m_nTwoChoice = 0, m_nStartAnchor = 8, m_nEndAnchor = 8;
    int m_anOffset[6] = {};  // one place X, Y, start X, Y, end X, Y
    int m_anSign[6] = {1, 1, 1, 1, 1, 1};
    int m_nLink = 0;
};

void g_RegisterStartEndPointDialog();
