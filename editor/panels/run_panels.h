// The outline panels of the running stitches: run, triple run, return stitch, rope, sequin run and
// bead run. Every UpdatePara rewrites all controls; the window's end reads every edit.
#pragma once

#include <memory>

#include "common/params/outline_params.h"
#include "panels/panel_mechanics.h"

class CBitmapKeyed;
class CBitmapPickerCombo;
class QRadioButton;

// The machine's stitch limits in 0.01 mm, written by the outline page before the panel is created.
struct CRunMachineLimits {
    // In hundredths of a millimetre, so 1210 stands for 12.10 mm. It is a starting value and holds
    // if the page writes nothing before the panel is created.
    int m_nMaxStitch = 1210;
    // 50 stands for 0.50 mm. A new limit has to be given in the same unit: a plain 1 would mean
    // 0.01 mm, not 1 mm.
    int m_nMinStitch = 50;
    int m_nMaxJump = 700;  // kept for the page; no edit uses it
};

// CParaPanel has to stay first in the base list, because Qt's meta-object compiler takes the first
// base as the QObject one; CRunMachineLimits is plain data. Inheriting the limits makes them
// public members of the panel, so the page can write them straight into it between construction
// and the building of the controls.
class CStitchRunDlg : public CParaPanel, public CRunMachineLimits {
    Q_OBJECT
public:
    explicit CStitchRunDlg(QWidget* parent = nullptr);
    // Record and flags come in by value here and in UpdatePara, so the panel works on its own
    // copies and the caller's record changes only through the reference arguments of GetPara and
    // GetStoredPara.
    void SetPara(CStitchRun para, CStitchRunData flags);
    void UpdatePara(CStitchRun para, CStitchRunData flags);
    // Not const, unlike GetStoredPara: a const method cannot call ReadEdits, so text still
    // standing in an edit can reach the caller only by way of this one.
    void GetPara(CStitchRun& para, CStitchRunData& flags);
    void GetStoredPara(CStitchRun& para, CStitchRunData& flags) const;
    // Drops only the marks of what was edited. The values, the load flags and the controls stay as
    // they are.
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues(bool fromInit);
    void ReadEdits();
    void EnableVariable(bool on);

    // The offset, random and swing values have no control here; they pass through.
    CStitchRun m_Para;
    // These four doubles stand beside m_Para, which keeps a whole record of its own. A field held
    // in both places has two copies, so code that fills a record must take care which one it
    // writes last.
    double m_dStitchLength = 3.00;
    double m_dMinLength = 0.60;
    double m_dChordHeight = 0.07;
    double m_dRotateDistance = 0.0;
    // Load flags and change flags share one type but answer different questions: the first come in
    // with the record, the second go out with it and are cleared by ClearChangeFlags. Mixing them
    // up still compiles.
    CStitchRunData m_LoadFlags;
    CStitchRunData m_ChangeFlags;
    // The control pointers are null until the controls are built, so code that can run earlier has
    // to check for that before it uses them.
    CGeneralEdit* m_editStitchLength = nullptr;
    CGeneralEdit* m_editMinLength = nullptr;
    CGeneralEdit* m_editChordHeight = nullptr;
    CGeneralEdit* m_editRepeatCount = nullptr;
    CGeneralEdit* m_editRotateDistance = nullptr;
    CGeneralEdit* m_editOffsetRatio = nullptr;
    QCheckBox* m_checkVariable = nullptr;
};

// Has no record member: each field is held singly, so a field added to CStitchThreeRun needs a
// member here as well, or its value is lost between load and read.
class CStitchThreeRunDlg : public CParaPanel, public CRunMachineLimits {
    Q_OBJECT
public:
    explicit CStitchThreeRunDlg(QWidget* parent = nullptr);
    void SetPara(CStitchThreeRun para, CStitchThreeRunData flags);
    void UpdatePara(CStitchThreeRun para, CStitchThreeRunData flags);
    void GetPara(CStitchThreeRun& para, CStitchThreeRunData& flags);
    void GetStoredPara(CStitchThreeRun& para, CStitchThreeRunData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    // The position in this list is not the repeat count: entry 0 is 3 and entry 6 is 15. The
    // default of m_nRepeatCount, 3, is the first entry and must stay in the list to be selectable.
    static constexpr int kRepeatValues[] = {3, 5, 7, 9, 11, 13, 15};

protected:
    void InitControls() override;

private:
    void ShowValues(bool fromInit);
    void ReadEdits();
    void EnableVariable(bool on);

    int m_bVariableLength = 0;
    int m_nRepeatCount = 3;
    int m_nRepeatType = 0;  // no control: passes through
    double m_dStitchLength = 3.00;
    double m_dMinLength = 0.60;
    double m_dChordHeight = 0.10;
    int m_nIntervalRepeat = 0;
    CStitchThreeRunData m_LoadFlags;
    CStitchThreeRunData m_ChangeFlags;
    CGeneralEdit* m_editStitchLength = nullptr;
    CGeneralEdit* m_editMinLength = nullptr;
    CGeneralEdit* m_editChordHeight = nullptr;
    CGeneralEdit* m_editInterval = nullptr;
    QComboBox* m_comboRepeat = nullptr;
    QCheckBox* m_checkVariable = nullptr;
};

// Does not inherit CRunMachineLimits, so the outline page has no stitch limits to write into this
// panel.
class CStitchRepeatRunDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchRepeatRunDlg(QWidget* parent = nullptr);
    void SetPara(CStitchRepeatRun para, CStitchRepeatRunData flags);
    void UpdatePara(CStitchRepeatRun para, CStitchRepeatRunData flags);
    void GetPara(CStitchRepeatRun& para, CStitchRepeatRunData& flags);
    void GetStoredPara(CStitchRepeatRun& para, CStitchRepeatRunData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    // Two choices only, 3 at position 0 and 5 at position 1. A position must be turned into its
    // value before it goes to m_nRoundTrips, whose default is the first entry.
    static constexpr int kRoundTrips[] = {3, 5};

protected:
    void InitControls() override;

private:
    void ShowValues(bool fromInit);
    void ReadEdits();

    int m_nRoundTrips = 3;
    double m_dStitchLength = 3.00;
    double m_dMinLength = 0.60;
    double m_dChordHeight = 0.07;
    double m_dThickness = 0.20;
    int m_nOverlap = 50;
    CStitchRepeatRunData m_LoadFlags;
    CStitchRepeatRunData m_ChangeFlags;
    CGeneralEdit* m_editStitchLength = nullptr;
    CGeneralEdit* m_editMinLength = nullptr;
    CGeneralEdit* m_editChordHeight = nullptr;
    CGeneralEdit* m_editThickness = nullptr;
    CGeneralEdit* m_editOverlap = nullptr;
    QComboBox* m_comboTrips = nullptr;
};

// All of its fields are held singly, without a copy of the record, and like the return stitch it
// carries no machine limits.
class CStitchRopeRunDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchRopeRunDlg(QWidget* parent = nullptr);
    void SetPara(CStitchRopeRun para, CStitchRopeRunData flags);
    void UpdatePara(CStitchRopeRun para, CStitchRopeRunData flags);
    void GetPara(CStitchRopeRun& para, CStitchRopeRunData& flags);
    void GetStoredPara(CStitchRopeRun& para, CStitchRopeRunData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    // A new panel starts as triple. The two values 0 and 1 also fit the two places of m_radioType,
    // so a third type would need a larger array.
    int m_nRopeType = 1;  // 0 single, 1 triple
    double m_dSpacing = 3.00;
    int m_nAngle = 50;
    double m_dStitchThickness = 2.00;
    double m_dThickness = 0.40;
    CStitchRopeRunData m_LoadFlags;
    CStitchRopeRunData m_ChangeFlags;
    CGeneralEdit* m_editStitchThickness = nullptr;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editAngle = nullptr;
    CGeneralEdit* m_editThickness = nullptr;
    // The empty braces set both pointers to null, as the initialisers of the single pointers do.
    QRadioButton* m_radioType[2] = {};
};

// Sequin run. Its edit limits are fixed: it holds no machine limits.
class CStitchSequinRunDlg : public CParaPanel {
    Q_OBJECT
public:
    static constexpr int kStyleCount = 30;
    // Both ends count: 56 - 30 + 1 = 27. A position from 0 to 26 and a code from 30 to 56 are
    // therefore different numbers, and 30 lies between them.
    static constexpr int kTypeCount = 27;  // codes 30 to 56

    explicit CStitchSequinRunDlg(QWidget* parent = nullptr);
    // Declared here and defined where CBitmapKeyed is a complete type. m_StyleBitmaps owns an
    // array of that class, which this header only forward declares, and deleting the array needs
    // the full definition; an implicit destructor would fail to compile in files that include only
    // this header.
    ~CStitchSequinRunDlg() override;
    void SetPara(CStitchSequinRun para, CStitchSequinRunData flags);
    void UpdatePara(CStitchSequinRun para, CStitchSequinRunData flags);
    void GetPara(CStitchSequinRun& para, CStitchSequinRunData& flags);
    // Writes the stored values; the spacing of the styles without spacing becomes 0 here too.
    void GetStoredPara(CStitchSequinRun& para, CStitchSequinRunData& flags);
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    // The styles 15, 16, 19 and 20 place their sequins without a spacing.
    static bool StyleHasNoSpacing(int style);

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();
    void OnTypeChosen(int index);

    CStitchSequinRun m_Para;  // style, type, split, keep vertex and the custom tables
    double m_dSpacing = 3.00;
    double m_dOuterDistance = 0.20;
    double m_dLinkLength = 3.50;
    CStitchSequinRunData m_LoadFlags;
    CStitchSequinRunData m_ChangeFlags;
    std::unique_ptr<CBitmapKeyed[]> m_StyleBitmaps;  // the picker's pictures, for the panel's life
    CBitmapPickerCombo* m_comboStyle = nullptr;
    QComboBox* m_comboType = nullptr;
    QComboBox* m_comboSplit = nullptr;
    QCheckBox* m_checkKeepVertex = nullptr;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editOuterDistance = nullptr;
    CGeneralEdit* m_editLinkLength = nullptr;
};

// The record copy m_Para holds the choices and switches, while spacing and edge distance have
// doubles of their own for the two edits.
class CStitchBeadRunDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CStitchBeadRunDlg(QWidget* parent = nullptr);
    void SetPara(CStitchBeadRun para, CStitchBeadRunData flags);
    void UpdatePara(CStitchBeadRun para, CStitchBeadRunData flags);
    void GetPara(CStitchBeadRun& para, CStitchBeadRunData& flags);
    void GetStoredPara(CStitchBeadRun& para, CStitchBeadRunData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

protected:
    void InitControls() override;

private:
    void ShowValues();
    void ReadEdits();

    CStitchBeadRun m_Para;  // type, split and the three switches
    double m_dSpacing = 4.00;
    double m_dEdgeDistance = 0.30;
    CStitchBeadRunData m_LoadFlags;
    CStitchBeadRunData m_ChangeFlags;
    QComboBox* m_comboType = nullptr;
    QComboBox* m_comboSplit = nullptr;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editEdgeDistance = nullptr;
    QCheckBox* m_checkKeepVertex = nullptr;
    QCheckBox* m_checkCentreNeedle = nullptr;
    QCheckBox* m_checkOffset = nullptr;
};
