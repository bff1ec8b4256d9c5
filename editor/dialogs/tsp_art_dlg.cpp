/*
 * Asks for the size, contrast, white level and density of a stipple conversion and previews the
 * picture. The caller sets the members first; the first show copies them into the fields and loads
 * the picture, and done copies the fields back, clamped, whichever way the dialog closes. In
 * between, width and height can follow each other. Three flags govern that: m_bKeepAspect turns it
 * on, m_bImageLoaded holds it off during setup, and m_bSyncing stops the two handlers from calling
 * each other in turn.
 */
#include "dialogs/tsp_art_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "image/stipple_path.h"
#include "quorith/numbers.h"

// The preview square: a sunken edge, white inside, the picture fitted at the source's
// proportions. Blank while no picture loaded.
class CTspPreview : public QWidget {
public:
    explicit CTspPreview(QWidget* parent) : QWidget(parent) { setFixedSize(240, 240); }
    void SetPicture(const QImage& image, double aspect)
    {
        m_image = image;
        m_dAspect = aspect;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Returns before the edge is drawn too, so without a picture nothing at all is painted.
        if (m_image.isNull()) return;
        QPainter p(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = 2;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
        const QRect inside = rect().adjusted(2, 2, -2, -2);
        p.fillRect(inside.adjusted(0, 0, -1, -1), Qt::white);
        // From the 240 pixel square, 2 pixels on each side go to the edge and 1 more to a white
        // margin, which leaves 234 by 234 for the picture.
        const QRect area = inside.adjusted(1, 1, -1, -1);
        QRect target = area;
        // The longer side fills the area and the other is centred. An aspect of 1.5 gives a height
        // of 156 with 39 pixels above; 0.5 gives a width of 117 starting 58 pixels in. Exactly 1
        // takes the second branch and fills the square, and so does an aspect of 0 or less, which
        // skips both.
        if (m_dAspect > 1) {
            const int h = (int)g_FloatToInt(area.height() / m_dAspect);
            target = QRect(area.left(), area.top() + (area.height() - h) / 2, area.width(), h);
        } else if (m_dAspect > 0) {
            const int w = (int)g_FloatToInt(area.width() * m_dAspect);
            target = QRect(area.left() + (area.width() - w) / 2, area.top(), w, area.height());
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_image);
    }

private:
    QImage m_image;
    double m_dAspect = 1.0;
};

namespace {

// The wait cursor for the length of a step.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

CGeneralEdit* MakeEdit(QWidget* parent, int id, double lo, double hi, double step, int decimals)
{
    auto* e = new CGeneralEdit(parent);
    e->setObjectName(QString::number(id));
    e->SetLimits(lo, hi);
    e->SetStep(step);
    e->SetPrecision(decimals);
    return e;
}

QLabel* MakeLabel(QWidget* parent, int id, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::number(id));
    return l;
}

// Within the limits; truncated as the field's integer is.
int ReadInt(const CGeneralEdit* e, int lo, int hi)
{
    // Clamped as a double before the cast, because casting a double outside the range of int is
    // undefined. With limits 10 and 100, 57.9 gives 57 and 3 gives 10.
    const double v = std::clamp(e->GetValue(), (double)lo, (double)hi);
    return (int)v;
}

}  // namespace

CImageToTspArtDlg::CImageToTspArtDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(g_DialogText(53069));
    auto* root = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_preview = new CTspPreview(this);
    m_preview->setObjectName(QStringLiteral("5571"));
    left->addWidget(m_preview);
    auto* caption = MakeLabel(this, 5574, g_DialogText(53070));
    caption->setAlignment(Qt::AlignHCenter);
    left->addWidget(caption);
    auto* info = new QGroupBox(g_DialogText(53028), this);
    auto* ig = new QGridLayout(info);
    ig->addWidget(MakeLabel(info, 5576, g_DialogText(53029)), 0, 0);
    m_labelResolution = MakeLabel(info, 5582, QString());
    ig->addWidget(m_labelResolution, 0, 1);
    ig->addWidget(MakeLabel(info, 5577, g_DialogText(53071)), 1, 0);
    m_labelPixels = MakeLabel(info, 5583, QString());
    ig->addWidget(m_labelPixels, 1, 1);
    left->addWidget(info);
    root->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    int row = 0;
    // Each call takes the next row, so the order of the calls is the order on screen.
    auto addEdit = [&](int labelId, const QString& label, CGeneralEdit* edit, const QString& unit) {
        grid->addWidget(MakeLabel(this, labelId, label), row, 0);
        grid->addWidget(edit, row, 1);
        if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, this), row, 2);
        ++row;
    };
    m_editWidth = MakeEdit(this, 5592, STIPPLE_MIN_SIZE_MM, STIPPLE_MAX_SIZE_MM, 1, 0);
    m_editHeight = MakeEdit(this, 5593, STIPPLE_MIN_SIZE_MM, STIPPLE_MAX_SIZE_MM, 1, 0);
    m_editContrast = MakeEdit(this, 5590, STIPPLE_MIN_CONTRAST, STIPPLE_MAX_CONTRAST, 1, 0);
    m_editWhiteLevel = MakeEdit(this, 5591, STIPPLE_MIN_WHITE_LEVEL, STIPPLE_MAX_WHITE_LEVEL, 1, 0);
    m_editDensity = MakeEdit(this, 5594, STIPPLE_MIN_DENSITY, STIPPLE_MAX_DENSITY, 0.1, 1);
    addEdit(5585, g_DialogText(53037), m_editWidth, QStringLiteral("mm"));
    addEdit(5586, g_DialogText(53038), m_editHeight, QStringLiteral("mm"));
    m_btnKeepAspect = new QToolButton(this);
    m_btnKeepAspect->setObjectName(QStringLiteral("5598"));
    m_btnKeepAspect->setCheckable(true);
    m_btnKeepAspect->setIconSize(QSize(16, 32));
    m_btnKeepAspect->setToolTip(QString::fromStdString(g_LoadResString(51058).ToUtf8()));
    // Spans rows 0 and 1 beside width and height. These numbers are fixed, so a field added above
    // those two would need them changed.
    grid->addWidget(m_btnKeepAspect, 0, 3, 2, 1);
    addEdit(5572, g_DialogText(53072), m_editContrast, QString());
    addEdit(5584, g_DialogText(53073), m_editWhiteLevel, QString());
    addEdit(5573, g_DialogText(53067), m_editDensity, QString());
    right->addLayout(grid);
    right->addStretch(1);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(g_DialogText(53005), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(g_DialogText(53006), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);
    root->addLayout(right);

    // textChanged is sent for setText as well as for typing, so these handlers also run when the
    // code fills a field; their guards rely on the flags being set around such calls.
    connect(m_editWidth, &QLineEdit::textChanged, this, [this] { OnChangeWidth(); });
    connect(m_editHeight, &QLineEdit::textChanged, this, [this] { OnChangeHeight(); });
    connect(m_btnKeepAspect, &QToolButton::clicked, this, [this] { OnKeepAspect(); });
    ShowAspectLock();
}

QString CImageToTspArtDlg::PathProperty() const { return QString::fromStdString(m_strPath.ToUtf8()); }
void CImageToTspArtDlg::SetPathProperty(const QString& path) { m_strPath = CString::FromUtf8(path.toStdString()); }

// A dialog can be shown more than once. The flag limits the setup to the first time, so hiding and
// showing again keeps what was typed.
void CImageToTspArtDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) OnInitDialog();
    QDialog::showEvent(event);
}

void CImageToTspArtDlg::OnInitDialog()
{
    m_bInitDone = true;
    WaitCursor wait;
    m_labelResolution->setText(QStringLiteral("%1x%2 DPI").arg(m_nHorzDpi).arg(m_nVertDpi));
    m_labelPixels->setText(QStringLiteral("%1x%2 Pixels").arg(m_nPixelWidth).arg(m_nPixelHeight));
    // The starting size is kept as the base of the ratio. The handlers calculate from it and not
    // from the last field values, so rounding does not build up over many edits.
    m_dOrigWidth = m_nWidth;
    m_dOrigHeight = m_nHeight;
    // The fields are shown before the picture counts as loaded, so that showing them makes no
    // side follow the other.
    m_bImageLoaded = 0;
    m_editWidth->SetIntValue(m_nWidth);
    m_editHeight->SetIntValue(m_nHeight);
    m_editContrast->SetIntValue(m_nContrast);
    m_editWhiteLevel->SetIntValue(m_nWhiteLevel);
    m_editDensity->SetValue(m_dDensity);
    // If loading fails, the preview stays blank and the two sides stay independent, but the fields
    // can still be edited and OK still works.
    m_bImageLoaded = m_image.LoadPicture(m_strPath) ? 1 : 0;
    if (m_bImageLoaded) {
        // One operand is made a double first; 300 / 200 in integers would give 1 in place of 1.5.
        // A pixel height of 0 counts as square.
        const double aspect = m_nPixelHeight > 0 ? (double)m_nPixelWidth / m_nPixelHeight : 1.0;
        m_preview->SetPicture(m_image.ToImage(), aspect);
    }
    ShowAspectLock();
}

// The height follows the width in the starting proportions: from 100 by 80, a width of 50 gives 50
// / 100 * 80 = 40. With a starting width of 0 there is no ratio and the height equals the width.
// The other side is not clamped here; ReadFields does that on closing.
void CImageToTspArtDlg::OnChangeWidth()
{
    if (!m_bImageLoaded || m_bSyncing || !m_bKeepAspect) return;
    const double w = m_editWidth->GetValue();
    const long h = m_dOrigWidth > 0 ? g_FloatToInt(w / m_dOrigWidth * m_dOrigHeight) : g_FloatToInt(w);
    m_bSyncing = true;
    m_editHeight->setText(QString::number(h));
    m_bSyncing = false;
}

void CImageToTspArtDlg::OnChangeHeight()
{
    if (!m_bImageLoaded || m_bSyncing || !m_bKeepAspect) return;
    const double h = m_editHeight->GetValue();
    const long w = m_dOrigHeight > 0 ? g_FloatToInt(h / m_dOrigHeight * m_dOrigWidth) : g_FloatToInt(h);
    // Setting the width fires OnChangeWidth. From 100 by 80, a height of 33 gives a width of
    // 41.25, written as a whole number; without the flag that number would be used to overwrite
    // the height being typed.
    m_bSyncing = true;
    m_editWidth->setText(QString::number(w));
    m_bSyncing = false;
}

// Turning the lock on does not adjust the sides at once; the next edit of either does. The
// checkable button flips itself on a click, and ShowAspectLock then sets it from m_bKeepAspect,
// which is what counts. setChecked does not send clicked, so this cannot loop.
void CImageToTspArtDlg::OnKeepAspect()
{
    m_bKeepAspect = m_bKeepAspect ? 0 : 1;
    ShowAspectLock();
}

void CImageToTspArtDlg::ShowAspectLock()
{
    m_btnKeepAspect->setIcon(QIcon(QPixmap::fromImage(AspectLockPicture(m_bKeepAspect != 0))));
    m_btnKeepAspect->setChecked(m_bKeepAspect != 0);
}

// Each member ends up within its limits whatever was typed. Density keeps its fraction, while the
// others are cut to whole numbers.
void CImageToTspArtDlg::ReadFields()
{
    m_nContrast = ReadInt(m_editContrast, STIPPLE_MIN_CONTRAST, STIPPLE_MAX_CONTRAST);
    m_nWhiteLevel = ReadInt(m_editWhiteLevel, STIPPLE_MIN_WHITE_LEVEL, STIPPLE_MAX_WHITE_LEVEL);
    m_nWidth = ReadInt(m_editWidth, STIPPLE_MIN_SIZE_MM, STIPPLE_MAX_SIZE_MM);
    m_nHeight = ReadInt(m_editHeight, STIPPLE_MIN_SIZE_MM, STIPPLE_MAX_SIZE_MM);
    m_dDensity = std::clamp(m_editDensity->GetValue(), STIPPLE_MIN_DENSITY, STIPPLE_MAX_DENSITY);
}

// accept and reject both end in done, so one override covers every button. The read comes before
// the base call, because that sends the finished signal and listeners may use the members.
void CImageToTspArtDlg::done(int result)
{
    // The fields are read however the dialog ends; the caller takes them only after OK.
    ReadFields();
    QDialog::done(result);
}

QImage CImageToTspArtDlg::AspectLockPicture(bool on)
{
    QImage img(16, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::NoBrush);
    // Two chain links; the lock off pulls them apart.
    const int gap = on ? 0 : 5;
    p.drawRoundedRect(QRectF(4.5, 3.5 - gap / 2.0, 7, 13), 3.5, 3.5);
    p.drawRoundedRect(QRectF(4.5, 15.5 + gap / 2.0, 7, 13), 3.5, 3.5);
    if (on) p.drawLine(QPointF(8, 12), QPointF(8, 20));
    // The painter is declared after the image and would otherwise still be active on it when the
    // return value is made.
    p.end();
    return img;
}

// Dialogs made this way start with default members; the caller's values have to be in place before
// the first show, when OnInitDialog reads them.
void g_RegisterTspArtDialog()
{
    CDialogSeam::RegisterDialog("CImageToTspArtDlg", [](QWidget* parent) { return new CImageToTspArtDlg(parent); });
}
