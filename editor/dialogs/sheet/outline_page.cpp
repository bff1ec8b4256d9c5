/*
 * Keeps one panel per stitch kind and shows the one picked in the combo, with the combo index, the
 * panel number and the type's offset from OUTLINE_RUN being one and the same number. SetPara and
 * UpdatePara spread an outline record over the panels, and GetPara and GetStoredPara gather it
 * back with the change flags. Values may arrive before the controls exist: the type and its load
 * flag wait in members until InitControls builds the combo from them. The live flag of the base
 * page separates a user's choice from the page's own updates.
 */
#include "dialogs/sheet/outline_page.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "panels/motif_panels.h"
#include "panels/run_panels.h"

namespace {
// String ids in combo order; entry i names Panel(i) and the type OUTLINE_RUN + i, so a new kind
// must take the same place here and in Panel(), and kItemCount must grow with it.
constexpr int kItemTexts[] = {50013, 50014, 50015, 50016, 50017, 50079, 50088};
}

CPropertyStitchOutlineDlg::CPropertyStitchOutlineDlg(QWidget* parent) : CSheetPage(parent)
{
    m_pRun = new CStitchRunDlg(this);
    m_pThreeRun = new CStitchThreeRunDlg(this);
    m_pMotifRun = new CStitchMotifRunDlg(this);
    m_pRepeatRun = new CStitchRepeatRunDlg(this);
    m_pRopeRun = new CStitchRopeRunDlg(this);
    m_pSequinRun = new CStitchSequinRunDlg(this);
    m_pBeadRun = new CStitchBeadRunDlg(this);
    // Without this the panels would show together with the page, and VisiblePanel would report one
    // before a type is selected.
    for (int i = 0; i < kItemCount; ++i) Panel(i)->hide();
}

CParaPanel* CPropertyStitchOutlineDlg::Panel(int item) const
{
    switch (item) {
    case 0: return m_pRun;
    case 1: return m_pThreeRun;
    case 2: return m_pMotifRun;
    case 3: return m_pRepeatRun;
    case 4: return m_pRopeRun;
    case 5: return m_pSequinRun;
    case 6: return m_pBeadRun;
    default: return nullptr;
    }
}

CParaPanel* CPropertyStitchOutlineDlg::VisiblePanel() const
{
    // isHidden tests the panel's own hide state, so the answer is right even while the page itself
    // is not on screen.
    for (int i = 0; i < kItemCount; ++i)
        if (!Panel(i)->isHidden()) return Panel(i);
    return nullptr;
}

void CPropertyStitchOutlineDlg::SetPara(CStitchOutlineType para, CStitchOutlineData flags)
{
    // The type and load flag are only stored here; InitControls reads them when it fills the
    // combo, so this call belongs before the page is built.
    m_nStitchType = para.m_nStitchType;
    m_bTypeLoad = flags.m_bStitchType;
    m_pRun->SetPara(para.m_Run, flags.m_Run);
    m_pThreeRun->SetPara(para.m_ThreeRun, flags.m_ThreeRun);
    m_pMotifRun->SetPara(para.m_MotifRun, flags.m_MotifRun);
    m_pRepeatRun->SetPara(para.m_RepeatRun, flags.m_RepeatRun);
    m_pRopeRun->SetPara(para.m_RopeRun, flags.m_RopeRun);
    m_pSequinRun->SetPara(para.m_SequinRun, flags.m_SequinRun);
    m_pBeadRun->SetPara(para.m_BeadRun, flags.m_BeadRun);
}

void CPropertyStitchOutlineDlg::UpdatePara(CStitchOutlineType para, CStitchOutlineData flags)
{
    m_bTypeLoad = flags.m_bStitchType;
    // Edits are not counted while new values go in, and a type change noted for the previous
    // values is dropped.
    m_bLive = 0;
    m_bTypeChange = 0;
    m_pRun->UpdatePara(para.m_Run, flags.m_Run);
    m_pThreeRun->UpdatePara(para.m_ThreeRun, flags.m_ThreeRun);
    m_pMotifRun->UpdatePara(para.m_MotifRun, flags.m_MotifRun);
    m_pRepeatRun->UpdatePara(para.m_RepeatRun, flags.m_RepeatRun);
    m_pRopeRun->UpdatePara(para.m_RopeRun, flags.m_RopeRun);
    m_pSequinRun->UpdatePara(para.m_SequinRun, flags.m_SequinRun);
    m_pBeadRun->UpdatePara(para.m_BeadRun, flags.m_BeadRun);
    // With no combo yet, the type is left for InitControls; the page stays not live until
    // OnInitDialog has finished building it.
    if (!IsCreated()) {
        m_nStitchType = para.m_nStitchType;
        return;
    }
    if (para.m_nStitchType != m_nStitchType) {
        m_nStitchType = para.m_nStitchType;
        SelectType(m_nStitchType, m_bTypeLoad);
        ShowSelectedPanel();
    }
    m_bLive = 1;
}

void CPropertyStitchOutlineDlg::GetPara(CStitchOutlineType* para, CStitchOutlineData* flags)
{
    if (!para || !flags) return;
    para->m_nStitchType = m_nStitchType;
    flags->m_bStitchType = m_bTypeChange;
    m_pRun->GetPara(para->m_Run, flags->m_Run);
    m_pThreeRun->GetPara(para->m_ThreeRun, flags->m_ThreeRun);
    m_pMotifRun->GetPara(para->m_MotifRun, flags->m_MotifRun);
    m_pRepeatRun->GetPara(para->m_RepeatRun, flags->m_RepeatRun);
    m_pRopeRun->GetPara(para->m_RopeRun, flags->m_RopeRun);
    m_pSequinRun->GetPara(para->m_SequinRun, flags->m_SequinRun);
    m_pBeadRun->GetPara(para->m_BeadRun, flags->m_BeadRun);
}

void CPropertyStitchOutlineDlg::GetStoredPara(CStitchOutlineType* para, CStitchOutlineData* flags)
{
    if (!para || !flags) return;
    para->m_nStitchType = m_nStitchType;
    // Reports whether the user picked a type since the last UpdatePara or ClearChangeFlags, not
    // the load flag that came in.
    flags->m_bStitchType = m_bTypeChange;
    m_pRun->GetStoredPara(para->m_Run, flags->m_Run);
    m_pThreeRun->GetStoredPara(para->m_ThreeRun, flags->m_ThreeRun);
    m_pMotifRun->GetStoredPara(para->m_MotifRun, flags->m_MotifRun);
    m_pRepeatRun->GetStoredPara(para->m_RepeatRun, flags->m_RepeatRun);
    m_pRopeRun->GetStoredPara(para->m_RopeRun, flags->m_RopeRun);
    m_pSequinRun->GetStoredPara(para->m_SequinRun, flags->m_SequinRun);
    m_pBeadRun->GetStoredPara(para->m_BeadRun, flags->m_BeadRun);
}

void CPropertyStitchOutlineDlg::ClearChangeFlags()
{
    m_bTypeChange = 0;
    m_pRun->ClearChangeFlags();
    m_pThreeRun->ClearChangeFlags();
    m_pMotifRun->ClearChangeFlags();
    m_pRepeatRun->ClearChangeFlags();
    m_pRopeRun->ClearChangeFlags();
    m_pSequinRun->ClearChangeFlags();
    m_pBeadRun->ClearChangeFlags();
}

void CPropertyStitchOutlineDlg::SetStitchLimits(int, int minStitch, int maxJump)
{
    // Stored only: InitControls copies the limits into two panels, so a call after that no longer
    // reaches them.
    m_nMinStitch = minStitch;
    m_nMaxJump = maxJump;
}

void CPropertyStitchOutlineDlg::OnDestroy()
{
    for (int i = 0; i < kItemCount; ++i)
        if (Panel(i)->IsCreated()) Panel(i)->OnDestroy();
}

void CPropertyStitchOutlineDlg::SelectType(int type, int loadFlag)
{
    // The blocker keeps the combo's signals quiet while the page sets the index itself.
    const QSignalBlocker block(m_combo);
    const int item = type - OUTLINE_RUN;
    // A type with its load flag clear, or outside the seven kinds, leaves the combo blank.
    // OUTLINE_RUN + 2 selects item 2, the motif panel; OUTLINE_RUN + 7 gives -1.
    m_combo->setCurrentIndex(loadFlag && item >= 0 && item < kItemCount ? item : -1);
}

void CPropertyStitchOutlineDlg::ShowSelectedPanel()
{
    for (int i = 0; i < kItemCount; ++i) Panel(i)->hide();
    const int item = m_combo->currentIndex();
    // A blank combo leaves all panels hidden and keeps m_nStitchType as it was.
    if (item < 0 || item >= kItemCount) return;
    Panel(item)->show();
    m_nStitchType = OUTLINE_RUN + item;
    FocusFirstEdit(Panel(item));
}

void CPropertyStitchOutlineDlg::OnStitchTypeChange()
{
    ShowSelectedPanel();
    if (!m_bLive) return;
    m_bTypeChange = 1;
    SendParaChanged();
}

void CPropertyStitchOutlineDlg::InitControls()
{
    // Runs before the panels' OnInitDialog below, so the limits are in place when those two build
    // their controls.
    for (CRunMachineLimits* limits : {static_cast<CRunMachineLimits*>(m_pRun), static_cast<CRunMachineLimits*>(m_pThreeRun)}) {
        limits->m_nMaxStitch = m_nMaxStitch;
        limits->m_nMinStitch = m_nMinStitch;
        limits->m_nMaxJump = m_nMaxJump;
    }
    m_combo = AddTopCombo(g_SheetText(55010), 3112, 3110);
    {
        const QSignalBlocker block(m_combo);
        for (int text : kItemTexts) m_combo->addItem(g_SheetText(text));
    }
    SelectType(m_nStitchType, m_bTypeLoad);
    for (int i = 0; i < kItemCount; ++i) {
        Layout()->addWidget(Panel(i));
        Panel(i)->OnInitDialog();
        Panel(i)->hide();
    }
    Layout()->addStretch(1);
    ShowSelectedPanel();
    // The activated signal comes from user choices and not from setCurrentIndex; picking the
    // current item again also counts as a change.
    connect(m_combo, &QComboBox::activated, this, [this] { OnStitchTypeChange(); });
}

void CPropertyStitchOutlineDlg::OnFocusFirst() { FocusFirstEdit(VisiblePanel()); }
