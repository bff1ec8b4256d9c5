// The small fill panels: sawtooth, E-stitch, straight line and grid. Unlike the satin panel they
// rewrite every control on UpdatePara and read every edit when their window goes.
#pragma once

#include "common/params/fill_params.h"
#include "panels/panel_mechanics.h"

class QRadioButton;

// Keeps its settings in plain members beside the controls, with one flag set for what was loaded
// and one for what was changed. The members have in-class defaults, so their values are defined
// before any control exists.
class CStitchSawtoothDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchSawtoothDlg(QWidget* parent = nullptr);
    // Takes the record and the flags by value, so adjusting them inside cannot alter the caller's
    // objects.
    void SetPara(CStitchSawtooth para, CStitchSawtoothData flags);
    void UpdatePara(CStitchSawtooth para, CStitchSawtoothData flags);
    void GetPara(CStitchSawtooth& para, CStitchSawtoothData& flags);
    // Being const, it cannot run ReadEdits and so cannot bring typed text into the members first.
    // GetPara is not const and can.
    void GetStoredPara(CStitchSawtooth& para, CStitchSawtoothData& flags) const;
    // Zeroes the change flags alone. The values and m_LoadFlags stay as they are, and no edit is
    // read first.
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    // Reading the edits at this point leaves the last typed values in the members, where
    // GetStoredPara can still find them once the controls are gone.
    void OnDestroy() override { ReadEdits(); }

    // Index i holds 2 * i + 1, so index 3 is 7 and the last index, 7, is 15. An even count, or one
    // above 15, has no entry, and a search for it finds nothing.
    static constexpr int kRepeatValues[] = {1, 3, 5, 7, 9, 11, 13, 15};

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    double m_dSpacing = 0.40;
    // The default is the first entry of kRepeatValues, so it has a place in the table. A new
    // default should be one of the listed values too.
    int m_nRepeatCount = 1;
    int m_bWave = 0;
    int m_nBackForth = 1;
    int m_nIntervalStitches = 3;
    CStitchSawtoothData m_LoadFlags;
    // Has no initialiser here, so its starting state comes from the flag type itself or from the
    // panel's constructor.
    CStitchSawtoothData m_ChangeFlags;
    // The control pointers start null, so a method that can run before InitControls must check
    // that the controls exist. The class declares no destructor, which leaves freeing them to Qt's
    // parent ownership.
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editBackForth = nullptr;
    CGeneralEdit* m_editInterval = nullptr;
    QComboBox* m_comboRepeat = nullptr;
    QCheckBox* m_checkWave = nullptr;
};

// Has two settings, each with its own numeric edit. There is no combo or check box, so ReadEdits
// covers the whole panel.
class CStitchECharDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchECharDlg(QWidget* parent = nullptr);
    void SetPara(CStitchEChar para, CStitchECharData flags);
    void UpdatePara(CStitchEChar para, CStitchECharData flags);
    void GetPara(CStitchEChar& para, CStitchECharData& flags);
    void GetStoredPara(CStitchEChar& para, CStitchECharData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    int m_nRunCount = 1;
    double m_dSpacing = 0.50;
    CStitchECharData m_LoadFlags;
    CStitchECharData m_ChangeFlags;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editRunCount = nullptr;
};

// Both settings are doubles with an edit each. The spacing default equals the sawtooth panel's
// 0.40 but is a separate member, so changing one leaves the other alone.
class CStitchLineDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchLineDlg(QWidget* parent = nullptr);
    void SetPara(CStitchLine para, CStitchLineData flags);
    void UpdatePara(CStitchLine para, CStitchLineData flags);
    void GetPara(CStitchLine& para, CStitchLineData& flags);
    void GetStoredPara(CStitchLine& para, CStitchLineData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    double m_dSpacing = 0.40;
    double m_dStitchLength = 1.80;
    CStitchLineData m_LoadFlags;
    CStitchLineData m_ChangeFlags;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editStitchLength = nullptr;
};

// Three of the four settings have an edit, while the drop type goes with a set of radio buttons.
class CStitchGridDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchGridDlg(QWidget* parent = nullptr);
    void SetPara(CStitchGrid para, CStitchGridData flags);
    void UpdatePara(CStitchGrid para, CStitchGridData flags);
    void GetPara(CStitchGrid& para, CStitchGridData& flags);
    void GetStoredPara(CStitchGrid& para, CStitchGridData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    int m_nDropType = 0;
    double m_dSpacing = 1.80;
    double m_dStitchLength = 2.00;
    // Held as an int, so a fraction cannot be kept: 45.5 would be stored as 45.
    int m_nSecondAngle = 90;
    CStitchGridData m_LoadFlags;
    CStitchGridData m_ChangeFlags;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editStitchLength = nullptr;
    CGeneralEdit* m_editAngle = nullptr;
    // The empty braces make all three pointers null. Valid indexes are 0 to 2, so a drop type from
    // a record needs a range check before it is used as an index here.
    QRadioButton* m_radioDrop[3] = {};
};

// The largest of these panels: seven of its nine settings have an edit, and the other two go with
// a check box and a combo.
class CStitchContourDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchContourDlg(QWidget* parent = nullptr);
    void SetPara(CStitchContour para, CStitchContourData flags);
    void UpdatePara(CStitchContour para, CStitchContourData flags);
    void GetPara(CStitchContour& para, CStitchContourData& flags);
    void GetStoredPara(CStitchContour& para, CStitchContourData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    // There is no default argument, so each caller has to state which case it is in.
    void ShowValues(bool fromInit);
    void ReadEdits();

    int m_bChordSpacing = 0;
    int m_nTipType = 0;
    double m_dStitchLength = 4.00;
    double m_dSpacing = 0.40;
    double m_dOffsetFactor = 0.25;
    // An int, while m_dOffsetFactor is a double, so the two factors do not mix: 0.25 stored here
    // would become 0.
    int m_nRandomFactor = 50;
    double m_dChisel = 0.80;
    double m_dMinStitch = 0.50;
    double m_dChordDistance = 0.05;
    CStitchContourData m_LoadFlags;
    CStitchContourData m_ChangeFlags;
    CGeneralEdit* m_editStitchLength = nullptr;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editOffsetFactor = nullptr;
    CGeneralEdit* m_editRandomFactor = nullptr;
    CGeneralEdit* m_editChisel = nullptr;
    CGeneralEdit* m_editMinStitch = nullptr;
    CGeneralEdit* m_editChordDistance = nullptr;
    QCheckBox* m_checkChord = nullptr;
    QComboBox* m_comboTip = nullptr;
};

// The record and flag types are spelled CStitchStippling, not CStitchStipple, which matters when
// searching for their users.
class CStitchStippleDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchStippleDlg(QWidget* parent = nullptr);
    void SetPara(CStitchStippling para, CStitchStipplingData flags);
    void UpdatePara(CStitchStippling para, CStitchStipplingData flags);
    void GetPara(CStitchStippling& para, CStitchStipplingData& flags);
    void GetStoredPara(CStitchStippling& para, CStitchStipplingData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    double m_dRingSpacing = 3.00;
    int m_nCurveType = 0;
    double m_dRingToOutline = 3.00;
    int m_bFillOutline = 0;
    double m_dStitchLength = 1.50;
    double m_dMinLength = 0.80;
    double m_dChordHeight = 0.05;
    CStitchStipplingData m_LoadFlags;
    CStitchStipplingData m_ChangeFlags;
    // The edits are declared in a different order from the values above, so pair them by name and
    // not by position.
    CGeneralEdit* m_editStitchLength = nullptr;
    CGeneralEdit* m_editMinLength = nullptr;
    CGeneralEdit* m_editChordHeight = nullptr;
    CGeneralEdit* m_editRingSpacing = nullptr;
    CGeneralEdit* m_editRingToOutline = nullptr;
    QComboBox* m_comboCurve = nullptr;
    QCheckBox* m_checkFillOutline = nullptr;
};

class CStitchTowel2Dlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchTowel2Dlg(QWidget* parent = nullptr);
    void SetPara(CStitchTowel2 para, CStitchTowel2Data flags);
    void UpdatePara(CStitchTowel2 para, CStitchTowel2Data flags);
    void GetPara(CStitchTowel2& para, CStitchTowel2Data& flags);
    void GetStoredPara(CStitchTowel2& para, CStitchTowel2Data& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    double m_dSpacing = 1.60;
    double m_dStitchLength = 0.40;
    double m_dUnderlayLength = 4.00;
    double m_dEdgeSpacing = 1.60;
    CStitchTowel2Data m_LoadFlags;
    CStitchTowel2Data m_ChangeFlags;
    // One slot for each of the four doubles above. A fifth setting needs a larger array as well as
    // a new member.
    CGeneralEdit* m_edit[4] = {};
};
