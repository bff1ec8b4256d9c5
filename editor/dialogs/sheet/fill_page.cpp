/*
 * Lets the user pick a stitch type from a combo and edit its parameters on the matching panel. All
 * twelve panels exist from construction and each holds its own part of the parameters, so values
 * can be passed in before the page has controls and a type keeps its settings while another is
 * shown. The selection flags m_bColumn, m_bComplex and m_bStar decide the entries, and m_itemTypes
 * maps combo positions back to types. FillCombo has to run before SelectType, and SelectType
 * before ShowSelectedPanel, which takes the type from the combo. User choices set m_bTypeChange
 * and are reported through SendParaChanged.
 */
#include "dialogs/sheet/fill_page.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "panels/fill_panels.h"
#include "panels/fill_sequin_panel.h"
#include "panels/motif_panels.h"
#include "panels/satin_panel.h"
#include "panels/tatami_panel.h"
#include "panels/texture_panel.h"

namespace {

// Pairs a stitch type with the text id of its combo entry. The order within the tables below is
// the order of the entries.
struct FILL_ITEM {
    int type;
    int text;
};
// Offered for any selection other than one of star objects alone; the two tables after it are
// added for column and complex objects. No type stands in two tables, which keeps the entries free
// of duplicates.
constexpr FILL_ITEM kAlways[] = {{1, 50000}, {3, 50002}, {2, 50001}, {4, 50003}, {10, 50008}};
constexpr FILL_ITEM kColumnItems[] = {{11, 50009}, {12, 50010}};
constexpr FILL_ITEM kComplexItems[] = {{9, 50007}, {6, 50005}, {8, 50006}, {14, 50011}, {15, 50020}};

// Has to agree with PanelOfType. ItemOfType uses it to tell a known type that is merely not listed
// from an unknown one.
bool HasPanel(int type) { return type >= 1 && type <= 15 && type != 5 && type != 7 && type != 13; }

}  // namespace

CPropertyStitchFillDlg::CPropertyStitchFillDlg(QWidget* parent) : CSheetPage(parent)
{
    m_EffectFlags.SetAll(0);
    m_pSatin = new CStitchSatinDlg(this);
    m_pTatami = new CStitchTatamiDlg(this);
    m_pSawtooth = new CStitchSawtoothDlg(this);
    m_pEChar = new CStitchECharDlg(this);
    m_pLine = new CStitchLineDlg(this);
    m_pContour = new CStitchContourDlg(this);
    m_pGrid = new CStitchGridDlg(this);
    m_pMotif = new CStitchMotifDlg(this);
    m_pTexture = new CStitchTextureDlg(this);
    m_pStipple = new CStitchStippleDlg(this);
    m_pTowel2 = new CStitchTowel2Dlg(this);
    m_pFillSequin = new CStitchFillSequinDlg(this);
    // An explicit hide stops Qt from showing the panels along with the page. Only direct children
    // are taken, so anything nested inside a panel keeps its own state.
    for (CParaPanel* panel : findChildren<CParaPanel*>(Qt::FindDirectChildrenOnly)) panel->hide();
}

CParaPanel* CPropertyStitchFillDlg::PanelOfType(int type) const
{
    switch (type) {
    case FILL_SATIN: return m_pSatin;
    case FILL_TATAMI: return m_pTatami;
    case FILL_SAWTOOTH: return m_pSawtooth;
    case FILL_ECHAR: return m_pEChar;
    case FILL_LINE: return m_pLine;
    case FILL_CONTOUR: return m_pContour;
    case FILL_GRID: return m_pGrid;
    case FILL_MOTIF: return m_pMotif;
    case FILL_TEXTURE: return m_pTexture;
    case FILL_STIPPLING: return m_pStipple;
    case FILL_TOWEL2: return m_pTowel2;
    case FILL_SEQUIN: return m_pFillSequin;
    default: return nullptr;
    }
}

// Asks isHidden rather than isVisible, so the answer also holds while the page itself is not on
// screen. ShowSelectedPanel hides every panel before showing one, so the first hit is the only
// one.
CParaPanel* CPropertyStitchFillDlg::VisiblePanel() const
{
    for (int type = 1; type <= 15; ++type)
        if (CParaPanel* panel = PanelOfType(type); panel && !panel->isHidden()) return panel;
    return nullptr;
}

// Stores without touching the combo or the visible panel; InitControls later selects from
// m_nStitchType and m_bTypeLoad. On a page that already has controls, UpdatePara is the one that
// brings them along.
void CPropertyStitchFillDlg::SetPara(CStitchFillType para, CStitchFillData flags)
{
    m_nStitchType = para.m_nStitchType;
    m_bTypeLoad = flags.m_bStitchType;
    m_pSatin->SetPara(para.m_Satin, flags.m_Satin);
    m_pTatami->SetPara(para.m_Tatami, flags.m_Tatami);
    m_pSawtooth->SetPara(para.m_Sawtooth, flags.m_Sawtooth);
    m_pEChar->SetPara(para.m_EChar, flags.m_EChar);
    m_pLine->SetPara(para.m_Line, flags.m_Line);
    m_pContour->SetPara(para.m_Contour, flags.m_Contour);
    m_pGrid->SetPara(para.m_Grid, flags.m_Grid);
    m_pMotif->SetPara(para.m_Motif, flags.m_Motif);
    m_pTexture->SetPara(para.m_Texture, flags.m_Texture);
    m_pStipple->SetPara(para.m_Stippling, flags.m_Stippling);
    m_pTowel2->SetPara(para.m_Towel2, flags.m_Towel2);
    m_pFillSequin->SetPara(para.m_FillSequin, flags.m_FillSequin);
}

void CPropertyStitchFillDlg::UpdatePara(CStitchFillType para, CStitchFillData flags)
{
    m_bTypeLoad = flags.m_bStitchType;
    m_bLive = 0;
    m_bTypeChange = 0;
    m_pSatin->UpdatePara(para.m_Satin, flags.m_Satin);
    m_pTatami->UpdatePara(para.m_Tatami, flags.m_Tatami);
    m_pSawtooth->UpdatePara(para.m_Sawtooth, flags.m_Sawtooth);
    m_pEChar->UpdatePara(para.m_EChar, flags.m_EChar);
    m_pLine->UpdatePara(para.m_Line, flags.m_Line);
    m_pContour->UpdatePara(para.m_Contour, flags.m_Contour);
    m_pGrid->UpdatePara(para.m_Grid, flags.m_Grid);
    m_pMotif->UpdatePara(para.m_Motif, flags.m_Motif);
    m_pTexture->UpdatePara(para.m_Texture, flags.m_Texture);
    m_pStipple->UpdatePara(para.m_Stippling, flags.m_Stippling);
    m_pTowel2->UpdatePara(para.m_Towel2, flags.m_Towel2);
    m_pFillSequin->UpdatePara(para.m_FillSequin, flags.m_FillSequin);
    if (IsCreated()) {
        // The selection flags may have changed, so the entries are rebuilt first and the previous
        // type is selected again. m_nStitchType still holds that previous type here, which the
        // comparison below relies on.
        FillCombo();
        SelectType(m_nStitchType, 1);
        // Panels are switched only for a different type, because ShowSelectedPanel also moves the
        // focus.
        if (para.m_nStitchType != m_nStitchType) {
            m_nStitchType = para.m_nStitchType;
            SelectType(m_nStitchType, m_bTypeLoad);
            ShowSelectedPanel();
        }
        // A mixed selection before hid every panel: the listed type's panel shows again, without
        // taking the keys from the design.
        const int item = m_combo->currentIndex();
        // Say type 1 replaced type 3 with load flag 0: the combo went to -1 and all panels were
        // hidden. A later update with type 1 skips the branch above, and only this step brings the
        // panel back.
        if (!VisiblePanel() && item >= 0 && item < (int)m_itemTypes.size())
            if (CParaPanel* panel = PanelOfType(m_itemTypes[item])) panel->show();
        m_bLive = 1;
    } else {
        m_nStitchType = para.m_nStitchType;
    }
}

// Collects from all twelve panels, not just the shown one, so edits made under a type chosen
// earlier are delivered too. Both pointers are required; if either is null nothing is written.
void CPropertyStitchFillDlg::GetPara(CStitchFillType* para, CStitchFillData* flags)
{
    if (!para || !flags) return;
    para->m_nStitchType = m_nStitchType;
    flags->m_bStitchType = m_bTypeChange;
    m_pSatin->GetPara(para->m_Satin, flags->m_Satin);
    m_pTatami->GetPara(para->m_Tatami, flags->m_Tatami);
    m_pSawtooth->GetPara(para->m_Sawtooth, flags->m_Sawtooth);
    m_pEChar->GetPara(para->m_EChar, flags->m_EChar);
    m_pLine->GetPara(para->m_Line, flags->m_Line);
    m_pContour->GetPara(para->m_Contour, flags->m_Contour);
    m_pGrid->GetPara(para->m_Grid, flags->m_Grid);
    m_pMotif->GetPara(para->m_Motif, flags->m_Motif);
    m_pTexture->GetPara(para->m_Texture, flags->m_Texture);
    m_pStipple->GetPara(para->m_Stippling, flags->m_Stippling);
    m_pTowel2->GetPara(para->m_Towel2, flags->m_Towel2);
    m_pFillSequin->GetPara(para->m_FillSequin, flags->m_FillSequin);
}

// The same walk as GetPara, but through each panel's GetStoredPara.
void CPropertyStitchFillDlg::GetStoredPara(CStitchFillType* para, CStitchFillData* flags)
{
    if (!para || !flags) return;
    para->m_nStitchType = m_nStitchType;
    flags->m_bStitchType = m_bTypeChange;
    m_pSatin->GetStoredPara(para->m_Satin, flags->m_Satin);
    m_pTatami->GetStoredPara(para->m_Tatami, flags->m_Tatami);
    m_pSawtooth->GetStoredPara(para->m_Sawtooth, flags->m_Sawtooth);
    m_pEChar->GetStoredPara(para->m_EChar, flags->m_EChar);
    m_pLine->GetStoredPara(para->m_Line, flags->m_Line);
    m_pContour->GetStoredPara(para->m_Contour, flags->m_Contour);
    m_pGrid->GetStoredPara(para->m_Grid, flags->m_Grid);
    m_pMotif->GetStoredPara(para->m_Motif, flags->m_Motif);
    m_pTexture->GetStoredPara(para->m_Texture, flags->m_Texture);
    m_pStipple->GetStoredPara(para->m_Stippling, flags->m_Stippling);
    m_pTowel2->GetStoredPara(para->m_Towel2, flags->m_Towel2);
    m_pFillSequin->GetStoredPara(para->m_FillSequin, flags->m_FillSequin);
}

void CPropertyStitchFillDlg::GetEffect(CStitchEffect* effect, CStitchEffectData* flags) const
{
    if (effect) *effect = m_Effect;
    if (flags) *flags = m_EffectFlags;
}

// Covers every panel, hidden ones included; one left out would go on reporting old edits as new.
// The values themselves stay.
void CPropertyStitchFillDlg::ClearChangeFlags()
{
    m_bTypeChange = 0;
    m_pSatin->ClearChangeFlags();
    m_pTatami->ClearChangeFlags();
    m_pSawtooth->ClearChangeFlags();
    m_pEChar->ClearChangeFlags();
    m_pLine->ClearChangeFlags();
    m_pContour->ClearChangeFlags();
    m_pGrid->ClearChangeFlags();
    m_pMotif->ClearChangeFlags();
    m_pTexture->ClearChangeFlags();
    m_pStipple->ClearChangeFlags();
    m_pTowel2->ClearChangeFlags();
    m_pFillSequin->ClearChangeFlags();
    m_EffectFlags.SetAll(0);
}

void CPropertyStitchFillDlg::SetStitchLimits(int maxStitch, int minStitch, int maxJump)
{
    m_nMaxStitch = maxStitch;
    m_nMinStitch = minStitch;
    m_nMaxJump = maxJump;
}

void CPropertyStitchFillDlg::OnDestroy()
{
    // Panels get their controls in InitControls, so on a page that was never opened none is
    // created and nothing is done.
    for (int type = 1; type <= 15; ++type)
        if (CParaPanel* panel = PanelOfType(type); panel && panel->IsCreated()) panel->OnDestroy();
}

void CPropertyStitchFillDlg::FillCombo()
{
    m_itemTypes.clear();
    // Star objects alone offer the single sawtooth type. With columns only there are 5 + 2 = 7
    // entries, and with all three flags set 5 + 2 + 5 = 12.
    if (m_bStar && !m_bColumn && !m_bComplex) {
        m_itemTypes.push_back(FILL_SAWTOOTH);
    } else {
        for (const FILL_ITEM& item : kAlways) m_itemTypes.push_back(item.type);
        if (m_bColumn)
            for (const FILL_ITEM& item : kColumnItems) m_itemTypes.push_back(item.type);
        if (m_bComplex)
            for (const FILL_ITEM& item : kComplexItems) m_itemTypes.push_back(item.type);
    }
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    for (int type : m_itemTypes) {
        // Only types were collected above, so the text id is looked up in all three tables.
        int text = 0;
        for (const FILL_ITEM& item : kAlways)
            if (item.type == type) text = item.text;
        for (const FILL_ITEM& item : kColumnItems)
            if (item.type == type) text = item.text;
        for (const FILL_ITEM& item : kComplexItems)
            if (item.type == type) text = item.text;
        m_combo->addItem(g_SheetText(text), type);
    }
    // Adding to an empty combo makes Qt select the first entry. That is undone here, so that a
    // type SelectType cannot find leaves no entry selected by accident.
    m_combo->setCurrentIndex(-1);
}

// With m_bColumn at 0, type 11 is not listed but has a panel, so the result is -2.
int CPropertyStitchFillDlg::ItemOfType(int type) const
{
    for (size_t i = 0; i < m_itemTypes.size(); ++i)
        if (m_itemTypes[i] == type) return (int)i;
    // A fill type this selection cannot list keeps what is selected; an unknown one clears it.
    return HasPanel(type) || type == FILL_TOOTHBRUSH || type == FILL_TOWEL ? -2 : -1;
}

// Moves only the combo; the type member and the panels stay as they are until ShowSelectedPanel. A
// load flag of 0 means there is no common type to show, so the combo goes blank.
void CPropertyStitchFillDlg::SelectType(int type, int loadFlag)
{
    const QSignalBlocker block(m_combo);
    if (!loadFlag) {
        m_combo->setCurrentIndex(-1);
        return;
    }
    const int item = ItemOfType(type);
    if (item != -2) m_combo->setCurrentIndex(item);
}

void CPropertyStitchFillDlg::ShowSelectedPanel()
{
    for (int type = 1; type <= 15; ++type)
        if (CParaPanel* panel = PanelOfType(type)) panel->hide();
    const int item = m_combo->currentIndex();
    // With nothing selected all panels stay hidden and m_nStitchType keeps its value.
    if (item < 0 || item >= (int)m_itemTypes.size()) return;
    // The combo has the last word on the type. If type 11 arrives at a page showing type 1 and is
    // not listed, the entry stays on type 1 and the member returns to 1.
    m_nStitchType = m_itemTypes[item];
    CParaPanel* panel = PanelOfType(m_nStitchType);
    if (!panel) return;
    panel->show();
    FocusFirstEdit(panel);
}

// The panel follows the choice even when the page is not live; only the flag and the message wait
// for that. Both type and flag are set before the message, so a receiver reading the page finds
// the new state.
void CPropertyStitchFillDlg::OnStitchTypeChange()
{
    ShowSelectedPanel();
    if (!m_bLive) return;
    m_bTypeChange = 1;
    SendParaChanged();
}

void CPropertyStitchFillDlg::InitControls()
{
    m_combo = AddTopCombo(g_SheetText(55010), 3023, 3020);
    FillCombo();
    SelectType(m_nStitchType, m_bTypeLoad);
    // The result of PanelOfType is used unchecked here, so a type without a panel must not be
    // added. The panels share one layout, where hidden ones take no space.
    for (int type : {1, 3, 2, 4, 11, 12, 6, 9, 10, 8, 14, 15}) {
        CParaPanel* panel = PanelOfType(type);
        Layout()->addWidget(panel);
        panel->OnInitDialog();
        panel->hide();
    }
    Layout()->addStretch(1);
    ShowSelectedPanel();
    // activated fires for a user's choice and not for setCurrentIndex, so selecting from code
    // never counts as a change.
    connect(m_combo, &QComboBox::activated, this, [this] { OnStitchTypeChange(); });
}

void CPropertyStitchFillDlg::OnFocusFirst() { FocusFirstEdit(VisiblePanel()); }
