/*
 * Cuts a picture down to few colours, with a shared base class under two dialogs. On first show
 * the base loads the picture, builds its colour table, takes a starting palette from it and remaps
 * a copy of the source, so the source itself stays untouched for later runs. Processing starts
 * again from that source with the first n table entries, while merging recolours the reduced copy
 * in place. The second dialog hands the reduced picture to an editing view through a file in a
 * temporary directory and takes the edited pixels back when it closes. m_bReady guards these steps
 * and is set only after a complete load.
 */
#include "dialogs/reduce_color_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "globals/settings.h"
#include "view/free_image_view.h"
#include "globals/dialog_seam.h"
#include "globals/own_pictures.h"
#include "quorith/numbers.h"

namespace {

// The wait cursor for the length of a step.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs its own restore. Doing that in the
    // destructor covers early returns as well.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Red goes into the lowest byte: red 10, green 20, blue 30 gives 10 + 5120 + 1966080 = 1971210,
// which is 0x1E140A.
COLORREF ToColorRef(const RGBQUAD& c) { return (COLORREF)c.rgbRed + 256u * c.rgbGreen + 65536u * c.rgbBlue; }

}  // namespace

// ---- Picture frame -------------------------------------------------------------------------------

CPictureFrame::CPictureFrame(QWidget* parent) : QWidget(parent) { setMinimumSize(220, 220); }

// The ratio is width over height. Zero or a negative value becomes 1, because paintEvent divides
// by it or multiplies with it.
void CPictureFrame::SetPicture(const QImage& image, double ratio)
{
    m_image = image;
    m_dRatio = ratio > 0 ? ratio : 1.0;
    update();
}

// Draws a dark border, a white field and then the picture centred one pixel further in. A 220 by
// 220 widget leaves 216 by 216 for the picture: ratio 2 gives a height of 108 starting 54 below
// the top, ratio 0.5 a width of 108 starting 54 from the left.
void CPictureFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect frame = rect();
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    frame.adjust(1, 1, -1, -1);
    p.fillRect(frame, Qt::white);
    frame.adjust(1, 1, -1, -1);
    // Without a picture the border and the white field are still drawn, so the frame looks empty
    // rather than missing.
    if (m_image.isNull()) return;
    QRect target = frame;
    if (m_dRatio > 1) {
        const int h = (int)g_FloatToInt(frame.height() / m_dRatio);
        target = QRect(frame.left(), frame.top() + (frame.height() - h) / 2, frame.width(), h);
    } else {
        const int w = (int)g_FloatToInt(frame.width() * m_dRatio);
        target = QRect(frame.left() + (frame.width() - w) / 2, frame.top(), w, frame.height());
    }
    p.drawImage(target, m_image);
}

// ---- Shared steps --------------------------------------------------------------------------------

CReduceColorBase::CReduceColorBase(const CString& path, QWidget* parent) : QDialog(parent), m_strPath(path)
{
    setWindowTitle(g_DialogText(53024));
}

// The path passes through UTF-8 in both directions, so names outside the local code page survive
// the change of string type.
QString CReduceColorBase::PathProperty() const { return QString::fromStdString(m_strPath.ToUtf8()); }
void CReduceColorBase::SetPathProperty(const QString& path) { m_strPath = CString::FromUtf8(path.toStdString()); }

// Gives the colours in palette order as unsigned numbers with red in the lowest byte. GetNext
// moves p on, and the loop ends when it becomes null.
QVariantList CReduceColorBase::ColorsProperty() const
{
    CList<COLORREF, COLORREF> colours;
    GetColors(colours);
    QVariantList out;
    for (POSITION p = colours.GetHeadPosition(); p;) out.append((uint)colours.GetNext(p));
    return out;
}

// Returns 0 while there is no reduced picture. The cast is there because the call takes a
// non-const image, though it only reads the resolution.
int CReduceColorBase::ReducedDpmX() const
{
    return m_imgReduced.isValid() ? (int)FreeImage_GetDotsPerMeterX(const_cast<fipWinImage&>(m_imgReduced)) : 0;
}

int CReduceColorBase::ReducedDpmY() const
{
    return m_imgReduced.isValid() ? (int)FreeImage_GetDotsPerMeterY(const_cast<fipWinImage&>(m_imgReduced)) : 0;
}

bool CReduceColorBase::LoadAndReduce()
{
    // Cleared before loading, so a failed load leaves the other steps switched off.
    m_bReady = 0;
    if (!m_imgSource.LoadPicture(m_strPath)) return false;
    g_BuildColorTable(m_imgSource, m_table);
    g_FirstPalette(m_table, m_dMinShare, m_palette);
    m_nColors = (int)m_palette.size();
    // The remap works in place, so it gets a copy. OnProcessImage needs the full colours of
    // m_imgSource again for every new count.
    m_imgReduced = m_imgSource;
    g_RemapToPalette(m_imgReduced, m_palette, m_nColors);
    SmoothReduced();
    m_bReady = 1;
    return true;
}

// The smaller of m_nColors and the palette's size bounds the loop, so a count that ran ahead of
// the palette can't index past its end.
void CReduceColorBase::GetColors(CList<COLORREF, COLORREF>& out) const
{
    const int n = std::min(m_nColors, (int)m_palette.size());
    for (int i = 0; i < n; ++i) out.AddTail(ToColorRef(m_palette[(size_t)i].color));
}

// Runs after the remap in both LoadAndReduce and OnProcessImage, and touches the reduced picture
// only.
void CReduceColorBase::SmoothReduced() { g_MajorityFilter(m_imgReduced, 3); }

// Loading waits for the first show because OnInitDialog needs the widgets that the derived
// constructors build, and the path may still be set until then. Showing the dialog again after
// hiding it must not reload and lose the user's work.
void CReduceColorBase::showEvent(QShowEvent* event)
{
    if (!m_bInitDone) OnInitDialog();
    QDialog::showEvent(event);
}

void CReduceColorBase::OnInitDialog()
{
    // Set before the load, so a picture that can't be read is not tried again at the next show.
    m_bInitDone = true;
    WaitCursor wait;
    if (!LoadAndReduce()) return;
    // The count can't exceed the number of colours in the table: 40 entries allow 1 to 40. An
    // empty table still gives the valid range 1 to 1.
    m_editColors->SetLimits(1, std::max<double>(1, (double)m_table.size()));
    m_editColors->SetIntValue(m_nColors);
    FillColorList();
    QString texts[3];
    InfoTexts(texts[0], texts[1], texts[2]);
    for (int i = 0; i < 3; ++i)
        if (m_labelInfo[i]) m_labelInfo[i]->setText(texts[i]);
    // m_bReady is already set here, so filling in the count above can enable the button through
    // textChanged. It has to be switched off after that, as the picture already matches the count.
    m_btnProcess->setEnabled(false);
    ShowPictures();
}

// Creates the count edit, the process button and the colour list, and stores them in members that
// the base methods use. Each derived constructor must therefore call it before touching those
// members. Row 2 of the grid stays free for the dialog's own button.
QGroupBox* CReduceColorBase::BuildColorOptions(int idCount, int idProcess, int idList)
{
    auto* options = new QGroupBox(g_DialogText(53025), this);
    auto* og = new QGridLayout(options);
    og->addWidget(new QLabel(g_DialogText(53026), options), 0, 0);
    m_editColors = new CGeneralEdit(options);
    m_editColors->setObjectName(QString::number(idCount));
    // A provisional range; OnInitDialog replaces it with the size of the colour table.
    m_editColors->SetLimits(1, 256);
    m_editColors->SetStep(1);
    m_editColors->SetPrecision(0);
    og->addWidget(m_editColors, 0, 1);
    m_btnProcess = new QPushButton(g_DialogText(53027), options);
    m_btnProcess->setObjectName(QString::number(idProcess));
    og->addWidget(m_btnProcess, 0, 2);
    m_listColors = new QListWidget(options);
    m_listColors->setObjectName(QString::number(idList));
    m_listColors->setViewMode(QListView::IconMode);
    m_listColors->setIconSize(QSize(42, 42));
    m_listColors->setGridSize(QSize(48, 48));
    // Several rows can be selected at once, which merging requires.
    m_listColors->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listColors->setStyleSheet(QStringLiteral("QListWidget { background: rgb(236, 236, 236); }"));
    og->addWidget(m_listColors, 1, 0, 1, 3);
    return options;
}

// The three value labels get consecutive object names: idFirst 4851 gives 4851, 4852 and 4853.
// OnInitDialog fills them in the order of the InfoTexts arguments.
QGroupBox* CReduceColorBase::BuildInfoBox(int idFirst)
{
    auto* info = new QGroupBox(g_DialogText(53028), this);
    auto* ig = new QGridLayout(info);
    const QString labels[3] = {g_DialogText(53029), g_DialogText(53030), g_DialogText(53031)};
    for (int i = 0; i < 3; ++i) {
        ig->addWidget(new QLabel(labels[i], info), i, 0);
        m_labelInfo[i] = new QLabel(info);
        m_labelInfo[i]->setObjectName(QString::number(idFirst + i));
        ig->addWidget(m_labelInfo[i], i, 1);
    }
    return info;
}

void CReduceColorBase::InfoTexts(QString& resolution, QString& size, QString& print) const
{
    // The resolution is taken as dots per centimetre, so 2.54 turns it into dots per inch: 118.11
    // becomes 299.9994. The print size below uses this unrounded value, so 1181 pixels come out as
    // 10.0 cm.
    const double dpiX = m_imgSource.getHorizontalResolution() * 2.54;
    const double dpiY = m_imgSource.getVerticalResolution() * 2.54;
    const unsigned w = m_imgSource.getWidth(), h = m_imgSource.getHeight();
    // Dots per metre are whole numbers: 300 dpi is stored as 299.9994.
    resolution = QStringLiteral("%1x%2 DPI").arg(std::lround(dpiX)).arg(std::lround(dpiY));
    size = QStringLiteral("%1x%2 Pixels").arg(w).arg(h);
    // A picture without a stated resolution has no print size of its own.
    const double cmX = dpiX > 0 ? w / dpiX * 2.54 : 0.0, cmY = dpiY > 0 ? h / dpiY * 2.54 : 0.0;
    print = QStringLiteral("%1x%2 cm").arg(cmX, 0, 'f', 1).arg(cmY, 0, 'f', 1);
}

void CReduceColorBase::OnProcessImage()
{
    // Nothing to process while no picture is loaded.
    if (!m_bReady || m_table.empty()) return;
    WaitCursor wait;
    // Keeps the palette slice below within the table: a value of 12 with 8 table entries gives 8,
    // and 0 gives 1.
    const int n = std::clamp((int)g_FloatToInt(m_editColors->GetValue()), 1, (int)m_table.size());
    // Starting from the source lets the count go up again as well as down. Merges made since the
    // last run are dropped with the old copy.
    m_imgReduced = m_imgSource;
    m_palette.assign(m_table.begin(), m_table.begin() + n);
    m_nColors = n;
    g_RemapToPalette(m_imgReduced, m_palette, n);
    SmoothReduced();
    FillColorList();
    ShowPictures();
    m_btnProcess->setEnabled(false);
}

// Rebuilds the list so that row i is palette entry i. Merging and deleting index m_palette by row,
// so call this after each change to the palette.
void CReduceColorBase::FillColorList()
{
    m_listColors->setUpdatesEnabled(false);
    m_listColors->clear();
    const int n = std::min(m_nColors, (int)m_palette.size());
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& c = m_palette[(size_t)i].color;
        QPixmap swatch(42, 42);
        swatch.fill(QColor(c.rgbRed, c.rgbGreen, c.rgbBlue));
        auto* item = new QListWidgetItem(QIcon(swatch), QString());
        item->setToolTip(QStringLiteral("R:%1,G:%2,B:%3").arg(c.rgbRed).arg(c.rgbGreen).arg(c.rgbBlue));
        m_listColors->addItem(item);
    }
    m_listColors->setUpdatesEnabled(true);
}

// Walks the rows from the top, so the result is in ascending order whatever order they were
// clicked in. OnMergeColors relies on this when it takes the first one as its target.
std::vector<int> CReduceColorBase::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_listColors->count(); ++i)
        if (m_listColors->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// ---- Image to vector's dialog --------------------------------------------------------------------

CReduceColorDlg::CReduceColorDlg(const CString& path, QWidget* parent) : CReduceColorBase(path, parent)
{
    auto* root = new QHBoxLayout(this);
    auto* pictures = new QGridLayout;
    m_frameSource = new CPictureFrame(this);
    m_frameResult = new CPictureFrame(this);
    pictures->addWidget(m_frameSource, 0, 0);
    pictures->addWidget(m_frameResult, 0, 1);
    pictures->addWidget(new QLabel(g_DialogText(53032), this), 1, 0, Qt::AlignHCenter);
    pictures->addWidget(new QLabel(g_DialogText(53033), this), 1, 1, Qt::AlignHCenter);
    root->addLayout(pictures, 1);

    auto* side = new QVBoxLayout;
    auto* options = BuildColorOptions(4855, 4843, 4856);
    // The cast holds because BuildColorOptions installs a QGridLayout; change both together.
    auto* og = static_cast<QGridLayout*>(options->layout());
    m_btnMerge = new QPushButton(g_DialogText(53034), options);
    m_btnMerge->setObjectName(QStringLiteral("4844"));
    og->addWidget(m_btnMerge, 2, 2);
    side->addWidget(options, 1);

    auto* info = BuildInfoBox(4851);
    side->addWidget(info);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(g_DialogText(53005), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(g_DialogText(53006), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);
    root->addLayout(side);

    m_btnProcess->setEnabled(false);
    m_btnMerge->setEnabled(false);
    connect(m_btnProcess, &QPushButton::clicked, this, [this] { OnProcessImage(); });
    connect(m_btnMerge, &QPushButton::clicked, this, [this] { OnMergeColors(); });
    // Text changes before the picture is loaded are ignored, so the button can't come on with
    // nothing to process.
    connect(m_editColors, &QLineEdit::textChanged, this, [this] {
        if (m_bReady) m_btnProcess->setEnabled(true);
    });
    connect(m_listColors, &QListWidget::itemSelectionChanged, this, [this] { OnColorListChanged(); });
}

// Both frames share the source's ratio, since the reduced picture is a copy with the same
// dimensions.
void CReduceColorDlg::ShowPictures()
{
    const double w = m_imgSource.getWidth(), h = m_imgSource.getHeight();
    const double ratio = h > 0 ? w / h : 1.0;
    m_frameSource->SetPicture(m_imgSource.ToImage(), ratio);
    m_frameResult->SetPicture(m_imgReduced.ToImage(), ratio);
}

void CReduceColorDlg::OnColorListChanged() { m_btnMerge->setEnabled(SelectedRows().size() >= 2); }

// Folds the selected colours into the topmost selected one. With rows 1, 3 and 4 selected out of
// 6, entries 3 and 4 leave the palette, their pixels take the colour of entry 1, and m_nColors
// falls to 4.
void CReduceColorDlg::OnMergeColors()
{
    std::vector<int> rows = SelectedRows();
    if (rows.size() < 2 || !m_bReady) return;
    WaitCursor wait;
    // Copied by value, because the palette it comes from is replaced before the pixels are
    // recoloured.
    const RGBQUAD target = m_palette[(size_t)rows.front()].color;
    const std::set<int> merged(rows.begin() + 1, rows.end());
    std::vector<RGBQUAD> from;
    std::vector<COLOR_COUNT> kept;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        if (merged.count((int)i)) {
            from.push_back(m_palette[i].color);
            --m_nColors;
        } else {
            kept.push_back(m_palette[i]);
        }
    }
    m_palette = kept;
    const unsigned w = m_imgReduced.getWidth(), h = m_imgReduced.getHeight();
    for (unsigned x = 0; x < w; ++x) {
        for (unsigned y = 0; y < h; ++y) {
            RGBQUAD c{};
            m_imgReduced.getPixelColor(x, y, &c);
            if (std::any_of(from.begin(), from.end(), [&](const RGBQUAD& f) { return g_SameColor(f, c); })) {
                RGBQUAD t = target;
                m_imgReduced.setPixelColor(x, y, &t);
            }
        }
    }
    // Recolouring joins areas that were separate colours before, so the smoothing is run again on
    // the result.
    g_MajorityFilter(m_imgReduced, 3);
    FillColorList();
    m_listColors->clearSelection();
    m_btnMerge->setEnabled(false);
    // A changed number enables the process button through textChanged. Pressing it starts from the
    // source again and so undoes the merge.
    m_editColors->SetIntValue(m_nColors);
    ShowPictures();
}

// ---- Image to stitches' dialog -------------------------------------------------------------------

CReduceColor2Dlg::CReduceColor2Dlg(const CString& path, QWidget* parent) : CReduceColorBase(path, parent)
{
    // The setting is in hundredths of a millimetre: 200 gives a cross of 2.0 mm.
    m_dCrossSize = g_nCrossSize / 100.0;
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_frameSource = new CPictureFrame(this);
    m_frameSource->setFixedSize(120, 120);
    left->addWidget(new QLabel(g_DialogText(53032), this));
    left->addWidget(m_frameSource);

    auto* options = BuildColorOptions(5756, 5733, 5746);
    auto* og = static_cast<QGridLayout*>(options->layout());
    m_btnDelete = new QPushButton(g_DialogText(53035), options);
    m_btnDelete->setObjectName(QStringLiteral("5734"));
    og->addWidget(m_btnDelete, 2, 2);
    left->addWidget(options, 1);

    auto* info = BuildInfoBox(5742);
    left->addWidget(info);

    // The cross stitch sizes, shown in cross stitch mode only.
    m_crossRows = new QWidget(this);
    auto* cg = new QGridLayout(m_crossRows);
    // The edit is passed as a reference to the member pointer, so the call itself stores the new
    // widget in the dialog.
    auto sizeRow = [&](int row, const QString& label, int id, CGeneralEdit*& edit, double lo, double hi, double step) {
        cg->addWidget(new QLabel(label, m_crossRows), row, 0);
        edit = new CGeneralEdit(m_crossRows);
        edit->setObjectName(QString::number(id));
        edit->SetLimits(lo, hi);
        edit->SetStep(step);
        edit->SetPrecision(1);
        cg->addWidget(edit, row, 1);
        cg->addWidget(new QLabel(QStringLiteral("mm"), m_crossRows), row, 2);
    };
    sizeRow(0, g_DialogText(53036), 5757, m_editCrossSize, 0.5, 10.0, 0.1);
    sizeRow(1, g_DialogText(53037), 5758, m_editWidth, 10.0, 100000.0, 0.1);
    sizeRow(2, g_DialogText(53038), 5759, m_editHeight, 10.0, 100000.0, 0.1);
    left->addWidget(m_crossRows);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(g_DialogText(53005), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(g_DialogText(53006), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    left->addWidget(buttons);
    root->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* tools = new QHBoxLayout;
    // The three arrays run in parallel, and the index is the button's fixed place: 0 to 3 are the
    // tools, 4 undo, 5 redo and 6 show all. OnTool, SetToolButtons, Restore and OnShowAll use
    // these numbers directly, so a new button changes them too.
    const int tips[7] = {53003, 53039, 53040, 53041, 53042, 53043, 53004};
    const int ids[7] = {5747, 5748, 5749, 5751, 5752, 5753, 5754};
    static const char* const kToolPictures[7] = {"pick-colour", "pen", "fill-bucket", "crop", "undo", "redo", "zoom-all"};
    for (int i = 0; i < 7; ++i) {
        m_btnTools[i] = new QToolButton(this);
        m_btnTools[i]->setObjectName(QString::number(ids[i]));
        m_btnTools[i]->setCheckable(true);
        m_btnTools[i]->setFixedSize(24, 24);
        m_btnTools[i]->setToolTip(g_DialogText(tips[i]));
        m_btnTools[i]->setIcon(g_OwnPictureIcon(QString::fromLatin1(kToolPictures[i]), palette()));
        tools->addWidget(m_btnTools[i]);
    }
    tools->addStretch(1);
    right->addLayout(tools);
    right->addWidget(new QLabel(g_DialogText(53033), this));
    m_pView = new CFreeImageView(this);
    m_pView->setObjectName(QStringLiteral("100001"));
    m_pView->setMinimumSize(480, 480);
    right->addWidget(m_pView, 1);
    root->addLayout(right, 1);

    m_btnProcess->setEnabled(false);
    m_btnDelete->setEnabled(false);
    connect(m_btnProcess, &QPushButton::clicked, this, [this] { OnProcessImage(); });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnDeleteColors(); });
    connect(m_editColors, &QLineEdit::textChanged, this, [this] {
        if (m_bReady) m_btnProcess->setEnabled(true);
    });
    connect(m_listColors, &QListWidget::itemSelectionChanged, this, [this] { OnColorListChanged(); });
    // Buttons 0 to 3 select tool modes 1 to 4.
    for (int i = 0; i < 4; ++i)
        connect(m_btnTools[i], &QToolButton::clicked, this, [this, i] { OnTool(i == 3 ? 4 : i + 1); });
    connect(m_btnTools[4], &QToolButton::clicked, this, [this] { OnUndo(); });
    connect(m_btnTools[5], &QToolButton::clicked, this, [this] { OnRedo(); });
    connect(m_btnTools[6], &QToolButton::clicked, this, [this] { OnShowAll(); });
    // The view can change its tool by itself, and this keeps the buttons in step with it.
    connect(m_pView, &CFreeImageView::toolChanged, this, [this](int mode) { SetToolButtons(mode); });
}

// Defined here, where QTemporaryDir is a complete type. By Qt's default the directory is deleted
// with its object, so a caller must read cross.bmp while the dialog still exists.
CReduceColor2Dlg::~CReduceColor2Dlg() = default;

// Returns an empty path when the directory is missing or could not be created; callers test for
// that before saving.
CString CReduceColor2Dlg::TempPath(const char* name) const
{
    if (!m_tempDir || !m_tempDir->isValid()) return CString();
    return CString::FromUtf8(m_tempDir->filePath(QString::fromLatin1(name)).toStdString());
}

void CReduceColor2Dlg::OnInitDialog()
{
    // Must come before the base step, which ends in ShowPictures and there writes the picture into
    // this directory.
    m_tempDir = std::make_unique<QTemporaryDir>();
    CReduceColorBase::OnInitDialog();
    // Done before the ready check, so the rows are right even when the picture could not be
    // loaded.
    m_crossRows->setVisible(m_bCrossMode != 0);
    if (!m_bReady) return;
    m_btnDelete->setEnabled(false);
    // The print size in millimetres, from the resolution the picture states.
    const double dpcmX = m_imgSource.getHorizontalResolution(), dpcmY = m_imgSource.getVerticalResolution();
    // Dots per centimetre give centimetres, and 10 turns them into millimetres: 1181 pixels at
    // 118.11 give about 99.99 mm. Without a resolution in both directions the members keep their
    // earlier values, which also avoids a division by zero.
    if (dpcmX > 0 && dpcmY > 0) {
        m_dPrintWidth = m_imgSource.getWidth() / dpcmX * 10.0;
        m_dPrintHeight = m_imgSource.getHeight() / dpcmY * 10.0;
    }
    m_editCrossSize->SetValue(m_dCrossSize);
    m_editWidth->SetValue(m_dPrintWidth);
    m_editHeight->SetValue(m_dPrintHeight);
    ShowInEditor();
}

// Only the source has a frame here; the result goes to the editing view.
void CReduceColor2Dlg::ShowPictures()
{
    const double w = m_imgSource.getWidth(), h = m_imgSource.getHeight();
    m_frameSource->SetPicture(m_imgSource.ToImage(), h > 0 ? w / h : 1.0);
    if (m_bReady && m_tempDir) ShowInEditor();
}

// The view loads from a file, so the reduced picture is written first, over the same name each
// time. If saving fails, the view is left as it was.
void CReduceColor2Dlg::ShowInEditor()
{
    const CString path = TempPath("123.bmp");
    if (path.IsEmpty() || !m_imgReduced.SaveByName(path)) return;
    m_pView->LoadPicture(path);
}

void CReduceColor2Dlg::OnColorListChanged() { m_btnDelete->setEnabled(!SelectedRows().empty()); }

void CReduceColor2Dlg::OnDeleteColors()
{
    WaitCursor wait;
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) {
        const std::set<int> gone(rows.begin(), rows.end());
        std::vector<COLOR_COUNT> kept;
        for (size_t i = 0; i < m_palette.size(); ++i) {
            if (gone.count((int)i)) --m_nColors;
            else kept.push_back(m_palette[i]);
        }
        m_palette = kept;
    }
    FillColorList();
    m_listColors->clearSelection();
    if (m_bReady) m_btnProcess->setEnabled(true);
}

// The mode must be 0 to 4, as it indexes slot; 0 gives -1 and releases every button in the loop.
// The buttons are checkable, so clicking a pressed tool would release it, and setting the state
// here presses it again. setChecked does not emit clicked, so this doesn't call itself.
void CReduceColor2Dlg::OnTool(int mode)
{
    // The four tools are exclusive; undo and redo never stay pressed.
    const int slot[5] = {-1, 0, 1, 2, 3};
    for (int i = 0; i < 6; ++i) m_btnTools[i]->setChecked(i == slot[mode]);
    m_pView->SetToolMode(mode);
}

// Modes 1, 2 and 4 belong to buttons 0, 1 and 3. For other modes the buttons stay as they are.
void CReduceColor2Dlg::SetToolButtons(int mode)
{
    if (mode != 1 && mode != 2 && mode != 4) return;
    m_btnTools[0]->setChecked(mode == 1);
    m_btnTools[1]->setChecked(mode == 2);
    m_btnTools[3]->setChecked(mode == 4);
}

// Takes the newest snapshot from one list, saves the present state on the other and then puts the
// snapshot into the view, so undo and redo mirror each other.
void CReduceColor2Dlg::Restore(bool undo)
{
    // A click leaves these checkable buttons pressed, so they are released before the return for
    // an empty list.
    m_btnTools[4]->setChecked(false);
    m_btnTools[5]->setChecked(false);
    auto& from = undo ? m_pView->m_UndoList : m_pView->m_RedoList;
    if (from.IsEmpty()) return;
    WaitCursor wait;
    UNREDO_Image* snap = from.GetTail();
    // The present state has to be saved before anything in the view is replaced, or the step could
    // not be reversed.
    if (undo) m_pView->PushRedo();
    else m_pView->PushUndo();
    from.RemoveAt(from.Find(snap));
    // A snapshot without a bitmap leaves the view's picture alone and restores only the outline.
    if (snap->pBitmap) {
        auto* picture = new QImage(snap->pBitmap->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels and the painter blends onto them, so transparent
        // parts need a cleared ground.
        picture->fill(Qt::transparent);
        // Dots per inch become whole dots per metre: 300 / 0.0254 is 11811.02, stored as 11811.
        picture->setDotsPerMeterX((int)std::lround(snap->fDpiX / 0.0254));
        picture->setDotsPerMeterY((int)std::lround(snap->fDpiY / 0.0254));
        QPainter p(picture);
        p.drawImage(0, 0, *snap->pBitmap);
        p.end();
        // The view holds its picture through a plain pointer, so the old one is deleted before the
        // new one takes its place.
        delete m_pView->m_pBitmap;
        m_pView->m_pBitmap = picture;
    }
    m_pView->m_Outline.RemoveAll();
    // Adds the snapshot's elements to the view's own list, so this must happen before the snapshot
    // is deleted.
    m_pView->m_Outline.AddTail(&snap->Outline);
    delete snap;
    // The bounds depend on the picture and outline just replaced, and OnShowAll zooms to them, so
    // they are renewed before the repaint.
    m_pView->UpdateBoundRect();
    m_pView->InvalidateAll();
}

void CReduceColor2Dlg::OnUndo() { Restore(true); }
void CReduceColor2Dlg::OnRedo() { Restore(false); }

void CReduceColor2Dlg::OnShowAll()
{
    for (int i = 4; i < 7; ++i) m_btnTools[i]->setChecked(false);
    const CRect& b = m_pView->m_rcBound;
    m_pView->ZoomToRect(b.left, b.top, b.right, b.bottom);
}

// Brings the user's edits back into m_imgReduced. If the view has no picture or the copy fails, it
// returns without setting the resolution.
void CReduceColor2Dlg::TakeEditedPicture()
{
    if (!m_bReady) return;
    // Read before the copy, so the resolution doesn't depend on what the edited image carries. It
    // is written back cut to whole dots per centimetre: 118.11 becomes 118.
    const double dpcmX = m_imgReduced.getHorizontalResolution(), dpcmY = m_imgReduced.getVerticalResolution();
    const QImage edited = m_pView->GetHBitmap();
    if (edited.isNull() || !m_imgReduced.CopyFromImage(edited)) return;
    m_imgReduced.setHorizontalResolution((double)(int)dpcmX);
    m_imgReduced.setVerticalResolution((double)(int)dpcmY);
}

void CReduceColor2Dlg::done(int result)
{
    TakeEditedPicture();
    if (m_bCrossMode) {
        const CString cross = TempPath("cross.bmp");
        if (!cross.IsEmpty()) m_imgReduced.SaveByName(cross);
        // As typed: the caller takes the sizes without the edits' limits.
        m_dCrossSize = m_editCrossSize->GetValue();
        m_dPrintWidth = m_editWidth->GetValue();
        m_dPrintHeight = m_editHeight->GetValue();
    }
    CReduceColorBase::done(result);
}

// Makes both dialogs available by class name. They are created with an empty path, so the path
// must be set before the first show, when the picture is loaded.
void g_RegisterReduceColorDialogs()
{
    CDialogSeam::RegisterDialog("CReduceColor2Dlg", [](QWidget* parent) { return new CReduceColor2Dlg(CString(), parent); });
    CDialogSeam::RegisterDialog("CReduceColorDlg", [](QWidget* parent) { return new CReduceColorDlg(CString(), parent); });
}
