/*
 * Edits the settings of two underlay layers through one table, kEdits, which ties each numeric
 * edit to its control ids, its kind of underlay, its grid row and the record member and flag
 * behind it. SetPara turns a record into held values, InitControls builds both layers and shows
 * them, and GetPara reads the edits and converts back. Load flags go with the values when they are
 * shown; change flags go back to the caller. The kind decides which edits are visible, the two
 * switches which are enabled.
 */
#include "panels/underlay_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

#include "controls/general_edit.h"
#include "panels/pattern_preview.h"
#include "quorith/numbers.h"

namespace {

using Self = CEffectUnderlayDlg;

// kind -1: an edge distance (never hidden); row: the row in its group.
struct UnderlayEdit {
    // Indexed by layer, as is labelId. A labelId of -1 makes the enable methods leave that label
    // alone.
    int id[2];
    int labelId[2];
    int text;  // the label's text id
    int kind;
    int row;
    double min, max, step;
    int precision;
    int CEffectUnderlayLayer::*field;
    int CUnderlayLayerData::*flag;
};

// The entries must stand in the order of the E_ enum, which indexes them. Leaving one out would
// shift the later ones and leave the last zeroed, with null member pointers.
const UnderlayEdit kEdits[Self::E_COUNT] = {
    {{4710, 4760}, {-1, -1}, 55205, -1, 1, 0, 10, 0.01, 2, &CEffectUnderlayLayer::m_nEdgeDist1, &CUnderlayLayerData::m_bEdgeDist1},
    {{4711, 4761}, {-1, -1}, 55206, -1, 2, -10, 10, 0.01, 2, &CEffectUnderlayLayer::m_nEdgeDist2, &CUnderlayLayerData::m_bEdgeDist2},
    {{4712, 4762}, {-1, -1}, 55207, -1, 3, -10, 10, 0.01, 2, &CEffectUnderlayLayer::m_nEdgeDist3, &CUnderlayLayerData::m_bEdgeDist3},
    {{4713, 4763}, {4730, 4780}, 55083, 0, 0, 0.1, 12.1, 0.01, 2, &CEffectUnderlayLayer::m_nRunLength,
     &CUnderlayLayerData::m_bRunLength},
    {{4726, 4775}, {4742, 4793}, 55192, 0, 1, 0.1, 12.1, 0.01, 2, &CEffectUnderlayLayer::m_nRunMinLength,
     &CUnderlayLayerData::m_bRunMinLength},
    {{4714, 4764}, {4731, 4781}, 55193, 0, 2, 0, 10, 0.01, 2, &CEffectUnderlayLayer::m_nRunStartOffset,
     &CUnderlayLayerData::m_bRunStartOffset},
    {{4715, 4765}, {4732, 4782}, 55194, 0, 3, 0, 10, 0.01, 2, &CEffectUnderlayLayer::m_nRunEndOffset,
     &CUnderlayLayerData::m_bRunEndOffset},
    {{4716, 4766}, {4733, 4783}, 55138, 1, 0, 0.1, 30, 0.01, 2, &CEffectUnderlayLayer::m_nZigzagSpacing,
     &CUnderlayLayerData::m_bZigzagSpacing},
    {{4717, 4767}, {4734, 4784}, 55083, 1, 1, 0.1, 12.1, 0.01, 2, &CEffectUnderlayLayer::m_nZigzagLength,
     &CUnderlayLayerData::m_bZigzagLength},
    {{4718, 4768}, {4735, 4785}, 55138, 2, 0, 0.1, 30, 0.01, 2, &CEffectUnderlayLayer::m_nDZigzagSpacing,
     &CUnderlayLayerData::m_bDZigzagSpacing},
    {{4720, 4769}, {4736, 4786}, 55083, 2, 1, 0.1, 12.1, 0.01, 2, &CEffectUnderlayLayer::m_nDZigzagLength,
     &CUnderlayLayerData::m_bDZigzagLength},
    {{4721, 4770}, {4737, 4787}, 55083, 3, 0, 0.1, 12.1, 0.01, 2, &CEffectUnderlayLayer::m_nCenterRunLength,
     &CUnderlayLayerData::m_bCenterRunLength},
    {{4722, 4771}, {4738, 4788}, 55138, 4, 0, 0.1, 30, 0.01, 2, &CEffectUnderlayLayer::m_nTatamiSpacing,
     &CUnderlayLayerData::m_bTatamiSpacing},
    {{4723, 4772}, {4739, 4789}, 55083, 4, 1, 0.1, 12.1, 0.01, 2, &CEffectUnderlayLayer::m_nTatamiLength,
     &CUnderlayLayerData::m_bTatamiLength},
    {{4727, 4776}, {4743, 4794}, 55003, 4, 2, 0, 180, 1, 0, &CEffectUnderlayLayer::m_nTatamiAngle,
     &CUnderlayLayerData::m_bTatamiAngle},
    {{4724, 4773}, {4740, 4791}, 55083, 5, 0, 0.1, 12.1, 0.01, 2, &CEffectUnderlayLayer::m_nReturnLength,
     &CUnderlayLayerData::m_bReturnLength},
    {{4725, 4774}, {4741, 4792}, 55195, 5, 1, 2, 20, 2, 0, &CEffectUnderlayLayer::m_nReturnCount,
     &CUnderlayLayerData::m_bReturnCount},
};

// Fields held in record units rather than millimetres.
bool IsWhole(int e) { return e == Self::E_TATAMI_ANGLE || e == Self::E_RETURN_COUNT; }

// The "mm" labels of the value rows 1 to 4 (row 1 beside the first value of every kind).
const int kUnitIds[2][4] = {{4751, 4754, 4752, 4753}, {4755, 4758, 4756, 4757}};
const int kReturnIds[2] = {4702, 4705};
const unsigned kReturnPictures[3] = {180, 179, 178};

}  // namespace

CEffectUnderlayDlg::CEffectUnderlayDlg(QWidget* parent) : CEffectPage(IDD, parent)
{
    m_ChangeFlags.SetAll(0);
    // The default record supplies the starting numbers; both layers then start switched off with
    // kind 0, whatever it holds.
    SetPara(CEffectUnderlay(), m_LoadFlags);
    m_bUse[0] = m_bUse[1] = 0;
    m_nType[0] = m_nType[1] = 0;
}

// Fills the held values and load flags but not the controls, so it can run before the page is
// built. Angle and return count are taken as they are; the other numbers go from record units to
// millimetres.
void CEffectUnderlayDlg::SetPara(CEffectUnderlay para, CEffectUnderlayData flags)
{
    for (int l = 0; l < UNDERLAY_LAYER_COUNT; ++l) {
        const CEffectUnderlayLayer& r = para.m_Layer[l];
        m_bUse[l] = r.m_bUse;
        m_nType[l] = r.m_nType;
        m_nReturn[l] = r.m_nTatamiReturn;
        for (int e = 0; e < E_COUNT; ++e) m_dValue[l][e] = IsWhole(e) ? r.*kEdits[e].field : g_RecordToMm(r.*kEdits[e].field);
    }
    m_LoadFlags = flags;
}

void CEffectUnderlayDlg::InitControls()
{
    // Each layer takes three grid rows, so the second starts at row 3. Both must exist before
    // ShowValues, as enabling the first layer also touches the second one's switch.
    BuildLayer(0, 0);
    BuildLayer(1, 3);
    FinishGrid();
    ShowValues();
}

void CEffectUnderlayDlg::BuildLayer(int l, int row)
{
    Layer& layer = m_layer[l];
    CUnderlayLayerData& changes = m_ChangeFlags.m_Layer[l];
    if (l == 0)
        layer.check = AddSwitch(row, 0, 4700, g_ResText(55196), m_bUse[0], changes.m_bUse, [this] {
            EnableFirstLayer();
            EnableSecondLayer();
        });
    else
        layer.check = AddSwitch(row, 0, 4701, g_ResText(55197), m_bUse[1], changes.m_bUse, [this] { EnableSecondLayer(); });
    layer.kind = AddCombo(row, 1, 4708 + l, {});
    for (int k = 0; k < 6; ++k) layer.kind->addItem(g_ResText(50068 + k));
    // Qt selects the first item added to an empty combo; -1 undoes that until ShowValues sets the
    // index.
    layer.kind->setCurrentIndex(-1);
    Grid()->removeWidget(layer.kind);
    Grid()->addWidget(layer.kind, row, 1, 1, 2);
    // Qt sends activated for the user's choice but not for setCurrentIndex, so showing loaded
    // values does not run this handler. The index is the kind number used in kEdits.
    connect(layer.kind, &QComboBox::activated, this, [this, l](int index) {
        m_nType[l] = index;
        ShowKind(l);
        FocusFirstValue(l);
        ChoiceChanged(m_ChangeFlags.m_Layer[l].m_bType);
    });

    QGridLayout* values = AddGroup(row + 1, 0, 1, 3, -1, g_ResText(55198));
    QGridLayout* edges = AddGroup(row + 2, 0, 1, 3, -1, g_ResText(55199));
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(g_LoadEffectBitmap(235)));
    Into(edges, 0, 0, picture, 1, 3);
    // Kinds share grid rows, for example run length and zigzag spacing both at row 0; ShowKind
    // keeps one kind visible. Edge rows start at 1 because the picture fills row 0.
    for (int e = 0; e < E_COUNT; ++e) {
        const UnderlayEdit& d = kEdits[e];
        QGridLayout* grid = d.kind < 0 ? edges : values;
        layer.label[e] = Into(grid, d.row, 0, AddLabel(0, 0, g_ResText(d.text), d.labelId[l]));
        layer.edit[e] = Into(grid, d.row, 1,
                             AddEdit(0, 0, d.id[l], d.min, d.max, d.step, d.precision, changes.*d.flag));
        if (d.kind < 0) Into(edges, d.row, 2, AddUnit(0, 0));
    }
    for (int u = 0; u < 4; ++u) {
        layer.unit[u] = Into(values, u, 2, AddUnit(0, 0));
        layer.unit[u]->setObjectName(QString::number(kUnitIds[l][u]));
    }
    auto* buttons = new QWidget(this);
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(buttons);
        b->setObjectName(QString::number(kReturnIds[l] + i));
        b->setCheckable(true);
        b->setIcon(QIcon(QPixmap::fromImage(g_LoadPanelBitmap(kReturnPictures[i]))));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(g_ResText(50555 + i));
        b->installEventFilter(this);
        line->addWidget(b);
        layer.returns[i] = b;
    }
    line->addStretch();
    // Row 3 also holds the run end offset, but the buttons show only for kind 4, whose edits end
    // at row 2.
    values->addWidget(buttons, 3, 0, 1, 3);
    // The return style waits for Enter like an edit.
    ConnectPictureGroup(layer.returns, 3, m_nReturn[l], changes.m_bTatamiReturn, true, true);
    connect(layer.edit[E_RETURN_COUNT], &QLineEdit::textChanged, this, [this, l] { OnReturnCount(l); });
}

// Rounds an odd count up to an even one within 2 to 20: 7 becomes 8, while 21 becomes 22 and is
// cut to 20. setText raises textChanged again, but the count is then even and the nested call
// returns at once.
void CEffectUnderlayDlg::OnReturnCount(int l)
{
    CGeneralEdit* edit = m_layer[l].edit[E_RETURN_COUNT];
    int count = (int)g_FloatToInt(edit->GetValue());
    if (count % 2 == 0) return;
    count = std::clamp(count + 1, 2, 20);
    m_dValue[l][E_RETURN_COUNT] = count;
    edit->setText(QString::asprintf("%d", count));
}

void CEffectUnderlayDlg::ShowKind(int l)
{
    Layer& layer = m_layer[l];
    const int kind = m_nType[l];
    // Done before the range check, so a kind outside 0 to 5 hides these buttons while the rest
    // stays as it was.
    for (QToolButton* b : layer.returns) b->setVisible(kind == 4);
    if (kind < 0 || kind > 5) return;
    for (int e = 0; e < E_COUNT; ++e) {
        if (kEdits[e].kind < 0) continue;
        const bool on = kEdits[e].kind == kind;
        layer.label[e]->setVisible(on);
        layer.edit[e]->setVisible(on);
    }
    // Units follow the rows that hold millimetres: kind 3 has one value, the second value of kind
    // 5 is a count and the third of kind 4 is an angle.
    layer.unit[1]->setVisible(kind != 3 && kind != 5);
    layer.unit[2]->setVisible(kind == 0);
    layer.unit[3]->setVisible(kind == 0);
}

// Each kind has one edit at row 0. Edge distances use rows 1 to 3, so a kind of -1 matches nothing
// and the focus stays.
void CEffectUnderlayDlg::FocusFirstValue(int l)
{
    for (int e = 0; e < E_COUNT; ++e)
        if (kEdits[e].kind == m_nType[l] && kEdits[e].row == 0) m_layer[l].edit[e]->setFocus();
}

void CEffectUnderlayDlg::EnableFirstLayer()
{
    Layer& first = m_layer[0];
    const bool on = m_bUse[0] == 1;
    first.kind->setEnabled(on);
    for (QLabel* u : first.unit) u->setEnabled(on);
    for (int e = 0; e < E_COUNT; ++e) {
        if (e == E_TATAMI_ANGLE) continue;
        first.edit[e]->setEnabled(on);
        if (kEdits[e].labelId[0] != -1) first.label[e]->setEnabled(on);
    }
    QCheckBox* second = m_layer[1].check;
    second->setEnabled(on);
    // The second layer cannot stay on without the first, and it remains off when the first is
    // switched on again.
    if (!on) m_bUse[1] = 0;
    g_ShowCheck(second, m_bUse[1], on && (m_LoadFlags.m_Layer[1].m_bUse || m_ChangeFlags.m_Layer[1].m_bUse));
}

// Needs both switches on. It runs after EnableFirstLayer, which may clear m_bUse[1].
void CEffectUnderlayDlg::EnableSecondLayer()
{
    Layer& second = m_layer[1];
    const bool on = m_bUse[0] == 1 && m_bUse[1] == 1;
    second.kind->setEnabled(on);
    for (QLabel* u : second.unit) u->setEnabled(on);
    for (int e = 0; e < E_COUNT; ++e) {
        if (e == E_TATAMI_ANGLE) continue;
        second.edit[e]->setEnabled(on);
        if (kEdits[e].labelId[1] != -1) second.label[e]->setEnabled(on);
    }
}

void CEffectUnderlayDlg::ShowValues()
{
    for (int l = 0; l < UNDERLAY_LAYER_COUNT; ++l) {
        Layer& layer = m_layer[l];
        const CUnderlayLayerData& load = m_LoadFlags.m_Layer[l];
        g_ShowComboIndex(layer.kind, m_nType[l], load.m_bType);
        for (int e = 0; e < E_COUNT; ++e) g_ShowEditValue(layer.edit[e], m_dValue[l][e], load.*kEdits[e].flag);
        g_ShowPictureButtons(layer.returns, 3, m_nReturn[l], load.m_bTatamiReturn);
        g_ShowCheck(layer.check, m_bUse[l], load.m_bUse);
    }
    for (int l = 0; l < UNDERLAY_LAYER_COUNT; ++l) ShowKind(l);
    EnableFirstLayer();
    EnableSecondLayer();
    // Only at the build: a refresh follows the selection and leaves the focus where the user is.
    if (!m_bShown) {
        m_bShown = 1;
        FocusFirstValue(0);
    }
}

void CEffectUnderlayDlg::UpdatePara(CEffectUnderlay para, CEffectUnderlayData flags)
{
    Refresh([&] {
        // Cleared together with the new values, so changes made to the earlier parameters are not
        // reported for these.
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

void CEffectUnderlayDlg::ReadEdits()
{
    // Before the build the edit pointers are null; the values held from SetPara then stand, and
    // GetPara returns those.
    if (!IsCreated()) return;
    for (int l = 0; l < UNDERLAY_LAYER_COUNT; ++l)
        for (int e = 0; e < E_COUNT; ++e)
            m_dValue[l][e] = g_ReadEditValue(m_layer[l].edit[e], m_dValue[l][e], m_ChangeFlags.m_Layer[l].*kEdits[e].flag);
}

// The inverse of SetPara. Held values are stored whether changed or not, so the caller must go by
// the flags to tell which ones the user touched.
void CEffectUnderlayDlg::GetPara(CEffectUnderlay& para, CEffectUnderlayData& flags)
{
    ReadEdits();
    for (int l = 0; l < UNDERLAY_LAYER_COUNT; ++l) {
        CEffectUnderlayLayer& r = para.m_Layer[l];
        r.m_bUse = m_bUse[l];
        r.m_nType = m_nType[l];
        r.m_nTatamiReturn = m_nReturn[l];
        for (int e = 0; e < E_COUNT; ++e) {
            const double v = m_dValue[l][e];
            int out;
            if (e == E_TATAMI_ANGLE)
                out = (int)v;
            else if (e == E_RETURN_COUNT)
                out = (int)g_FloatToInt(v);
            else
                out = g_MmToRecord(v);
            r.*kEdits[e].field = out;
        }
    }
    flags = m_ChangeFlags;
}
