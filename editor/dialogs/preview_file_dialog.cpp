/*
 * Runs the file dialog with a preview panel beside the file list. A request sets up the dialog,
 * which finishes its controls on first show; choosing a file then stores its path and redraws one
 * shared picture that the preview area paints. In image mode Qt reads the picture, otherwise the
 * extension selects a stitch preview, a stored thumbnail, a drawing reader or a builder from the
 * table. The mode and recognition members must be set before the dialog is shown, and the
 * recognition values are handed back after it closes.
 */
#include "dialogs/preview_file_dialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "afxgdi.h"
#include "afxmsgbox.h"
#include "dialogs/dialog_text.h"
#include "dialogs/identify_tape_dlg.h"
#include "formats/dxf_file.h"
#include "formats/foreign_stitch.h"
#include "formats/hus_vip.h"
#include "formats/metafile.h"
#include "formats/pes_pec.h"
#include "formats/plt_file.h"
#include "formats/preview/design_head.h"
#include "formats/preview/stitch_preview.h"
#include "formats/svg_import.h"
#include "formats/whole_file.h"
#include "globals/dialog_seam.h"

namespace {

const QRgb kGrey = qRgb(192, 192, 192);
// Vector drawings read whole into memory are not read above this size.
constexpr qint64 kMaxVectorFile = 64 * 1024 * 1024;

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// The recognition options dialog with its members as properties, so that it runs through the
// dialog seam's value-record call.
class CIdentifyTapeValues : public CIdentifyTapeDlg {
    Q_OBJECT
    Q_PROPERTY(int m_bObjectOutline MEMBER m_bObjectOutline)
    Q_PROPERTY(int m_nJumpTrimCount MEMBER m_nJumpTrimCount)
    Q_PROPERTY(int m_nStopCode MEMBER m_nStopCode)
public:
    using CIdentifyTapeDlg::CIdentifyTapeDlg;
};

// A builder of a machine format's preview: path, device context, rectangle, colour and stitch
// counts out; a new bitmap or null.
using PreviewBuilder = CBitmap* (*)(const CString&, CDC*, CRect, int*, int*);

// The extension is written in lower case and without the dot, as RefreshPreview prepares it for
// the comparison.
struct BUILDER_ROW {
    const wchar_t* ext;
    PreviewBuilder build;
};

// Formats with a branch of their own in DrawDesignFile are not listed here, since that function
// returns before it reaches the table. The nva files go through the same builder as pes.
const BUILDER_ROW kBuilders[] = {
    {L"pes", g_GetPesPreviewBitmap}, {L"nva", g_GetPesPreviewBitmap}, {L"pcs", g_GetPcsPreviewBitmap},
    {L"exp", g_GetExpPreviewBitmap}, {L"sew", g_GetSewPreviewBitmap}, {L"jef", g_GetJefPreviewBitmap},
    {L"xxx", g_GetXxxPreviewBitmap}, {L"hus", g_GetHusPreviewBitmap}, {L"pec", g_GetPecPreviewBitmap},
    {L"vip", g_GetVipPreviewBitmap}, {L"tap", g_GetTapPreviewBitmap}, {L"10o", g_Get10oPreviewBitmap},
};

// Being listed only lets a file be tried. Whether it can be drawn is up to Qt's image readers, and
// a failed read leaves the grey ground.
const wchar_t* const kPictureExtensions[] = {L"jpeg", L"jpg", L"jpe", L"jfif", L"gif", L"emf",
                                             L"wmf",  L"bmp", L"tif", L"tiff", L"png"};

// The picture of a bitmap a reader or builder made; the bitmap is deleted.
QImage TakeBitmap(CBitmap* bitmap)
{
    QImage image;
    if (bitmap) {
        // The copy is deep, so the picture stays valid after the bitmap that held it is deleted.
        if (bitmap->GetImage()) image = bitmap->GetImage()->copy();
        delete bitmap;
    }
    return image;
}

bool ReadWhole(const CString& path, QByteArray& out)
{
    QFile file(Q(path));
    // The size is tested before anything is read, so a huge file costs no memory. A file of
    // exactly the limit still passes, and out is left untouched on failure.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxVectorFile) return false;
    out = file.readAll();
    return true;
}

// The drawing's paths in hundredths of a millimetre, y downwards, as the file lays them out.
QPainterPath SvgPath(const SVG_SUBPATH& sub)
{
    QPainterPath path;
    if (sub.points.empty()) return path;
    auto at = [&](size_t i) { return QPointF(sub.points[i].x * 100.0, sub.points[i].y * 100.0); };
    path.moveTo(at(0));
    // The points are a start followed by groups of three, two control points and an end: 4 points
    // make one curve, 7 make two. An incomplete last group is dropped, so 6 points still give one
    // curve.
    for (size_t i = 0; i + 3 < sub.points.size(); i += 3)
        path.cubicTo(at(i + 1), at(i + 2), at(i + 3));
    return path;
}

// A COLORREF keeps red in its lowest byte, the reverse of Qt's packed colour, so the parts are
// taken out one by one.
QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The SVG drawing on grey, fitted (shrunk only) and centred; open paths are stroked, closed
// ones filled and stroked.
QImage SvgPicture(const CString& path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kGrey);
    QByteArray bytes;
    std::vector<SVG_SHAPE> shapes;
    // Each failure returns the plain grey picture, never a null one, so the caller can draw the
    // result without a check.
    if (!ReadWhole(path, bytes) || !g_ReadSvgShapes(bytes.constData(), (size_t)bytes.size(), shapes)) return image;
    QRectF bounds;
    // A subpath without points has a null rectangle, which united ignores, so it does not stretch
    // the bounds to the origin.
    for (const SVG_SHAPE& s : shapes)
        for (const SVG_SUBPATH& p : s.paths) bounds = bounds.united(SvgPath(p).boundingRect());
    if (bounds.width() <= 0 && bounds.height() <= 0) return image;
    // A straight horizontal or vertical line has one side of zero and is still worth drawing;
    // counting that side as 1 keeps the division below defined.
    const double bw = std::max(bounds.width(), 1.0), bh = std::max(bounds.height(), 1.0);
    // Bounds of 32000 by 16000 in a 160 by 160 picture give min(0.005, 0.01) = 0.005, so the
    // drawing takes 160 by 80 pixels and starts 40 pixels down.
    const double scale = std::min(1.0, std::min(w / bw, h / bh));
    QPainter painter(&image);
    // Painter transforms act on a point in reverse order of these calls: the drawing is first
    // moved to the origin, then scaled, then centred. Swapping the calls would scale the offsets
    // too.
    painter.translate((w - bw * scale) / 2.0, (h - bh * scale) / 2.0);
    painter.scale(scale, scale);
    painter.translate(-bounds.topLeft());
    for (const SVG_SHAPE& s : shapes) {
        // A stroke colour of 0 is drawn as black. The cosmetic pen stays one pixel wide at any
        // scale, where an ordinary pen would shrink with the drawing.
        QPen pen(s.clrStroke ? Colour(s.clrStroke) : QColor(Qt::black), 0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        // The closed subpaths of a shape are gathered and filled together, so that under Qt's
        // default odd-even rule an inner contour becomes a hole. Filled one by one, it would be
        // painted over.
        QPainterPath closed;
        for (const SVG_SUBPATH& p : s.paths) {
            if (p.closed) {
                closed.addPath(SvgPath(p));
                closed.closeSubpath();
            } else {
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(SvgPath(p));
            }
        }
        if (!closed.isEmpty()) {
            // Fill kind 0 leaves the shape as an outline; other kinds are shown in the plain fill
            // colour.
            painter.setBrush(s.nFillKind == 0 ? QBrush(Qt::NoBrush) : QBrush(Colour(s.clrFill)));
            painter.drawPath(closed);
        }
    }
    return image;
}

}  // namespace

// The preview area: paints the dialog's last drawn picture.
class CPreviewArea : public QWidget {
public:
    explicit CPreviewArea(const QImage* picture, QWidget* parent) : QWidget(parent), m_pPicture(picture)
    {
        setObjectName(QStringLiteral("3012"));
        setFixedSize(CPreviewFileDialog::PreviewAreaSize());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_pPicture->isNull())
            painter.fillRect(rect(), QColor(kGrey));
        else
            painter.drawImage(0, 0, *m_pPicture);
    }

private:
    // Points to the dialog's own picture and holds no copy, so after a redraw a call to update is
    // enough to show the new content.
    const QImage* m_pPicture;
};

// Fits a picture into the area without enlarging it, and centres it. A 320 by 200 picture in 160
// by 160 has factor min(0.5, 0.8) = 0.5, becomes 160 by 100 and sits 30 pixels from the top. A
// picture without width or height gives an empty rectangle.
QRect g_FitPreviewRect(const QSize& picture, const QRect& area)
{
    if (picture.width() <= 0 || picture.height() <= 0) return QRect();
    double s = 1.0;
    if (picture.width() > area.width() || picture.height() > area.height())
        s = std::min((double)area.width() / picture.width(), (double)area.height() / picture.height());
    const int dw = (int)std::lround(picture.width() * s);
    const int dh = (int)std::lround(picture.height() * s);
    return QRect(area.left() + (area.width() - dw) / 2, area.top() + (area.height() - dh) / 2, dw, dh);
}

QSize CPreviewFileDialog::PreviewAreaSize() { return QSize(160, 160); }

CPreviewFileDialog::CPreviewFileDialog(BOOL bOpen, const CString& defExt, const CString& fileName,
                                       const CString& filter, QWidget* parent)
    : QFileDialog(parent)
{
    // Qt's own dialog is needed because the panel is put into its grid layout further down; a
    // native dialog offers no such layout. It therefore has to be chosen before layout() is used.
    setOption(QFileDialog::DontUseNativeDialog, true);
    g_KeepTitleWhole(this);
    g_KeepFileColumnsWhole(this);
    setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setDefaultSuffix(Q(defExt));
    QStringList filters;
    for (const CString& f : g_FilterToNameFilters(filter)) filters << Q(f);
    setNameFilters(filters);
    if (!fileName.IsEmpty()) selectFile(Q(fileName));

    // The panel beside the file list.
    auto* panel = new QWidget(this);
    // Controls are given their ids as object names, so they can be found by id among the dialog's
    // children.
    panel->setObjectName(QStringLiteral("390"));
    auto* column = new QVBoxLayout(panel);
    m_preview = QImage(PreviewAreaSize(), QImage::Format_RGB32);
    m_preview.fill(kGrey);
    m_pArea = new CPreviewArea(&m_preview, panel);
    column->addWidget(m_pArea);
    m_checkPreview = new QCheckBox(g_DialogText(53021), panel);
    m_checkPreview->setObjectName(QStringLiteral("3011"));
    column->addWidget(m_checkPreview);
    auto* counts = new QGridLayout();
    auto* colourLabel = new QLabel(g_DialogText(53022), panel);
    colourLabel->setObjectName(QStringLiteral("3015"));
    m_editColors = new QLineEdit(panel);
    m_editColors->setObjectName(QStringLiteral("3013"));
    m_editColors->setReadOnly(true);
    auto* stitchLabel = new QLabel(g_DialogText(53023), panel);
    stitchLabel->setObjectName(QStringLiteral("3016"));
    m_editStitches = new QLineEdit(panel);
    m_editStitches->setObjectName(QStringLiteral("3014"));
    m_editStitches->setReadOnly(true);
    counts->addWidget(colourLabel, 0, 0);
    counts->addWidget(m_editColors, 0, 1);
    counts->addWidget(stitchLabel, 1, 0);
    counts->addWidget(m_editStitches, 1, 1);
    column->addLayout(counts);
    m_btnOptions = new QPushButton(g_DialogText(53020), panel);
    m_btnOptions->setObjectName(QStringLiteral("3010"));
    column->addWidget(m_btnOptions);
    m_labelDamaged = new QLabel(g_DialogText(53490), panel);
    m_labelDamaged->setWordWrap(true);
    // The width limit makes the note wrap under the preview instead of widening the whole panel.
    m_labelDamaged->setMaximumWidth(PreviewAreaSize().width());
    m_labelDamaged->hide();
    column->addWidget(m_labelDamaged);
    column->addStretch();
    // A wider dialog widens the file list, not the panel.
    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The panel takes a new column at the right and spans all rows, which leaves the places of
    // Qt's own widgets unchanged.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);

    connect(this, &QFileDialog::currentChanged, this, &CPreviewFileDialog::OnFileNameChange);
    // Sent when the user picks a type, not when code selects one, so the initial state of the
    // options button is set by OnInitDialog.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString&) { OnTypeChange(); });
    // The clicked signal is used because OnShowPreview sets the check box itself; toggled would
    // call it again from within.
    connect(m_checkPreview, &QCheckBox::clicked, this, [this]() { OnShowPreview(); });
    connect(m_btnOptions, &QPushButton::clicked, this, [this]() { OnOptions(); });
}

CPreviewFileDialog::~CPreviewFileDialog() = default;

void CPreviewFileDialog::showEvent(QShowEvent* event)
{
    // This waits for the first show because the caller sets the mode members after construction.
    // Later shows keep what the user has changed.
    if (!m_bInitDone) OnInitDialog();
    QFileDialog::showEvent(event);
}

void CPreviewFileDialog::OnInitDialog()
{
    m_bInitDone = true;
    m_checkPreview->setChecked(m_bShowPreview != 0);
    if (m_bImageMode) {
        m_editColors->setEnabled(false);
        m_editStitches->setEnabled(false);
    }
    OnTypeChange();
}

CString CPreviewFileDialog::GetSelectedPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CString() : C(files.first());
}

// Counts from 1. When the selected filter is not in the list, indexOf gives -1 and the result is
// 0.
int CPreviewFileDialog::GetFilterIndex() const { return (int)nameFilters().indexOf(selectedNameFilter()) + 1; }

void CPreviewFileDialog::OnTypeChange()
{
    // Entries 2 to 16 are the machine stitch formats the options apply to.
    const int index = GetFilterIndex();
    m_btnOptions->setEnabled(!m_bImageMode && index >= 2 && index <= 16);
}

void CPreviewFileDialog::OnFileNameChange(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    // Opening the file is the test that it can be read. For a folder, an unreadable file or no
    // selection the path is emptied, so that the preview of the previous file does not remain.
    if (!path.isEmpty() && info.isFile() && file.open(QIODevice::ReadOnly)) {
        m_strPreviewPath = C(path);
        file.close();
    } else {
        m_strPreviewPath.Empty();
    }
    RefreshPreview();
}

void CPreviewFileDialog::OnShowPreview()
{
    // The member decides and the check box follows it, so the two agree after every click.
    m_bShowPreview = m_bShowPreview ? 0 : 1;
    m_checkPreview->setChecked(m_bShowPreview != 0);
    RefreshPreview();
}

void CPreviewFileDialog::OnOptions()
{
    // The dialog always opens on 3 jumps and "colour change"; only the objects flag is the stored one.
    QVariantMap values{{QStringLiteral("m_bObjectOutline"), m_nRecognizeA},
                       {QStringLiteral("m_nJumpTrimCount"), 3},
                       {QStringLiteral("m_nStopCode"), 0}};
    // On Cancel the three stored values stay as they were.
    if (g_DialogSeam().DoModal("CIdentifyTapeDlg", values, this) != IDOK) return;
    m_nRecognizeA = values.value(QStringLiteral("m_bObjectOutline")).toInt();
    // The order differs from the record's: B takes the stop code and C the jump count.
    m_nRecognizeB = values.value(QStringLiteral("m_nStopCode")).toInt();
    m_nRecognizeC = values.value(QStringLiteral("m_nJumpTrimCount")).toInt();
}

void CPreviewFileDialog::ShowCounts(int colours, int stitches)
{
    m_editColors->setText(QString::number(colours));
    m_editStitches->setText(QString::number(stitches));
}

// A file that opening would refuse is not drawn as a design.
void CPreviewFileDialog::ShowDamaged()
{
    // RefreshPreview has already filled the picture with grey, so only the counts and the note
    // need attention here.
    m_editColors->clear();
    m_editStitches->clear();
    m_labelDamaged->show();
}

void CPreviewFileDialog::RefreshPreview()
{
    // The counts belong to the file drawn now: a drawing, or a file that is not drawn, shows none.
    m_preview.fill(kGrey);
    m_labelDamaged->hide();
    m_editColors->clear();
    m_editStitches->clear();
    const CString path = m_strPreviewPath;
    if (m_bShowPreview && !path.IsEmpty()) {
        const int dot = path.ReverseFind(L'.');
        // Without a dot the whole path stands in for the extension. The same happens in part when
        // the only dot is in a folder name; neither result matches a known format.
        CString ext = dot >= 0 ? path.Mid(dot + 1) : path;
        ext.MakeLower();
        if (m_bImageMode) {
            for (const wchar_t* e : kPictureExtensions)
                if (ext == e) DrawImageFile(path);
        } else {
            // Override cursors are stacked, so each set needs its restore. The pair stands around
            // the call because DrawDesignFile returns from many places.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            DrawDesignFile(path, ext);
            QApplication::restoreOverrideCursor();
        }
    }
    // Reached in every case, so turning the preview off or losing the selection also clears the
    // area on screen.
    m_pArea->update();
}

void CPreviewFileDialog::DrawImageFile(const CString& path)
{
    QImageReader reader(Q(path));
    const QImage picture = reader.read();
    // An unreadable picture just leaves the grey ground; the damaged note is kept for designs.
    if (picture.isNull()) return;
    QPainter painter(&m_preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(g_FitPreviewRect(picture.size(), m_preview.rect()), picture);
}

void CPreviewFileDialog::DrawDesignFile(const CString& path, const CString& ext)
{
    // Checked ahead of any reader, so a file refused here is neither drawn nor counted.
    if (!g_IsWholeMachineFile(path)) {
        ShowDamaged();
        return;
    }
    const int w = m_preview.width(), h = m_preview.height();
    QPainter painter(&m_preview);
    if (ext == L"dst" || ext == L"dsb" || ext == L"dsz") {
        CStitchPreview stitches;
        if (!stitches.Load(path)) return;
        QImage drawing;
        // The file was read but has nothing to draw, so zeros are shown; a file that failed to
        // load leaves the counts blank.
        if (!stitches.Render(w, h, kGrey, drawing)) {
            ShowCounts(0, 0);
            return;
        }
        painter.drawImage(QRect(4, 4, w - 8, h - 8), drawing);
        // A design starts with one colour before its first change, so three changes mean four
        // colours.
        ShowCounts(stitches.ColorChanges() + 1, stitches.RecordCount());
        return;
    }
    if (ext == L"nvd" || ext == L"cle") {
        DESIGN_HEAD head;
        if (!g_ReadDesignHead(path, head)) return;
        // The thumbnail and the counts both come from the head of the file, so no stitches are
        // drawn here. Without a thumbnail nothing is painted, but the counts still appear.
        painter.drawImage(g_FitPreviewRect(head.thumbnail.size(), m_preview.rect()), head.thumbnail);
        ShowCounts(head.info.m_nColors, head.info.m_nStitches);
        return;
    }

    // The readers and builders draw through a device context on a scratch picture.
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.fill(kGrey);
    CDC dc;
    // The device context draws into scratch, which is declared before it and so is destroyed after
    // it.
    dc.AttachImage(&scratch);
    const QRect inset(2, 2, w - 4, h - 4);
    if (ext == L"dxf") {
        QByteArray bytes;
        if (!ReadWhole(path, bytes)) return;
        CDxfAdapter adapter;
        if (!adapter.ReadBytes(bytes.constData(), (size_t)bytes.size())) return;
        // The bitmap is made 4 pixels smaller each way and placed at (2, 2) unscaled, so thin
        // lines stay sharp. Drawings of this kind leave the counts blank.
        const QImage drawing = TakeBitmap(adapter.CreatePreviewBitmap(&dc, CRect(0, 0, w - 4, h - 4)));
        if (!drawing.isNull()) painter.drawImage(2, 2, drawing);
        return;
    }
    if (ext == L"plt") {
        CReadPlt reader;
        if (!reader.LoadFile(path)) return;
        const QImage drawing = TakeBitmap(reader.CreatePreviewBitmap(&dc, CRect(0, 0, w - 4, h - 4)));
        if (!drawing.isNull()) painter.drawImage(2, 2, drawing);
        return;
    }
    if (ext == L"wmf" || ext == L"emf") {
        CReadMeta reader;
        if (!reader.LoadFile(path)) return;
        // Unlike the two readers above, this one draws at full size and the result is scaled into
        // the inset rectangle.
        const QImage drawing = TakeBitmap(reader.CreatePreviewBitmap(&dc, CRect(0, 0, w, h)));
        if (!drawing.isNull()) painter.drawImage(inset, drawing);
        return;
    }
    if (ext == L"svg") {
        // A drawing that could not be read comes back as plain grey, so here it looks like an
        // empty preview and brings no damaged note.
        painter.drawImage(inset, SvgPicture(path, w, h));
        return;
    }
    // An extension that is not in the table falls through the loop and leaves the grey ground,
    // without counts and without a note.
    for (const BUILDER_ROW& row : kBuilders) {
        if (ext != row.ext) continue;
        int colours = 0, count = 0;
        const QImage drawing = TakeBitmap(row.build(path, &dc, CRect(0, 0, w, h), &colours, &count));
        // The builders read as opening does: what they cannot draw, opening refuses.
        if (drawing.isNull()) {
            ShowDamaged();
            return;
        }
        painter.drawImage(inset, drawing);
        ShowCounts(colours, count);
        return;
    }
}

// Has to run before the options button is used, because OnOptions asks the seam for the dialog by
// this name.
void g_RegisterPreviewFileDialogs()
{
    CDialogSeam::RegisterDialog("CIdentifyTapeDlg", [](QWidget* p) { return new CIdentifyTapeValues(p); });
}

BOOL g_RunPreviewFileDialog(const NRV_FILE_DIALOG& request, QWidget* parent, CString& path, int& filterIndex,
                            int recognize[3])
{
    CPreviewFileDialog dialog(request.bOpen, request.strDefExt, request.strFileName, request.strFilter, parent);
    dialog.setWindowTitle(Q(g_FileDialogTitle(request)));
    if (!request.strFolder.IsEmpty()) dialog.setDirectory(Q(request.strFolder));
    const QStringList filters = dialog.nameFilters();
    // The index counts from 1; one outside the list leaves the dialog on the filter it already
    // has.
    if (request.nFilterIndex >= 1 && request.nFilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.nFilterIndex - 1]);
    g_NameAfterChosenType(&dialog, request.strDefExt);
    // The mode must be set before exec, since the first show reads it to enable the count fields
    // and the options button.
    dialog.m_bImageMode = request.nPreviewMode == NRV_PREVIEW_IMAGE ? 1 : 0;
    dialog.m_nRecognizeA = recognize[0];
    dialog.m_nRecognizeB = recognize[1];
    dialog.m_nRecognizeC = recognize[2];
    // Accepting without a path is treated like Cancel.
    const bool ok = dialog.exec() == QDialog::Accepted && !dialog.GetSelectedPath().IsEmpty();
    // The recognition values are handed back even after Cancel, so options confirmed in the dialog
    // are kept. The path and the filter index change only on success.
    recognize[0] = dialog.m_nRecognizeA;
    recognize[1] = dialog.m_nRecognizeB;
    recognize[2] = dialog.m_nRecognizeC;
    if (!ok) return FALSE;
    path = dialog.GetSelectedPath();
    // A result of 0, for a filter that was not found, is raised to 1 so the caller always gets a
    // usable index.
    filterIndex = std::max(1, dialog.GetFilterIndex());
    return TRUE;
}

#include "preview_file_dialog.moc"
