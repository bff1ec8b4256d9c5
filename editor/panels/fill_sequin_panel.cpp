/*
 * Shows and edits the sequin fill settings, holding lengths in millimetres while the record holds
 * them in its own units. SetPara converts a record into members, ShowValues puts those into the
 * controls, and GetPara reads the edits back before GetStoredPara converts the members into a
 * record. Load flags decide which values are shown, and change flags are what the caller gets
 * back. Styles that IsTouchingStyle accepts have no spacing, so theirs is forced to 0.
 */
#include "panels/fill_sequin_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <iterator>

#include "controls/bitmap_picker.h"
#include "controls/general_edit.h"

namespace {
// Feeders and their combinations in code order from 30 (A).
const char* const kTypeNames[] = {"A",  "B",  "C",   "D",  "AB",  "AC",  "BC",  "ABC",
                                  "AD", "BD", "ABD", "CD", "ACD", "BCD", "ABCD"};
// Counted from the table, so a new name extends both the combo and the accepted range. Fifteen
// names cover codes 30 to 44; "ABD" at index 10 is code 40.
constexpr int kTypeCount = (int)std::size(kTypeNames);
constexpr int kFirstType = 30;
}  // namespace

CStitchFillSequinDlg::CStitchFillSequinDlg(QWidget* parent) : CParaPanel(parent)
{
    m_ChangeFlags.SetAll(0);
    for (auto& bitmap : m_StyleBitmaps) bitmap = std::make_unique<CBitmapKeyed>();
}

// Members are destroyed before the base class deletes child widgets, so without the explicit
// delete the pictures would go first. Deleting a child also detaches it from its Qt parent, so it
// is not deleted twice.
CStitchFillSequinDlg::~CStitchFillSequinDlg()
{
    // The list goes before the pictures its items point at.
    delete m_comboStyle;
}

void CStitchFillSequinDlg::SetPara(CStitchFillSequin para, CStitchFillSequinData flags)
{
    m_bRandomFill = para.m_bRandomFill != 0 ? 1 : 0;
    m_nSequinStyle = para.m_nSequinStyle;
    // Codes below 30 become 30, which keeps the combo index in ShowValues from going negative.
    // Codes above 44 are kept and show as no selection.
    m_nSequinType = para.m_nSequinType < kFirstType ? kFirstType : para.m_nSequinType;
    m_dSequinSpacing = g_RecordToMm(para.m_nSequinSpacing);
    m_dOuterDistance = g_RecordToMm(para.m_nOuterDistance);
    m_LoadFlags = flags;
    // Must follow the m_LoadFlags assignment, because it tests the new flags.
    if (IsTouchingStyle(m_nSequinStyle) && m_LoadFlags.m_bSequinStyle) m_dSequinSpacing = 0.0;
}

void CStitchFillSequinDlg::InitControls()
{
    auto* group = new QGroupBox(g_ResText(55104), this);
    group->setObjectName(QStringLiteral("5687"));
    auto* column = new QVBoxLayout(group);
    m_comboStyle = new CBitmapPickerCombo(group);
    m_comboStyle->setObjectName(QStringLiteral("5680"));
    m_comboStyle->installEventFilter(this);
    for (int i = 0; i < kStyleCount; ++i) {
        // The picture is its own mask: drawn on white, it shows as it is.
        m_StyleBitmaps[i]->LoadBitmaps(nullptr, 0, kFirstStyleBitmap + i, kFirstStyleBitmap + i);
        // Labels count from 1 but the stored style counts from 0, so style 0 reads "Sequin
        // Style1".
        m_comboStyle->AddBitmap(m_StyleBitmaps[i].get(), QStringLiteral("Sequin Style%1").arg(i + 1));
    }
    column->addWidget(m_comboStyle);
    Grid()->addWidget(group, 0, 0, 1, 3);

    AddLabel(1, 0, g_ResText(55105), 5688);
    QStringList types;
    for (const char* name : kTypeNames) types << QString::fromLatin1(name);
    m_comboType = AddCombo(1, 1, 5681, types);
    m_editSpacing = AddEditRow(2, {55106, 5683, 0.1, 100.0, 0.01, 2, IDS_UNIT_MM},
                               m_ChangeFlags.m_bSequinSpacing, 5689);
    m_editOuter = AddEditRow(3, {55107, 5684, 0.1, 12.1, 0.01, 2, IDS_UNIT_MM}, m_ChangeFlags.m_bOuterDistance, 5690);
    FinishGrid();
    ShowValues();

    // Qt emits activated only for a user's choice, not for setCurrentIndex, so ShowValues does not
    // mark a change here.
    connect(m_comboStyle, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kStyleCount) return;
        m_nSequinStyle = index;
        ChoiceChanged(m_ChangeFlags.m_bSequinStyle);
    });
    connect(m_comboType, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kTypeCount) return;
        m_nSequinType = index + kFirstType;
        ChoiceChanged(m_ChangeFlags.m_bSequinType);
    });
}

void CStitchFillSequinDlg::ShowValues()
{
    // A spacing of 0 shows as the edit's minimum.
    g_ShowEditValue(m_editSpacing, m_dSequinSpacing, m_LoadFlags.m_bSequinSpacing);
    g_ShowEditValue(m_editOuter, m_dOuterDistance, m_LoadFlags.m_bOuterDistance);
    const bool styleListed = m_nSequinStyle >= 0 && m_nSequinStyle < kStyleCount;
    // An index of -1 clears the selection when the style was not loaded or is out of range; the
    // member keeps its value.
    m_comboStyle->setCurrentIndex(m_LoadFlags.m_bSequinStyle && styleListed ? m_nSequinStyle : -1);
    const int typeIndex = m_nSequinType - kFirstType;
    m_comboType->setCurrentIndex(m_LoadFlags.m_bSequinType && typeIndex < kTypeCount ? typeIndex : -1);
}

void CStitchFillSequinDlg::UpdatePara(CStitchFillSequin para, CStitchFillSequinData flags)
{
    // Stays 0 while the controls are refilled, and is set again only if they exist.
    m_bLive = 0;
    m_ChangeFlags.SetAll(0);
    SetPara(para, flags);
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

void CStitchFillSequinDlg::ReadEdits()
{
    // Without controls, the members keep what SetPara gave them.
    if (!IsCreated()) return;
    m_dSequinSpacing = g_ReadEditValue(m_editSpacing, m_dSequinSpacing, m_ChangeFlags.m_bSequinSpacing);
    m_dOuterDistance = g_ReadEditValue(m_editOuter, m_dOuterDistance, m_ChangeFlags.m_bOuterDistance);
}

bool CStitchFillSequinDlg::SpacingUnused() const
{
    // The style counts only if it was loaded or the user picked it; otherwise the spacing is left
    // alone.
    return IsTouchingStyle(m_nSequinStyle) && (m_LoadFlags.m_bSequinStyle || m_ChangeFlags.m_bSequinStyle);
}

void CStitchFillSequinDlg::GetPara(CStitchFillSequin& para, CStitchFillSequinData& flags)
{
    ReadEdits();
    // Must come after ReadEdits, which could bring back the minimum of 0.1 that the edit shows for
    // a spacing of 0.
    if (SpacingUnused()) m_dSequinSpacing = 0.0;
    GetStoredPara(para, flags);
}

void CStitchFillSequinDlg::GetStoredPara(CStitchFillSequin& para, CStitchFillSequinData& flags) const
{
    para.m_bRandomFill = m_bRandomFill;
    para.m_nSequinStyle = (BYTE)(m_nSequinStyle & 0xFF);
    para.m_nSequinType = (BYTE)(m_nSequinType & 0xFF);
    // Tests the style again because this method can be called without GetPara, when the member may
    // still hold a spacing.
    para.m_nSequinSpacing = SpacingUnused() ? 0 : g_MmToRecord(m_dSequinSpacing);
    para.m_nOuterDistance = g_MmToRecord(m_dOuterDistance);
    // Every value is written above, changed or not, so the caller needs these flags to tell which
    // ones the user edited.
    flags = m_ChangeFlags;
}
