/*
 * Shows and edits the attributes of text through one set of member values. A record comes in by
 * SetPara or UpdatePara, ShowValues puts it in the controls, and GetPara gives it back with the
 * flags of what changed. Buttons and combos store their choice at once and then report it, while
 * the number edits and the text are read back when a record is asked for. m_bLive is off while
 * UpdatePara rewrites the controls. The glyph calls take no font, so the samples are drawn right
 * after ChooseSamples has loaded theirs.
 */
#include "dialogs/sheet/letters_page.h"
#include "controls/focus_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>

#include "afxmsgbox.h"
#include "controls/bitmap_picker.h"
#include "controls/font_preview_combo.h"
#include "controls/general_edit.h"
#include "dialogs/sheet/sheet_page.h"
#include "dialogs/text/insert_character_dialog.h"
#include "globals/dialog_seam.h"
#include "globals/settings.h"
#include "glyphor/letters.h"
#include "panes/thumbnail_views.h"
#include "quorith/numbers.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }
// The text of the item at kBlankItem in both font combos, shown when there is no single font name
// to select.
const QString kBlank = QStringLiteral("          ");

// The pictures of the line buttons, 20 by 20 in the tab pictures' colours (their texts go in the
// tips, so the row fits a narrow pane): 0-3 alignment left, centre, right, justified; 4-6 the
// text's place on its line, bottom, middle, top.
QIcon LinePicture(int which)
{
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor ink(40, 60, 120);
    const QColor thread(200, 60, 40);
    if (which < 4) {
        const int lengths[4] = {16, 10, 14, 8};
        for (int i = 0; i < 4; ++i) {
            // Justified lines all take the full 16 pixels; the other three pictures share the
            // ragged lengths.
            const int len = which == 3 ? 16 : lengths[i];
            // The bars keep margins at x = 2 and x = 18. A bar of 10 starts at 2 on the left, at
            // 10 - 5 = 5 in the centre and at 18 - 10 = 8 on the right.
            const int x = which == 0 || which == 3 ? 2 : which == 1 ? 10 - len / 2 : 18 - len;
            p.fillRect(QRect(x, 3 + i * 4, len, 2), ink);
        }
    } else {
        // The line in red at the letters' bottom, middle or top.
        const int y[3] = {16, 10, 4};
        p.fillRect(QRect(1, y[which - 4], 18, 1), thread);
        // The strokes end where the red line runs: for the bottom picture they stop at y = 16, for
        // the top one they start at y = 4, and for the middle one they span 5 to 15 across the
        // line at 10.
        const int top = which == 6 ? 4 : 5;
        const int bottom = which == 4 ? 16 : 15;
        p.fillRect(QRect(5, top, 3, bottom - top), ink);
        p.fillRect(QRect(11, top + 2, 3, bottom - top - 2), ink);
    }
    // Painting has to be finished before the image is turned into a pixmap.
    p.end();
    return QIcon(QPixmap::fromImage(img));
}

// A code can be listed in the font and still have no outline, so both are asked. The answer holds
// for the letter font loaded at the time of the call.
bool HasCells(UINT code)
{
    if (!g_IsCharAtLib(code)) return false;
    CList<CCharCell, CCharCell> cells;
    CPoint a, b;
    return g_GetCharPath(code, cells, a, b) && !cells.IsEmpty();
}

// One glyph in a 60 x 60 picture: its outlines scaled into 50 x 50 from the corner (5, 5).
QImage DrawSample(UINT code)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    CList<CCharCell, CCharCell> cells;
    CPoint p1, p2;
    // Code 0, which ChooseSamples gives for "no character", and a code without a path both leave
    // the plain grey picture.
    if (!code || !g_GetCharPath(code, cells, p1, p2)) return image;
    // The bounds start inverted, so the first point sets all four of them. If there is no point at
    // all, l stays greater than r and the grey picture is returned below.
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (POSITION c = cells.GetHeadPosition(); c;) {
        CCharCell& cell = cells.GetNext(c);
        for (POSITION p = cell.m_listPath.GetHeadPosition(); p;) {
            CCharPath& path = cell.m_listPath.GetNext(p);
            for (POSITION q = path.m_listPoint.GetHeadPosition(); q;) {
                const CTPoint& pt = path.m_listPoint.GetNext(q);
                l = std::min(l, pt.x), t = std::min(t, pt.y), r = std::max(r, pt.x), b = std::max(b, pt.y);
            }
        }
    }
    if (l > r) return image;
    const double w = r - l, h = b - t;
    // Glyphs are only ever shrunk, with one factor for both directions to keep their proportions:
    // 100 by 40 gives min(0.5, 1.25) = 0.5, while 30 by 20 stays at 1.0. A width or height of 0
    // does no harm, because the division is in floating point and the other side gives the smaller
    // factor.
    const double s = (w > 50 || h > 50) ? std::min(50 / w, 50 / h) : 1.0;
    auto map = [&](const CList<CTPoint, CTPoint>& in) {
        QPolygon out;
        for (POSITION p = in.GetHeadPosition(); p;) {
            const CTPoint& pt = in.GetNext(p);
            // The corner of the bounds lands on (5, 5). With the factor 0.5 a point 100 to the
            // right of l comes to x = 55.
            out << QPoint((int)g_FloatToInt((pt.x - l) * s) + 5, (int)g_FloatToInt((pt.y - t) * s) + 5);
        }
        return out;
    };
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    for (POSITION c = cells.GetHeadPosition(); c;) {
        CCharCell& cell = cells.GetNext(c);
        // GetHead below needs at least one path.
        if (cell.m_listPath.IsEmpty()) continue;
        QPolygon a, z;
        const bool single = cell.m_listPath.GetCount() < 2;
        if (single) {
            CList<CTPoint, CTPoint> railA, railB;
            // A cell stored as one contour is first split into its two sides; with two or more
            // paths, the first and the last are taken as the sides.
            CInsertChartView::SplitContour(cell.m_listPath.GetHead().m_listPoint, cell.m_listDirIndex, railA, railB);
            a = map(railA);
            z = map(railB);
        } else {
            a = map(cell.m_listPath.GetHead().m_listPoint);
            z = map(cell.m_listPath.GetTail().m_listPoint);
        }
        painter.drawPolyline(a);
        painter.drawPolyline(z);
        // first() and last() need a point on each side, so the end lines are left out when one
        // side is empty.
        if (a.isEmpty() || z.isEmpty()) continue;
        if (single) {
            // The sides of a split contour are closed crosswise, start to end, whereas separately
            // stored sides are closed start to start and end to end.
            painter.drawLine(a.first(), z.last());
            painter.drawLine(a.last(), z.first());
        } else {
            painter.drawLine(a.first(), z.first());
            painter.drawLine(a.last(), z.last());
        }
    }
    return image;
}

}  // namespace

// ---- the text edit ------------------------------------------------------------------------------

void CCharEdit::keyPressEvent(QKeyEvent* event)
{
    // Escape is not handled here but posted to the parent as a new key event, which arrives after
    // this handler has returned and the focus has moved. The event queue owns the posted event and
    // deletes it. Without a parent, Escape takes the normal way of the edit.
    if (event->key() == Qt::Key_Escape && parentWidget()) {
        QWidget* parent = parentWidget();
        parent->setFocus(Qt::OtherFocusReason);
        QCoreApplication::postEvent(parent, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, event->modifiers()));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// ---- the page -----------------------------------------------------------------------------------

CPropertyFontDlg::CPropertyFontDlg(QWidget* parent) : CParaPanel(parent) { m_Change.SetAll(0); }

// Only stores the values and touches no control, so it also works before the page is built. Height
// and spacing are turned from record units into mm here and back in GetStoredPara. The flags go to
// m_Load, which says which values can be shown; what the user changes is kept apart in m_Change.
void CPropertyFontDlg::SetPara(CLetterPara para, CLetterParaData flags)
{
    m_nFontType = para.m_nFontType;
    m_nAlign = para.m_nAlign;
    m_nJoinType = para.m_nJoinType;
    m_nPosition = para.m_nPosition;
    m_nFillType = para.m_nFillType;
    m_nBaseline = para.m_nBaseline;
    m_dHeight = g_RecordToMm(para.m_nHeight);
    m_nWidth = para.m_nWidth;
    m_dSpacing = g_RecordToMm(para.m_nCharSpacing);
    m_nSlant = para.m_nSlant;
    m_bReverse = para.m_bReverse;
    m_strFont = para.m_strFont;
    m_strText = para.m_strText;
    m_Load = flags;
}

// Type 0 is a letter font, any other value a system font. Both combos share one row, so exactly
// one is visible; the fill choice is enabled for system fonts only.
void CPropertyFontDlg::ShowFontCombo()
{
    m_comboLetter->setVisible(m_nFontType == 0);
    m_comboSystem->setVisible(m_nFontType != 0);
    m_comboFill->setEnabled(m_nFontType != 0);
}

// Selects m_strFont in the combo of the current font type. The blank item is taken when the font
// flag is not set or the list does not have the name, and m_strFont itself stays as it is.
void CPropertyFontDlg::SelectFontName()
{
    QComboBox* shown = m_nFontType == 0 ? m_comboLetter : static_cast<QComboBox*>(m_comboSystem);
    const QSignalBlocker block(shown);
    const int found = shown->findText(Q(m_strFont), Qt::MatchExactly);
    shown->setCurrentIndex(m_Load.m_bFont && found >= 0 ? found : kBlankItem);
}

void CPropertyFontDlg::ShowValues()
{
    g_ShowEditValue(m_editHeight, m_dHeight, m_Load.m_bHeight);
    g_ShowEditIntValue(m_editWidth, m_nWidth, m_Load.m_bWidth);
    g_ShowEditValue(m_editSpacing, m_dSpacing, m_Load.m_bCharSpacing);
    g_ShowEditIntValue(m_editSlant, m_nSlant, m_Load.m_bSlant);
    {
        const QSignalBlocker a(m_radioLetter), b(m_radioSystem);
        (m_nFontType == 0 ? m_radioLetter : m_radioSystem)->setChecked(true);
    }
    const QSignalBlocker c(m_comboFill), d(m_comboJoin), e(m_comboBaseline);
    m_comboFill->setCurrentIndex(m_nFillType);
    // Index -1 leaves the combo without a selection when the flag says there is no value to show.
    m_comboJoin->setCurrentIndex(m_Load.m_bJoinType ? m_nJoinType : -1);
    m_comboBaseline->setCurrentIndex(m_Load.m_bBaseline ? m_nBaseline : -1);
    ShowFontCombo();
    SelectFontName();
    // The buttons need no signal blocker: setChecked does not emit clicked, the only signal their
    // handlers listen to.
    for (int i = 0; i < 3; ++i) m_btnPosition[i]->setChecked(i == m_nPosition);
    for (int i = 0; i < 4; ++i) m_btnAlign[i]->setChecked(i == m_nAlign);
    m_checkReverse->setChecked(m_bReverse != 0);
    const QSignalBlocker f(m_editText);
    m_editText->setPlainText(Q(m_strText));
    if (!m_Load.m_bText) m_strText = CString();
}

// Loads another record into a page that may already be on screen. Reporting is off and old change
// flags are dropped first, so that filling the controls does not count as an edit. On a page not
// yet built the values just wait in the members until InitControls shows them.
void CPropertyFontDlg::UpdatePara(CLetterPara para, CLetterParaData flags)
{
    m_bLive = 0;
    m_Change.SetAll(0);
    // Taken before SetPara overwrites the name, to tell below whether the samples must be drawn
    // again.
    const CString before = m_strFont;
    SetPara(para, flags);
    if (!IsCreated()) return;
    ShowValues();
    // A new letter font gets its own samples.
    if (m_strFont != before) BuildSamples();
    m_pSampleArea->update();
    m_bLive = 1;
    // The whole text is selected so that typing replaces it, but only if the page may take the
    // focus at this moment.
    if (g_PageMayTakeFocus(m_editText)) {
        m_editText->setFocus(Qt::OtherFocusReason);
        m_editText->selectAll();
    }
}

// Brings the members up to date with the edits; the combos and buttons have already stored their
// choices when clicked. Before the page is built there is nothing to read and the members stay.
void CPropertyFontDlg::ReadControls()
{
    if (!IsCreated()) return;
    int keep = 1;
    m_dHeight = g_ReadEditValue(m_editHeight, m_dHeight, keep);
    m_nWidth = (int)g_ReadEditValue(m_editWidth, m_nWidth, keep);
    m_dSpacing = g_ReadEditValue(m_editSpacing, m_dSpacing, keep);
    m_nSlant = (int)g_ReadEditValue(m_editSlant, m_nSlant, keep);
    m_strText = C(m_editText->toPlainText());
}

// Reads the edits first and therefore needs the controls for current values; GetStoredPara hands
// out what the members hold and can be used without them.
void CPropertyFontDlg::GetPara(CLetterPara* para, CLetterParaData* flags)
{
    ReadControls();
    GetStoredPara(para, flags);
}

// Either pointer may be null, and then that half is skipped. The change flags are copied, not
// cleared; that is left to ClearChangeFlags.
void CPropertyFontDlg::GetStoredPara(CLetterPara* para, CLetterParaData* flags) const
{
    if (para) {
        para->m_nFontType = (BYTE)m_nFontType;
        para->m_nAlign = (BYTE)m_nAlign;
        para->m_nJoinType = (BYTE)m_nJoinType;
        para->m_nPosition = (BYTE)m_nPosition;
        para->m_nFillType = (BYTE)m_nFillType;
        para->m_nBaseline = m_nBaseline;
        para->m_nHeight = g_MmToRecord(m_dHeight);
        para->m_nWidth = m_nWidth;
        para->m_nCharSpacing = g_MmToRecord(m_dSpacing);
        para->m_nSlant = m_nSlant;
        para->m_bReverse = m_bReverse;
        para->m_strFont = m_strFont;
    }
    // A text of blanks only is never handed over.
    const bool blank = Q(m_strText).remove(QLatin1Char(' ')).isEmpty();
    // For a text such as three blanks the text flag is cleared in the copy and the caller's
    // m_strText is left untouched. Only the space character counts as blank, so a line break makes
    // it a text.
    if (flags) {
        *flags = m_Change;
        if (blank) flags->m_bText = 0;
    }
    if (para && !blank) para->m_strText = m_strText;
}

// Last chance to read the edits while they exist; afterwards GetStoredPara still returns what was
// typed.
void CPropertyFontDlg::OnDestroy() { ReadControls(); }

// Both results are 0 if the font cannot be loaded. The font stays loaded on return, and
// BuildSamples relies on that when it draws the two characters.
void CPropertyFontDlg::ChooseSamples(const CString& font, UINT& first, UINT& second)
{
    first = second = 0;
    if (!g_SetFontPathNameLet(font)) return;
    if (font.Left(2) == CString(L"HK")) {
        // Takes the first two codes of the range that really have an outline. If only one has,
        // second stays 0 and its picture stays grey.
        for (UINT code = 0x0E01; code <= 0x0E30; ++code) {
            if (!HasCells(code)) continue;
            if (!first) {
                first = code;
            } else {
                second = code;
                break;
            }
        }
        return;
    }
    // Prefers "A", then "a", then none. The second sample falls back to "D" without asking the
    // font, since DrawSample copes with a character that has no path.
    first = g_IsCharAtLib('A') ? 'A' : g_IsCharAtLib('a') ? 'a' : 0;
    second = g_IsCharAtLib('d') ? 'd' : 'D';
}

// Redraws both pictures from m_strFont. For type 1 the old pictures are kept, as SampleArea paints
// nothing then. The caller has to update the sample area itself.
void CPropertyFontDlg::BuildSamples()
{
    if (m_nFontType == 1) return;
    UINT first = 0, second = 0;
    ChooseSamples(m_strFont, first, second);
    m_Samples[0] = DrawSample(first);
    m_Samples[1] = DrawSample(second);
}

// Callers store the new value in its member before they call this, so that the record is complete
// when the change is reported.
void CPropertyFontDlg::Notify(int& changeFlag) { ChoiceChanged(changeFlag); }

// Switches between letter and system fonts. Clicking the type already in use does nothing;
// otherwise the name is taken from the combo that now shows, because the old name belongs to the
// other list.
void CPropertyFontDlg::SetFontType(int type)
{
    if (m_nFontType == type) return;
    m_nFontType = type;
    ShowFontCombo();
    if (type == 0) {
        if (m_comboLetter->currentIndex() < 0) m_comboLetter->setCurrentIndex(0);
        m_strFont = C(m_comboLetter->currentText());
        BuildSamples();
        m_pSampleArea->update();
    } else {
        const int item = m_comboSystem->currentIndex();
        // Index -1 is no selection, 0 the blank item and 1 the first entry after it. In these
        // cases Arial is chosen if the list has it; from index 2 on the user's earlier choice
        // stands.
        if (item <= 1) {
            const int arial = m_comboSystem->findText(QStringLiteral("Arial"), Qt::MatchExactly);
            if (arial >= 0) m_comboSystem->setCurrentIndex(arial);
            else if (item < 0) m_comboSystem->setCurrentIndex(0);
            m_strFont = arial >= 0 ? CString(L"Arial") : C(m_comboSystem->currentText());
        } else {
            m_strFont = C(m_comboSystem->currentText());
        }
        m_pSampleArea->update();
    }
    m_btnInsert->setEnabled(type == 0);
    // A new type always brings a new font name, so both flags are set together and one report
    // covers them.
    if (m_bLive) {
        m_Change.m_bFontType = 1;
        m_Change.m_bFont = 1;
        SendParaChanged();
    }
}

// Works for letter fonts only. A font missing from the list leaves the present one in place, but
// the picked characters are still appended.
void CPropertyFontDlg::TakeInsertedCharacters(const CString& font, const CString& picked)
{
    if (m_nFontType != 0) return;
    const int found = m_comboLetter->findText(Q(font), Qt::MatchExactly);
    if (found >= 0) {
        const QSignalBlocker block(m_comboLetter);
        m_comboLetter->setCurrentIndex(found);
        m_strFont = font;
    }
    // The edit is the source here, not m_strText, which may lag behind what was typed.
    m_strText = C(m_editText->toPlainText()) + picked;
    m_Change.m_bText = 1;
    m_Change.m_bFont = 1;
    {
        // Blocked so that the textChanged handler does not report as well; the single report
        // follows at the end, when font, text and samples agree.
        const QSignalBlocker block(m_editText);
        m_editText->setPlainText(Q(m_strText));
    }
    BuildSamples();
    m_pSampleArea->update();
    // When nothing is sent here, the flags set above remain for the next GetPara.
    if (m_bLive && !g_bPropertyChangeEffective) SendParaChanged();
}

void CPropertyFontDlg::OnInsertCharacter()
{
    if (m_nFontType == 1) return;
    CInsertCharacterDlg dialog(this);
    dialog.m_arrFontNames.Copy(m_arrLetterNames);
    // Differing fonts show the blank item: the dialog then starts on the first font.
    const int item = m_comboLetter->currentIndex();
    dialog.m_nFontIndex = item > kBlankItem ? item - 1 : 0;
    // Any answer but OK leaves the page as it was.
    if (g_DialogSeam().DoModal(&dialog) != IDOK) return;
    TakeInsertedCharacters(dialog.FontName(dialog.m_nFontIndex), dialog.m_strPicked);
}

namespace {

// The two samples under the font combos.
class SampleArea : public QWidget {
public:
    // Keeps pointers to the page's pictures and font type instead of copies, so after a change the
    // page only needs to call update().
    SampleArea(const QImage* samples, const int* fontType, QWidget* parent)
        : QWidget(parent), m_pSamples(samples), m_pFontType(fontType)
    {
        setFixedSize(130, 66);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The type is looked up at each paint: with a system font the area keeps its place in the
        // grid but stays empty.
        if (*m_pFontType != 0) return;
        QPainter p(this);
        for (int i = 0; i < 2; ++i)
            if (!m_pSamples[i].isNull()) p.drawImage(QPoint(3 + i * 80, 2), m_pSamples[i]);
    }

private:
    const QImage* m_pSamples;
    const int* m_pFontType;
};

}  // namespace

// Builds the controls row by row, then fills the font lists, shows the stored values and connects
// the signals last. The order matters: ShowValues needs the filled lists to find the font name,
// and connecting afterwards keeps this first filling from reaching the page's handlers.
void CPropertyFontDlg::InitControls()
{
    m_editText = new CCharEdit(this);
    m_editText->setObjectName(QStringLiteral("3080"));
    m_editText->setFixedHeight(60);
    Grid()->addWidget(m_editText, 0, 0, 1, 4);
    auto* insert = new QPushButton(g_SheetText(55023), this);
    insert->setObjectName(QStringLiteral("3090"));
    insert->setAutoDefault(false);
    m_btnInsert = insert;
    // Beside the samples, where the label column has room for it.
    Grid()->addWidget(insert, 3, 0, Qt::AlignTop);
    m_radioLetter = new QRadioButton(g_SheetText(55024), this);
    m_radioLetter->setObjectName(QStringLiteral("3074"));
    m_radioSystem = new QRadioButton(g_SheetText(55025), this);
    m_radioSystem->setObjectName(QStringLiteral("3075"));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_radioLetter);
    kinds->addWidget(m_radioSystem);
    kinds->addStretch();
    Grid()->addLayout(kinds, 1, 0, 1, 4);
    AddLabel(2, 0, g_SheetText(55026), 3060);
    m_comboLetter = new QComboBox(this);
    m_comboLetter->setObjectName(QStringLiteral("3088"));
    m_comboSystem = new CFontPreviewCombo(this);
    m_comboSystem->setObjectName(QStringLiteral("3071"));
    // The field takes the width the page has; its open list is as wide as the names and samples.
    m_comboSystem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboSystem->setMinimumContentsLength(6);
    auto* fonts = new QHBoxLayout;
    fonts->addWidget(m_comboLetter, 1);
    fonts->addWidget(m_comboSystem, 1);
    Grid()->addLayout(fonts, 2, 1, 1, 3);
    m_pSampleArea = new SampleArea(m_Samples, &m_nFontType, this);
    Grid()->addWidget(m_pSampleArea, 3, 1, 1, 3);
    m_editHeight = AddEditRow(4, {55014, 3076, 2.5, 100.0, 0.01, 2, IDS_UNIT_MM}, m_Change.m_bHeight, 3062);
    m_editWidth = AddEditRow(5, {55000, 3077, 1, 10000, 1, 0, IDS_UNIT_PERCENT}, m_Change.m_bWidth, 3063);
    m_editSpacing = AddEditRow(6, {55027, 3078, 0, 100.0, 0.01, 2, IDS_UNIT_MM}, m_Change.m_bCharSpacing, 3064);
    AddLabel(7, 0, g_SheetText(55022), 3065);
    // The slant is put together from label, edit and unit, because its unit is a plain degree sign
    // and not a text id as in the rows above.
    m_editSlant = AddEdit(7, 1, 3079, -45, 45, 1, 0, m_Change.m_bSlant);
    AddUnit(7, 2, QStringLiteral("°"));
    AddLabel(8, 0, g_SheetText(55028), 3066);
    m_comboJoin = AddCombo(8, 1, 3072, {g_SheetText(50507), g_SheetText(50508), g_SheetText(50509)});
    QLabel* fillLabel = AddLabel(9, 0, g_SheetText(55029), 3067);
    m_comboFill = AddCombo(9, 1, 3073,
                           {g_SheetText(32870), g_SheetText(32868), g_SheetText(32860)});
    AddLabel(10, 0, g_SheetText(55030), 3069);
    auto* align = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_btnAlign[i] = new QToolButton(this);
        // Object names, tips and pictures all run on with i, so the order of the buttons must
        // match the values of m_nAlign: button 2 is named 3086 and shows picture 2, right.
        m_btnAlign[i]->setObjectName(QString::number(3084 + i));
        m_btnAlign[i]->setCheckable(true);
        m_btnAlign[i]->setToolTip(g_SheetText(50503 + i));
        m_btnAlign[i]->setIcon(LinePicture(i));
        align->addWidget(m_btnAlign[i]);
    }
    align->addStretch();
    Grid()->addLayout(align, 10, 1, 1, 3);
    AddLabel(11, 0, g_SheetText(55015), 3068);
    auto* position = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_btnPosition[i] = new QToolButton(this);
        m_btnPosition[i]->setObjectName(QString::number(3081 + i));
        m_btnPosition[i]->setCheckable(true);
        m_btnPosition[i]->setToolTip(g_SheetText(50500 + i));
        // The position pictures follow the four alignment ones, so button 0 shows picture 4, the
        // bottom line.
        m_btnPosition[i]->setIcon(LinePicture(4 + i));
        position->addWidget(m_btnPosition[i]);
    }
    position->addStretch();
    Grid()->addLayout(position, 11, 1, 1, 3);
    AddLabel(12, 0, g_SheetText(55031), 3070);
    auto* baselines = new CBitmapPickerCombo(this);
    baselines->setObjectName(QStringLiteral("3089"));
    for (int i = 0; i < 5; ++i) {
        // The combo box draws the pictures; the picture widgets only hold them.
        m_BaselineBitmaps[i] = new CBitmapKeyed(this);
        m_BaselineBitmaps[i]->hide();
        m_BaselineBitmaps[i]->LoadBitmaps(nullptr, 0, 320 + i, 320 + i);
        baselines->AddBitmap(m_BaselineBitmaps[i], g_SheetText(50950 + i));
    }
    // No baseline is selected until ShowValues sets the stored one.
    baselines->setCurrentIndex(-1);
    baselines->installEventFilter(this);
    Grid()->addWidget(baselines, 12, 1);
    m_comboBaseline = baselines;
    m_checkReverse = AddCheck(13, 0, 3055, g_SheetText(55032));
    FinishGrid();

    {
        const QSignalBlocker a(m_comboLetter), b(m_comboSystem);
        QStringList letters;
        for (int i = 0; i < m_arrLetterNames.GetSize(); ++i) letters << Q(m_arrLetterNames.GetAt(i));
        // The names are sorted before the blank item is put in front of them; sorted along with
        // them, it would have no fixed index for kBlankItem.
        std::sort(letters.begin(), letters.end(),
                  [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
        m_comboLetter->addItems(letters);
        m_comboLetter->insertItem(kBlankItem, kBlank);
        m_comboSystem->SetFontHeight(20, true);
        m_comboSystem->insertItem(kBlankItem, kBlank);
    }
    // Without a letter font that mode has nothing to offer.
    if (m_arrLetterNames.GetSize() == 0) {
        m_radioLetter->setEnabled(false);
        m_radioLetter->setToolTip(g_SheetText(57000));
    }
    ShowValues();
    // The fill row is hidden but not left out, since ShowValues and ShowFontCombo still write to
    // m_comboFill and its value still travels with the record.
    fillLabel->hide();
    m_comboFill->hide();
    m_btnInsert->setEnabled(m_nFontType != 1);
    BuildSamples();

    connect(m_editText, &QPlainTextEdit::textChanged, this, [this] { EditChanged(m_Change.m_bText); });
    connect(m_radioLetter, &QRadioButton::clicked, this, [this] { SetFontType(0); });
    connect(m_radioSystem, &QRadioButton::clicked, this, [this] { SetFontType(1); });
    // activated is emitted for a choice by the user only, so the setCurrentIndex calls elsewhere
    // on the page do not come back through these handlers.
    connect(m_comboLetter, &QComboBox::activated, this, [this] {
        m_strFont = C(m_comboLetter->currentText());
        BuildSamples();
        m_pSampleArea->update();
        Notify(m_Change.m_bFont);
    });
    // No samples are drawn here, as they are shown for letter fonts only.
    connect(m_comboSystem, &QComboBox::activated, this, [this] {
        m_strFont = C(m_comboSystem->currentText());
        Notify(m_Change.m_bFont);
    });
    connect(m_comboJoin, &QComboBox::activated, this, [this](int i) {
        m_nJoinType = i;
        Notify(m_Change.m_bJoinType);
    });
    connect(m_comboFill, &QComboBox::activated, this, [this](int i) {
        m_nFillType = i;
        Notify(m_Change.m_bFillType);
    });
    connect(m_comboBaseline, &QComboBox::activated, this, [this](int i) {
        m_nBaseline = i;
        Notify(m_Change.m_bBaseline);
    });
    for (int i = 0; i < 3; ++i)
        connect(m_btnPosition[i], &QToolButton::clicked, this, [this, i] {
            m_nPosition = i;
            // A checkable button toggles on each click, so clicking the pressed one would release
            // it. Setting all three again keeps exactly one pressed.
            for (int k = 0; k < 3; ++k) m_btnPosition[k]->setChecked(k == i);
            Notify(m_Change.m_bPosition);
        });
    for (int i = 0; i < 4; ++i)
        connect(m_btnAlign[i], &QToolButton::clicked, this, [this, i] {
            m_nAlign = i;
            for (int k = 0; k < 4; ++k) m_btnAlign[k]->setChecked(k == i);
            Notify(m_Change.m_bAlign);
        });
    connect(m_checkReverse, &QCheckBox::clicked, this, [this] {
        // The member is flipped rather than read from the box; ShowValues sets both to the same
        // state beforehand.
        m_bReverse = m_bReverse ? 0 : 1;
        Notify(m_Change.m_bReverse);
    });
    connect(insert, &QPushButton::clicked, this, [this] { OnInsertCharacter(); });
}

void CPropertyFontDlg::showEvent(QShowEvent* event)
{
    CParaPanel::showEvent(event);
    // The focus is set only after the show event has been dealt with, and whether the page may
    // take it is asked at that later moment. With the page as context object, the call is dropped
    // if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_editText || !g_PageMayTakeFocus(m_editText)) return;
        m_editText->setFocus(Qt::OtherFocusReason);
        m_editText->selectAll();
    });
}
