/*
 * Lets the user pick seven display colours and two pictures with a garment size, keeping the
 * results in the public fields the opener reads back. The constructor builds the controls and
 * their connections, and InitDialog then copies the fields into them. Handlers write to the fields
 * as the user works, so there is no collecting step at OK. The previews are plain frames:
 * paintEvent draws into them from the fields, which is why handlers that change a colour or
 * picture end in update().
 */
#include "dialogs/options/config_color_dlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QCheckBox>

#include <cmath>

#include "afxpath.h"
#include "controls/general_edit.h"
#include "dialogs/dialog_text.h"
#include "dialogs/threads/thread_colour_dialogs.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "records/file_types.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }
// COLORREF keeps red in its lowest byte, the reverse of Qt's QRgb, so the channels are passed one
// by one: 0x0000FF becomes QColor(255, 0, 0), not blue.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QFrame* Preview(QWidget* parent, int id, int w, int h)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::number(id));
    f->setFrameShape(QFrame::Box);
    f->setFixedSize(w, h);
    return f;
}

}  // namespace

double g_PictureSideMm(int pixels, int dotsPerMeter)
{
    // Resolutions are stored per metre; the nearest whole dots per inch is the one the picture
    // was made with (100 dpi is stored as 3937 per metre).
    int dpi = (int)std::lround(dotsPerMeter * 0.0254);
    // Pictures without a stored resolution give 0 here, which would divide by zero below. At 72
    // dpi a side of 720 pixels comes to 254 mm.
    if (dpi < 1) dpi = 72;
    return pixels * 25.4 / dpi;
}

CConfigColorDlg::CConfigColorDlg(QWidget* parent) : CCodeDialog(parent)
{
    setWindowTitle(g_DialogText(53074));
    AddLabel(0, 0, g_DialogText(53075));
    m_wndList = new QListWidget(this);
    m_wndList->setObjectName(QStringLiteral("4200"));
    Grid()->addWidget(m_wndList, 1, 0, 3, 1);
    AddLabel(0, 1, g_DialogText(53076));
    m_wndSwatch = Preview(this, 4202, 60, 24);
    Grid()->addWidget(m_wndSwatch, 1, 1);
    AddButton(2, 1, 4204, g_DialogText(53077));

    auto* fabric = new QGroupBox(g_DialogText(53078), this);
    auto* fabricGrid = new QGridLayout(fabric);
    m_wndTexture = Preview(fabric, 4201, 120, 90);
    fabricGrid->addWidget(m_wndTexture, 0, 0, 1, 2);
    auto* showFabric = new QCheckBox(g_DialogText(53079), fabric);
    showFabric->setObjectName(QStringLiteral("4207"));
    fabricGrid->addWidget(showFabric, 1, 0);
    auto* browseFabric = new QPushButton(g_DialogText(53080), fabric);
    browseFabric->setObjectName(QStringLiteral("4205"));
    fabricGrid->addWidget(browseFabric, 1, 1);
    Grid()->addWidget(fabric, 4, 0);

    auto* clothes = new QGroupBox(g_DialogText(53081), this);
    auto* clothesGrid = new QGridLayout(clothes);
    m_wndBackground = Preview(clothes, 4203, 120, 90);
    clothesGrid->addWidget(m_wndBackground, 0, 0, 1, 3);
    auto* showClothes = new QCheckBox(g_DialogText(53079), clothes);
    showClothes->setObjectName(QStringLiteral("4208"));
    clothesGrid->addWidget(showClothes, 1, 0);
    auto* browseClothes = new QPushButton(g_DialogText(53080), clothes);
    browseClothes->setObjectName(QStringLiteral("4213"));
    clothesGrid->addWidget(browseClothes, 1, 1);
    Grid()->addWidget(clothes, 4, 1);
    AddLabel(5, 0, g_DialogText(53037));
    AddEdit(5, 1, 4209, 10.0, 10000.0, 1.0, 1);
    AddLabel(6, 0, g_DialogText(53038));
    AddEdit(6, 1, 4210, 10.0, 10000.0, 1.0, 1);
    AddOkCancel(7, 1);

    // The swatch has no colour of its own; paintEvent reads the current row, so a new row needs a
    // repaint.
    connect(m_wndList, &QListWidget::currentRowChanged, this, [this]() { update(); });
    connect(Control<QPushButton>(4204), &QPushButton::clicked, this, [this]() { OnEditColor(); });
    // clicked comes from the user alone, not from setChecked, so InitDialog and the handlers can
    // set the boxes without flipping the fields again.
    connect(showFabric, &QCheckBox::clicked, this, [this]() { OnShowTexture(); });
    connect(showClothes, &QCheckBox::clicked, this, [this]() { OnShowBackground(); });
    connect(browseFabric, &QPushButton::clicked, this, [this]() { OnBrowseTexture(); });
    connect(browseClothes, &QPushButton::clicked, this, [this]() { OnBrowseBackground(); });
    connect(Control<CGeneralEdit>(4209), &QLineEdit::textChanged, this,
            [this]() { m_dBackgroundWidth = Control<CGeneralEdit>(4209)->GetValue(); });
    connect(Control<CGeneralEdit>(4210), &QLineEdit::textChanged, this,
            [this]() { m_dBackgroundHeight = Control<CGeneralEdit>(4210)->GetValue(); });
}

// The array order must match the names InitDialog loads from 50533 to 50539, since the list row is
// the index. Indexes outside the list are clamped: -1 gives the background and 9 gives entry 6,
// the cross cursor.
uint& CConfigColorDlg::EntryColor(int entry)
{
    uint* colours[CONFIG_COLOR_ENTRIES] = {&m_clrBackground, &m_clrOutline,     &m_clrSelected,   &m_clrRunStitch,
                                           &m_clrGrid,       &m_clrGuideLine,   &m_clrCrossCursor};
    return *colours[entry < 0 ? 0 : entry >= CONFIG_COLOR_ENTRIES ? CONFIG_COLOR_ENTRIES - 1 : entry];
}

// Runs on filled fields. EnableControls comes last because it follows the two show flags.
void CConfigColorDlg::InitDialog()
{
    m_wndList->clear();
    for (int id = 50533; id <= 50539; ++id) m_wndList->addItem(Q(g_LoadResString(id)));
    m_wndList->setCurrentRow(0);
    Control<QCheckBox>(4207)->setChecked(m_bShowTexture != 0);
    Control<QCheckBox>(4208)->setChecked(m_bShowBackground != 0);
    Control<CGeneralEdit>(4209)->SetValue(m_dBackgroundWidth);
    Control<CGeneralEdit>(4210)->SetValue(m_dBackgroundHeight);
    EnableControls();
}

void CConfigColorDlg::EnableControls()
{
    Control<QPushButton>(4205)->setEnabled(m_bShowTexture != 0);
    Control<CGeneralEdit>(4209)->setEnabled(m_bShowBackground != 0);
    Control<CGeneralEdit>(4210)->setEnabled(m_bShowBackground != 0);
    Control<QPushButton>(4213)->setEnabled(m_bShowBackground != 0);
}

void CConfigColorDlg::OnEditColor()
{
    const int entry = m_wndList->currentRow();
    COLORREF colour = RGB(0, 0, 0);
    // The reference from EntryColor would fall back to entry 0 for row -1, so without a selected
    // row the chosen colour is dropped.
    if (!g_ChooseColour(colour, this) || entry < 0) return;
    EntryColor(entry) = colour;
    update();
}

void CConfigColorDlg::OnShowTexture()
{
    // The field is the master: it is flipped first and the box is then set from it, so the two
    // agree whatever state the click left the box in.
    m_bShowTexture = m_bShowTexture ? 0 : 1;
    Control<QCheckBox>(4207)->setChecked(m_bShowTexture != 0);
    EnableControls();
    update();
}

void CConfigColorDlg::OnShowBackground()
{
    m_bShowBackground = m_bShowBackground ? 0 : 1;
    Control<QCheckBox>(4208)->setChecked(m_bShowBackground != 0);
    EnableControls();
    update();
}

// Asks for a picture, starting in a folder below the program folder. path is written only after
// OK, so cancelling keeps the earlier picture, and the result tells the caller which it was.
BOOL CConfigColorDlg::BrowsePicture(const wchar_t* folder, QString& path)
{
    CString filter = L"(*.BMP; *.JPG; *.PNG; *.TGA; *.PCX;*.TIF;*.GIF) All Files|*.BMP; *.JPG; *.PNG; *.TGA; *.PCX;*.TIF;*.GIF";
    // Each entry is a description and its patterns parted by a bar; the combined entry comes
    // first, then one per file type, and a double bar closes the list.
    for (int type : {1000, 1005, 1006, 1003, 1002, 1004, 1001}) filter += CString(L"|") + g_GetFileTypeFilter(type, 0);
    filter += L"||";
    NRV_FILE_DIALOG request;
    request.bOpen = TRUE;
    request.strDefExt = g_GetFileTypeExt(1000);
    request.strFilter = filter;
    request.strFolder = AfxGetProgramFolder() + folder;
    request.nPreviewMode = NRV_PREVIEW_IMAGE;
    CString chosen;
    int index = 1;
    const BOOL ok = g_DialogSeam().FileDialog(request, chosen, index);
    if (ok) path = Q(chosen);
    update();
    return ok;
}

void CConfigColorDlg::OnBrowseTexture() { BrowsePicture(L"Fabrics", m_strTexturePath); }

void CConfigColorDlg::OnBrowseBackground()
{
    // The new path stays even if the picture cannot be read; then just the size keeps its old
    // values.
    if (!BrowsePicture(L"Clothes", m_strBackgroundPath)) return;
    TakeBackgroundSize(m_strBackgroundPath);
}

BOOL CConfigColorDlg::TakeBackgroundSize(const QString& path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    // Leaving before the edits are touched is what keeps the size unchanged on failure.
    if (picture.isNull()) return FALSE;
    double w = g_PictureSideMm(picture.width(), picture.dotsPerMeterX());
    double h = g_PictureSideMm(picture.height(), picture.dotsPerMeterY());
    // The edits clamp to their limits and show one decimal; the fields follow their text.
    Control<CGeneralEdit>(4209)->SetValue(w);
    Control<CGeneralEdit>(4210)->SetValue(h);
    // Read back from the edits rather than taken from w and h, so the fields hold what is shown: a
    // picture 5 mm wide gives 10.0, the lower limit.
    m_dBackgroundWidth = Control<CGeneralEdit>(4209)->GetValue();
    m_dBackgroundHeight = Control<CGeneralEdit>(4210)->GetValue();
    update();
    return TRUE;
}

void CConfigColorDlg::paintEvent(QPaintEvent* event)
{
    CCodeDialog::paintEvent(event);
    QPainter painter(this);
    // Maps a preview to dialog coordinates and leaves out one pixel on each side for the box
    // frame, so 120 by 90 becomes 118 by 88.
    auto inside = [this](QWidget* w) { return QRect(w->mapTo(this, QPoint(1, 1)), w->size() - QSize(2, 2)); };
    // The row is tested here because EntryColor would turn -1 into the first colour.
    if (m_wndList->currentRow() >= 0) painter.fillRect(inside(m_wndSwatch), ToQColor(EntryColor(m_wndList->currentRow())));
    if (m_bShowTexture && !m_strTexturePath.isEmpty()) {
        const QImage picture(m_strTexturePath);
        // The picture is stretched to the rectangle, so its proportions are not kept in the
        // preview. An unreadable file leaves the frame empty.
        if (!picture.isNull()) painter.drawImage(inside(m_wndTexture), picture);
    }
    if (m_bShowBackground && !m_strBackgroundPath.isEmpty()) {
        const QImage picture(m_strBackgroundPath);
        if (!picture.isNull()) painter.drawImage(inside(m_wndBackground), picture);
    }
}

void g_RegisterConfigColorDialog()
{
    CDialogSeam::RegisterDialog("CConfigColorDlg", [](QWidget* p) { return new CConfigColorDlg(p); });
}
