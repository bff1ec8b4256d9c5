// The motif fill panel and the motif-run panel: a motif of the library (group and title) picked
// from two lists or from the library browser, previewed, and sized; picking one writes its natural
// size into the size edits. A keep-ratio switch, shared by all panels of a kind, ties width and
// height to the motif's proportions.
#pragma once

#include "common/params/fill_params.h"
#include "common/params/outline_params.h"
#include "panels/panel_mechanics.h"

class QPushButton;
class CPreviewFrame;

// What the two panels share: the group and motif lists, the preview, the size edits and the rule
// that keeps their ratio.
class CMotifPanelBase : public CParaPanel {
    Q_OBJECT
public:
    explicit CMotifPanelBase(QWidget* parent = nullptr) : CParaPanel(parent) {}

    // ">>": the library browser on the panel's motif.
    void OnLibrary();

    QComboBox* m_comboGroup = nullptr;
    QComboBox* m_comboMotif = nullptr;
    QPushButton* m_btnLibrary = nullptr;
    QCheckBox* m_checkKeepRatio = nullptr;
    CGeneralEdit* m_editWidth = nullptr;
    CGeneralEdit* m_editHeight = nullptr;
    CPreviewFrame* m_pFrame = nullptr;
    double m_dNaturalWidth = 0.0;
    double m_dNaturalHeight = 0.0;

protected:
    // The program-wide keep-ratio switch of the panel's kind.
    virtual int& KeepRatioSetting() = 0;
    virtual int GroupLoadFlag() const = 0;
    virtual int MotifLoadFlag() const = 0;
    // The motif's natural size into the size edits (and spacings).
    virtual void WriteSizeEdits() = 0;
    // The flags of a new motif: group (when asked), motif, the sizes and spacings.
    virtual void SetPickFlags(bool group) = 0;
    // The ratio rule runs on every change (fill) or only while live (run).
    virtual bool RatioOnlyWhileLive() const = 0;
    // A group picked while live enables the motif list (fill only).
    virtual bool GroupEnablesMotifs() const = 0;

    // Builds the lists, the library button, the preview and the two size edits.
    void BuildMotifControls(int groupId, int motifId, int libraryId, int widthId, int heightId, int keepId,
                            int& widthFlag, int& heightFlag);
    void ShowKeepRatio();
    // Group list and titles of the group, selected by the values and load flags.
    void ShowGroupAndMotif(bool refresh);
    void FillMotifs();
    void DrawPreview();
    // Natural sizes into the edits without the edits' own change notices.
    void WriteNaturalSize();
    void OnGroupChosen(int index);
    void OnMotifChosen(int index);
    void FocusPage();

    CString m_strGroup = L"default";
    CString m_strMotif = L"motif001";
    double m_dWidth = 10.24;
    double m_dHeight = 8.96;
    int m_bKeepRatio = 0;
    // Set while the panel writes the size edits itself: no ratio rule then.
    bool m_bRatioWrite = false;

private:
    void OnSizeTyped(bool width);
    int* m_pWidthFlag = nullptr;
    int* m_pHeightFlag = nullptr;
};

class CStitchMotifDlg : public CMotifPanelBase {
    Q_OBJECT
public:
    explicit CStitchMotifDlg(QWidget* parent = nullptr);

    void SetPara(CStitchMotif para, CStitchMotifData flags);
    void UpdatePara(CStitchMotif para, CStitchMotifData flags);
    void GetPara(CStitchMotif& para, CStitchMotifData& flags);
    void GetStoredPara(CStitchMotif& para, CStitchMotifData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    CGeneralEdit* m_editHSpacing = nullptr;  // 3323
    CGeneralEdit* m_editVSpacing = nullptr;  // 3324
    QComboBox* m_comboHArrange = nullptr;    // 3327
    QComboBox* m_comboVArrange = nullptr;    // 3328

protected:
    void InitControls() override;
    int& KeepRatioSetting() override;
    int GroupLoadFlag() const override { return m_LoadFlags.m_bGroup; }
    int MotifLoadFlag() const override { return m_LoadFlags.m_bMotif; }
    void WriteSizeEdits() override;
    void SetPickFlags(bool group) override;
    bool RatioOnlyWhileLive() const override { return false; }
    bool GroupEnablesMotifs() const override { return true; }

private:
    void ShowValues(bool refresh);
    void ReadEdits();

    int m_nHArrange = 0;
    int m_nVArrange = 0;
    double m_dHSpacing = 10.24;
    double m_dVSpacing = 8.96;
    CStitchMotifData m_LoadFlags;
    CStitchMotifData m_ChangeFlags;
};

class CStitchMotifRunDlg : public CMotifPanelBase {
    Q_OBJECT
public:
    explicit CStitchMotifRunDlg(QWidget* parent = nullptr);

    void SetPara(CStitchMotifRun para, CStitchMotifRunData flags);
    void UpdatePara(CStitchMotifRun para, CStitchMotifRunData flags);
    void GetPara(CStitchMotifRun& para, CStitchMotifRunData& flags);
    void GetStoredPara(CStitchMotifRun& para, CStitchMotifRunData& flags) const;
    void ClearChangeFlags() { m_ChangeFlags.SetAll(0); }
    void OnDestroy() override { ReadEdits(); }

    CGeneralEdit* m_editSpacing = nullptr;       // 3405
    CGeneralEdit* m_editDensityLevel = nullptr;  // 3406
    QComboBox* m_comboHArrange = nullptr;        // 3409
    QComboBox* m_comboVArrange = nullptr;        // 3410
    QComboBox* m_comboDensityType = nullptr;     // 3411
    QCheckBox* m_checkKeepFirst = nullptr;       // 3412
    QCheckBox* m_checkKeepLast = nullptr;        // 3413
    QCheckBox* m_checkFireworks = nullptr;       // 3415

protected:
    void InitControls() override;
    int& KeepRatioSetting() override;
    int GroupLoadFlag() const override { return m_LoadFlags.m_bGroup; }
    int MotifLoadFlag() const override { return m_LoadFlags.m_bMotif; }
    void WriteSizeEdits() override;
    void SetPickFlags(bool group) override;
    bool RatioOnlyWhileLive() const override { return true; }
    bool GroupEnablesMotifs() const override { return false; }

private:
    void ShowValues(bool refresh);
    void ReadEdits();

    int m_bKeepFirst = 1;
    int m_bKeepLast = 1;
    int m_bFireworks = 0;
    int m_nHArrange = 0;
    int m_nVArrange = 0;
    int m_nDensityType = 0;
    int m_nDensityLevel = 30;
    double m_dSpacing = 10.24;
    CStitchMotifRunData m_LoadFlags;
    CStitchMotifRunData m_ChangeFlags;
};
