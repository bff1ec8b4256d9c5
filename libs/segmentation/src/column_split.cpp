/*
 * Turns closed outlines into satin columns, or into outlines of the pieces they split into. Both
 * paths rasterise normalised copies to a mask, which an engine object takes through skeleton,
 * region split and, for columns, column building, in that order. Results leave the engine in
 * pixels, so they go through the frame to working points and then, by the kept scale and bounds,
 * to the input's size and place. The caller's list receives them only at the end.
 */
#include "ostrel/column_split.h"

#include "export_guard.h"
#include "quorith/quorith.h"
#include "segment_bitmap.h"

using namespace ostrel;

namespace {

// Holds what the engine hands out until it is taken over, so nothing leaks on an exception.
struct EngineColumns {
    CTypedPtrList<CObList, CTwainline*> list;
    ~EngineColumns() {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
    // Reserving first means no emplace_back has to allocate halfway, so each pointer has an owner
    // throughout. If reserve itself throws, the list is still full and the destructor frees it.
    OwnedColumns Take() {
        OwnedColumns owned;
        owned.reserve((size_t)list.GetCount());
        while (!list.IsEmpty()) {
            owned.emplace_back(list.GetHead());
            list.RemoveHead();
        }
        return owned;
    }
};

enum class Kind { Word, Image };

// Working copies of the caller's outlines, normalised; false when refused.
struct Working {
    OwnedLines copies;
    double scale = 0.0;
    CRect rect{0, 0, 0, 0};
    RasterFrame frame;
    cv::Mat mask;
};

bool Prepare(CTypedPtrList<CObList, CComplexline*>& outlines, bool wide, Working& w) {
    const LineSet src = Collect(outlines);
    if (src.empty() || !AllInRange(src)) return false;
    for (CComplexline* line : src) w.copies.push_back(CopyLine(*line, false));
    const LineSet work = Raw(w.copies);
    if (!(wide ? NormalizeLineSetWide(work, 3, w.scale) : NormalizeLineSet(work, 10, w.scale))) return false;
    // The restore step is given these bounds together with the scale, so they are taken from the
    // copies after normalising.
    w.rect = GetLineSetBounds(work);
    const SunkenLines records = BuildSunkenLines(work);
    if (!MakeRasterFrame(records, w.frame)) return false;
    w.mask = BuildStandardMask(BuildPolygons(records, w.frame), w.frame);
    return true;
}

int SplitToColumns(CTypedPtrList<CObList, CComplexline*>& outlines, CTypedPtrList<CObList, CTwainline*>& out, Kind kind) {
    return Guarded(
        [&]() -> int {
            Working w;
            if (!Prepare(outlines, kind == Kind::Image, w)) return 0;
            OwnedColumns columns;
            {
                CSegmentBitmap engine;
                if (kind == Kind::Image) engine.m_fCutRadius = 1.35f;
                engine.m_fCutReach = kind == Kind::Image ? 1.35f : 2.0f;
                engine.m_fSpurRatio = kind == Kind::Image ? 1.8f : 2.5f;
                engine.m_nLimitInit = 0;
                engine.m_bRefineCuts = true;
                engine.BuildSkeleton(w.mask, 0);
                w.mask.release();  // the engine holds it until its cuts are made
                engine.SplitRegions();
                engine.BuildColumns();
                EngineColumns made;
                engine.GetTwainlines(made.list);
                columns = made.Take();
            }

            CList<CTPoint, CTPoint> temp;
            std::erase_if(columns, [](const std::unique_ptr<CTwainline>& t) {
                return t->m_listRail1.IsEmpty() || t->m_listRail2.IsEmpty();
            });
            for (auto& t : columns) {
                for (CList<CTPoint, CTPoint>* rail : {&t->m_listRail1, &t->m_listRail2}) {
                    // The rail is both source and target, so its points go to temp before it is
                    // emptied for the fitted curve.
                    PixelsToPoints(*rail, w.frame, temp);
                    rail->RemoveAll();
                    g_IdCurveCtrlPointBezierDS(temp, *rail, 200.0, 0);
                }
                // Cross lines are converted but not fitted, since a curve fit would not keep the
                // points in pairs.
                PixelsToPoints(t->m_listDirection, w.frame, temp);
                t->m_listDirection.RemoveAll();
                t->m_listDirection.AddTail(&temp);
            }
            std::vector<CTwainline*> raw;
            for (auto& t : columns) raw.push_back(t.get());
            // Restoring comes before chaining, so gaps between columns are compared at the input's
            // size. The pointers in raw are only borrowed, and columns must still own them here.
            RestoreTwainlineSet(raw, w.scale, w.rect);
            OwnedColumns ordered = ChainColumns(std::move(columns));

            INT_PTR added = 0;
            try {
                for (auto& t : ordered) {
                    // Until this loop ends ordered still owns every column, so a failed AddTail
                    // must take back the earlier ones. If the third append throws, added is 2, two
                    // tails are removed, the caller's own entries stay, and ordered frees the
                    // columns.
                    out.AddTail(t.get());
                    ++added;
                }
            } catch (...) {
                while (added-- > 0) out.RemoveTail();
                throw;
            }
            for (auto& t : ordered) t.release();
            return 1;
        },
        0);
}

}  // namespace

int g_GetSplitOstrelOfWord(CTypedPtrList<CObList, CComplexline*>& outlines, int, CTypedPtrList<CObList, CTwainline*>& out) {
    return SplitToColumns(outlines, out, Kind::Word);
}

int g_GetSplitOstrelOfImage(CTypedPtrList<CObList, CComplexline*>& outlines, int, CTypedPtrList<CObList, CTwainline*>& out) {
    return SplitToColumns(outlines, out, Kind::Image);
}

int g_GetSplitOstrel2(CTypedPtrList<CObList, CComplexline*>& outlines, int, CTypedPtrList<CObList, CComplexline*>& out) {
    return Guarded(
        [&]() -> int {
            Working w;
            if (!Prepare(outlines, false, w)) return 0;
            OwnedLines pieces;
            {
                CSegmentBitmap engine;
                engine.BuildSkeleton(w.mask, 0);
                w.mask.release();
                engine.SplitRegions();
                for (const SPieceOutline& piece : engine.m_Pieces) {
                    if (piece.m_Outline.empty()) continue;
                    auto line = std::make_unique<CComplexline>();
                    // The outline is copied while the engine exists, still in pixels; fitting and
                    // restoring then work on the copies after the engine is gone.
                    for (const cv::Point& p : piece.m_Outline) line->m_listPoint.AddTail(CTPoint(p.x, p.y));
                    pieces.push_back(std::move(line));
                }
            }
            for (auto& line : pieces) FitPixelLine(*line, w.frame, 0);
            RestoreLineSet(Raw(pieces), w.scale, w.rect);
            AppendOwned(out, pieces);
            return 1;
        },
        0);
}
