/*
 * Keeps the values of the embroidery, image and vector property pages, moves them between the
 * caller's records and the edit controls, and stacks these pages with two others under one combo.
 * Values come in through SetPara or UpdatePara, stay in members and go out through GetPara.
 * InitControls shows what the members hold, so SetPara may run before any control exists. Load
 * flags go into the display calls, while change flags go back to the caller. OnDestroy takes a
 * last reading while the edits still exist.
 */
#include "dialogs/sheet/special_pages.h"
#include "controls/focus_rules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "controls/general_edit.h"
#include "dialogs/sheet/centric_page.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/sheet_page.h"
#include "controls/line_type_combo.h"
#include "quorith/numbers.h"

namespace {

// Runs from a zero timer, so things may have changed since the page was shown; hence the tests
// before taking the focus. With the whole text selected, the first key typed replaces the value.
void FocusAll(CGeneralEdit* edit)
{
    if (!edit || edit->isHidden() || !g_PageMayTakeFocus(edit)) return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// Reads an edit without passing any of the panel's change flags; held is the value the member has
// now.
double ReadMm(const CGeneralEdit* edit, double held)
{
    int unused = 1;
    return g_ReadEditValue(edit, held, unused);
}

}  // namespace

// ---- embroidery page ------------------------------------------------------------------------

CPropertyEmbDlg::CPropertyEmbDlg(QWidget* parent) : CParaPanel(parent) {}

// Record lengths count hundredths of a millimetre, so 250 becomes 2.5 in m_dRunLength. No control
// is touched here.
void CPropertyEmbDlg::SetPara(int runLength, int edgeDistance, int runLoad, int edgeLoad, int, int)
{
    m_dRunLength = g_RecordToMm(runLength);
    m_dEdgeDistance = g_RecordToMm(edgeDistance);
    m_bRunLoad = runLoad;
    m_bEdgeLoad = edgeLoad;
}

void CPropertyEmbDlg::UpdatePara(int runLength, int edgeDistance, int runLoad, int edgeLoad, int alongLoad,
                                 int alongEdge)
{
    // Handlers that test m_bLive, as the check box handler does, ignore events until the new
    // values are on screen.
    m_bLive = 0;
    m_bRunChange = 0;
    m_bEdgeChange = 0;
    SetPara(runLength, edgeDistance, runLoad, edgeLoad, 0, 0);
    m_bAlongLoad = alongLoad;
    m_bAlongEdge = alongEdge;
    // Without controls the members are enough, because InitControls shows them once the controls
    // are built.
    if (!IsCreated()) return;
    g_ShowEditValue(m_editRunLength, m_dRunLength, m_bRunLoad);
    m_bLive = 1;
}

// Refreshes both lengths from the edits if these exist, then converts them back to hundredths of a
// millimetre. Each pointer may be null. The run and edge flags handed out are the change flags,
// not the load flags taken by SetPara.
void CPropertyEmbDlg::GetPara(int* runLength, int* edgeDistance, int* runFlag, int* edgeFlag, int* alongFlag,
                              int* alongEdge)
{
    if (IsCreated()) {
        m_dRunLength = g_ReadEditValue(m_editRunLength, m_dRunLength, m_bRunChange);
        m_dEdgeDistance = g_ReadEditValue(m_editEdgeDistance, m_dEdgeDistance, m_bEdgeChange);
    }
    if (runLength) *runLength = g_MmToRecord(m_dRunLength);
    if (edgeDistance) *edgeDistance = g_MmToRecord(m_dEdgeDistance);
    if (runFlag) *runFlag = m_bRunChange;
    if (edgeFlag) *edgeFlag = m_bEdgeChange;
    if (alongFlag) *alongFlag = m_bAlongChange;
    if (alongEdge) *alongEdge = m_bAlongEdge;
}

void CPropertyEmbDlg::ClearChangeFlags()
{
    m_bRunChange = 0;
    m_bEdgeChange = 0;
}

// Unlike GetPara, this reads an edit only when its change flag is set, so an untouched length
// keeps the value already stored.
void CPropertyEmbDlg::OnDestroy()
{
    if (!IsCreated()) return;
    if (m_bRunChange) m_dRunLength = ReadMm(m_editRunLength, m_dRunLength);
    if (m_bEdgeChange) m_dEdgeDistance = ReadMm(m_editEdgeDistance, m_dEdgeDistance);
}

void CPropertyEmbDlg::InitControls()
{
    m_editRunLength = AddEditRow(0, {55035, 3147, 0.01, 12.1, 0.01, 2, IDS_UNIT_MM}, m_bRunChange, 3144);
    m_checkAlong = AddCheck(1, 0, 3149, g_SheetText(55036));
    QLabel* edgeLabel = AddLabel(2, 0, g_SheetText(55037), 3145);
    // Built although it is hidden further down, since GetPara and OnDestroy read through this
    // edit.
    m_editEdgeDistance = AddEdit(2, 1, 3148, 0.1, 5.0, 0.01, 2, m_bEdgeChange);
    QLabel* edgeUnit = AddUnit(2, 2);
    edgeUnit->setObjectName(QStringLiteral("3146"));
    FinishGrid();
    g_ShowEditValue(m_editRunLength, m_dRunLength, m_bRunLoad);
    m_editEdgeDistance->SetValue(m_dEdgeDistance);
    // Only the run length is edited here.
    m_editEdgeDistance->hide();
    if (m_editEdgeDistance->m_Spin) m_editEdgeDistance->m_Spin->hide();
    edgeLabel->hide();
    edgeUnit->hide();
    m_checkAlong->hide();
    connect(m_checkAlong, &QCheckBox::clicked, this, [this] {
        if (!m_bLive) return;
        m_bAlongEdge = m_bAlongEdge ? 0 : 1;
        m_editRunLength->setEnabled(m_bAlongEdge == 1);
        EditChanged(m_bAlongChange);
    });
}

void CPropertyEmbDlg::showEvent(QShowEvent* event)
{
    CParaPanel::showEvent(event);
    // Waits until the show event is done and control is back in the event loop. With this as
    // context, Qt drops the call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { FocusAll(m_editRunLength); });
}

// ---- image page -----------------------------------------------------------------------------

CPropertyImageDlg::CPropertyImageDlg(QWidget* parent) : CParaPanel(parent) { m_Change.SetAll(0); }

void CPropertyImageDlg::SetPara(CImagePara para, CImageParaData flags)
{
    m_nBrightness = para.m_nBrightness;
    m_nContrast = para.m_nContrast;
    m_Load = flags;
}

void CPropertyImageDlg::UpdatePara(CImagePara para, CImageParaData flags)
{
    m_bLive = 0;
    // Cleared because the new values replace what the user had typed; a flag left at 1 would
    // report them as edits.
    m_Change.SetAll(0);
    SetPara(para, flags);
    if (!IsCreated()) return;
    g_ShowEditIntValue(m_editBrightness, m_nBrightness, m_Load.m_bBrightness);
    g_ShowEditIntValue(m_editContrast, m_nContrast, m_Load.m_bContrast);
    m_bLive = 1;
}

// The cast drops a fraction, but both edits are set up with whole steps and no decimals. Before
// the controls exist the members stay as SetPara left them.
void CPropertyImageDlg::ReadEdits()
{
    if (!IsCreated()) return;
    int unused = 1;
    m_nBrightness = (int)g_ReadEditValue(m_editBrightness, m_nBrightness, unused);
    m_nContrast = (int)g_ReadEditValue(m_editContrast, m_nContrast, unused);
}

void CPropertyImageDlg::GetPara(CImagePara* para, CImageParaData* flags)
{
    ReadEdits();
    if (para) {
        para->m_nBrightness = m_nBrightness;
        para->m_nContrast = m_nContrast;
    }
    if (flags) *flags = m_Change;
}

void CPropertyImageDlg::OnDestroy() { ReadEdits(); }

void CPropertyImageDlg::InitControls()
{
    m_editBrightness = AddEditRow(0, {55038, 3140, -255, 255, 1, 0, 0}, m_Change.m_bBrightness, 3142);
    m_editContrast = AddEditRow(1, {55039, 3141, -255, 255, 1, 0, 0}, m_Change.m_bContrast, 3143);
    FinishGrid();
    g_ShowEditIntValue(m_editBrightness, m_nBrightness, m_Load.m_bBrightness);
    g_ShowEditIntValue(m_editContrast, m_nContrast, m_Load.m_bContrast);
}

void CPropertyImageDlg::showEvent(QShowEvent* event)
{
    CParaPanel::showEvent(event);
    QTimer::singleShot(0, this, [this] { FocusAll(m_editBrightness); });
}

// ---- vector page ----------------------------------------------------------------------------

CPropertyVectorDlg::CPropertyVectorDlg(QWidget* parent) : CParaPanel(parent) { m_Change.SetAll(0); }

void CPropertyVectorDlg::SetPara(CVectorPara para, CVectorParaData flags)
{
    m_nLineStyle = para.m_nLineStyle;
    // The record counts tenths of a millimetre: 3 becomes 0.3 here, and GetStoredPara multiplies
    // by 10 on the way out.
    m_dWidth = para.m_nLineWidth / 10.0;
    m_nFillType = para.m_nFillType;
    m_clrLine = para.m_clrLine;
    m_clrFill = para.m_clrFill;
    m_Load = flags;
}

// Any type other than 0 shows as colour, so 1 and 2 look alike, and m_nFillType keeps its number
// until a radio button is clicked.
void CPropertyVectorDlg::ShowFillType()
{
    const QSignalBlocker a(m_radioNone), b(m_radioColour);
    (m_nFillType == 0 ? m_radioNone : m_radioColour)->setChecked(true);
}

void CPropertyVectorDlg::UpdatePara(CVectorPara para, CVectorParaData flags)
{
    m_bLive = 0;
    m_Change.SetAll(0);
    SetPara(para, flags);
    if (!IsCreated()) return;
    g_ShowEditValue(m_editWidth, m_dWidth, m_Load.m_bLineWidth);
    {
        const QSignalBlocker block(m_comboStyle);
        // Index -1 leaves no item selected when the load flag is 0; m_nLineStyle still holds the
        // number passed in.
        m_comboStyle->setCurrentIndex(m_Load.m_bLineStyle ? m_nLineStyle : -1);
    }
    ShowFillType();
    update();
    m_bLive = 1;
}

void CPropertyVectorDlg::ReadWidth()
{
    if (!IsCreated()) return;
    int unused = 1;
    m_dWidth = g_ReadEditValue(m_editWidth, m_dWidth, unused);
}

// Only the width needs reading, as the style and fill handlers store each choice at once.
void CPropertyVectorDlg::GetPara(CVectorPara* para, CVectorParaData* flags)
{
    ReadWidth();
    GetStoredPara(para, flags);
}

void CPropertyVectorDlg::GetStoredPara(CVectorPara* para, CVectorParaData* flags) const
{
    if (para) {
        para->m_nLineStyle = m_nLineStyle;
        para->m_nLineWidth = (int)g_FloatToInt(m_dWidth * 10.0);
        para->m_nFillType = m_nFillType;
        para->m_clrLine = m_clrLine;
        para->m_clrFill = m_clrFill;
    }
    if (flags) *flags = m_Change;
}

void CPropertyVectorDlg::OnDestroy() { ReadWidth(); }

void CPropertyVectorDlg::InitControls()
{
    AddLabel(0, 0, g_SheetText(55040), 3128);
    m_comboStyle = new CLineTypeCombo(this);
    m_comboStyle->setObjectName(QStringLiteral("3125"));
    Grid()->addWidget(m_comboStyle, 0, 1, 1, 2);
    m_editWidth = AddEditRow(1, {55041, 3120, 0.1, 15.0, 0.1, 2, IDS_UNIT_MM}, m_Change.m_bLineWidth, 3129);
    auto* group = new QGroupBox(g_SheetText(55042), this);
    group->setObjectName(QStringLiteral("3131"));
    auto* row = new QHBoxLayout(group);
    m_radioNone = new QRadioButton(g_SheetText(55043), group);
    m_radioNone->setObjectName(QStringLiteral("3126"));
    m_radioColour = new QRadioButton(g_SheetText(55044), group);
    m_radioColour->setObjectName(QStringLiteral("3127"));
    row->addWidget(m_radioNone);
    row->addWidget(m_radioColour);
    row->addStretch(1);
    Grid()->addWidget(group, 2, 0, 1, 3);
    FinishGrid();

    g_ShowEditValue(m_editWidth, m_dWidth, m_Load.m_bLineWidth);
    // The items must be there before the index is set: Qt selects the first item by itself when an
    // empty combo gets one, which would overwrite an earlier -1.
    for (int i = 0; i < 5; ++i) m_comboStyle->addItem(QStringLiteral(" "));
    m_comboStyle->m_clrPen = m_clrLine;
    // Five pen units per millimetre, cut to a whole number: 1.2 gives 6, 0.3 gives 1.5 and so 1.
    m_comboStyle->m_nPenWidth = (int)(m_dWidth * 5);
    m_comboStyle->setCurrentIndex(m_Load.m_bLineStyle ? m_nLineStyle : -1);
    ShowFillType();

    connect(m_editWidth, &QLineEdit::textChanged, this, [this] {
        int unused = 1;
        m_dWidth = g_ReadEditValue(m_editWidth, m_dWidth, unused);
        m_comboStyle->m_nPenWidth = (int)(m_dWidth * 5);
        m_comboStyle->update();
    });
    // Qt sends activated for the user's choice and not for setCurrentIndex, so filling the combo
    // from code raises no change flag here.
    connect(m_comboStyle, &QComboBox::activated, this, [this](int index) {
        m_nLineStyle = index;
        update();
        ChoiceChanged(m_Change.m_bLineStyle);
    });
    connect(m_radioNone, &QRadioButton::clicked, this, [this] {
        m_nFillType = 0;
        ChoiceChanged(m_Change.m_bFillType);
    });
    connect(m_radioColour, &QRadioButton::clicked, this, [this] {
        m_nFillType = 1;
        ChoiceChanged(m_Change.m_bFillType);
    });
}

void CPropertyVectorDlg::showEvent(QShowEvent* event)
{
    CParaPanel::showEvent(event);
    QTimer::singleShot(0, this, [this] { FocusAll(m_editWidth); });
}

// ---- special page ---------------------------------------------------------------------------

CPropertySpecialDlg::CPropertySpecialDlg(QWidget* parent) : CParaPanel(parent)
{
    // The nested pages are made here rather than in InitControls, so callers can set their values
    // before this panel has controls. This panel is their parent and deletes them.
    m_pEmb = new CPropertyEmbDlg(this);
    m_pCentric = new CPropertyCentricDlg(this);
    m_pFont = new CPropertyFontDlg(this);
    m_pVector = new CPropertyVectorDlg(this);
    m_pImage = new CPropertyImageDlg(this);
    for (int i = 0; i < 5; ++i) Page(i)->hide();
}

// Item numbers are combo indexes and must follow the order of the texts in InitControls. An index
// of -1 gives null, which ShowSelectedPage expects.
QWidget* CPropertySpecialDlg::Page(int item) const
{
    switch (item) {
    case 0: return m_pEmb;
    case 1: return m_pCentric;
    case 2: return m_pFont;
    case 3: return m_pVector;
    case 4: return m_pImage;
    default: return nullptr;
    }
}

// Uses isHidden, the page's own state, so the chosen page is found even while the panel around it
// is not on screen.
QWidget* CPropertySpecialDlg::ShownPage() const
{
    for (int i = 0; i < 5; ++i)
        if (!Page(i)->isHidden()) return Page(i);
    return nullptr;
}

void CPropertySpecialDlg::ShowSelectedPage()
{
    for (int i = 0; i < 5; ++i) Page(i)->hide();
    if (QWidget* page = Page(m_combo->currentIndex())) page->show();
}

void CPropertySpecialDlg::SelectPageByKinds(int centric, int text, int vector, int image)
{
    if (!m_combo) return;
    // Counts kinds, not flag values: text alone gives 1 and index 2, text with image gives 2 and
    // the page stays.
    const int set = (centric ? 1 : 0) + (text ? 1 : 0) + (vector ? 1 : 0) + (image ? 1 : 0);
    if (set > 1) return;
    m_combo->setCurrentIndex(centric ? 1 : text ? 2 : vector ? 3 : image ? 4 : 0);
    // Needed because setCurrentIndex does not send activated, the signal that otherwise switches
    // the page.
    ShowSelectedPage();
}

void CPropertySpecialDlg::InitControls()
{
    m_combo = AddCombo(0, 0, 5211, {g_SheetText(51023), g_SheetText(51024), g_SheetText(51025),
                                    g_SheetText(51026), g_SheetText(51027)});
    m_combo->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i) {
        // Page i takes row i + 1 below the combo. Hidden widgets take no room in a Qt layout, so
        // the shown page sits right under it.
        Grid()->addWidget(Page(i), 1 + i, 0, 1, 2);
        Page(i)->hide();
    }
    FinishGrid();
    ShowSelectedPage();
    connect(m_combo, &QComboBox::activated, this, [this] { ShowSelectedPage(); });
}
