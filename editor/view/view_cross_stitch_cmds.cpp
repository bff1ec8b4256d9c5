/*
 * Turns either the selected closed curves or a picked picture into a grid of coloured cross cells,
 * lets the user edit the cells in a dialog, then has the design stitch them. The handler takes the
 * curve path when the design says its selection can be converted; otherwise it asks for a picture
 * and runs the colour reduction dialog first. Both paths fill the same cell and colour lists and
 * meet in one edit-and-stitch step. Cells cross the dialog boundary as plain value lists and are
 * rebuilt as heap objects on return.
 */
#include "view/view_cross_stitch_cmds.h"

#include <QApplication>
#include <QImage>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "afxmsgbox.h"
#include "commands/cross_stitch.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "image/image_progress.h"
#include "image/picture_file.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "view/nrvembview.h"
#include "view/view_picture_convert_cmds.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// Frees the command's cells on every way out.
struct OwnedCells {
    CrossCellList list;
    ~OwnedCells() { g_FreeCrossCells(list); }
};

// The work under the wait cursor, with a progress window once it has taken half a second.
template <class Work>
auto WithProgress(CNrvEmbView* view, Work&& work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CConvertProgress progress(view);
    auto result = work(ImageProgressFn([&](int done, int total) { return progress(done, total); }));
    // The override cursor is popped here only if the progress window never showed. The callback
    // refers to the local progress object, so the work must not keep it after returning.
    if (!progress.Shown()) QApplication::restoreOverrideCursor();
    return result;
}

// Each cell becomes five values in the order left, top, right, bottom, colour; CellsFromValues
// reads them back by position, so the two must change together.
QVariantList CellValues(const CrossCellList& cells)
{
    QVariantList out;
    for (POSITION p = cells.GetHeadPosition(); p;) {
        const CCrossCellData* c = cells.GetNext(p);
        out.append(QVariant(QVariantList{c->m_rcCell.left, c->m_rcCell.top, c->m_rcCell.right, c->m_rcCell.bottom,
                                         (uint)c->m_clrCell}));
    }
    return out;
}

// The cells as the editor gave them back, moved by (-dx, -dy).
void CellsFromValues(const QVariantList& values, int dx, int dy, CrossCellList& cells)
{
    // The old cells are freed first because the returned values replace the whole list rather than
    // update it.
    g_FreeCrossCells(cells);
    for (const QVariant& v : values) {
        const QVariantList f = v.toList();
        // An entry without exactly five values is dropped, and the others are still read.
        if (f.size() != 5) continue;
        auto* c = new CCrossCellData;
        // The shift undoes the offset the cells were built with: with dx 200, a left edge of 1200
        // becomes 1000. The picture path passes 0, 0.
        c->m_rcCell = CRect(f[0].toInt() - dx, f[1].toInt() - dy, f[2].toInt() - dx, f[3].toInt() - dy);
        const CRect& r = c->m_rcCell;
        // Points 0 and 1 are the diagonal from top left to bottom right, 2 and 3 the one from
        // bottom left to top right. They come from the shifted rectangle, so they must be set
        // after it.
        c->m_ptCross[0] = CTPoint(r.left, r.top);
        c->m_ptCross[1] = CTPoint(r.right, r.bottom);
        c->m_ptCross[2] = CTPoint(r.left, r.bottom);
        c->m_ptCross[3] = CTPoint(r.right, r.top);
        c->m_clrCell = (int)f[4].toUInt();
        cells.AddTail(c);
    }
}

// The editor, then the stitches; false when the user cancelled anything.
void EditAndStitch(CNrvEmbView* view, CNrvStyle& style, OwnedCells& cells, CList<COLORREF, COLORREF>& colours, int dx,
                   int dy, int replace)
{
    QVariantMap values{{QStringLiteral("m_cellData"), CellValues(cells.list)}};
    // The dialog writes its result back under the key it was given. Leaving it without OK ends
    // here, before the design is touched.
    if (g_DialogSeam().DoModal("CCrossEditDlg", values, nullptr) != IDOK) return;
    CellsFromValues(values.value(QStringLiteral("m_cellData")).toList(), dx, dy, cells.list);
    // CreateCrossStitch gets this rectangle by pointer, and the view then zooms to it.
    RECT rc{0, 0, 0, 0};
    WithProgress(view, [&](const ImageProgressFn& progress) {
        return style.CreateCrossStitch(&rc, cells.list, colours, replace, progress);
    });
    view->ZoomToRect(rc.left, rc.top, rc.right, rc.bottom);
    view->SetObjectListDesign();
    view->UpdateDesignStatus();
    view->InvalidateAll();
}

void TooLarge() { g_DialogSeam().MessageBox(g_LoadResString(50987), MB_ICONEXCLAMATION); }

void OnCrossStitch(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    OwnedCells cells;
    CList<COLORREF, COLORREF> colours;
    if (style->CanConvertToComplexFill()) {
        // The setting is in hundredths and the grid step in thousandths, hence the factor of 10: a
        // setting of 250 gives a step of 2500.
        const int s = std::max(g_nCrossSize, CROSS_MIN_SIZE) * 10;
        int dx = 0, dy = 0, built;
        built = WithProgress(view, [&](const ImageProgressFn& progress) {
            return style->BuildCrossCellsFromCurves(s, dx, dy, colours, cells.list, progress);
        });
        // Only a grid over the cap gets a message; every other result short of done ends quietly,
        // and the cells are freed by their owner.
        if (built == CROSS_GRID_TOO_LARGE) TooLarge();
        if (built != CROSS_GRID_DONE) return;
        EditAndStitch(view, *style, cells, colours, dx, dy, 1);
        return;
    }
    CString path;
    if (!g_PickPictureFile(path) || !g_PictureOpens(path)) return;
    // The map carries values both ways: the sizes go in as defaults, and the reduced image, its
    // resolution and its colours are read from the same keys after OK.
    QVariantMap values{{QStringLiteral("m_strPath"), Q(path)},
                       {QStringLiteral("m_bCrossMode"), 1},
                       {QStringLiteral("m_colors"), QVariantList()},
                       {QStringLiteral("m_imgReduced"), QImage()},
                       {QStringLiteral("m_nReducedDpmX"), 0},
                       {QStringLiteral("m_nReducedDpmY"), 0},
                       {QStringLiteral("m_dCrossSize"), g_nCrossSize / 100.0},
                       {QStringLiteral("m_dPrintWidth"), 100.0},
                       {QStringLiteral("m_dPrintHeight"), 100.0}};
    if (g_DialogSeam().DoModal("CReduceColor2Dlg", values, nullptr) != IDOK) return;
    for (const QVariant& v : values.value(QStringLiteral("m_colors")).toList()) colours.AddTail((COLORREF)v.toUInt());
    fipWinImage picture;
    picture.CopyFromImage(values.value(QStringLiteral("m_imgReduced")).value<QImage>());
    picture.SetDotsPerMeter(values.value(QStringLiteral("m_nReducedDpmX")).toInt(),
                            values.value(QStringLiteral("m_nReducedDpmY")).toInt());
    // Sizes as typed, but never a cell or a result too small to divide into a grid; a size beyond
    // the design's coordinates is refused with the grid cap.
    auto hundredths = [](double mm) {
        // Infinite or NaN input becomes 0 and is then raised to the minimum below. Clamping before
        // the multiplication bounds the result at 100000000.
        return std::isfinite(mm) ? (long long)g_FloatToInt(std::clamp(mm, 0.0, 1e6) * 100.0) : 0LL;
    };
    const long long cross = std::max<long long>(hundredths(values.value(QStringLiteral("m_dCrossSize")).toDouble()), CROSS_MIN_SIZE);
    const long long W = std::max<long long>(hundredths(values.value(QStringLiteral("m_dPrintWidth")).toDouble()) * 10, CROSS_MIN_RESULT);
    const long long H = std::max<long long>(hundredths(values.value(QStringLiteral("m_dPrintHeight")).toDouble()) * 10, CROSS_MIN_RESULT);
    // The size is kept as the setting for the next run, even if the build below is refused. The
    // cap keeps the step at 10000000 or less, within an int.
    g_nCrossSize = (int)std::min<long long>(cross, 1000000);
    const int s = g_nCrossSize * 10;
    int built;
    // Tested while still long long, before the casts to int. A typed width of 100 gives 100 * 100
    // * 10 = 100000, far below the limit; 200000 gives 200000000 and is refused.
    if (W > 100000000 || H > 100000000) {
        built = CROSS_GRID_TOO_LARGE;
    } else {
        built = WithProgress(view, [&](const ImageProgressFn& progress) {
            return style->BuildCrossCellsFromImage(picture, colours, (int)W, (int)H, s, cells.list, progress);
        });
    }
    if (built == CROSS_GRID_TOO_LARGE) TooLarge();
    if (built != CROSS_GRID_DONE) return;
    EditAndStitch(view, *style, cells, colours, 0, 0, 0);
}

}  // namespace

void g_RegisterViewCrossStitchCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // The handler holds the bare view pointer, so it must not run once the view is gone.
    reg->SetHandler(CCommandRegistry::View, 33608, [view] { OnCrossStitch(view); });
}
