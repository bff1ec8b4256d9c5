/*
 * Builds a dialog around nine pages, of which SetKind puts at most one into a tab. Records and
 * flags come in through property setters, which keep a copy and pass it to the matching page; the
 * getters read the shown page's stored values back. Apply gathers the built pages into one
 * parameter set for the active view, while Save writes the shown page into the stitch defaults. A
 * page has controls only after OnInitDialog, so reads for Apply and the final store in done test
 * IsCreated first. m_nKind and m_SheetData, both set by SetKind, decide which pages take part.
 */
#include "dialogs/sheet/property_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

#include "afxmsgbox.h"
#include "dialogs/sheet/centric_page.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/general_page.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/sheet_page.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/letter_fonts.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "params/param_archives.h"
#include "view/nrvembview.h"

namespace {

QPushButton* Button(const QString& text, int id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // QDialog makes its push buttons auto-default, so Enter could press whichever button has the
    // focus; with this off, Enter goes to the one default button, OK.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CNrvPropertySheet::CNrvPropertySheet(int kind, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_SheetText(50018));
    // The pages exist for the sheet's whole life, whether or not a tab shows them.
    m_pCentric = new CPropertyCentricDlg(this);
    m_pCommon = new CPropertyCommonDlg(this);
    m_pFont = new CPropertyFontDlg(this);
    g_ListLetterFontNames(m_pFont->m_arrLetterNames);  // before the page is built
    m_pLink = new CPropertyLinkDlg(this);
    m_pFill = new CPropertyStitchFillDlg(this);
    m_pOutline = new CPropertyStitchOutlineDlg(this);
    m_pVector = new CPropertyVectorDlg(this);
    m_pImage = new CPropertyImageDlg(this);
    m_pEmb = new CPropertyEmbDlg(this);
    // Pages are children of the sheet, so those that get no tab would otherwise appear on top of
    // it when it opens.
    for (QWidget* page : {static_cast<QWidget*>(m_pCentric), static_cast<QWidget*>(m_pCommon),
                          static_cast<QWidget*>(m_pFont), static_cast<QWidget*>(m_pLink), static_cast<QWidget*>(m_pFill),
                          static_cast<QWidget*>(m_pOutline), static_cast<QWidget*>(m_pVector),
                          static_cast<QWidget*>(m_pImage), static_cast<QWidget*>(m_pEmb)})
        page->hide();

    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    layout->addWidget(m_pTabs, 1);
    auto* buttons = new QHBoxLayout;
    m_pSave = Button(g_SheetText(50452), 33435, this);
    QPushButton* ok = Button(g_SheetText(55033), 1, this);
    QPushButton* cancel = Button(g_SheetText(55034), 2, this);
    QPushButton* apply = Button(g_SheetText(50868), 12321, this);
    ok->setDefault(true);
    buttons->addWidget(m_pSave);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    layout->addLayout(buttons);
    // OK applies nothing itself: it closes through done, and the caller then reads the values from
    // the properties.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pSave, &QPushButton::clicked, this, [this] { OnSaveTemplate(); });
    // Qt mirrors the tabs and the button row itself.
    if (g_bLayoutRTL) setLayoutDirection(Qt::RightToLeft);
    // Comes last because SetKind needs the pages and the tab widget. Kind 0 adds no tab and leaves
    // the choice open for a later call.
    SetKind(kind);
}

CNrvPropertySheet::~CNrvPropertySheet() = default;

void CNrvPropertySheet::SetKind(int kind)
{
    // The first nonzero kind is final. Even a kind without a page, such as 5, is recorded and
    // blocks later calls.
    if (m_nKind) return;
    m_nKind = kind;
    QWidget* page = nullptr;
    int caption = 0;  // the tab's text: the name the property bar gives the same values
    switch (kind) {
    case 1:
        page = m_pOutline;
        caption = 51011;
        // The m_SheetData flags set in these cases are what OnApply tests to choose the pages it
        // reads, so a new kind needs its flag as well as its page.
        m_SheetData.m_bOutline = 1;
        break;
    case 2:
        page = m_pCentric;
        caption = 51024;
        m_SheetData.m_bCentric = 1;
        // Centre input and letters also set the column flag, which makes OnApply include the fill
        // and underlay values if those pages have been built.
        m_SheetData.m_bColumn = 1;
        break;
    case 3:
        page = m_pFont;
        caption = 51025;
        m_SheetData.m_bLetter = 1;
        m_SheetData.m_bColumn = 1;
        break;
    case 4:
        page = m_pVector;
        caption = 51026;
        m_SheetData.m_bVector = 1;
        break;
    case 6:
        page = m_pFill;
        caption = 51012;
        m_SheetData.m_bComplex = 1;
        m_SheetData.m_bColumn = 1;
        break;
    default: break;
    }
    // addTab moves the page from the sheet into the tab widget, which takes over showing it.
    if (page) m_pTabs->addTab(page, g_SheetText(caption));
}

int CNrvPropertySheet::PageCount() const { return m_pTabs->count(); }

// The single-limit property setters come through here too, each passing the other two limits
// unchanged, so the pages always receive a full set.
void CNrvPropertySheet::SetStitchLimits(int maxStitch, int minStitch, int maxJump)
{
    m_nMaxStitch = maxStitch;
    m_nMinStitch = minStitch;
    m_nMaxJump = maxJump;
    m_pLink->SetStitchLimits(maxStitch, minStitch, maxJump);
    m_pOutline->SetStitchLimits(maxStitch, minStitch, maxJump);
    m_pFill->SetStitchLimits(maxStitch, minStitch, maxJump);
}

// ---- the value records of the seam --------------------------------------------------------------

namespace {

// A record and its flags as the seam reads them back: the page's stored values when the sheet
// shows that page, else the values handed in.
template <class Page, class Record, class Flags>
std::pair<Record, Flags> StoredPair(bool shown, Page* page, Record record, Flags flags)
{
    // Record and flags are local copies, so reading a property never alters the values handed in.
    // For a page that is not shown, those values go back to the caller unchanged.
    if (shown) page->GetStoredPara(&record, &flags);
    return {record, flags};
}

}  // namespace

void CNrvPropertySheet::SetFill(const CStitchFillType& fill)
{
    // Record and flags arrive as two separate properties, so each setter passes on both halves.
    // The page has the full pair after the second setter, in whichever order they run; until then
    // it holds one new half and one old.
    m_fill = fill;
    m_pFill->SetPara(m_fill, m_fillFlags);
}

void CNrvPropertySheet::SetFillFlags(const CStitchFillData& flags)
{
    m_fillFlags = flags;
    m_pFill->SetPara(m_fill, m_fillFlags);
}

CStitchFillType CNrvPropertySheet::StoredFill() const
{
    // The getter for the record and the one for the flags each do a full read and keep one half,
    // so both describe the same page state as long as nothing is edited in between.
    return StoredPair(m_nKind == 6, m_pFill, m_fill, m_fillFlags).first;
}

CStitchFillData CNrvPropertySheet::StoredFillFlags() const
{
    return StoredPair(m_nKind == 6, m_pFill, m_fill, m_fillFlags).second;
}

void CNrvPropertySheet::SetOutline(const CStitchOutlineType& outline)
{
    m_outline = outline;
    m_pOutline->SetPara(m_outline, m_outlineFlags);
}

void CNrvPropertySheet::SetOutlineFlags(const CStitchOutlineData& flags)
{
    m_outlineFlags = flags;
    m_pOutline->SetPara(m_outline, m_outlineFlags);
}

CStitchOutlineType CNrvPropertySheet::StoredOutline() const
{
    // The flags returned beside this record come from the page's change marks. After an Apply has
    // cleared them, the outline type is no longer reported as changed, though its new value is
    // still returned.
    return StoredPair(m_nKind == 1, m_pOutline, m_outline, m_outlineFlags).first;
}

CStitchOutlineData CNrvPropertySheet::StoredOutlineFlags() const
{
    return StoredPair(m_nKind == 1, m_pOutline, m_outline, m_outlineFlags).second;
}

void CNrvPropertySheet::SetCentric(const CInputCenterC& centric)
{
    m_centric = centric;
    m_pCentric->SetPara(m_centric, m_centricFlags);
}

void CNrvPropertySheet::SetCentricFlags(const CInputCenterCData& flags)
{
    m_centricFlags = flags;
    m_pCentric->SetPara(m_centric, m_centricFlags);
}

CInputCenterC CNrvPropertySheet::StoredCentric() const
{
    // Centre values are read from their own page here, while OnApply puts the same values inside
    // the fill record.
    return StoredPair(m_nKind == 2, m_pCentric, m_centric, m_centricFlags).first;
}

CInputCenterCData CNrvPropertySheet::StoredCentricFlags() const
{
    return StoredPair(m_nKind == 2, m_pCentric, m_centric, m_centricFlags).second;
}

void CNrvPropertySheet::SetLetter(const CLetterPara& letter)
{
    m_letter = letter;
    m_pFont->SetPara(m_letter, m_letterFlags);
}

void CNrvPropertySheet::SetLetterFlags(const CLetterParaData& flags)
{
    m_letterFlags = flags;
    m_pFont->SetPara(m_letter, m_letterFlags);
}

CLetterPara CNrvPropertySheet::StoredLetter() const
{
    return StoredPair(m_nKind == 3, m_pFont, m_letter, m_letterFlags).first;
}

CLetterParaData CNrvPropertySheet::StoredLetterFlags() const
{
    return StoredPair(m_nKind == 3, m_pFont, m_letter, m_letterFlags).second;
}

void CNrvPropertySheet::SetVector(const CVectorPara& vector)
{
    m_vector = vector;
    m_pVector->SetPara(m_vector, m_vectorFlags);
}

void CNrvPropertySheet::SetVectorFlags(const CVectorParaData& flags)
{
    m_vectorFlags = flags;
    m_pVector->SetPara(m_vector, m_vectorFlags);
}

CVectorPara CNrvPropertySheet::StoredVector() const
{
    return StoredPair(m_nKind == 4, m_pVector, m_vector, m_vectorFlags).first;
}

CVectorParaData CNrvPropertySheet::StoredVectorFlags() const
{
    return StoredPair(m_nKind == 4, m_pVector, m_vector, m_vectorFlags).second;
}

// ---- Apply, Save, close ---------------------------------------------------------------------

void CNrvPropertySheet::OnApply()
{
    NRV_PARAMETER_SET set;
    set.pages = m_SheetData;
    // All flags start at zero because the test for changes below looks at every group, including
    // those no page fills in.
    set.outlineFlags.SetAll(0);
    set.fillFlags.SetAll(0);
    set.effectFlags.SetAll(0);
    set.connectFlags.SetAll(0);
    set.vectorFlags.SetAll(0);
    set.imageFlags.SetAll(0);
    set.letterFlags.SetAll(0);
    CNrvEmbView* view = g_FrameServices().GetActiveEmbView();
    // Without an active view nothing is sent and the pages keep their change marks, so a later
    // Apply can still deliver the edits.
    if (!view) return;

    const CStitchSheetData& s = m_SheetData;
    // Connection values go along with any kind except vector and image, provided the link page has
    // been built.
    const bool link = m_pLink->IsCreated() && !s.m_bVector && !s.m_bImage;
    // For example, kind 6 sets complex and column, and kind 2 sets column: both make fill true,
    // while kind 1 does not.
    const bool fill = s.m_bColumn || s.m_bComplex || s.m_bStar;
    const bool outline = (s.m_bOutline || s.m_bRun) && m_pOutline->IsCreated();
    if (link) m_pLink->GetPara(&set.connect, &set.connectFlags);
    if (fill && m_pFill->IsCreated()) {
        m_pFill->GetPara(&set.fill, &set.fillFlags);
        m_pFill->GetEffect(&set.effect, &set.effectFlags);
    }
    // Writes its underlay fields into the same fill record, so it must follow the fill page's
    // GetPara; its values then stand.
    if (fill && m_pEmb->IsCreated())
        m_pEmb->GetPara(&set.fill.m_nUnderRunLength, &set.fill.m_nUnderEdgeDist, &set.fillFlags.m_bUnderRunLength,
                        &set.fillFlags.m_bUnderEdgeDist, &set.fillFlags.m_bUnderAlongEdge,
                        &set.fill.m_bUnderAlongEdge);
    if (outline) m_pOutline->GetPara(&set.outline, &set.outlineFlags);
    const bool centric = s.m_bCentric && m_pCentric->IsCreated();
    // Centre input has no record of its own in the set; it travels as a member of the fill record
    // and its flags.
    if (centric) m_pCentric->GetPara(&set.fill.m_InputCenterC, &set.fillFlags.m_InputCenterC);
    const bool letter = s.m_bLetter && m_pFont->IsCreated();
    if (letter) m_pFont->GetPara(&set.letter, &set.letterFlags);
    if (s.m_bVector && m_pVector->IsCreated()) m_pVector->GetPara(&set.vector, &set.vectorFlags);
    if (s.m_bImage && m_pImage->IsCreated()) m_pImage->GetPara(&set.image, &set.imageFlags);

    const bool any = set.connectFlags.IsAnySet() || set.fillFlags.IsAnySet() || set.effectFlags.IsAnySet() ||
                     set.outlineFlags.IsAnySet() || set.letterFlags.IsAnySet() || set.vectorFlags.IsAnySet() ||
                     set.imageFlags.IsAnySet();
    // Leaves before the view is called, so pressing Apply twice without an edit in between does
    // not change the design again.
    if (!any) return;
    view->ApplyParameterSet(set);

    // The marks are cleared after the view has been given the set, and under the same conditions
    // as the reads above. Clearing them earlier would lose the edits; leaving them would send old
    // edits again with the next Apply.
    if (link) m_pLink->ClearChangeFlags();
    if (fill) {
        if (m_pFill->IsCreated()) m_pFill->ClearChangeFlags();
        if (m_pEmb->IsCreated()) m_pEmb->ClearChangeFlags();
    }
    if (outline) m_pOutline->ClearChangeFlags();
    if (centric) m_pCentric->ClearChangeFlags();
    if (letter) m_pFont->ClearChangeFlags();
    if (s.m_bVector && m_pVector->IsCreated()) m_pVector->ClearChangeFlags();
    if (s.m_bImage && m_pImage->IsCreated()) m_pImage->ClearChangeFlags();
}

void CNrvPropertySheet::OnSaveTemplate()
{
    auto confirm = [] { return g_DialogSeam().MessageBox(g_LoadResString(50821), MB_OKCANCEL) == IDOK; };
    // The second callback puts the shown page's values into the template's records. The switch
    // touches just the part that belongs to m_nKind, so kind 2 replaces the centre input inside
    // the fill record and leaves the rest of that record alone.
    const ParamFileSave saved = g_SaveStitchDefaults(confirm, [this](STITCH_DEFAULTS& records, STITCH_DEFAULTS_DATA& flags) {
        switch (m_nKind) {
        case 1: m_pOutline->GetPara(&records.m_OutlineType, &flags.m_OutlineType); break;
        case 2: m_pCentric->GetPara(&records.m_FillType.m_InputCenterC, &flags.m_FillType.m_InputCenterC); break;
        case 3: m_pFont->GetPara(&records.m_LetterPara, &flags.m_LetterPara); break;
        case 4: m_pVector->GetPara(&records.m_VectorPara, &flags.m_VectorPara); break;
        // The page edits no effect, so the file's effect record is kept as read.
        case 6: m_pFill->GetPara(&records.m_FillType, &flags.m_FillType); break;
        default: break;
        }
    });
    // The old template stays whole; the user learns it was not changed, and why.
    if (saved == ParamFileSave::NotWritten) g_DialogSeam().MessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
    // Any other result ends without a message.
    if (saved == ParamFileSave::Unreadable) g_DialogSeam().MessageBox(g_LoadResString(52000), MB_ICONEXCLAMATION);
}

void CNrvPropertySheet::setVisible(bool visible)
{
    // Acts on the change from hidden to visible, before QDialog lays out and shows the window.
    if (visible && !isVisible()) {
        // A page comes from one of two bases, so both casts are tried and the one that fails gives
        // null. With no tab, currentWidget is null and both are skipped.
        if (auto* panel = qobject_cast<CParaPanel*>(m_pTabs->currentWidget())) panel->OnInitDialog();
        if (auto* page = qobject_cast<CSheetPage*>(m_pTabs->currentWidget())) page->OnInitDialog();
    }
    QDialog::setVisible(visible);
}

// OK, Cancel, Escape and the window's close button all end here. The pages store their fields
// before QDialog::done, because that hides the window and lets the caller go on to read the
// properties.
void CNrvPropertySheet::done(int result)
{
    // The pages keep what was typed for the reads after the window is gone.
    if (m_pCentric->IsCreated()) m_pCentric->OnDestroy();
    // A page that was never built has no fields to read, hence the test on each one.
    if (m_pCommon->IsCreated()) m_pCommon->OnDestroy();
    if (m_pFont->IsCreated()) m_pFont->OnDestroy();
    if (m_pLink->IsCreated()) m_pLink->OnDestroy();
    if (m_pFill->IsCreated()) m_pFill->OnDestroy();
    if (m_pOutline->IsCreated()) m_pOutline->OnDestroy();
    if (m_pVector->IsCreated()) m_pVector->OnDestroy();
    if (m_pImage->IsCreated()) m_pImage->OnDestroy();
    if (m_pEmb->IsCreated()) m_pEmb->OnDestroy();
    QDialog::done(result);
}

void g_RegisterPropertySheet()
{
    // Created with kind 0, since the real kind arrives afterwards through the m_nSheetKind
    // property, whose setter adds the page.
    CDialogSeam::RegisterDialog("CNrvPropertySheet", [](QWidget* parent) { return new CNrvPropertySheet(0, parent); });
}
