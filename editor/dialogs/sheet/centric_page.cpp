/*
 * Edits the width, the division and the rounding of a centre-input column on one panel. Lengths
 * arrive in record units through SetPara or UpdatePara, live in the members as millimetres, and
 * are converted back on the way out through GetPara or GetStoredPara. m_Load says which incoming
 * values count as loaded, while m_Change collects the edits and is handed out beside the values.
 * SetPara only stores, so it suits the time before InitControls; UpdatePara also refreshes
 * controls that already exist. The preview reads the ratio straight from the page's member
 * whenever it paints.
 */
#include "dialogs/sheet/centric_page.h"
#include "controls/focus_rules.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QPainter>
#include <QTimer>

#include "controls/general_edit.h"
#include "quorith/numbers.h"

CPropertyCentricDlg::CPropertyCentricDlg(QWidget* parent) : CParaPanel(parent) { m_Change.SetAll(0); }

// Only the lengths are converted; the ratio, the angle and the round switches are copied as they
// are. m_Change is left alone here, and UpdatePara clears it before calling.
void CPropertyCentricDlg::SetPara(CInputCenterC para, CInputCenterCData flags)
{
    m_nOffsetRatio = para.m_nOffsetRatio;
    m_dWidth = g_RecordToMm(para.m_nWidth);
    m_bCornerRound = para.m_bCornerRound;
    m_nCornerAngle = para.m_nCornerAngle;
    m_dFirstSide = g_RecordToMm(para.m_nFirstSideLength);
    m_dSecondSide = g_RecordToMm(para.m_nSecondSideLength);
    m_bHeadRound = para.m_bHeadRound;
    m_dHeadLength = g_RecordToMm(para.m_nHeadRoundLength);
    m_bTailRound = para.m_bTailRound;
    m_dTailLength = g_RecordToMm(para.m_nTailRoundLength);
    m_Load = flags;
}

void CPropertyCentricDlg::ShowValues()
{
    g_ShowEditValue(m_editWidth, m_dWidth, m_Load.m_bWidth);
    g_ShowEditIntValue(m_editRatio, m_nOffsetRatio, m_Load.m_bOffsetRatio);
    g_ShowEditIntValue(m_editAngle, m_nCornerAngle, m_Load.m_bCornerAngle);
    g_ShowEditValue(m_editFirst, m_dFirstSide, m_Load.m_bFirstSideLength);
    g_ShowEditValue(m_editSecond, m_dSecondSide, m_Load.m_bSecondSideLength);
    g_ShowEditValue(m_editHead, m_dHeadLength, m_Load.m_bHeadRoundLength);
    g_ShowEditValue(m_editTail, m_dTailLength, m_Load.m_bTailRoundLength);
}

// Goes by the stored switches, which a click has just changed. UpdatePara goes by the check boxes
// instead, because a switch that is on but not marked as loaded leaves its box unchecked.
void CPropertyCentricDlg::EnableDependents()
{
    m_editAngle->setEnabled(m_bCornerRound != 0);
    m_editFirst->setEnabled(m_bCornerRound != 0);
    m_editSecond->setEnabled(m_bCornerRound != 0);
    m_editHead->setEnabled(m_bHeadRound != 0);
    m_editTail->setEnabled(m_bTailRound != 0);
}

void CPropertyCentricDlg::UpdatePara(CInputCenterC para, CInputCenterCData flags)
{
    // The ratio handler returns while this is 0, so refilling the edits is not taken for typing.
    // Without controls the method leaves early with it still 0, and InitControls shows the stored
    // values later.
    m_bLive = 0;
    m_Change.SetAll(0);
    SetPara(para, flags);
    if (!IsCreated()) return;
    ShowValues();
    m_checkCorner->setChecked(m_Load.m_bCornerRound && m_bCornerRound);
    m_checkHead->setChecked(m_Load.m_bHeadRound && m_bHeadRound);
    m_checkTail->setChecked(m_Load.m_bTailRound && m_bTailRound);
    m_editAngle->setEnabled(m_checkCorner->isChecked());
    m_editFirst->setEnabled(m_checkCorner->isChecked());
    m_editSecond->setEnabled(m_checkCorner->isChecked());
    m_editHead->setEnabled(m_checkHead->isChecked());
    m_editTail->setEnabled(m_checkTail->isChecked());
    // The ratio handler kept quiet during the refill, so the repaint has to be asked for here.
    if (m_pPreview) m_pPreview->update();
    m_bLive = 1;
}

void CPropertyCentricDlg::ReadEdits()
{
    if (!IsCreated()) return;
    int keep = 1;
    // A value in these five lines whose flag is 0 is not parsed, so the stored number stays as it
    // was instead of being replaced by its displayed text.
    if (m_Change.m_bWidth) m_dWidth = g_ReadEditValue(m_editWidth, m_dWidth, keep);
    if (m_Change.m_bOffsetRatio) m_nOffsetRatio = g_ReadEditInt(m_editRatio, m_nOffsetRatio, keep);
    if (m_Change.m_bCornerAngle) m_nCornerAngle = g_ReadEditInt(m_editAngle, m_nCornerAngle, keep);
    if (m_Change.m_bFirstSideLength) m_dFirstSide = g_ReadEditValue(m_editFirst, m_dFirstSide, keep);
    if (m_Change.m_bSecondSideLength) m_dSecondSide = g_ReadEditValue(m_editSecond, m_dSecondSide, keep);
    m_dHeadLength = g_ReadEditValue(m_editHead, m_dHeadLength, keep);
    m_dTailLength = g_ReadEditValue(m_editTail, m_dTailLength, keep);
}

void CPropertyCentricDlg::GetPara(CInputCenterC* para, CInputCenterCData* flags)
{
    // Only what was edited is read: an empty edit of a differing value keeps the value passed in.
    ReadEdits();
    GetStoredPara(para, flags);
}

// Fills in all ten values whatever their flags say; the caller needs the flags to learn which were
// edited. No edit is read here, so typed text counts only after ReadEdits, except the ratio, which
// its handler stores at once. Either pointer may be null.
void CPropertyCentricDlg::GetStoredPara(CInputCenterC* para, CInputCenterCData* flags) const
{
    if (para) {
        para->m_nOffsetRatio = m_nOffsetRatio;
        para->m_nWidth = g_MmToRecord(m_dWidth);
        para->m_bCornerRound = m_bCornerRound;
        para->m_nCornerAngle = m_nCornerAngle;
        para->m_nFirstSideLength = g_MmToRecord(m_dFirstSide);
        para->m_nSecondSideLength = g_MmToRecord(m_dSecondSide);
        para->m_bHeadRound = m_bHeadRound;
        para->m_nHeadRoundLength = g_MmToRecord(m_dHeadLength);
        para->m_bTailRound = m_bTailRound;
        para->m_nTailRoundLength = g_MmToRecord(m_dTailLength);
    }
    if (flags) *flags = m_Change;
}

// Takes over pending text while the edits still exist, so that GetStoredPara can deliver it
// afterwards.
void CPropertyCentricDlg::OnDestroy() { ReadEdits(); }

void CPropertyCentricDlg::SplitHeights(int ratio, int h, int& above, int& below)
{
    // A ratio beyond the range is drawn as the nearest end, so neither height can exceed the space
    // for its side.
    ratio = std::clamp(ratio, 0, 100);
    // Half the height in whole pixels, less a margin of 8. For h = 130 this is 57: ratio 100 gives
    // 57 above and 0 below, ratio 0 the reverse. A height under 16 would make it negative.
    const double e = h / 2 - 8;
    above = (int)g_FloatToInt(e * ratio / 100.0);
    below = (int)g_FloatToInt((1.0 - ratio / 100.0) * e);
}

namespace {

// The preview of the division: side 1 above the centre line, side 2 below.
class CentricPreview : public QWidget {
public:
    // Keeps a pointer to the page's ratio rather than a copy, so a new ratio needs only an
    // update() call to show.
    CentricPreview(const int* ratio, QWidget* parent) : QWidget(parent), m_pRatio(ratio)
    {
        setObjectName(QStringLiteral("3103"));
        setFixedSize(180, 130);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = width(), h = height(), m = h / 2;
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(192, 192, 192));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is
        // shrunk by one to stay inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        int a = 0, b = 0;
        CPropertyCentricDlg::SplitHeights(*m_pRatio, h, a, b);
        p.setPen(QColor(0, 0, 255));
        // With height 130 and ratio 100, m is 65 and a is 57: the upper line lies at y = 8 and the
        // lower one on the centre line.
        p.drawLine(8, m - a, w - 8, m - a);
        p.drawLine(8, m + b, w - 8, m + b);
        p.drawLine(8, m - a, 8, m + b);
        p.drawLine(w - 8, m - a, w - 8, m + b);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::black);
        // drawText takes the baseline: the 1 stands 2 pixels above the upper line, and the 2 drops
        // by the font's 14 pixels to hang below the lower one.
        p.drawText(w / 2, m - a - 12 + 10, QStringLiteral("1"));
        p.drawText(w / 2, m + b + 14, QStringLiteral("2"));
        p.setPen(QColor(255, 0, 0));
        // Drawn after the blue box, so the centre line stays visible when ratio 0 or 100 puts a
        // blue edge on the same row.
        p.drawLine(8, m, w - 8, m);
        // The first point is repeated to close the triangle, whose tip at the middle points right.
        const QPoint head[] = {{w / 2, m}, {w / 2 - 12, m + 6}, {w / 2 - 12, m - 6}, {w / 2, m}};
        p.drawPolyline(head, 4);
    }

private:
    const int* m_pRatio;
};

}  // namespace

void CPropertyCentricDlg::InitControls()
{
    m_editWidth = AddEditRow(0, {55000, 3094, 0.10, 100.0, 0.01, 2, IDS_UNIT_MM}, m_Change.m_bWidth);
    m_editRatio = AddEditRow(1, {55001, 3095, 0, 100, 1, 0, IDS_UNIT_PERCENT}, m_Change.m_bOffsetRatio);
    m_pPreview = new CentricPreview(&m_nOffsetRatio, this);
    Grid()->addWidget(m_pPreview, 2, 0, 1, 3);
    m_checkCorner = AddCheck(3, 0, 3091, g_ResText(55002));
    AddLabel(4, 0, g_ResText(55003), 3104);
    m_editAngle = AddEdit(4, 1, 3096, 15, 150, 1, 0, m_Change.m_bCornerAngle);
    AddUnit(4, 2, QStringLiteral("°"));
    m_editFirst = AddEditRow(5, {55004, 3097, 0.5, 10.0, 0.01, 2, IDS_UNIT_MM}, m_Change.m_bFirstSideLength, 3105);
    m_editSecond = AddEditRow(6, {55005, 3098, 0.5, 10.0, 0.01, 2, IDS_UNIT_MM}, m_Change.m_bSecondSideLength, 3106);
    m_checkHead = AddCheck(7, 0, 3092, g_ResText(55006));
    m_editHead = AddEditRow(8, {55007, 3099, 0.5, 10.0, 0.01, 2, IDS_UNIT_MM}, m_Change.m_bHeadRoundLength, 3107);
    m_checkTail = AddCheck(9, 0, 3093, g_ResText(55008));
    m_editTail = AddEditRow(10, {55009, 3100, 0.5, 10.0, 0.01, 2, IDS_UNIT_MM}, m_Change.m_bTailRoundLength, 3108);
    FinishGrid();

    // Values go in before the connections at the end are made, so this first fill cannot reach the
    // handlers.
    ShowValues();
    m_checkCorner->setChecked(m_bCornerRound != 0);
    m_checkHead->setChecked(m_bHeadRound != 0);
    m_checkTail->setChecked(m_bTailRound != 0);
    EnableDependents();

    auto onCheck = [this](int& value, int& changeFlag) {
        if (!m_bLive) return;
        value = value ? 0 : 1;
        EnableDependents();
        ChoiceChanged(changeFlag);
    };
    // clicked comes from the user's action and not from setChecked, so UpdatePara can set the
    // boxes without toggling values. onCheck is a local, hence the capture by copy.
    connect(m_checkCorner, &QCheckBox::clicked, this, [=, this] { onCheck(m_bCornerRound, m_Change.m_bCornerRound); });
    connect(m_checkHead, &QCheckBox::clicked, this, [=, this] { onCheck(m_bHeadRound, m_Change.m_bHeadRound); });
    connect(m_checkTail, &QCheckBox::clicked, this, [=, this] { onCheck(m_bTailRound, m_Change.m_bTailRound); });
    // Stores the ratio with each change of the text, so the picture follows the typing without
    // waiting for ReadEdits.
    connect(m_editRatio, &QLineEdit::textChanged, this, [this] {
        if (!m_bLive) return;
        int keep = 1;
        m_nOffsetRatio = g_ReadEditInt(m_editRatio, m_nOffsetRatio, keep);
        m_pPreview->update();
    });
}

void CPropertyCentricDlg::showEvent(QShowEvent* event)
{
    CParaPanel::showEvent(event);
    // The zero timer puts the focus change off until the show event has been handled. With this as
    // its context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_editWidth && !m_editWidth->isHidden() && g_PageMayTakeFocus(m_editWidth)) {
            m_editWidth->setFocus(Qt::OtherFocusReason);
            m_editWidth->selectAll();
        }
    });
}
