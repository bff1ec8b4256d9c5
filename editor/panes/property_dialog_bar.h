// The object property pane: the stitch parameters and effects of the selected objects (or the
// design's defaults for new objects when nothing editable is selected) on two tab strips sharing
// one place, with Effects (switch strips), Save (make the values the template) and Apply.
#pragma once

#include <QDockWidget>

#include "panels/panel_mechanics.h"

class CNrvStyle;
class CTabCtrlComplex;
class CPropertyLinkDlg;
class CPropertyStitchFillDlg;
class CPropertyStitchOutlineDlg;
class CPropertySpecialDlg;
class CEffectUnderlayDlg;
class CEffectCompensateDlg;
class CEffectJumpDlg;
class CEffectSawtoothDlg;
class CEffectShortDlg;
class CEffectDegradeDlg;
class CEffectTextureDlg;
class CEffectDefSplitDlg;
class CEffectSmartAngleDlg;
class QPushButton;
struct STITCH_DEFAULTS;
struct STITCH_DEFAULTS_DATA;

class CPropertyDialogBar : public QDockWidget, public CParaHost {
    Q_OBJECT
public:
    // Page codes of SetStyle and GetCurrentPage.
    enum {
        PAGE_LINK = 0,
        PAGE_FILL = 1,
        PAGE_OUTLINE = 2,
        PAGE_NONE = 3,
        PAGE_UNDERLAY = 4,
        PAGE_COMPENSATE = 5,
        PAGE_JUMP = 6,  // to 12: the effects strip's tabs in order
        PAGE_CORNER = 12,
        PAGE_LETTERS = 13,
        PAGE_CENTRIC = 14,
        PAGE_VECTOR = 15,
        PAGE_IMAGE = 16,
        PAGE_OTHER = 17,
    };
    enum { ID_APPLY = 5201, ID_SAVE = 5202, ID_EFFECTS = 5203 };

    explicit CPropertyDialogBar(const QString& title, QWidget* parent = nullptr);
    ~CPropertyDialogBar() override;

    // Attaches the design, turns to the page code's tab (force: an explicit request rather than a
    // choice from the selection), then fills the pages. A null design detaches and does nothing else.
    void SetStyle(CNrvStyle* style, int page, int force);
    // The frame's entry: the same for the active design.
    void SelectPage(int page, int force);
    CNrvStyle* GetStyle() const { return m_pStyle; }
    // The code of the tab shown; -1 for none.
    int GetCurrentPage() const;

    void OnApply();
    void OnSaveTemplate();
    void OnToggleEffects();
    void OnPropertyChanged();
    void OnPropertyApply();

    void OnParaChanged() override { OnPropertyChanged(); }
    void OnParaApply() override { OnPropertyApply(); }

    int IsModified() const { return m_bModified; }
    int IsEffectsShown() const { return m_bEffectsShown; }

    CTabCtrlComplex* ParamStrip() const { return m_tabParam; }
    CTabCtrlComplex* EffectStrip() const { return m_tabEffect; }
    CPropertyLinkDlg* LinkPage() const { return m_dlgLink; }
    CPropertyStitchFillDlg* FillPage() const { return m_dlgFill; }
    CPropertyStitchOutlineDlg* OutlinePage() const { return m_dlgOutline; }
    CPropertySpecialDlg* SpecialPage() const { return m_dlgSpecial; }
    CEffectUnderlayDlg* UnderlayPage() const { return m_dlgUnderlay; }
    CEffectCompensateDlg* CompensatePage() const { return m_dlgCompensate; }
    CEffectJumpDlg* JumpPage() const { return m_dlgJump; }
    CEffectSawtoothDlg* SawtoothPage() const { return m_dlgSawtooth; }
    CEffectShortDlg* ShortPage() const { return m_dlgShort; }
    CEffectDegradeDlg* DegradePage() const { return m_dlgDegrade; }
    CEffectTextureDlg* TexturePage() const { return m_dlgTexture; }
    CEffectDefSplitDlg* DefSplitPage() const { return m_dlgDefSplit; }
    CEffectSmartAngleDlg* CornerPage() const { return m_dlgCorner; }
    QPushButton* Button(int id) const;

    // Places strips and buttons for a body of cx by cy pixels.
    void OnSize(int cx, int cy);

private:
    class Body;

    void OnCreate();
    void OnInitDialog();
    void SetModified(int modified);
    void UpdateButtons();
    void ShowParamStrip();
    void ShowEffectStrip();
    void SwitchTab(int page, int force);

    // property_bar_fill.cpp
    void FillPages(int page);
    // Drops what was typed and not applied: every page shows the values of the last fill again.
    void RevertEdits();
    void FillFromSelection();
    void FillFromDefaults(int page);
    // property_bar_apply.cpp: applies the pages' edits; entry clears m_bModified at its end.
    void ApplyEdits(bool entry);
    // Every page's values into the records, whatever the selection.
    void ReadAllPages(STITCH_DEFAULTS& records, STITCH_DEFAULTS_DATA& flags);

    int m_bInitialized = 0;
    int m_bEffectsShown = 0;
    int m_bModified = 0;
    int m_nFilledPage = -1;  // the page code the pages were last filled for
    CNrvStyle* m_pStyle = nullptr;

    Body* m_pBody = nullptr;
    CTabCtrlComplex* m_tabParam = nullptr;
    CPropertyLinkDlg* m_dlgLink = nullptr;
    CPropertyStitchFillDlg* m_dlgFill = nullptr;
    CPropertyStitchOutlineDlg* m_dlgOutline = nullptr;
    CPropertySpecialDlg* m_dlgSpecial = nullptr;
    CEffectUnderlayDlg* m_dlgUnderlay = nullptr;
    CEffectCompensateDlg* m_dlgCompensate = nullptr;
    int m_hTabLink = 0, m_hTabFill = 0, m_hTabOutline = 0, m_hTabOther = 0, m_hTabUnderlay = 0,
        m_hTabCompensate = 0;
    CTabCtrlComplex* m_tabEffect = nullptr;
    CEffectJumpDlg* m_dlgJump = nullptr;
    CEffectSawtoothDlg* m_dlgSawtooth = nullptr;
    CEffectShortDlg* m_dlgShort = nullptr;
    CEffectDegradeDlg* m_dlgDegrade = nullptr;
    CEffectTextureDlg* m_dlgTexture = nullptr;
    CEffectDefSplitDlg* m_dlgDefSplit = nullptr;
    CEffectSmartAngleDlg* m_dlgCorner = nullptr;
    int m_hTabJump = 0, m_hTabSawtooth = 0, m_hTabShort = 0, m_hTabDegrade = 0, m_hTabTexture = 0,
        m_hTabDefSplit = 0, m_hTabCorner = 0;
    QPushButton* m_btnApply = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnEffects = nullptr;
};
