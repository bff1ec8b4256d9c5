/*
 * Builds the controls that effect pages share, ties them to values held by the caller, and paints
 * the small pictures for them. A click writes the bound value first and then reports it through
 * ChoiceChanged or EditChanged with the caller's change flag. Values travel the other way through
 * Refresh, which keeps m_bLive off while they are stored and shown. The g_Show functions put a
 * value on a control, or blank the control when its load flag is 0. Pictures are drawn afresh at
 * each request.
 */
#include "panels/effect_page_base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>
#include <vector>

#include "globals/resources.h"

CEffectPage::CEffectPage(int templateId, QWidget* parent) : CParaPanel(parent), m_nTemplateId(templateId) {}

// Returns the layout inside the box for the caller to fill; the box owns it. An ID of -1 leaves
// the box without an object name.
QGridLayout* CEffectPage::AddGroup(int row, int col, int rowSpan, int colSpan, int id, const QString& title)
{
    auto* box = new QGroupBox(title, this);
    if (id != -1) box->setObjectName(QString::number(id));
    Grid()->addWidget(box, row, col, rowSpan, colSpan);
    return new QGridLayout(box);
}

// For a widget that was first placed in the page's own grid. It has to leave that layout before it
// joins the group's, which also makes the group box its parent.
void CEffectPage::MoveInto(QGridLayout* grid, int row, int col, QWidget* widget, int rowSpan, int colSpan)
{
    Grid()->removeWidget(widget);
    grid->addWidget(widget, row, col, rowSpan, colSpan);
}

// The button only toggles by itself; ConnectPictureGroup ties it to a value.
QToolButton* CEffectPage::AddPictureButton(QGridLayout* grid, int row, int col, int id, const QImage& picture)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::number(id));
    b->setCheckable(true);
    b->setIcon(QIcon(QPixmap::fromImage(picture)));
    b->setIconSize(picture.size());
    b->installEventFilter(this);
    grid->addWidget(b, row, col);
    return b;
}

void CEffectPage::FocusParent()
{
    if (parentWidget()) parentWidget()->setFocus();
}

// Before the page is created only store runs: no control is touched and m_bLive stays 0.
void CEffectPage::Refresh(const std::function<void()>& store)
{
    m_bLive = 0;
    store();
    if (IsCreated()) ShowValues();
    m_bLive = IsCreated();
}

// value and changeFlag are captured by reference and must outlive the check box. The handler hangs
// on clicked, which Qt sends for user clicks but not for setChecked, so showing a value doesn't
// write it back.
QCheckBox* CEffectPage::AddSwitch(int row, int col, int id, const QString& text, int& value, int& changeFlag,
                                  std::function<void()> after)
{
    QCheckBox* check = AddCheck(row, col, id, text);
    connect(check, &QCheckBox::clicked, this, [this, check, &value, &changeFlag, after] {
        // An indeterminate box turns into a plain one at the first click.
        const bool on = check->checkState() != Qt::Unchecked;
        // The state has to be read before this. With tristate on, a click on an unchecked box
        // makes it partially checked, which counts as on and is stored as 1.
        check->setTristate(false);
        check->setChecked(on);
        value = on ? 1 : 0;
        ChoiceChanged(changeFlag);
        if (after) after();
    });
    return check;
}

// Makes the buttons act as one choice whose index goes into value. The bound references must
// outlive the buttons.
void CEffectPage::ConnectPictureGroup(QToolButton* const* buttons, int count, int& value, int& changeFlag,
                                      bool focusParent, bool likeEdit, std::function<void()> after)
{
    // Each handler keeps its own copy of the pointers, so the caller's array need not last until a
    // click.
    std::vector<QToolButton*> group(buttons, buttons + count);
    for (int i = 0; i < count; ++i)
        connect(buttons[i], &QToolButton::clicked, this, [=, this, &value, &changeFlag] {
            value = i;
            // Sets the clicked button as well, because the click has already toggled it: clicking
            // picture 2 while it is on would switch it off, and k == 2 switches it on again.
            for (int k = 0; k < count; ++k) group[k]->setChecked(k == i);
            if (focusParent) FocusParent();
            if (likeEdit)
                EditChanged(changeFlag);
            else
                ChoiceChanged(changeFlag);
            if (after) after();
        });
}

// A loaded value out of range leaves the buttons as they are, such as 4 with four buttons. Without
// the load flag they are all switched off.
void g_ShowPictureButtons(QToolButton* const* buttons, int count, int value, int loadFlag)
{
    if (loadFlag && (value < 0 || value >= count)) return;
    for (int i = 0; i < count; ++i) buttons[i]->setChecked(loadFlag && i == value);
}

// Both arguments must be exactly 1 for a tick; any other load flag or value shows an unchecked
// box.
void g_ShowCheck(QCheckBox* check, int value, int loadFlag)
{
    check->setTristate(false);
    check->setChecked(loadFlag == 1 && value == 1);
}

// Index -1 shows no selection. A loaded value outside the list leaves the current entry in place.
void g_ShowComboIndex(QComboBox* combo, int value, int loadFlag)
{
    if (!loadFlag)
        combo->setCurrentIndex(-1);
    else if (value >= 0 && value < combo->count())
        combo->setCurrentIndex(value);
}


// ---- pictures -------------------------------------------------------------------------------------

namespace {

const QColor kFace(192, 192, 192);
const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 200);

void Arrow(QPainter& p, QPointF a, QPointF b)
{
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    // Two equal points have no direction, and the division below would be by zero.
    if (len <= 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    for (QPointF end : {a, b}) {
        const QPointF back = end == a ? u : -u;
        // Each head is two strokes reaching 4 back along the line and 3 to either side. From (6,4)
        // down to (6,27), u is (0,1) and n is (-1,0), so the strokes at the upper end run to (3,8)
        // and (9,8).
        p.drawLine(end, end + back * 4 + n * 3);
        p.drawLine(end, end + back * 4 - n * 3);
    }
}

// 181: the length along the diagonal between the axes; 182: along the two axes.
QImage MeasurePicture(int kind)
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(kFace);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == 0) {
        p.setPen(QColor(90, 90, 90));
        p.drawLine(5, 3, 5, 27);
        p.drawLine(5, 27, 29, 27);
        p.setPen(QPen(kBlue, 1.5));
        Arrow(p, QPointF(8, 24), QPointF(27, 5));
    } else {
        p.setPen(QPen(kBlue, 1.5));
        Arrow(p, QPointF(6, 4), QPointF(6, 27));
        Arrow(p, QPointF(9, 27), QPointF(29, 27));
    }
    return img;
}

// 183-186, 188-191: stitch rows under the gradient curve.
QImage GradientPicture(int style)
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 128));
    for (int x = 3; x < 30; x += 3) p.drawLine(x, 6, x, 29);
    // Cases 4 and 5 are 0 and 1 mirrored left to right; 6 and the default are 2 and 3 upside down.
    auto curve = [style](double t) {  // 0..1 over the width, 0 (bottom) .. 1 (top)
        switch (style) {
        case 0: return t;
        case 1: return t * t;
        case 2: return std::sin(t * M_PI);
        case 3: return 0.5 + 0.45 * std::sin(t * 2 * M_PI);
        case 4: return 1 - t;
        case 5: return (1 - t) * (1 - t);
        case 6: return 1 - std::sin(t * M_PI);
        default: return 0.5 - 0.45 * std::sin(t * 2 * M_PI);
        }
    };
    QPainterPath path;
    for (int i = 0; i <= 26; ++i) {
        const double t = i / 26.0;
        // Image y grows downwards, so height 0 is drawn at 27 and height 1 at 5. For style 1 at i
        // = 13, t is 0.5 and the curve 0.25, which gives the point (16, 21.5).
        const QPointF pt(3 + i, 27 - 22 * curve(t));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    p.setPen(QPen(kRed, 2));
    p.drawPath(path);
    return img;
}

// 235: which edge the three underlay edge distances measure from.
QImage EdgeSidesPicture()
{
    QImage img(113, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(kBlue, 1));
    p.drawRect(20, 2, 72, 20);
    p.setPen(QPen(kRed, 1));
    // Inset from the blue rectangle by 6 at the sides and 4 at top and bottom. The digits below
    // mark the bottom, left and right gaps.
    p.drawRect(26, 6, 60, 12);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(8);
    p.setFont(f);
    p.drawText(QRect(50, 21, 12, 9), Qt::AlignCenter, QStringLiteral("1"));
    p.drawText(QRect(6, 7, 12, 10), Qt::AlignCenter, QStringLiteral("2"));
    p.drawText(QRect(95, 7, 12, 10), Qt::AlignCenter, QStringLiteral("3"));
    return img;
}

// 337-340: red split lines inside a curved blue band.
QImage SplitKindPicture(int kind)
{
    QImage img(33, 33, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath band;
    band.moveTo(2, 12);
    band.quadTo(16, 2, 31, 12);
    band.lineTo(31, 26);
    band.quadTo(16, 16, 2, 26);
    band.closeSubpath();
    p.setPen(QPen(kBlue, 1.5));
    p.drawPath(band);
    // Set after the outline is drawn, so the blue pen keeps its full width and only the red shapes
    // are cut off at the band.
    p.setClipPath(band);
    p.setPen(QPen(kRed, 1));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 0:
        // The centres follow the arch of the band: y is about 17.7 at x = 5 and about 15 at x =
        // 17.
        for (int x = 5; x < 31; x += 6) p.drawEllipse(QPointF(x, 16 - 4 * std::sin((x - 2) / 29.0 * M_PI) + 3), 2, 2);
        break;
    case 1:
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(8 + i * 9, 17), 5 - i * 1.2, 7 - i * 2);
        break;
    case 2:
        for (int x = 4; x < 31; x += 5)
            for (int y = 6; y < 28; y += 5) p.drawEllipse(QPointF(x, y), 1.5, 1.5);
        break;
    default:
        p.drawEllipse(QPointF(8, 16), 4, 4);
        p.drawEllipse(QPointF(18, 14), 2, 2);
        p.drawEllipse(QPointF(26, 18), 3, 3);
        p.drawLine(QPointF(12, 15.5), QPointF(16, 14.5));
        p.drawLine(QPointF(20, 15), QPointF(23.5, 17));
        break;
    }
    return img;
}

}  // namespace

QImage g_LoadEffectBitmap(unsigned id)
{
    switch (id) {
    case 181: return MeasurePicture(0);
    case 182: return MeasurePicture(1);
    case 183: case 184: case 185: case 186: return GradientPicture((int)id - 183);
    // These continue the numbering of the first four styles, so 189 gives style 5. An ID without a
    // case, 187 among them, gives a null image.
    case 188: case 189: case 190: case 191: return GradientPicture((int)id - 188 + 4);
    case 235: return EdgeSidesPicture();
    case 337: case 338: case 339: case 340: return SplitKindPicture((int)id - 337);
    default: return QImage();
    }
}
