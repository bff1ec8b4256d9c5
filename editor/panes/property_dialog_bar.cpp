/*
 * Builds the pane that shows stitch parameters and effects on two tab strips sharing one
 * rectangle, and decides which strip and tab are in view. The constructor makes the body first;
 * OnCreate then gives the pages default values, builds their controls and adds them as tabs, and
 * OnInitDialog picks the first tabs and lets the layout start. Afterwards SetStyle is the main way
 * in: it turns the tab through SwitchTab, attaches the design and has the pages filled. The
 * attached design and the modified flag decide which buttons are enabled, so a change to either
 * has to reach UpdateButtons.
 */
#include "panes/property_dialog_bar.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

#include "common/params/stitch_params.h"
#include "dialogs/sheet/centric_page.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/letters_page.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/frame_services.h"
#include "globals/letter_fonts.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "panels/effect_pages.h"
#include "panels/sawtooth_effect_page.h"
#include "panels/texture_split_page.h"
#include "panels/underlay_page.h"
#include "panes/tab_ctrl_complex.h"

// The dock's content: hands its size to the bar, which places the strips and buttons itself.
class CPropertyDialogBar::Body : public QWidget {
public:
    Body(CPropertyDialogBar* bar) : QWidget(bar), m_pBar(bar) {}
    // The template's 180 by 420 dialog units, or wider when the texts of the language need it.
    QSize sizeHint() const override { return QSize(std::max(270, minimumSizeHint().width()), 682); }
    // As narrow as the widest page and the button row allow, so that no label is cut.
    QSize minimumSizeHint() const override
    {
        // The strips and buttons are null until OnCreate has made them, and Qt may ask for a size
        // before that, hence the checks here and in ButtonWidth. Three buttons of 90 and three
        // gaps of 10 make the result at least 300 wide; the height is 60 + 60 = 120.
        int width = 0;
        for (const QWidget* strip : {(const QWidget*)m_pBar->m_tabParam, (const QWidget*)m_pBar->m_tabEffect})
            if (strip) width = std::max(width, strip->minimumSizeHint().width());
        return QSize(std::max(width, 3 * kButtonGap + 3 * ButtonWidth()), kButtonRow + 60);
    }
    // The width of each button: the template's, or what the widest text needs.
    int ButtonWidth() const
    {
        // The three buttons share one width, so the longest text sets it: hints of 80, 110 and 95
        // give 110, while hints that all lie under 90 give 90.
        int width = kButtonWidth;
        for (const QWidget* b : {m_pBar->m_btnEffects, m_pBar->m_btnSave, m_pBar->m_btnApply})
            if (b) width = std::max(width, b->sizeHint().width());
        return width;
    }
    // OnSize places the buttons with the same gap and row height, so the smallest size asked for
    // above and the real layout stay in step.
    static constexpr int kButtonGap = 10;
    static constexpr int kButtonWidth = 90;
    static constexpr int kButtonRow = 60;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Resizes that arrive while the pane is still being built are dropped by OnSize;
        // OnInitDialog calls it once more with the size reached by then.
        m_pBar->OnSize(event->size().width(), event->size().height());
    }
    // Esc in a field of the pages: the fields show the objects' values again, and the keys go
    // back to the design window. The key goes on to the window as before.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt hands a key up to this widget only when the focused child did not accept it, so a
        // field that uses Esc for itself keeps it.
        if (event->key() == Qt::Key_Escape) {
            m_pBar->RevertEdits();
            g_FrameServices().FocusActiveView();
        }
        event->ignore();
    }

private:
    CPropertyDialogBar* m_pBar;
};

namespace {

QString Text(int id) { return QString::fromStdString(g_LoadResString(id).ToUtf8()); }

// Holds the wait cursor for the length of a scope. Qt keeps override cursors on a stack, so each
// one set needs exactly one restore; the destructor gives it on whatever way the scope is left.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The tab pictures, 24 by 24: parameters strip 0-5, effects strip 10-16.
QIcon TabPicture(int which)
{
    // Starts fully transparent, so the tab's own background shows through. A number without a case
    // below gives an empty picture.
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 120);
    const QColor thread(200, 60, 40);
    p.setPen(QPen(ink, 1.6));
    switch (which) {
    case 0:  // connection: two objects joined by a dashed run
        p.setBrush(ink);
        p.drawEllipse(QPointF(5, 18), 3, 3);
        p.drawEllipse(QPointF(19, 6), 3, 3);
        p.setPen(QPen(thread, 1.6, Qt::DashLine));
        p.drawLine(QPointF(7, 16), QPointF(17, 8));
        break;
    case 1: {  // outline: a running stitch along a curve
        QPainterPath path(QPointF(3, 19));
        path.cubicTo(QPointF(6, 2), QPointF(16, 24), QPointF(21, 5));
        p.setPen(QPen(thread, 2, Qt::DotLine));
        p.drawPath(path);
        break;
    }
    case 2:  // fill: a hatched block
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setPen(QPen(thread, 1.4));
        for (int i = 0; i < 5; ++i) p.drawLine(QPointF(4 + i * 4, 20), QPointF(4 + i * 4 + 3, 4));
        break;
    case 3:  // other: three marks
        p.setBrush(ink);
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(5 + i * 7, 12), 2.2, 2.2);
        break;
    case 4:  // underlay: a zigzag beneath a bar
        p.fillRect(QRectF(3, 3, 18, 6), thread);
        p.drawPolyline(QPolygonF({QPointF(3, 20), QPointF(7, 12), QPointF(11, 20), QPointF(15, 12), QPointF(19, 20)}));
        break;
    case 5:  // pull compensation: arrows pushing out
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(3, 12), QPointF(9, 12));
        p.drawLine(QPointF(15, 12), QPointF(21, 12));
        p.drawLine(QPointF(3, 12), QPointF(6, 9));
        p.drawLine(QPointF(3, 12), QPointF(6, 15));
        p.drawLine(QPointF(21, 12), QPointF(18, 9));
        p.drawLine(QPointF(21, 12), QPointF(18, 15));
        break;
    case 10: {  // jump: an arc between two points
        QPainterPath path(QPointF(4, 19));
        path.quadTo(QPointF(12, -4), QPointF(20, 19));
        p.setPen(QPen(thread, 1.6));
        p.drawPath(path);
        p.setBrush(ink);
        p.drawEllipse(QPointF(4, 19), 2, 2);
        p.drawEllipse(QPointF(20, 19), 2, 2);
        break;
    }
    case 11:  // sawtooth edge
        p.drawPolyline(QPolygonF({QPointF(2, 16), QPointF(6, 8), QPointF(8, 16), QPointF(12, 8), QPointF(14, 16),
                                  QPointF(18, 8), QPointF(20, 16)}));
        break;
    case 12:  // short stitches at an inner curve
        p.setPen(QPen(thread, 1.6));
        // Even lines reach up to 5 and odd ones stop at 12, so long and short stitches alternate.
        for (int i = 0; i < 5; ++i) p.drawLine(QPointF(4 + i * 4, 20), QPointF(4 + i * 4, i % 2 ? 12 : 5));
        break;
    case 13:  // gradient fill: spacing that widens
        p.setPen(QPen(thread, 1.4));
        // x moves before the step grows by 0.8, so the lines fall at 3, 4.5, 6.8, 9.9, 13.8 and
        // 18.5; the next would be at 24, which ends the loop.
        for (double x = 3, s = 1.5; x < 22; x += s, s += 0.8) p.drawLine(QPointF(x, 4), QPointF(x, 20));
        break;
    case 14:  // flexible split: a brick pattern
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setPen(QPen(thread, 1.4));
        p.drawLine(QPointF(4, 9), QPointF(20, 9));
        p.drawLine(QPointF(4, 15), QPointF(20, 15));
        p.drawLine(QPointF(10, 4), QPointF(10, 9));
        p.drawLine(QPointF(15, 9), QPointF(15, 15));
        p.drawLine(QPointF(9, 15), QPointF(9, 20));
        break;
    case 15:  // user-defined split: a drawn split line
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setPen(QPen(thread, 1.8));
        p.drawLine(QPointF(4, 18), QPointF(20, 6));
        break;
    case 16:  // intelligent corner
        p.setPen(QPen(ink, 4));
        p.drawPolyline(QPolygonF({QPointF(4, 20), QPointF(4, 4), QPointF(20, 4)}));
        p.setPen(QPen(thread, 1.4));
        p.drawLine(QPointF(2, 2), QPointF(7, 7));
        break;
    default: break;
    }
    // The painter lets go of the image before it is turned into a pixmap.
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

}  // namespace

// The order is fixed: OnCreate makes the strips and buttons as children of the body, and
// OnInitDialog selects tabs by the handles that OnCreate stored.
CPropertyDialogBar::CPropertyDialogBar(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    m_pBody = new Body(this);
    setWidget(m_pBody);
    OnCreate();
    OnInitDialog();
}

// Nothing is deleted by hand: Qt deletes the body together with the dock, and the body's children
// together with the body.
CPropertyDialogBar::~CPropertyDialogBar() = default;

// Goes over the pages in rounds: construct them, hand over the values with SetPara, build the
// controls with OnInitDialog, then add the tabs. A new tab page needs its place in each round.
void CPropertyDialogBar::OnCreate()
{
    WaitCursor wait;
    // The pages keep these values until their controls are built.
    CStitchConnectType link;
    // Of the local records only the two halves of the link are set explicitly; the others go to
    // the pages as their constructors left them.
    link.m_LinkInside.SetDefault();
    link.m_LinkAfter.SetDefault();
    CStitchOutlineType outline;
    CStitchFillType fill;
    CStitchEffect effect;
    CLetterPara letter;
    CVectorPara vector;
    CImagePara image;
    const CStitchConnectData connectFlags;
    const CStitchOutlineData outlineFlags;
    const CStitchFillData fillFlags;
    const CStitchEffectData effectFlags;
    const CLetterParaData letterFlags;
    const CVectorParaData vectorFlags;
    const CImageParaData imageFlags;

    m_tabParam = new CTabCtrlComplex(m_pBody);
    m_tabParam->setObjectName(QStringLiteral("33686"));
    // A provisional size; OnSize gives both strips their real rectangle at the end of
    // OnInitDialog.
    m_tabParam->setGeometry(0, 0, 200, 700);
    m_dlgLink = new CPropertyLinkDlg(m_tabParam);
    m_dlgOutline = new CPropertyStitchOutlineDlg(m_tabParam);
    m_dlgFill = new CPropertyStitchFillDlg(m_tabParam);
    m_dlgSpecial = new CPropertySpecialDlg(m_tabParam);
    m_dlgUnderlay = new CEffectUnderlayDlg(m_tabParam);
    m_dlgCompensate = new CEffectCompensateDlg(m_tabParam);

    m_tabEffect = new CTabCtrlComplex(m_pBody);
    m_tabEffect->setObjectName(QStringLiteral("33687"));
    m_tabEffect->setGeometry(0, 0, 200, 700);
    m_dlgJump = new CEffectJumpDlg(m_tabEffect);
    m_dlgSawtooth = new CEffectSawtoothDlg(m_tabEffect);
    m_dlgShort = new CEffectShortDlg(m_tabEffect);
    m_dlgDegrade = new CEffectDegradeDlg(m_tabEffect);
    m_dlgTexture = new CEffectTextureDlg(m_tabEffect);
    m_dlgDefSplit = new CEffectDefSplitDlg(m_tabEffect);
    m_dlgCorner = new CEffectSmartAngleDlg(m_tabEffect);

    m_dlgFill->m_bColumn = 1;
    m_dlgFill->m_bComplex = 1;
    m_dlgFill->SetPara(fill, fillFlags);
    m_dlgOutline->SetPara(outline, outlineFlags);
    // The font names are listed first, so that they are there when the letters page gets its
    // values and builds its controls.
    g_ListLetterFontNames(m_dlgSpecial->LettersPage()->m_arrLetterNames);
    m_dlgSpecial->LettersPage()->SetPara(letter, letterFlags);
    // One fill record feeds three pages: the fill page got it whole above, this page takes its
    // centre part, and EmbPage below takes three single fields. The flag record is shared out in
    // the same way.
    m_dlgSpecial->CentricPage()->SetPara(fill.m_InputCenterC, fillFlags.m_InputCenterC);
    m_dlgSpecial->VectorPage()->SetPara(vector, vectorFlags);
    m_dlgSpecial->ImagePage()->SetPara(image, imageFlags);
    // Mind the argument order: two values, then three flags, then the value that belongs to the
    // third flag.
    m_dlgSpecial->EmbPage()->SetPara(fill.m_nUnderRunLength, fill.m_nUnderEdgeDist, fillFlags.m_bUnderRunLength,
                                     fillFlags.m_bUnderEdgeDist, fillFlags.m_bUnderAlongEdge, fill.m_bUnderAlongEdge);
    m_dlgLink->SetPara(link, connectFlags);
    // The effect record is handed out by member, one to a page. Two of its pages, underlay and
    // compensation, sit on the parameters strip all the same.
    m_dlgJump->SetPara(effect.m_Jump, effectFlags.m_Jump);
    m_dlgShort->SetPara(effect.m_Short, effectFlags.m_Short);
    m_dlgSawtooth->SetPara(effect.m_Sawtooth, effectFlags.m_Sawtooth);
    m_dlgCompensate->SetPara(effect.m_Compensate, effectFlags.m_Compensate);
    m_dlgDegrade->SetPara(effect.m_Degrade, effectFlags.m_Degrade);
    m_dlgUnderlay->SetPara(effect.m_Underlay, effectFlags.m_Underlay);
    m_dlgTexture->SetPara(effect.m_Texture, effectFlags.m_Texture);
    m_dlgDefSplit->SetPara(effect.m_DefSplit, effectFlags.m_DefSplit);
    m_dlgCorner->SetPara(effect.m_SmartAngle, effectFlags.m_SmartAngle);

    // The pages build their controls now, so that every read-back sees controls.
    m_dlgLink->OnInitDialog();
    m_dlgOutline->OnInitDialog();
    m_dlgFill->OnInitDialog();
    m_dlgSpecial->OnInitDialog();
    m_dlgSpecial->EmbPage()->OnInitDialog();
    m_dlgSpecial->CentricPage()->OnInitDialog();
    m_dlgSpecial->LettersPage()->OnInitDialog();
    m_dlgSpecial->VectorPage()->OnInitDialog();
    m_dlgSpecial->ImagePage()->OnInitDialog();
    for (CParaPanel* page : std::initializer_list<CParaPanel*>{m_dlgUnderlay, m_dlgCompensate, m_dlgJump,
                                                               m_dlgSawtooth, m_dlgShort, m_dlgDegrade, m_dlgTexture,
                                                               m_dlgDefSplit, m_dlgCorner})
        page->OnInitDialog();

    // SwitchTab and GetCurrentPage find the tabs of this strip by the handles kept here, so their
    // order does not have to follow the page codes.
    m_hTabLink = m_tabParam->AddTab(m_dlgLink, Text(51010), TabPicture(0));
    m_hTabOutline = m_tabParam->AddTab(m_dlgOutline, Text(51011), TabPicture(1));
    m_hTabFill = m_tabParam->AddTab(m_dlgFill, Text(51012), TabPicture(2));
    m_hTabOther = m_tabParam->AddTab(m_dlgSpecial, Text(51013), TabPicture(3));
    m_hTabUnderlay = m_tabParam->AddTab(m_dlgUnderlay, Text(51014), TabPicture(4));
    m_hTabCompensate = m_tabParam->AddTab(m_dlgCompensate, Text(51015), TabPicture(5));

    // The order of these calls must follow PAGE_JUMP to PAGE_CORNER. SwitchTab selects a tab by
    // page - PAGE_JUMP and GetCurrentPage adds it back, so both count on the handles being 0 to 6
    // in this order; a tab put in between would open the wrong page.
    m_hTabJump = m_tabEffect->AddTab(m_dlgJump, Text(51016), TabPicture(10));
    m_hTabSawtooth = m_tabEffect->AddTab(m_dlgSawtooth, Text(51017), TabPicture(11));
    m_hTabShort = m_tabEffect->AddTab(m_dlgShort, Text(51018), TabPicture(12));
    m_hTabDegrade = m_tabEffect->AddTab(m_dlgDegrade, Text(51019), TabPicture(13));
    m_hTabTexture = m_tabEffect->AddTab(m_dlgTexture, Text(51020), TabPicture(14));
    m_hTabDefSplit = m_tabEffect->AddTab(m_dlgDefSplit, Text(51021), TabPicture(15));
    m_hTabCorner = m_tabEffect->AddTab(m_dlgCorner, Text(51022), TabPicture(16));

    auto button = [this](const QString& text, int id) {
        auto* b = new QPushButton(text, m_pBody);
        b->setObjectName(QString::number(id));
        // With auto-default off, Enter typed in a field does not press one of these buttons when
        // the pane has a dialog around it.
        b->setAutoDefault(false);
        return b;
    };
    m_btnEffects = button(g_ResText(55200), ID_EFFECTS);
    m_btnSave = button(g_ResText(55201), ID_SAVE);
    m_btnApply = button(g_ResText(55202), ID_APPLY);
    // With this as the context object, Qt drops the connections when the pane is destroyed, so no
    // lambda is called with a pane that has gone.
    connect(m_btnEffects, &QPushButton::clicked, this, [this] { OnToggleEffects(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSaveTemplate(); });
    connect(m_btnApply, &QPushButton::clicked, this, [this] { OnApply(); });
}

void CPropertyDialogBar::OnInitDialog()
{
    WaitCursor wait;
    m_tabParam->UseBaseLook();
    m_tabParam->SelectTab(m_hTabFill);
    m_tabEffect->UseBaseLook();
    // The hidden strip gets a selected tab as well, so the first switch to it has a page to show.
    m_tabEffect->SelectTab(m_hTabJump);
    // One strip at a time: the parameters strip until the first switch.
    m_tabEffect->hide();
    // Has to be set before the OnSize call below, which returns at once without it.
    m_bInitialized = 1;
    // No design is attached and nothing is modified yet, so all three buttons start disabled.
    UpdateButtons();
    OnSize(m_pBody->width(), m_pBody->height());
}

QPushButton* CPropertyDialogBar::Button(int id) const
{
    // Any ID but these three gives null, so a caller with another ID must check the result.
    switch (id) {
    case ID_APPLY: return m_btnApply;
    case ID_SAVE: return m_btnSave;
    case ID_EFFECTS: return m_btnEffects;
    default: return nullptr;
    }
}

void CPropertyDialogBar::OnSize(int cx, int cy)
{
    if (!m_bInitialized || !m_btnApply || !m_btnSave || !m_btnEffects) return;
    // A widget takes no negative height: a bar lower than the button row gives the strips none.
    const int h = std::max(0, cy - Body::kButtonRow);
    // The hidden strip is placed too, so switching strips needs no new layout. In a body 682 high
    // both strips take 622 and the buttons start at 622.
    m_tabParam->setGeometry(0, 0, cx, h);
    m_tabEffect->setGeometry(0, 0, cx, h);
    // Mirrored with the rest of the window when the layout runs right to left. Effects and Save
    // from the left, Apply at the right; a pane too narrow for the three at full width shares
    // it out, so that they never overlap.
    const QRect body(0, 0, cx, cy);
    const Qt::LayoutDirection dir = m_pBody->layoutDirection();
    const int gap = Body::kButtonGap;
    // Three gaps come off and the rest is split in three. At a width of 240 that is (240 - 30) / 3
    // = 70, so the buttons start at 10, 90 and 160 and Save ends where Apply begins. Below 30 the
    // share turns negative and is raised to 0.
    const int w = std::max(0, std::min(m_pBody->ButtonWidth(), (cx - 3 * gap) / 3));
    const int top = cy - Body::kButtonRow;
    // The rectangles are worked out from left to right and visualRect mirrors them where needed:
    // in a body 300 wide, Effects at 10 with a width of 90 moves to 200.
    m_btnEffects->setGeometry(QStyle::visualRect(dir, body, QRect(gap, top, w, 28)));
    m_btnSave->setGeometry(QStyle::visualRect(dir, body, QRect(2 * gap + w, top, w, 28)));
    m_btnApply->setGeometry(QStyle::visualRect(dir, body, QRect(cx - gap - w, top, w, 28)));
}

void CPropertyDialogBar::SetModified(int modified)
{
    m_bModified = modified;
    UpdateButtons();
}

void CPropertyDialogBar::UpdateButtons()
{
    // Apply depends on pending edits alone, Save and Effects on an attached design. That is why
    // SetStyle clears the modified flag when it detaches.
    if (m_btnApply) m_btnApply->setEnabled(m_bModified != 0);
    if (m_btnSave) m_btnSave->setEnabled(m_pStyle != nullptr);
    if (m_btnEffects) m_btnEffects->setEnabled(m_pStyle != nullptr);
}

void CPropertyDialogBar::OnToggleEffects()
{
    // Only visibility changes. Each strip keeps its selected tab and the pages are neither read
    // nor refilled, so edits not yet applied survive the switch.
    if (m_bEffectsShown) {
        m_bEffectsShown = 0;
        m_tabEffect->hide();
        m_tabParam->show();
    } else {
        m_bEffectsShown = 1;
        m_tabParam->hide();
        m_tabEffect->show();
    }
}

void CPropertyDialogBar::ShowParamStrip()
{
    if (!m_bEffectsShown) return;
    m_tabEffect->hide();
    m_tabParam->show();
    m_bEffectsShown = 0;
}

void CPropertyDialogBar::ShowEffectStrip()
{
    if (m_bEffectsShown) return;
    m_tabParam->hide();
    m_tabEffect->show();
    m_bEffectsShown = 1;
}

void CPropertyDialogBar::SwitchTab(int page, int force)
{
    // Taken before any case turns a tab, so the tests below judge the tab that was in view when
    // the call came.
    const int selected = m_tabParam->GetSelectedTab();
    auto outlineShown = [&] { return !m_bEffectsShown && selected == m_hTabOutline; };
    switch (page) {
    case PAGE_LINK:
        ShowParamStrip();
        m_tabParam->SelectTab(m_hTabLink);
        break;
    case PAGE_UNDERLAY:
        ShowParamStrip();
        m_tabParam->SelectTab(m_hTabUnderlay);
        break;
    case PAGE_COMPENSATE:
        ShowParamStrip();
        m_tabParam->SelectTab(m_hTabCompensate);
        break;
    case PAGE_FILL:
        // Without force the page code only follows the selection, so the user is moved only off
        // the outline tab; a link or underlay tab, or the effects strip, stays in view.
        if (force) {
            ShowParamStrip();
            m_tabParam->SelectTab(m_hTabFill);
        } else if (outlineShown()) {
            m_tabParam->SelectTab(m_hTabFill);
        }
        break;
    case PAGE_OUTLINE:
        // Here even an unforced call leaves the effects strip. On the parameters strip an unforced
        // call stays on the link tab and turns from the others to the outline.
        if (force || m_bEffectsShown) {
            ShowParamStrip();
            m_tabParam->SelectTab(m_hTabOutline);
        } else if (selected != m_hTabOutline && selected != m_hTabLink) {
            m_tabParam->SelectTab(m_hTabOutline);
        }
        break;
    case PAGE_LETTERS:
    case PAGE_OTHER:
        // A forced call opens the shared tab for special objects; an unforced one merely leaves
        // the outline tab, and then for the fill tab.
        if (force) {
            ShowParamStrip();
            m_tabParam->SelectTab(m_hTabOther);
        } else if (outlineShown()) {
            m_tabParam->SelectTab(m_hTabFill);
        }
        break;
    case PAGE_CENTRIC:
    case PAGE_VECTOR:
    case PAGE_IMAGE:
        // These three ignore force and always open the shared tab, like the link, underlay and
        // compensation codes with their own tabs.
        ShowParamStrip();
        m_tabParam->SelectTab(m_hTabOther);
        break;
    default:
        // Code 8, for example, selects tab 8 - 6 = 2. PAGE_NONE and unknown codes fall through
        // here and leave strip and tab as they are.
        if (page >= PAGE_JUMP && page <= PAGE_CORNER) {
            ShowEffectStrip();
            m_tabEffect->SelectTab(page - PAGE_JUMP);
        }
        break;
    }
}

void CPropertyDialogBar::SetStyle(CNrvStyle* style, int page, int force)
{
    // With no design the pages show nothing: no values of an object that has gone, nothing to
    // apply. The pane keeps its size: only the strip is hidden.
    if (m_bInitialized) {
        m_tabParam->setVisible(style && !m_bEffectsShown);
        m_tabEffect->setVisible(style && m_bEffectsShown);
    }
    if (!style) {
        // Cleared before SetModified, whose UpdateButtons then finds neither a design nor edits
        // and disables all three buttons.
        m_pStyle = nullptr;
        SetModified(0);
        return;
    }
    if (m_bInitialized) {
        // Whatever was typed for the previous selection no longer counts as a pending edit. The
        // flag is set directly because UpdateButtons runs below, once the new design is attached.
        m_bModified = 0;
        SwitchTab(page, force);
    }
    m_pStyle = style;
    UpdateButtons();
    // Comes last, when the tab is turned and the new design is attached.
    if (m_bInitialized) FillPages(page);
}

void CPropertyDialogBar::RevertEdits()
{
    if (!m_bInitialized || !m_pStyle) return;
    SetModified(0);
    // Uses the page code of the last fill and does not go through SwitchTab, so the user stays on
    // the same tab.
    FillPages(m_nFilledPage);
}

void CPropertyDialogBar::SelectPage(int page, int force)
{
    // A null from the frame detaches the pane, as in any SetStyle call.
    SetStyle(g_FrameServices().GetActiveStyle(), page, force);
}

int CPropertyDialogBar::GetCurrentPage() const
{
    if (m_bEffectsShown) {
        const int tab = m_tabEffect->GetSelectedTab();
        // The reverse of SwitchTab's subtraction: tab 2 gives 6 + 2 = 8. A tab number outside 0 to
        // 6 gives -1.
        return tab >= 0 && tab <= PAGE_CORNER - PAGE_JUMP ? PAGE_JUMP + tab : -1;
    }
    const int tab = m_tabParam->GetSelectedTab();
    if (tab == m_hTabLink) return PAGE_LINK;
    if (tab == m_hTabFill) return PAGE_FILL;
    if (tab == m_hTabOutline) return PAGE_OUTLINE;
    // Letters, centric, vector and image share this tab, so a pane opened with one of their codes
    // reports PAGE_OTHER, not the code it was given.
    if (tab == m_hTabOther) return PAGE_OTHER;
    if (tab == m_hTabUnderlay) return PAGE_UNDERLAY;
    if (tab == m_hTabCompensate) return PAGE_COMPENSATE;
    return -1;
}
