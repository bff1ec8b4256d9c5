/*
 * Edits the texture effect: a switch, one of four split kinds, four lengths in millimetres, a
 * rotation and a library pattern with its preview. SetPara stores a record, ShowValues brings it
 * to the controls, and GetPara reads the edits back and returns the record with the flags of what
 * was changed. The switch and the kind are kept up to date by the base page's helpers, which
 * receive the members and flags when the controls are built. A pattern picked in the browser also
 * sets the four lengths from its natural size.
 */
#include "panels/texture_split_page.h"
#include "controls/focus_rules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "globals/dialog_seam.h"
#include "panels/pattern_preview.h"
#include "records/utilities.h"

namespace {

// Ties a length edit to its label, its record field and its flag. Limits are missing because all
// four share 0.01 to 100.0 mm.
struct LengthEdit {
    int id;
    int labelId;
    int text;  // the label's text id
    int CEffectTexture::*field;
    int CEffectTextrueData::*flag;
};

const LengthEdit kLengths[CEffectTextureDlg::E_COUNT] = {
    {3685, 3696, 55180, &CEffectTexture::m_nSizeX, &CEffectTextrueData::m_bSizeX},
    {3686, 3697, 55181, &CEffectTexture::m_nSizeY, &CEffectTextrueData::m_bSizeY},
    {3687, 3700, 55184, &CEffectTexture::m_nRowSpacing, &CEffectTextrueData::m_bRowSpacing},
    {3688, 3701, 55186, &CEffectTexture::m_nColSpacing, &CEffectTextrueData::m_bColSpacing},
};

}  // namespace

CEffectTextureDlg::CEffectTextureDlg(QWidget* parent) : CEffectPage(IDD, parent) { m_ChangeFlags.SetAll(0); }

// Touches no control, so it also works before the page is built. Lengths become millimetres, 600
// giving 6.00; the rotation is in whole degrees and is not scaled.
void CEffectTextureDlg::SetPara(CEffectTexture para, CEffectTextrueData flags)
{
    m_bUse = para.m_bUse;
    m_nSplitKind = para.m_nSplitKind;
    for (int i = 0; i < E_COUNT; ++i) m_dValue[i] = g_RecordToMm(para.*kLengths[i].field);
    m_nRotation = para.m_nRotation;
    m_strPattern = para.m_strPattern;
    m_LoadFlags = flags;
}

void CEffectTextureDlg::InitControls()
{
    m_checkUse = AddSwitch(0, 0, 3684, g_ResText(55189), m_bUse, m_ChangeFlags.m_bUse);
    QGridLayout* kinds = AddGroup(1, 0, 1, 3, 3704, g_ResText(55190));
    for (int i = 0; i < 4; ++i) m_btnKind[i] = AddPictureButton(kinds, 0, i, 3680 + i, g_LoadEffectBitmap(337 + i));
    // No handler in this class sets m_nSplitKind: the group gets the member and its flag, and a
    // click on button 3680 + i stores i.
    ConnectPictureGroup(m_btnKind, 4, m_nSplitKind, m_ChangeFlags.m_bSplitKind, true, false);
    for (int i = 0; i < E_COUNT; ++i) {
        const LengthEdit& e = kLengths[i];
        // The lengths take rows 2 to 5, between the group in row 1 and the rotation in row 6. The
        // label has an id of its own so that it can be found like the edits.
        AddLabel(2 + i, 0, g_ResText(e.text), e.labelId);
        m_edit[i] = AddEdit(2 + i, 1, e.id, 0.01, 100.0, 0.01, 2, m_ChangeFlags.*e.flag);
        AddUnit(2 + i, 2);
    }
    m_editRotation = AddEditRow(6, {55191, 3691, -180, 180, 1, 0, IDS_UNIT_DEGREE}, m_ChangeFlags.m_bRotation, 3698);
    m_btnPattern = new QPushButton(g_ResText(55188), this);
    m_btnPattern->setObjectName(QStringLiteral("3694"));
    m_btnPattern->setAutoDefault(false);
    Grid()->addWidget(m_btnPattern, 7, 0, 1, 2);
    m_pFrame = new CPreviewFrame(92, 86, false, this);
    m_pFrame->setObjectName(QStringLiteral("3695"));
    Grid()->addWidget(m_pFrame, 8, 0, 1, 3, Qt::AlignHCenter);
    connect(m_btnPattern, &QPushButton::clicked, this, &CEffectTextureDlg::OnPatternButton);
    FinishGrid();
    // Needs every control above, the preview frame included.
    ShowValues();
}

void CEffectTextureDlg::ShowValues()
{
    for (int i = 0; i < E_COUNT; ++i) g_ShowEditValue(m_edit[i], m_dValue[i], m_LoadFlags.*kLengths[i].flag);
    g_ShowEditIntValue(m_editRotation, m_nRotation, m_LoadFlags.m_bRotation);
    g_ShowPictureButtons(m_btnKind, 4, m_nSplitKind, m_LoadFlags.m_bSplitKind);
    g_ShowCheck(m_checkUse, m_bUse, m_LoadFlags.m_bUse);
    // The focus moves only at the build: a refresh follows the selection and leaves it where it is.
    if (DrawPattern() && !m_bShown && g_PageMayTakeFocus(this)) m_edit[E_SIZE_X]->setFocus();
    // Set even if no pattern could be drawn, so a later refresh never takes the focus.
    m_bShown = 1;
    ShowPreview();
}

void CEffectTextureDlg::ShowPreview()
{
    // A pattern the user chose shows even where the selection's patterns differed.
    m_pFrame->m_bShowBitmap = m_LoadFlags.m_bPattern || m_ChangeFlags.m_bPattern;
    m_pFrame->update();
}

// Returns 0 when the title's file yields no line, and then picture and natural size stay as they
// were. On success it does not repaint the frame; the callers do that through ShowPreview.
int CEffectTextureDlg::DrawPattern()
{
    CTypedPtrList<CObList, CDefinedSplit*> lines;
    g_ReadPatternLines(lines, m_strPattern);
    if (lines.IsEmpty()) return 0;
    m_pFrame->m_image = g_DrawPatternPreview(lines, m_pFrame->PreviewWidth(), m_pFrame->PreviewHeight(),
                                             m_dNaturalWidth, m_dNaturalHeight);
    // The list does not own the lines it points to, so they are freed here once drawn.
    g_DeleteObListObjects(lines);
    return 1;
}

void CEffectTextureDlg::OnPatternButton()
{
    QVariantMap values{{QStringLiteral("m_nLibraryKind"), 1}, {QStringLiteral("m_strName"), QString()}};
    // On cancel the title, the lengths and the picture all stay.
    if (g_DialogSeam().DoModal("CMotifLibDlg", values, this) != IDOK) return;
    // The chosen title is kept even when its file holds no line.
    m_strPattern = CString::FromUtf8(values.value(QStringLiteral("m_strName")).toString().toStdString());
    // Only the title has changed by now; the lengths, the flags and the bar are left alone.
    if (!DrawPattern()) return;
    // The edits' own handlers flag the four lengths.
    m_edit[E_SIZE_X]->SetValue(m_dNaturalWidth);
    m_edit[E_ROW_SPACING]->SetValue(m_dNaturalWidth);
    m_edit[E_SIZE_Y]->SetValue(m_dNaturalHeight);
    m_edit[E_COL_SPACING]->SetValue(m_dNaturalHeight);
    // One report for the whole pick, and only while user input counts.
    if (m_bLive) {
        m_ChangeFlags.m_bPattern = 1;
        SendParaChanged();
    }
    // Has to follow the flag above: for a selection with differing patterns, the change flag is
    // what lets the picture show.
    ShowPreview();
}

void CEffectTextureDlg::UpdatePara(CEffectTexture para, CEffectTextrueData flags)
{
    Refresh([&] {
        // Earlier edits belong to the previous selection. Clearing the pattern flag also ends the
        // rule that a picked pattern shows despite differences, so the new load flags decide
        // again.
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

void CEffectTextureDlg::ReadEdits()
{
    if (!IsCreated()) return;
    for (int i = 0; i < E_COUNT; ++i)
        m_dValue[i] = g_ReadEditValue(m_edit[i], m_dValue[i], m_ChangeFlags.*kLengths[i].flag);
    // The read gives a double, but this edit has no decimals, so the cast loses nothing.
    m_nRotation = (int)g_ReadEditValue(m_editRotation, m_nRotation, m_ChangeFlags.m_bRotation);
}

// Use and kind come straight from the members, since clicks keep them current; only typed values
// need reading first. The flags are handed out but not cleared, so a second call returns them
// again.
void CEffectTextureDlg::GetPara(CEffectTexture& para, CEffectTextrueData& flags)
{
    ReadEdits();
    para.m_bUse = m_bUse;
    para.m_nSplitKind = m_nSplitKind;
    // Reverses the conversion in SetPara: 8.00 mm becomes 800.
    for (int i = 0; i < E_COUNT; ++i) para.*kLengths[i].field = g_MmToRecord(m_dValue[i]);
    para.m_nRotation = m_nRotation;
    para.m_strPattern = m_strPattern;
    flags = m_ChangeFlags;
}
