/*
 * Lets the user choose where an embroidery design starts and ends, in either one shared place or
 * two separate ones, and how the link to it is made. SetPara translates the stored codes and
 * signed offsets into choice indices, anchors, magnitudes and signs, and GetPara translates them
 * back. In between, a radio click changes only that state, and UpdateControls then sets the
 * checked and enabled state of the widgets from it. The edits stand outside this cycle: InitDialog
 * fills them and accept reads them, just before GetPara needs their values.
 */
#include "dialogs/values/start_end_point_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

#include "controls/control_bitmaps.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "panels/panel_mechanics.h"

namespace {

// Anchor radios by anchor index (clockwise from top-left, centre last).
const int kOneAnchors[9] = {4909, 4910, 4911, 4914, 4917, 4916, 4915, 4912, 4913};
// The three anchor arrays share one index: 4 is the bottom right corner in each, here 4930. The
// stored position code is 5 plus that index, so the order of the entries is part of the data
// format and not just of the layout.
const int kStartAnchors[9] = {4922, 4923, 4924, 4927, 4930, 4929, 4928, 4925, 4926};
const int kEndAnchors[9] = {4935, 4936, 4937, 4940, 4943, 4942, 4941, 4938, 4939};
// Grid cell of each anchor index: row, column.
const int kAnchorCell[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}};
// Offset edits and their minus / plus radios, in the form's order.
const int kOffsetEdits[6] = {4970, 4971, 4972, 4973, 4974, 4975};
// The second index is the value kept in m_anSign: 0 for minus, 1 for plus. Rows 0 and 1 are X and
// Y of the single place, 2 and 3 those of the start, 4 and 5 those of the end.
const int kSignRadios[6][2] = {{4918, 4919}, {4920, 4921}, {4931, 4932}, {4933, 4934}, {4944, 4945}, {4946, 4947}};
// The position in this array is the value of m_nOneChoice. Index 3 is the choice that opens the
// anchors, and index 4 belongs to a radio that InitDialog hides.
const int kOneChoices[5] = {4902, 4903, 4904, 4905, 4950};

// The picture of a box sits 6 pixels below the top of its frame (under the title, if any); its
// two-by-two grid crosses at these columns and rows, where the anchor radios stand.
constexpr int kPictureGap = 6;
const int kCrossX[3] = {8, 47, 86};
const int kCrossY[3] = {8, 45, 82};

// A box of anchor radios over the anchor picture, drawn active while its anchors can be chosen.
class CAnchorPictureBox : public QGroupBox {
public:
    CAnchorPictureBox(const QString& title, QWidget* parent)
        : QGroupBox(title, parent), m_nTop((title.isEmpty() ? 0 : fontMetrics().height()) + kPictureGap)
    {
        // The radios are placed by hand and not by a layout, so the box gets no size from them.
        // This minimum leaves room for the last row of crossings at 82 plus the lower half of a
        // radio.
        setMinimumSize(100, m_nTop + 96);
    }
    void SetActive(bool active)
    {
        // Repaints only on a real change, as UpdateControls calls this after each click.
        if (active != m_bActive) m_bActive = active, update();
    }
    void PlaceAnchor(QWidget* radio, int row, int col)
    {
        // Without a layout the radio has no settled size yet, and the centring below needs one. A
        // radio 16 pixels wide in column 1 lands at x = 47 - 8 = 39, so its middle sits on the
        // crossing.
        radio->adjustSize();
        radio->move(kCrossX[col] - radio->width() / 2, m_nTop + kCrossY[row] - radio->height() / 2);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The frame and title come first and the picture over them. The radios are child widgets
        // and are painted after their parent, so they end up on top.
        QGroupBox::paintEvent(event);
        QPainter p(this);
        p.drawImage(0, m_nTop, g_LoadBitmapResource(m_bActive ? 645 : 646));
    }

private:
    const int m_nTop;
    bool m_bActive = false;
};
// As above, the position is the value of m_nTwoChoice; index 2 opens the start and end anchors.
const int kTwoChoices[3] = {4906, 4907, 4908};

}  // namespace

CSetEmbStartEndPointDlg::CSetEmbStartEndPointDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53369));
    const auto radio = [this](QGridLayout* grid, int row, int col, int id, const QString& text) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QString::number(id));
        // Qt makes radios with the same parent exclude each other by default. Here the place
        // choices and the two sign pairs share one group box, so checking a sign would clear the
        // place.
        r->setAutoExclusive(false);  // the control update decides what is checked
        grid->addWidget(r, row, col);
        return r;
    };
    // Builds one picture box with its nine anchor radios. UpdateControls later casts the widgets
    // with these box ids to CAnchorPictureBox, so those ids must be created here.
    const auto anchorGrid = [&](QGridLayout* grid, int row, int col, const int* ids, int box, const QString& label) {
        auto* pictureBox = new CAnchorPictureBox(label, this);
        pictureBox->setObjectName(QString::number(box));
        for (int i = 0; i < 9; ++i) {
            auto* r = new QRadioButton(pictureBox);
            r->setObjectName(QString::number(ids[i]));
            r->setAutoExclusive(false);
            pictureBox->PlaceAnchor(r, kAnchorCell[i][0], kAnchorCell[i][1]);
        }
        grid->addWidget(pictureBox, row, col, 1, 2);
    };
    const auto offsetRow = [&](QGridLayout* grid, int row, int k, const QString& axis) {
        grid->addWidget(new QLabel(axis, this), row, 0);
        radio(grid, row, 1, kSignRadios[k][0], QStringLiteral("-"));
        radio(grid, row, 2, kSignRadios[k][1], QStringLiteral("+"));
        // The label only holds the grid cell and the id until the loop further down replaces it
        // with a CGeneralEdit.
        auto* placeholder = new QLabel(this);
        placeholder->setObjectName(QString::number(kOffsetEdits[k]));
        grid->addWidget(placeholder, row, 3);
        grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, 4);
    };

    // One place.
    auto* one = new QGroupBox(g_DialogText(53370), this);
    auto* g1 = new QGridLayout(one);
    // The mode radio is hidden from the user but has to exist, because UpdateControls checks it.
    // The mode itself comes from m_nPosMode in SetPara.
    radio(g1, 0, 0, 4900, g_DialogText(53370))->hide();
    const int oneTexts[5] = {53371, 53372, 53373, 53374, 53375};
    for (int i = 0; i < 5; ++i) radio(g1, i + 1, 0, kOneChoices[i], g_DialogText(oneTexts[i]));
    anchorGrid(g1, 6, 0, kOneAnchors, 4960, QString());
    g1->addWidget(new QLabel(g_DialogText(53304), this), 7, 0);
    offsetRow(g1, 8, 0, QStringLiteral("X"));
    offsetRow(g1, 9, 1, QStringLiteral("Y"));
    Grid()->addWidget(one, 0, 0);

    // Two places.
    auto* two = new QGroupBox(g_DialogText(53376), this);
    auto* g2 = new QGridLayout(two);
    radio(g2, 0, 0, 4901, g_DialogText(53376))->hide();
    const int twoTexts[3] = {53377, 53373, 53374};
    for (int i = 0; i < 3; ++i) radio(g2, i + 1, 0, kTwoChoices[i], g_DialogText(twoTexts[i]));
    anchorGrid(g2, 4, 0, kStartAnchors, 4961, g_DialogText(53378));
    offsetRow(g2, 5, 2, QStringLiteral("X"));
    offsetRow(g2, 6, 3, QStringLiteral("Y"));
    anchorGrid(g2, 7, 0, kEndAnchors, 4962, g_DialogText(53379));
    offsetRow(g2, 8, 4, QStringLiteral("X"));
    offsetRow(g2, 9, 5, QStringLiteral("Y"));
    Grid()->addWidget(two, 0, 1);

    // Link.
    auto* link = new QGridLayout;
    radio(link, 0, 0, 4948, g_DialogText(53380));
    auto* jump = new QLabel(this);
    jump->setObjectName(QStringLiteral("4976"));
    link->addWidget(jump, 0, 1);
    link->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 2);
    radio(link, 1, 0, 4949, g_DialogText(53381));
    auto* run = new QLabel(this);
    run->setObjectName(QStringLiteral("4977"));
    link->addWidget(run, 1, 1);
    link->addWidget(new QLabel(QStringLiteral("mm"), this), 1, 2);
    Grid()->addLayout(link, 1, 0, 1, 2);
    AddOkCancel(2, 0);

    // Has to follow the layout code, since it swaps out the placeholders made there. The range
    // starts at 0 because the edit holds only the size of the offset; its direction is in the sign
    // radios.
    for (int id : kOffsetEdits) {
        auto* e = new CGeneralEdit();
        g_ReplaceControlWithEdit(this, id, e);
        e->SetLimits(0, 200);
        e->SetStep(1);
        e->SetPrecision(0);
    }
    // The two link lengths use the same range of 0.1 to 12.1 that accept clamps to, so keep both
    // places equal.
    for (int id : {4976, 4977}) {
        auto* e = new CGeneralEdit();
        g_ReplaceControlWithEdit(this, id, e);
        e->SetLimits(0.1, 12.1);
        e->SetStep(0.1);
        e->SetPrecision(1);
    }

    // Stores the choice first and then refreshes the widgets from the state. As the radios aren't
    // exclusive, a click on a checked one turns it off, and UpdateControls turns it back on.
    const auto onClick = [this](int id, auto&& act) {
        connect(Control<QRadioButton>(id), &QRadioButton::clicked, this, [this, act] {
            act();
            UpdateControls();
        });
    };
    for (int i = 0; i < 5; ++i) onClick(kOneChoices[i], [this, i] { m_nOneChoice = i; });
    for (int i = 0; i < 3; ++i) onClick(kTwoChoices[i], [this, i] { m_nTwoChoice = i; });
    onClick(4900, [this] { m_nMode = 0; });
    onClick(4901, [this] { m_nMode = 1; });
    // k picks the offset and s the side of the pair, so the handler writes the sign in the form
    // that split and GetPara use.
    for (int k = 0; k < 6; ++k)
        for (int s = 0; s < 2; ++s) onClick(kSignRadios[k][s], [this, k, s] { m_anSign[k] = s; });
    for (int i = 0; i < 9; ++i) {
        onClick(kOneAnchors[i], [this, i] { m_nOneAnchor = i; });
        onClick(kStartAnchors[i], [this, i] { m_nStartAnchor = i; });
        onClick(kEndAnchors[i], [this, i] { m_nEndAnchor = i; });
    }
    onClick(4948, [this] { m_nLink = 0; });
    onClick(4949, [this] { m_nLink = 1; });
}

void CSetEmbStartEndPointDlg::SetPara()
{
    // Any value other than 0 means two places; GetPara writes it back as 1.
    m_nMode = m_nPosMode != 0 ? 1 : 0;
    // Splits a signed offset for the edit and its radios: -30 becomes size 30 with sign 0, 30
    // becomes size 30 with sign 1. Zero counts as plus.
    const auto split = [this](int k, int value) {
        m_anOffset[k] = std::abs(value);
        m_anSign[k] = value >= 0 ? 1 : 0;
    };
    // With two places the start code alone decides the choice; the end code matters only for
    // anchors. Start 9 and end 13, for example, give the anchors 4 (bottom right) and 8 (centre).
    // A code outside 5 to 13 leaves that one anchor as it was.
    if (m_nMode == 1) {
        if (m_nStartType == 2)
            m_nTwoChoice = 0;
        else if (m_nStartType == 4)
            m_nTwoChoice = 1;
        else {
            m_nTwoChoice = 2;
            if (m_nStartType >= 5 && m_nStartType <= 13) m_nStartAnchor = m_nStartType - 5;
            if (m_nEndType >= 5 && m_nEndType <= 13) m_nEndAnchor = m_nEndType - 5;
        }
        split(2, m_nStartOffsetX);
        split(3, m_nStartOffsetY);
        split(4, m_nEndOffsetX);
        split(5, m_nEndOffsetY);
    } else {
        // Codes 2, 3, 4 and 16 each have a choice of their own, and the rest is treated as an
        // anchor. Code 3 is a choice only in this mode; with two places it is the end code that
        // goes with start code 2.
        switch (m_nStartType) {
        case 2: m_nOneChoice = 0; break;
        case 3: m_nOneChoice = 1; break;
        case 4: m_nOneChoice = 2; break;
        case 16: m_nOneChoice = 4; break;
        default:
            m_nOneChoice = 3;
            // A code outside the anchors keeps the anchor (the centre) rather than pointing nowhere.
            if (m_nStartType >= 5 && m_nStartType <= 13) m_nOneAnchor = m_nStartType - 5;
        }
        // The end offsets aren't looked at here, since with a single place GetPara writes the same
        // offset to both ends.
        split(0, m_nStartOffsetX);
        split(1, m_nStartOffsetY);
    }
    // Only 15 selects the second link kind; any other code falls back to the first, which is saved
    // as 14.
    m_nLink = m_nLinkType == 15 ? 1 : 0;
}

void CSetEmbStartEndPointDlg::GetPara()
{
    // Joins size and sign again, undoing split: size 30 with sign 0 gives -30. A size of 0 gives 0
    // with either sign, so a minus chosen there isn't kept.
    const auto signedOffset = [this](int k) { return m_anSign[k] ? m_anOffset[k] : -m_anOffset[k]; };
    if (m_nMode == 1) {
        m_nPosMode = 1;
        // The first choice is the only one that fixes two different codes, 2 for the start and 3
        // for the end. The second gives both ends code 4, and the third takes each end from its
        // own anchor.
        if (m_nTwoChoice == 0)
            m_nStartType = 2, m_nEndType = 3;
        else if (m_nTwoChoice == 1)
            m_nStartType = m_nEndType = 4;
        else
            m_nStartType = 5 + m_nStartAnchor, m_nEndType = 5 + m_nEndAnchor;
        m_nStartOffsetX = signedOffset(2);
        m_nStartOffsetY = signedOffset(3);
        m_nEndOffsetX = signedOffset(4);
        m_nEndOffsetY = signedOffset(5);
    } else {
        m_nPosMode = 0;
        // Indexed by m_nOneChoice, in the order of kOneChoices. Only entry 3 varies: the centre
        // anchor, index 8, gives code 13.
        const int codes[5] = {2, 3, 4, 5 + m_nOneAnchor, 16};
        m_nStartType = m_nEndType = codes[m_nOneChoice];
        m_nStartOffsetX = m_nEndOffsetX = signedOffset(0);
        m_nStartOffsetY = m_nEndOffsetY = signedOffset(1);
    }
    m_nLinkType = m_nLink == 1 ? 15 : 14;
}

void CSetEmbStartEndPointDlg::InitDialog()
{
    // Comes first because the lines below show the state it works out. UpdateControls never sets
    // the values of the edits, so they are filled here.
    SetPara();
    for (int k = 0; k < 6; ++k) Control<CGeneralEdit>(kOffsetEdits[k])->SetIntValue(m_anOffset[k]);
    Control<CGeneralEdit>(4976)->SetValue(m_dJumpLength);
    Control<CGeneralEdit>(4977)->SetValue(m_dRunLength);
    UpdateControls();
    // Hides the radio of choice 4. UpdateControls leaves it out too, so when code 16 is loaded no
    // visible choice is checked, yet the code survives OK unless the user picks something else.
    Control<QWidget>(4950)->hide();
}

void CSetEmbStartEndPointDlg::ShowAnchors(const int* ids, int anchor, bool enable)
{
    for (int i = 0; i < 9; ++i) {
        auto* r = Control<QRadioButton>(ids[i]);
        r->setEnabled(enable);
        // While the anchors can't be chosen none is shown as checked. The index stays in its
        // member, so the same anchor reappears when the group is enabled again.
        r->setChecked(enable && i == anchor);
    }
}

void CSetEmbStartEndPointDlg::UpdateControls()
{
    const bool two = m_nMode == 1;
    // Only the sign pairs of the current mode are refreshed: 0 and 1 for one place, 2 to 5 for
    // two.
    const int signBase = two ? 2 : 0, signCount = two ? 4 : 2;
    for (int k = signBase; k < signBase + signCount; ++k) {
        Control<QRadioButton>(kSignRadios[k][0])->setChecked(m_anSign[k] == 0);
        Control<QRadioButton>(kSignRadios[k][1])->setChecked(m_anSign[k] != 0);
    }
    // The two id lists split the choices, signs and offset edits between the modes, so a control
    // added to either box needs its id in the matching list. The anchors are left to ShowAnchors,
    // because they also depend on the chosen place.
    for (int id : {4970, 4971, 4902, 4903, 4904, 4905, 4918, 4919, 4920, 4921}) Control<QWidget>(id)->setEnabled(!two);
    for (int id : {4906, 4907, 4908, 4972, 4973, 4974, 4975, 4931, 4932, 4933, 4934, 4944, 4945, 4946, 4947})
        Control<QWidget>(id)->setEnabled(two);
    Control<QRadioButton>(4900)->setChecked(!two);
    Control<QRadioButton>(4901)->setChecked(two);
    if (two) {
        for (int i = 0; i < 3; ++i) Control<QRadioButton>(kTwoChoices[i])->setChecked(m_nTwoChoice == i);
        ShowAnchors(kStartAnchors, m_nStartAnchor, m_nTwoChoice == 2);
        ShowAnchors(kEndAnchors, m_nEndAnchor, m_nTwoChoice == 2);
        // The anchors of the other mode are switched off as well, or they would keep a check mark
        // from before.
        ShowAnchors(kOneAnchors, m_nOneAnchor, false);
    } else {
        for (int i = 0; i < 4; ++i) Control<QRadioButton>(kOneChoices[i])->setChecked(m_nOneChoice == i);
        ShowAnchors(kOneAnchors, m_nOneAnchor, m_nOneChoice == 3);
        ShowAnchors(kStartAnchors, m_nStartAnchor, false);
        ShowAnchors(kEndAnchors, m_nEndAnchor, false);
    }
    // The pictures show where the anchors can be chosen now.
    static_cast<CAnchorPictureBox*>(Control<QWidget>(4960))->SetActive(!two && m_nOneChoice == 3);
    static_cast<CAnchorPictureBox*>(Control<QWidget>(4961))->SetActive(two && m_nTwoChoice == 2);
    static_cast<CAnchorPictureBox*>(Control<QWidget>(4962))->SetActive(two && m_nTwoChoice == 2);
    // Just one of the two length edits is enabled, the one that belongs to the chosen link.
    const bool run = m_nLink == 1;
    Control<QRadioButton>(4948)->setChecked(!run);
    Control<QRadioButton>(4949)->setChecked(run);
    Control<QWidget>(4976)->setEnabled(!run);
    Control<QWidget>(4977)->setEnabled(run);
}

void CSetEmbStartEndPointDlg::accept()
{
    // Out of range input is clamped and not refused, so OK always goes through. All six sizes are
    // read whatever the mode, and the cast drops any fraction.
    for (int k = 0; k < 6; ++k) m_anOffset[k] = (int)std::clamp(Control<CGeneralEdit>(kOffsetEdits[k])->GetValue(), 0.0, 200.0);
    m_dJumpLength = std::clamp(Control<CGeneralEdit>(4976)->GetValue(), 0.1, 12.1);
    m_dRunLength = std::clamp(Control<CGeneralEdit>(4977)->GetValue(), 0.1, 12.1);
    // Must follow the reads above: GetPara builds the signed offsets from m_anOffset and would
    // otherwise return the sizes from when the dialog opened.
    GetPara();
    CCodeDialog::accept();
}

void g_RegisterStartEndPointDialog()
{
    // Makes the dialog available under its class name; the factory hands the parent widget on to
    // the constructor.
    CDialogSeam::RegisterDialog("CSetEmbStartEndPointDlg", [](QWidget* p) { return new CSetEmbStartEndPointDlg(p); });
}
