// The small effect pages of the property bar: automatic jumps, pull compensation, short stitches,
// gradient fill, the defined split and corner treatment. Each holds the values of its effect record,
// the load flags it was given and the change flags of what the user touched since the last refresh.
#pragma once

#include "common/params/effect_params.h"
#include "panels/effect_page_base.h"

class QCheckBox;
class QComboBox;
class QToolButton;

class CEffectJumpDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 406 };
    explicit CEffectJumpDlg(QWidget* parent = nullptr);

    void SetPara(CEffectJump para, CEffectJumpData flags);
    void UpdatePara(CEffectJump para, CEffectJumpData flags);
    void GetPara(CEffectJump& para, CEffectJumpData& flags);
    void OnDestroy() override { ReadEdits(); }

    // The machine's limits in 0.01 mm, written by the bar before each refresh; they bound the edits.
    int m_nMaxStitchLimit = 1210;
    int m_nMaxJumpLimit = 700;

    QCheckBox* m_checkUse = nullptr;           // 3531
    CGeneralEdit* m_editMaxStitch = nullptr;   // 3539
    CGeneralEdit* m_editJumpLength = nullptr;  // 3541
    QToolButton* m_btnMeasure[2] = {};         // 3537, 3538

protected:
    void InitControls() override;

private:
    void ShowValues() override;
    void ReadEdits();

    int m_bUse = 1;
    int m_nMeasure = 0;
    double m_dMaxStitch = 12.10;
    double m_dJumpLength = 7.00;
    CEffectJumpData m_LoadFlags;
    CEffectJumpData m_ChangeFlags;
};

class CEffectCompensateDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 409 };
    explicit CEffectCompensateDlg(QWidget* parent = nullptr);

    void SetPara(CEffectCompensate para, CEffectCompensateData flags);
    void UpdatePara(CEffectCompensate para, CEffectCompensateData flags);
    void GetPara(CEffectCompensate& para, CEffectCompensateData& flags);
    void OnDestroy() override { ReadEdits(); }

    QCheckBox* m_checkUse = nullptr;      // 3605
    QComboBox* m_comboSide = nullptr;     // 3603
    CGeneralEdit* m_editAmount = nullptr;  // 3604

protected:
    void InitControls() override;

private:
    void ShowValues() override;
    void ReadEdits();

    int m_bUse = 0;
    int m_nSide = 0;
    double m_dAmount = 0.13;
    CEffectCompensateData m_LoadFlags;
    CEffectCompensateData m_ChangeFlags;
};

class CEffectShortDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 408 };
    explicit CEffectShortDlg(QWidget* parent = nullptr);

    void SetPara(CEffectShort para, CEffectShortData flags);
    void UpdatePara(CEffectShort para, CEffectShortData flags);
    void GetPara(CEffectShort& para, CEffectShortData& flags);
    void OnDestroy() override { ReadEdits(); }

    QCheckBox* m_checkUse = nullptr;        // 3561
    QComboBox* m_comboType = nullptr;       // 3562
    QComboBox* m_comboMaxCount = nullptr;   // 3563
    CGeneralEdit* m_editThreshold = nullptr;  // 3564
    // The table row after row: row r holds the lengths of stitches 1 to r.
    CGeneralEdit* m_editPercent[SHORT_PERCENT_COUNT] = {};

protected:
    void InitControls() override;
    // Enter asks the bar to apply but goes on to the control.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowValues() override;
    void ReadEdits();
    static bool IsEnter(QEvent* event);

    int m_bUse = 1;
    int m_nShortType = 1;
    double m_dThreshold = 50;
    int m_nMaxCount = 5;
    double m_dPercent[SHORT_PERCENT_COUNT] = {80, 85, 72, 70, 90, 70, 70, 90, 80, 70, 70, 87, 65, 83, 70};
    CEffectShortData m_LoadFlags;
    CEffectShortData m_ChangeFlags;
};

class CEffectDegradeDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 410 };
    explicit CEffectDegradeDlg(QWidget* parent = nullptr);

    void SetPara(CEffectDegrade para, CEffectDegradeData flags);
    void UpdatePara(CEffectDegrade para, CEffectDegradeData flags);
    void GetPara(CEffectDegrade& para, CEffectDegradeData& flags);
    void OnDestroy() override { ReadEdits(); }

    QCheckBox* m_checkUse = nullptr;          // 3611
    QToolButton* m_btnStyle[8] = {};          // 3613-3619, 3621
    CGeneralEdit* m_editMaxSpacing = nullptr;  // 3624
    CGeneralEdit* m_editMinSpacing = nullptr;  // 3625

protected:
    void InitControls() override;

private:
    void ShowValues() override;
    void ReadEdits();

    int m_bUse = 0;
    int m_nStyle = 0;
    double m_dMaxSpacing = 2.00;
    double m_dMinSpacing = 0.40;
    CEffectDegradeData m_LoadFlags;
    CEffectDegradeData m_ChangeFlags;
};

class CEffectDefSplitDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 466 };
    explicit CEffectDefSplitDlg(QWidget* parent = nullptr);

    void SetPara(CEffectDefSplit para, CEffectDefSplitData flags);
    void UpdatePara(CEffectDefSplit para, CEffectDefSplitData flags);
    void GetPara(CEffectDefSplit& para, CEffectDefSplitData& flags);

    QCheckBox* m_checkUse = nullptr;        // 3730
    QCheckBox* m_checkAlternate = nullptr;  // 3731

protected:
    void InitControls() override;

private:
    void ShowValues() override;
    void OnClick(QCheckBox* check, int& value, int& changeFlag);

    int m_bUse = 0;
    int m_bAlternate = 0;
    // The page reports edits only from the bar's first refresh on.
    int m_bRefreshed = 0;
    CEffectDefSplitData m_LoadFlags;
    CEffectDefSplitData m_ChangeFlags;
};

class CEffectSmartAngleDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 467 };
    explicit CEffectSmartAngleDlg(QWidget* parent = nullptr);

    void SetPara(CEffectSmartAngle para, CEffectSmartAngleData flags);
    void UpdatePara(CEffectSmartAngle para, CEffectSmartAngleData flags);
    void GetPara(CEffectSmartAngle& para, CEffectSmartAngleData& flags);
    void OnDestroy() override { ReadEdits(); }

    enum { E_MITRE_ANGLE, E_MITRE_OVERLAP, E_CAP_ANGLE, E_CAP_ROWS, E_CAP_MAX_LENGTH, E_MAX_ANGLE, E_MAX_EXTENSION,
           E_COUNT };
    CGeneralEdit* m_edit[E_COUNT] = {};
    QCheckBox* m_checkOverlap = nullptr;  // 3710
    QCheckBox* m_checkMitre = nullptr;    // 3711
    QCheckBox* m_checkCap = nullptr;      // 3712

protected:
    void InitControls() override;

private:
    void ShowValues() override;
    void ShowChecks();
    void EnableEdits();
    void ReadEdits();
    // One kind switched by the user; turning the overlapped corner on ends the other two kinds and
    // the reverse, and an ended kind is flagged too so that applying ends it on the objects.
    void OnKind(QCheckBox* check, int& value, int& changeFlag);

    int m_bMitre = 0;
    int m_bCap = 0;
    int m_bOverlap = 0;
    // By edit: degrees, millimetres, rows, percent.
    double m_dValue[E_COUNT] = {75, 0.50, 45, 1, 8.0, 95, 200};
    CEffectSmartAngleData m_LoadFlags;
    CEffectSmartAngleData m_ChangeFlags;
};
