// The connection inside an object and the connection after it: one panel design with two sets of
// control ids. It sets how the connection is sewn, the trim after the object, and the lock stitches
// before it and the stop stitches after it. Fields 11 and 20 of the record are never written here.
#pragma once

#include "common/params/connect_params.h"
#include "panels/panel_mechanics.h"

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

// The control ids of one of the two panels.
struct LINK_PANEL_IDS {
    int linkType[2];  // jump, running stitch
    int jumpEdit, runEdit;
    int trimMode[3];
    int trimEdit;
    int lockMode[3];
    int lockAfterTrim, lockIfPrevLonger, lockPrevEdit, lockValues;
    int stopMode[3];
    int stopMethod[2];
    int stopBeforeTrim, stopLastObject, stopIfNextLonger, stopNextEdit, stopValues;
    int groups[5];  // connection, trim, lock, stop, method
};

class CStitchLinkPanel : public CParaPanel {
    Q_OBJECT
public:
    void SetStitchLimits(int maxStitch, int minStitch, int maxJump);
    void SetPara(CStitchLink para, CStitchLinkData flags);
    void UpdatePara(CStitchLink para, CStitchLinkData flags);
    void GetPara(CStitchLink& para, CStitchLinkData& flags);
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override;

    const LINK_PANEL_IDS& Ids() const { return m_Ids; }

protected:
    CStitchLinkPanel(const LINK_PANEL_IDS& ids, QWidget* parent);
    void InitControls() override;

private:
    void ShowValues();
    void UpdateData();  // radio groups and check boxes into the values
    void ReadEdits();
    void EnableTrimStop(bool jump);
    void EnableLock();
    void OnValues(int& count, double& length, int& countFlag, int& lengthFlag);
    void Enable(int id, bool on);
    QAbstractButton* Button(int id) const;

    LINK_PANEL_IDS m_Ids;
    // Machine limits, 0.01 mm (the minimum is kept, not used).
    int m_nMaxStitch = 1210, m_nMinStitch = 50, m_nMaxJump = 700;
    // Fields 0 to 10 and 12 to 19; the stitch lengths in mm.
    int m_nLinkType = 0;
    double m_dRunLength = 3.0, m_dJumpLength = 7.0;
    int m_nTrimMode = 0;
    double m_dTrimLength = 6.0;
    int m_nLockMode = 0, m_bLockAfterTrim = 1, m_bLockIfPrevLonger = 0;
    double m_dLockPrevLength = 0.0;
    int m_nLockCount = 3;
    double m_dLockLength = 3.0;
    int m_nStopMode = 0, m_nStopMethod = 0, m_bStopBeforeTrim = 1, m_bStopLastObject = 1, m_bStopIfNextLonger = 0;
    double m_dStopNextLength = 0.0;
    int m_nStopCount = 3;
    double m_dStopLength = 3.0;
    CStitchLinkData m_LoadFlags;
    CStitchLinkData m_ChangeFlags;
    CGeneralEdit* m_editJump = nullptr;
    CGeneralEdit* m_editRun = nullptr;
    CGeneralEdit* m_editTrim = nullptr;
    CGeneralEdit* m_editLockPrev = nullptr;
    CGeneralEdit* m_editStopNext = nullptr;
    QButtonGroup* m_groupLink = nullptr;
    QButtonGroup* m_groupTrim = nullptr;
    QButtonGroup* m_groupLock = nullptr;
    QButtonGroup* m_groupStop = nullptr;
};

class CStitchInLinkDlg : public CStitchLinkPanel {
    Q_OBJECT
public:
    explicit CStitchInLinkDlg(QWidget* parent = nullptr);
    static const LINK_PANEL_IDS kIds;
};

class CStitchOutLinkDlg : public CStitchLinkPanel {
    Q_OBJECT
public:
    explicit CStitchOutLinkDlg(QWidget* parent = nullptr);
    static const LINK_PANEL_IDS kIds;
};
