/*
 * Edits a sawtooth effect whose two sides have the same fields, so one body of code indexed by
 * side serves both. SetPara loads the record into members, ShowValues puts them on the controls,
 * and GetPara reads the edits and writes the record back with the change flags. UpdateSideControls
 * derives from type, count and edge side what is visible and enabled, and has to run after one of
 * these changes. The copy and swap buttons work on the members and finish in TakeSides, which
 * marks the values as edits, shows them and reports them together.
 */
#include "panels/sawtooth_effect_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "controls/general_edit.h"
#include "globals/settings.h"
#include "quorith/numbers.h"

namespace {

// The record's and the flag twin's members of each side.
struct SideFields {
    // Pointers to members name a field without an object, so the same entry serves whatever record
    // is at hand, as para.*f.type does.
    BYTE CEffectSawtooth::*type;
    int CEffectSawtooth::*count;
    // Points to the whole array. The brackets in (para.*f.ratio)[i] are needed, because [] binds
    // tighter than .* does.
    int (CEffectSawtooth::*ratio)[SAWTOOTH_RATIO_COUNT];
    // The order is maximum, minimum, random, and it must agree with V_RANDOM and with
    // kValueLabels; valueFlag below follows it too.
    int CEffectSawtooth::*value[CEffectSawtoothDlg::V_COUNT];
    int CEffectSawtoothData::*typeFlag;
    int CEffectSawtoothData::*countFlag;
    int (CEffectSawtoothData::*ratioFlag)[SAWTOOTH_RATIO_COUNT];
    int CEffectSawtoothData::*valueFlag[CEffectSawtoothDlg::V_COUNT];
};

// Entry 0 is side A and entry 1 side B. The loops over s and the reset and to arrays rely on the
// same order.
const SideFields kFields[2] = {
    {&CEffectSawtooth::m_nTypeA,
     &CEffectSawtooth::m_nCountA,
     &CEffectSawtooth::m_anRatioA,
     {&CEffectSawtooth::m_nMaxRatioA, &CEffectSawtooth::m_nMinRatioA, &CEffectSawtooth::m_nRandomA},
     &CEffectSawtoothData::m_bTypeA,
     &CEffectSawtoothData::m_bCountA,
     &CEffectSawtoothData::m_bRatioA,
     {&CEffectSawtoothData::m_bMaxRatioA, &CEffectSawtoothData::m_bMinRatioA, &CEffectSawtoothData::m_bRandomA}},
    {&CEffectSawtooth::m_nTypeB,
     &CEffectSawtooth::m_nCountB,
     &CEffectSawtooth::m_anRatioB,
     {&CEffectSawtooth::m_nMaxRatioB, &CEffectSawtooth::m_nMinRatioB, &CEffectSawtooth::m_nRandomB},
     &CEffectSawtoothData::m_bTypeB,
     &CEffectSawtoothData::m_bCountB,
     &CEffectSawtoothData::m_bRatioB,
     {&CEffectSawtoothData::m_bMaxRatioB, &CEffectSawtoothData::m_bMinRatioB, &CEffectSawtoothData::m_bRandomB}},
};

// Control ids of each side.
struct SideIds {
    // Filled by position, so the order of these names must match the rows of kIds. ratio,
    // ratioLabel, value and valueLabel are first ids of a run: the values of side A start at 4513,
    // and three of them end at 4515, just before side B's 4516.
    int group, kindLabel, kind, countLabel, count, ratio, ratioLabel, value, valueLabel;
    int title;  // text id
};
const SideIds kIds[2] = {{4533, 4534, 4472, 4535, 4477, 4481, 4520, 4513, 4530, 55163},
                         {4553, 4554, 4473, 4555, 4480, 4491, 4540, 4516, 4550, 55164}};

const int kValueLabels[CEffectSawtoothDlg::V_COUNT] = {55165, 55166, 55090};

void Show(QWidget* w, bool on) { w->setVisible(on); }

}  // namespace

// Loads a default record so that the members have values before the page gets a real one;
// m_LoadFlags is passed in only to be stored again unchanged.
CEffectSawtoothDlg::CEffectSawtoothDlg(QWidget* parent) : CEffectPage(IDD, parent)
{
    m_ChangeFlags.SetAll(0);
    SetPara(CEffectSawtooth(), m_LoadFlags);
}

// Sets members only and leaves the controls to ShowValues. Ratios and values are hundredths in the
// record: 85 becomes 0.85.
void CEffectSawtoothDlg::SetPara(CEffectSawtooth para, CEffectSawtoothData flags)
{
    m_bUse = para.m_bUse;
    m_nEdgeSide = para.m_nEdgeSide;
    m_nDegree = para.m_nDegree;
    m_nRange = para.m_nRange;
    m_nFluctuation = para.m_nFluctuation;
    for (int s = 0; s < 2; ++s) {
        const SideFields& f = kFields[s];
        m_nType[s] = para.*f.type;
        m_nCount[s] = para.*f.count;
        for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) m_dRatio[s][i] = (para.*f.ratio)[i] / 100.0;
        for (int v = 0; v < V_COUNT; ++v) m_dValue[s][v] = para.*f.value[v] / 100.0;
    }
    m_LoadFlags = flags;
}

void CEffectSawtoothDlg::InitControls()
{
    m_checkUse = AddSwitch(0, 0, 4474, g_ResText(55167), m_bUse, m_ChangeFlags.m_bUse, [this] { EnableCopyButtons(); });
    AddLabel(1, 0, g_ResText(55168), 4559);
    const QStringList sides = {g_ResText(50579), g_ResText(50580), g_ResText(50581)};
    m_comboEdge = AddCombo(1, 1, 4471, sides);
    connect(m_comboEdge, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index <= 2) m_nEdgeSide = index;
        // Both sides are reset, because the previous choice may have disabled the controls of
        // either one.
        UpdateSideControls(1, 1);
        ChoiceChanged(m_ChangeFlags.m_bEdgeSide);
        EnableCopyButtons();
    });
    BuildSide(SIDE_A, 2);
    BuildSide(SIDE_B, 3);
    const int copies[3] = {55169, 55170, 55171};
    for (int i = 0; i < 3; ++i) {
        m_btnCopy[i] = new QPushButton(g_ResText(copies[i]), this);
        m_btnCopy[i]->setObjectName(QString::number(4562 + i));
        m_btnCopy[i]->setAutoDefault(false);
        Grid()->addWidget(m_btnCopy[i], 4, i);
    }
    // The arguments are source, then target: the first button copies B onto A, the second A onto
    // B.
    connect(m_btnCopy[0], &QPushButton::clicked, this, [this] { CopySide(SIDE_B, SIDE_A); });
    connect(m_btnCopy[1], &QPushButton::clicked, this, [this] { CopySide(SIDE_A, SIDE_B); });
    connect(m_btnCopy[2], &QPushButton::clicked, this, &CEffectSawtoothDlg::SwapSides);
    FinishGrid();
    // Comes last, since it touches the controls of both sides and the copy buttons, and all of
    // them must exist by then.
    ShowValues();
}

// Needs the group's own grid first: the Add helpers are called with cell 0, 0, and Into then gives
// the place inside the group.
void CEffectSawtoothDlg::BuildSide(int s, int row)
{
    const SideIds& ids = kIds[s];
    const SideFields& f = kFields[s];
    Side& side = m_side[s];
    side.group = new QGroupBox(g_ResText(ids.title), this);
    side.group->setObjectName(QString::number(ids.group));
    Grid()->addWidget(side.group, row, 0, 1, 3);
    auto* grid = new QGridLayout(side.group);
    side.kindLabel = Into(grid, 0, 0, AddLabel(0, 0, g_ResText(55172), ids.kindLabel));
    side.kind = Into(grid, 0, 1, AddCombo(0, 0, ids.kind, {g_ResText(50570), g_ResText(50571), g_ResText(50572)}));
    side.countLabel = Into(grid, 0, 2, AddLabel(0, 0, g_ResText(55173), ids.countLabel));
    side.count = Into(grid, 0, 3, AddEdit(0, 0, ids.count, 1, 10, 1, 0, m_ChangeFlags.*f.countFlag));
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) {
        // Fills five rows and then moves on by a label and edit pair; row 0 belongs to type and
        // count. For i = 7 the row is 1 + 2 = 3 and the column 7 / 5 * 2 = 2, by whole-number
        // division, with the edit in column 3.
        const int r = 1 + i % 5, c = i / 5 * 2;
        side.ratioLabel[i] = Into(grid, r, c, AddLabel(0, 0, g_ResText(55174).arg(i + 1), ids.ratioLabel + i));
        side.ratio[i] = Into(grid, r, c + 1,
                             AddEdit(0, 0, ids.ratio + i, -0.99, 10.0, 0.01, 2, (m_ChangeFlags.*f.ratioFlag)[i]));
    }
    // The random values lie over the first ratio column; a side shows one set or the other.
    for (int v = 0; v < V_COUNT; ++v) {
        side.valueLabel[v] = Into(grid, 1 + v, 0, AddLabel(0, 0, g_ResText(kValueLabels[v]), ids.valueLabel + v));
        // The random value runs from 0 to 0.99; the other two may be negative, down to -0.99, and
        // reach 10, like the ratios.
        const double max = v == V_RANDOM ? 0.99 : 10.0, min = v == V_RANDOM ? 0.0 : -0.99;
        side.value[v] = Into(grid, 1 + v, 1, AddEdit(0, 0, ids.value + v, min, max, 0.01, 2, m_ChangeFlags.*f.valueFlag[v]));
    }
    connect(side.kind, &QComboBox::activated, this, [this, s](int index) {
        if (index >= 0 && index <= 2) m_nType[s] = index;
        // Only the side whose type changed is reset.
        UpdateSideControls(s == SIDE_A, s == SIDE_B);
        ChoiceChanged(m_ChangeFlags.*kFields[s].typeFlag);
    });
    // textChanged also fires when the program sets the text, which is why OnCountChanged tests
    // m_bLive first.
    connect(side.count, &QLineEdit::textChanged, this, [this, s] { OnCountChanged(s); });
}

void CEffectSawtoothDlg::OnCountChanged(int s)
{
    // The edit's own handler has flagged the count and told the bar while changes wait for Enter.
    if (!m_bLive) return;
    // A throwaway flag for the read below, so that the count's real change flag is not passed in
    // here.
    int keep = 1;
    m_nCount[s] = g_ReadEditInt(m_side[s].count, m_nCount[s], keep);
    UpdateSideControls(s == SIDE_A, s == SIDE_B);
    // A count always tells the bar at once: it decides which ratios the side offers.
    if (g_bPropertyChangeEffective) SendParaChanged();
}

// Works in two passes: the first shows and enables what a reset side may need, the second hides
// and disables what does not apply. The second pass does not enable anything, so a side whose
// count grows must be reset, or its further ratios stay disabled.
void CEffectSawtoothDlg::UpdateSideControls(int resetA, int resetB)
{
    const int reset[2] = {resetA, resetB};
    for (int s = 0; s < 2; ++s) {
        Side& side = m_side[s];
        if (reset[s]) {
            // Only the set that fits the current type is brought back; the second pass hides the
            // other one.
            if (m_nType[s] == 0) {
                for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) {
                    Show(side.ratioLabel[i], true);
                    Show(side.ratio[i], true);
                    side.ratio[i]->setEnabled(true);
                }
            } else {
                for (int v = 0; v < V_COUNT; ++v) {
                    Show(side.valueLabel[v], true);
                    Show(side.value[v], true);
                    side.value[v]->setEnabled(true);
                }
                Show(side.group, true);
                Show(side.kindLabel, true);
                Show(side.countLabel, true);
            }
            Show(side.count, true);
            side.count->setEnabled(true);
        }
        Show(side.kind, true);
        side.kind->setEnabled(true);
    }
    if (m_nEdgeSide > 2) return;
    for (int s = 0; s < 2; ++s) {
        Side& side = m_side[s];
        // True for the side that the edge choice leaves out: choice 1 leaves out B, choice 2
        // leaves out A, and 0 keeps both. Its edits, count and type are disabled but not cleared.
        const bool other = (m_nEdgeSide == 1 && s == SIDE_B) || (m_nEdgeSide == 2 && s == SIDE_A);
        if (m_nType[s] == 0) {
            for (int v = 0; v < V_COUNT; ++v) {
                Show(side.valueLabel[v], false);
                Show(side.value[v], false);
            }
            // With a count of 4 the ratios at 0 to 3 stay enabled and the rest, from 4 on, are
            // disabled. The test for i >= 0 guards the array against a negative count.
            for (int i = m_nCount[s]; i < SAWTOOTH_RATIO_COUNT; ++i)
                if (i >= 0) side.ratio[i]->setEnabled(false);
            if (other)
                for (CGeneralEdit* e : side.ratio) e->setEnabled(false);
        } else {
            for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) {
                Show(side.ratioLabel[i], false);
                Show(side.ratio[i], false);
            }
            // Type 2 uses the same value edits as type 1 but offers no count.
            if (m_nType[s] == 2) side.count->setEnabled(false);
            if (other)
                for (CGeneralEdit* e : side.value) e->setEnabled(false);
        }
        if (other) {
            side.count->setEnabled(false);
            side.kind->setEnabled(false);
        }
    }
}

// Writes both sets, ratios and values, whichever is visible, so a later change of type uncovers
// fields that are already filled.
void CEffectSawtoothDlg::ShowSide(int s)
{
    const SideFields& f = kFields[s];
    Side& side = m_side[s];
    g_ShowComboIndex(side.kind, m_nType[s], m_LoadFlags.*f.typeFlag);
    g_ShowEditIntValue(side.count, m_nCount[s], m_LoadFlags.*f.countFlag);
    for (int v = 0; v < V_COUNT; ++v) g_ShowEditValue(side.value[v], m_dValue[s][v], m_LoadFlags.*f.valueFlag[v]);
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i)
        g_ShowEditValue(side.ratio[i], m_dRatio[s][i], (m_LoadFlags.*f.ratioFlag)[i]);
}

void CEffectSawtoothDlg::ShowValues()
{
    g_ShowComboIndex(m_comboEdge, m_nEdgeSide, m_LoadFlags.m_bEdgeSide);
    for (int s = 0; s < 2; ++s) ShowSide(s);
    g_ShowCheck(m_checkUse, m_bUse, m_LoadFlags.m_bUse);
    // Must follow the loading of the members, as it reads type, count and edge side from them and
    // not from the controls.
    UpdateSideControls(1, 1);
    EnableCopyButtons();
}

void CEffectSawtoothDlg::EnableCopyButtons()
{
    for (QPushButton* b : m_btnCopy) b->setEnabled(m_bUse == 1);
}

void CEffectSawtoothDlg::TakeSides(int toA, int toB)
{
    // Every value a side now holds is an edit, and the side shows it.
    const int to[2] = {toA, toB};
    for (int s = 0; s < 2; ++s) {
        if (!to[s]) continue;
        const SideFields& f = kFields[s];
        m_ChangeFlags.*f.typeFlag = 1;
        m_ChangeFlags.*f.countFlag = 1;
        for (int& flag : m_ChangeFlags.*f.ratioFlag) flag = 1;
        for (int v = 0; v < V_COUNT; ++v) m_ChangeFlags.*f.valueFlag[v] = 1;
    }
    // ShowSide goes by the load flags, and a field without a common value would have stayed blank.
    // The change flags, just set to 1 for the side, stand in for them so that its values appear,
    // and the real load flags are put back afterwards.
    const CEffectSawtoothData shown = m_LoadFlags;
    m_LoadFlags = m_ChangeFlags;
    for (int s = 0; s < 2; ++s)
        if (to[s]) ShowSide(s);
    m_LoadFlags = shown;
    UpdateSideControls(toA, toB);
    if (m_bLive) SendParaChanged();
}

void CEffectSawtoothDlg::CopySide(int from, int to)
{
    // Text still standing in the edits is read first; otherwise the copy would use older values
    // and ShowSide would overwrite what was typed.
    ReadEdits();
    m_nType[to] = m_nType[from];
    m_nCount[to] = m_nCount[from];
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) m_dRatio[to][i] = m_dRatio[from][i];
    for (int v = 0; v < V_COUNT; ++v) m_dValue[to][v] = m_dValue[from][v];
    // Only the target side is marked as edited and redrawn; the source keeps its flags.
    TakeSides(to == SIDE_A, to == SIDE_B);
}

void CEffectSawtoothDlg::SwapSides()
{
    ReadEdits();
    std::swap(m_nType[0], m_nType[1]);
    std::swap(m_nCount[0], m_nCount[1]);
    // std::swap exchanges the whole arrays element by element, so no loop is needed.
    std::swap(m_dRatio[0], m_dRatio[1]);
    std::swap(m_dValue[0], m_dValue[1]);
    // Both sides have new contents, so both are marked, shown and reset.
    TakeSides(1, 1);
}

void CEffectSawtoothDlg::UpdatePara(CEffectSawtooth para, CEffectSawtoothData flags)
{
    Refresh([&] {
        // Earlier edit marks are dropped together with the values they belonged to.
        m_ChangeFlags.SetAll(0);
        SetPara(para, flags);
    });
}

// Reads the edits only, hidden ones included. Type and edge side are missing here because their
// handlers store them at the moment of choice.
void CEffectSawtoothDlg::ReadEdits()
{
    if (!IsCreated()) return;
    for (int s = 0; s < 2; ++s) {
        const SideFields& f = kFields[s];
        Side& side = m_side[s];
        m_nCount[s] = g_ReadEditInt(side.count, m_nCount[s], m_ChangeFlags.*f.countFlag);
        for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i)
            m_dRatio[s][i] = g_ReadEditValue(side.ratio[i], m_dRatio[s][i], (m_ChangeFlags.*f.ratioFlag)[i]);
        for (int v = 0; v < V_COUNT; ++v)
            m_dValue[s][v] = g_ReadEditValue(side.value[v], m_dValue[s][v], m_ChangeFlags.*f.valueFlag[v]);
    }
}

void CEffectSawtoothDlg::GetPara(CEffectSawtooth& para, CEffectSawtoothData& flags)
{
    ReadEdits();
    para.m_bUse = m_bUse;
    para.m_nEdgeSide = g_LowByte(m_nEdgeSide);
    // Degree, range and fluctuation have no control on this page and go back as SetPara took them.
    para.m_nDegree = g_LowByte(m_nDegree);
    para.m_nRange = m_nRange;
    para.m_nFluctuation = m_nFluctuation;
    for (int s = 0; s < 2; ++s) {
        const SideFields& f = kFields[s];
        para.*f.type = g_LowByte(m_nType[s]);
        para.*f.count = m_nCount[s];
        // A ratio is not a length, but the same factor of 100 applies, so this undoes the division
        // in SetPara: 0.85 goes back as 85.
        for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) (para.*f.ratio)[i] = g_MmToRecord(m_dRatio[s][i]);
        for (int v = 0; v < V_COUNT; ++v) para.*f.value[v] = g_MmToRecord(m_dValue[s][v]);
    }
    flags = m_ChangeFlags;
}
