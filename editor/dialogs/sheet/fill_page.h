// The fill page: a combo of stitch types over the twelve fill panels, of which only the chosen
// type's panel shows. It serves the object property sheet and the property bar.
#pragma once

#include <vector>

#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "dialogs/sheet/sheet_page.h"

class CParaPanel;
class CStitchSatinDlg;
class CStitchTatamiDlg;
class CStitchSawtoothDlg;
class CStitchECharDlg;
class CStitchLineDlg;
class CStitchContourDlg;
class CStitchGridDlg;
class CStitchMotifDlg;
class CStitchTextureDlg;
class CStitchStippleDlg;
class CStitchTowel2Dlg;
class CStitchFillSequinDlg;

class CPropertyStitchFillDlg : public CSheetPage {
    Q_OBJECT
public:
    explicit CPropertyStitchFillDlg(QWidget* parent = nullptr);

    void SetPara(CStitchFillType para, CStitchFillData flags);
    void UpdatePara(CStitchFillType para, CStitchFillData flags);
    void GetPara(CStitchFillType* para, CStitchFillData* flags);
    void GetStoredPara(CStitchFillType* para, CStitchFillData* flags);
    // The page edits no effect: factory values, every flag 0.
    void GetEffect(CStitchEffect* effect, CStitchEffectData* flags) const;
    void ClearChangeFlags();
    void SetStitchLimits(int maxStitch, int minStitch, int maxJump);
    void OnDestroy() override;

    // Which objects the selection holds; they decide the combo's entries.
    int m_bColumn = 1;
    int m_bComplex = 1;
    int m_bStar = 1;

    int ShownStitchType() const { return m_nStitchType; }
    int TypeChanged() const { return m_bTypeChange; }
    QComboBox* Combo() const { return m_combo; }
    // The panel of a stitch type, null for a type without one.
    CParaPanel* PanelOfType(int type) const;
    // The one panel shown, null when none is.
    CParaPanel* VisiblePanel() const;
    // The stitch types of the combo's items, in item order.
    const std::vector<int>& ItemTypes() const { return m_itemTypes; }

protected:
    void InitControls() override;
    void OnFocusFirst() override;

private:
    void FillCombo();
    // The item of a stitch type: -1 clears the selection, -2 leaves it as it is.
    int ItemOfType(int type) const;
    void SelectType(int type, int loadFlag);
    void ShowSelectedPanel();
    void OnStitchTypeChange();

    int m_nStitchType = FILL_SATIN;
    int m_bTypeLoad = 1;
    int m_bTypeChange = 0;
    CStitchSatinDlg* m_pSatin;
    CStitchTatamiDlg* m_pTatami;
    CStitchSawtoothDlg* m_pSawtooth;
    CStitchECharDlg* m_pEChar;
    CStitchLineDlg* m_pLine;
    CStitchContourDlg* m_pContour;
    CStitchGridDlg* m_pGrid;
    CStitchMotifDlg* m_pMotif;
    CStitchTextureDlg* m_pTexture;
    CStitchStippleDlg* m_pStipple;
    CStitchTowel2Dlg* m_pTowel2;
    CStitchFillSequinDlg* m_pFillSequin;
    int m_nMaxStitch = 1210, m_nMinStitch = 50, m_nMaxJump = 700;
    CStitchEffect m_Effect;
    CStitchEffectData m_EffectFlags;
    QComboBox* m_combo = nullptr;
    std::vector<int> m_itemTypes;
};
