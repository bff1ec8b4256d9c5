/*
 * Moves a texture fill record between its stored form, the members of the panel and its controls.
 * SetPara converts the record to millimetres and keeps it, ShowValues puts it into the controls,
 * ReadEdits takes typed text back, and GetPara converts the result again. One table drives all
 * these loops, so each edit's id, place, limits, field and flag stay together. Two flag sets run
 * alongside: the load flags say which values can be shown for the selection, the change flags
 * which ones were edited. m_bLive is off while code fills the edits, so that this is not taken for
 * user input.
 */
#include "panels/texture_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "afxmsgbox.h"
#include "controls/general_edit.h"
#include "globals/dialog_seam.h"
#include "panels/pattern_preview.h"
#include "records/utilities.h"

namespace {

// Goes through UTF-8 on both sides, so titles with non-Latin characters survive.
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// One edit of the panel. The member pointers let a single loop reach the matching field of any
// record and of either flag set.
struct EditRow {
    int id;
    int text;  // the label's text id
    int row;
    // Limits in the unit shown: millimetres, or percent for the random factor.
    double min, max;
    int CStitchTexture::*field;
    int CStitchTextureData::*flag;
};

// In the panel's order of edits (CStitchTextureDlg::E_*).
const EditRow kEdits[CStitchTextureDlg::E_COUNT] = {
    {3344, 55180, 0, 0.01, 100.0, &CStitchTexture::m_nSizeX, &CStitchTextureData::m_bSizeX},
    {3345, 55181, 1, 0.01, 100.0, &CStitchTexture::m_nSizeY, &CStitchTextureData::m_bSizeY},
    {3346, 55077, 2, 0.01, 100.0, &CStitchTexture::m_nSpacing, &CStitchTextureData::m_bSpacing},
    {3347, 55083, 3, 0.01, 12.1, &CStitchTexture::m_nStitchLength, &CStitchTextureData::m_bStitchLength},
    {3348, 55092, 4, 0.01, 12.1, &CStitchTexture::m_nMinStitch, &CStitchTextureData::m_bMinStitch},
    {3355, 55182, 5, 0.01, 100.0, &CStitchTexture::m_nOffset, &CStitchTextureData::m_bOffset},
    {3349, 55183, 6, 0.0, 100.0, &CStitchTexture::m_nRandomFactor, &CStitchTextureData::m_bRandomFactor},
    {3351, 55184, 8, 0.01, 100.0, &CStitchTexture::m_nRowSpacing, &CStitchTextureData::m_bRowSpacing},
    {3353, 55185, 9, 0.0, 100.0, &CStitchTexture::m_nRowOffset, &CStitchTextureData::m_bRowOffset},
    {3352, 55186, 10, 0.01, 100.0, &CStitchTexture::m_nColSpacing, &CStitchTextureData::m_bColSpacing},
    {3354, 55187, 11, 0.0, 100.0, &CStitchTexture::m_nColOffset, &CStitchTextureData::m_bColOffset},
};

}  // namespace

CStitchTextureDlg::CStitchTextureDlg(QWidget* parent) : CParaPanel(parent) { m_ChangeFlags.SetAll(0); }

void CStitchTextureDlg::SetPara(CStitchTexture para, CStitchTextureData flags)
{
    m_nPatternMode = para.m_nPatternMode;
    // A stored 600 becomes 6.00 mm. The random factor is a plain percentage and is taken unscaled.
    for (int i = 0; i < E_COUNT; ++i)
        m_dValue[i] = i == E_RANDOM ? para.*kEdits[i].field : g_RecordToMm(para.*kEdits[i].field);
    m_strPattern = para.m_strPattern;
    // A cleared flag marks a value the selection does not share; its control then shows no value.
    m_LoadFlags = flags;
}

void CStitchTextureDlg::InitControls()
{
    for (int i = 0; i < E_COUNT; ++i) {
        const EditRow& e = kEdits[i];
        AddLabel(e.row, 0, g_ResText(e.text));
        const bool random = i == E_RANDOM;
        m_edit[i] = AddEdit(e.row, 1, e.id, e.min, e.max, random ? 1.0 : 0.01, random ? 0 : 2, m_ChangeFlags.*e.flag);
        AddUnit(e.row, 2, random ? QStringLiteral("%") : QStringLiteral("mm"));
    }
    auto* modes = new QWidget(this);
    auto* row = new QHBoxLayout(modes);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(modes);
        b->setObjectName(QString::number(3341 + i));
        b->setCheckable(true);
        b->setIcon(QIcon(QPixmap::fromImage(g_LoadPanelBitmap(211 + i))));
        b->setIconSize(QSize(32, 32));
        b->installEventFilter(this);
        row->addWidget(b);
        m_btnMode[i] = b;
        // The index is captured by value, because the loop variable is gone when the click comes.
        connect(b, &QToolButton::clicked, this, [this, i] { OnMode(i); });
    }
    row->addStretch();
    // Row 7 is the gap the edit table leaves between the random factor in row 6 and the row
    // spacing in row 8.
    Grid()->addWidget(modes, 7, 0, 1, 3);
    m_btnPattern = new QPushButton(g_ResText(55188), this);
    m_btnPattern->setObjectName(QStringLiteral("3357"));
    // In a dialog, Enter typed in an edit would otherwise press this button and open the browser.
    m_btnPattern->setAutoDefault(false);
    Grid()->addWidget(m_btnPattern, 12, 0, 1, 2);
    m_pFrame = new CPreviewFrame(92, 86, false, this);
    m_pFrame->setObjectName(QStringLiteral("3358"));
    Grid()->addWidget(m_pFrame, 13, 0, 1, 2, Qt::AlignHCenter);
    FinishGrid();
    // Comes after all controls exist, since it writes to the edits, the mode buttons and the
    // preview frame.
    ShowValues();
    connect(m_btnPattern, &QPushButton::clicked, this, &CStitchTextureDlg::OnPatternButton);
}

void CStitchTextureDlg::ShowValues()
{
    for (int i = 0; i < E_COUNT; ++i) {
        const int flag = m_LoadFlags.*kEdits[i].flag;
        if (i == E_RANDOM) {
            int v = (int)m_dValue[i];
            g_ShowEditIntValue(m_edit[i], v, flag);
            // The stored value follows v, so a fraction is dropped and any limit the call puts on
            // v is kept.
            m_dValue[i] = v;
        } else {
            g_ShowEditValue(m_edit[i], m_dValue[i], flag);
        }
    }
    ShowMode();
    DrawPattern();
    // With differing patterns in the selection the picture stays in the frame but is not shown.
    m_pFrame->m_bShowBitmap = m_LoadFlags.m_bPattern != 0;
    m_pFrame->update();
}

void CStitchTextureDlg::ShowMode()
{
    // If the selection's modes differ, all three buttons are up.
    for (int i = 0; i < 3; ++i) m_btnMode[i]->setChecked(m_LoadFlags.m_bPatternMode && m_nPatternMode == i);
}

int CStitchTextureDlg::DrawPattern()
{
    CTypedPtrList<CObList, CDefinedSplit*> lines;
    g_ReadPatternLines(lines, m_strPattern);
    // Leaves before the picture or the natural size is touched, so both still belong to the last
    // pattern that could be drawn.
    if (lines.IsEmpty()) return 0;
    m_pFrame->m_image =
        g_DrawPatternPreview(lines, m_pFrame->PreviewWidth(), m_pFrame->PreviewHeight(), m_dNaturalWidth, m_dNaturalHeight);
    // The list holds bare pointers and does not delete its objects itself.
    g_DeleteObListObjects(lines);
    m_pFrame->update();
    return 1;
}

void CStitchTextureDlg::OnMode(int mode)
{
    m_nPatternMode = mode;
    // The buttons are not an exclusive group, and a click on the checked one would release it.
    // Setting all three keeps exactly one down.
    for (int i = 0; i < 3; ++i) m_btnMode[i]->setChecked(i == mode);
    if (parentWidget()) parentWidget()->setFocus();
    ChoiceChanged(m_ChangeFlags.m_bPatternMode);
}

void CStitchTextureDlg::OnPatternButton()
{
    // Carries values both ways: the library kind goes to the browser, the chosen title comes back.
    QVariantMap values{{QStringLiteral("m_nLibraryKind"), 1}, {QStringLiteral("m_strName"), QString()}};
    if (g_DialogSeam().DoModal("CMotifLibDlg", values, this) != IDOK) {
        if (parentWidget()) parentWidget()->setFocus();
        return;
    }
    // The chosen title is kept even when its file holds no line.
    m_strPattern = C(values.value(QStringLiteral("m_strName")).toString());
    // The title is then kept without a flag or a report, and the sizes stay as they were.
    if (!DrawPattern()) return;
    const int live = m_bLive;
    // Keeps the four SetValue calls from reporting one by one; a single report follows below. The
    // earlier state is put back instead of a fixed 1, as the panel may not have been live.
    m_bLive = 0;
    double w = m_dNaturalWidth, h = m_dNaturalHeight, rs = m_dNaturalWidth, cs = m_dNaturalHeight;
    m_edit[E_SIZE_X]->SetValue(w);
    m_edit[E_ROW_SPACING]->SetValue(rs);
    m_edit[E_SIZE_Y]->SetValue(h);
    m_edit[E_COL_SPACING]->SetValue(cs);
    m_bLive = live;
    m_pFrame->update();
    // Without live controls the new sizes are shown but not marked as edits of the user.
    if (!m_bLive) return;
    m_ChangeFlags.m_bPattern = 1;
    m_ChangeFlags.m_bSizeX = m_ChangeFlags.m_bSizeY = 1;
    m_ChangeFlags.m_bRowSpacing = m_ChangeFlags.m_bColSpacing = 1;
    SendParaChanged();
}

void CStitchTextureDlg::UpdatePara(CStitchTexture para, CStitchTextureData flags)
{
    // Off before anything is shown, or loading another selection would look like an edit. It comes
    // on again at the end only if the controls exist.
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

void CStitchTextureDlg::ReadEdits()
{
    // Before the controls are built the values from SetPara stand.
    if (!IsCreated()) return;
    for (int i = 0; i < E_COUNT; ++i) {
        int& flag = m_ChangeFlags.*kEdits[i].flag;
        m_dValue[i] = i == E_RANDOM ? g_ReadEditInt(m_edit[i], (int)m_dValue[i], flag)
                                    : g_ReadEditValue(m_edit[i], m_dValue[i], flag);
    }
}

void CStitchTextureDlg::GetPara(CStitchTexture& para, CStitchTextureData& flags)
{
    // Takes in text that has been typed but not yet reported.
    ReadEdits();
    GetStoredPara(para, flags);
}

// Returns what was last read without touching the edits. OnDestroy reads them one last time, so
// the final input can still be fetched here afterwards.
void CStitchTextureDlg::GetStoredPara(CStitchTexture& para, CStitchTextureData& flags) const
{
    para.m_nPatternMode = m_nPatternMode;
    for (int i = 0; i < E_COUNT; ++i)
        para.*kEdits[i].field = i == E_RANDOM ? (int)m_dValue[i] : g_MmToRecord(m_dValue[i]);
    para.m_strPattern = m_strPattern;
    flags = m_ChangeFlags;
}
