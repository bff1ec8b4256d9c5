/*
 * Holds two connection panels and shows one at a time, chosen by a combo. The constructor creates
 * both, so values and limits can be passed on before the page is built; InitControls then places
 * and initialises them. Records are split between the panels on the way in and gathered from both
 * on the way out, whichever is visible.
 */
#include "dialogs/sheet/link_page.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "panels/link_panels.h"

CPropertyLinkDlg::CPropertyLinkDlg(QWidget* parent) : CSheetPage(parent)
{
    m_pInLink = new CStitchInLinkDlg(this);
    m_pOutLink = new CStitchOutLinkDlg(this);
    m_pInLink->hide();
    m_pOutLink->hide();
}

CStitchLinkPanel* CPropertyLinkDlg::InLinkPanel() const { return m_pInLink; }
CStitchLinkPanel* CPropertyLinkDlg::OutLinkPanel() const { return m_pOutLink; }

void CPropertyLinkDlg::SetPara(CStitchConnectType para, CStitchConnectData flags)
{
    m_pInLink->SetPara(para.m_LinkInside, flags.m_LinkInside);
    m_pOutLink->SetPara(para.m_LinkAfter, flags.m_LinkAfter);
}

// Reporting is off while both panels take the new values, and comes back on only if the page has
// been built.
void CPropertyLinkDlg::UpdatePara(CStitchConnectType para, CStitchConnectData flags)
{
    m_bLive = 0;
    ClearChangeFlags();
    m_pInLink->UpdatePara(para.m_LinkInside, flags.m_LinkInside);
    m_pOutLink->UpdatePara(para.m_LinkAfter, flags.m_LinkAfter);
    if (IsCreated()) m_bLive = 1;
}

void CPropertyLinkDlg::GetPara(CStitchConnectType* para, CStitchConnectData* flags)
{
    // The panels fill references, so both pointers are needed; with either one null nothing is
    // written.
    if (!para || !flags) return;
    m_pInLink->GetPara(para->m_LinkInside, flags->m_LinkInside);
    m_pOutLink->GetPara(para->m_LinkAfter, flags->m_LinkAfter);
}

void CPropertyLinkDlg::ClearChangeFlags()
{
    m_pInLink->ClearChangeFlags();
    m_pOutLink->ClearChangeFlags();
}

void CPropertyLinkDlg::SetStitchLimits(int maxStitch, int minStitch, int maxJump)
{
    m_nMaxStitch = maxStitch;
    m_nMinStitch = minStitch;
    m_nMaxJump = maxJump;
    m_pInLink->SetStitchLimits(maxStitch, minStitch, maxJump);
    m_pOutLink->SetStitchLimits(maxStitch, minStitch, maxJump);
}

void CPropertyLinkDlg::OnDestroy()
{
    if (m_pInLink->IsCreated()) m_pInLink->OnDestroy();
    if (m_pOutLink->IsCreated()) m_pOutLink->OnDestroy();
}

// Item 0 stands for the connection after the object and item 1 for the one inside it. Any other
// index leaves both panels hidden.
void CPropertyLinkDlg::OnLinkChange()
{
    m_pInLink->hide();
    m_pOutLink->hide();
    CStitchLinkPanel* shown = nullptr;
    if (m_combo->currentIndex() == 1) shown = m_pInLink;
    else if (m_combo->currentIndex() == 0) shown = m_pOutLink;
    if (!shown) return;
    shown->show();
    FocusFirstEdit(shown);
}

void CPropertyLinkDlg::InitControls()
{
    m_combo = AddTopCombo(QString(), -1, 3052);
    {
        const QSignalBlocker block(m_combo);
        m_combo->addItem(g_SheetText(50031));
        m_combo->addItem(g_SheetText(50030));
        m_combo->setCurrentIndex(0);
    }
    for (CStitchLinkPanel* panel : {static_cast<CStitchLinkPanel*>(m_pInLink), static_cast<CStitchLinkPanel*>(m_pOutLink)}) {
        Layout()->addWidget(panel);
        panel->OnInitDialog();
        panel->hide();
    }
    Layout()->addStretch(1);
    // Run once by hand, because setting the index does not emit activated; it shows the panel of
    // item 0.
    OnLinkChange();
    connect(m_combo, &QComboBox::activated, this, [this] { OnLinkChange(); });
    m_bModified = true;
}

// Does nothing until InitControls has made the combo.
void CPropertyLinkDlg::OnFocusFirst()
{
    if (!m_combo) return;
    FocusFirstEdit(m_combo->currentIndex() == 1 ? static_cast<QWidget*>(m_pInLink) : m_pOutLink);
}
