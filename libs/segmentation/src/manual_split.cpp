/*
 * Cuts filled outlines along a drawn line and hands back the pieces, each as a list that starts
 * with an outer contour followed by its holes. The outlines and the cut are copied, scaled
 * together and drawn into one mask, where the cut is a line of background. Contours traced from
 * that mask are fitted and scaled back. Smart pointers own all of it until the last step passes
 * the finished lists to the caller.
 */
#include "ostrel/manual_split.h"

#include "export_guard.h"
#include "quorith/quorith.h"

#include <opencv2/imgproc.hpp>

using namespace ostrel;

using GroupList = CList<CComplexline*, CComplexline*>;

namespace {
// A group not yet handed over takes its lines with it.
struct GroupDeleter {
    // The list holds bare pointers and frees none of the lines itself, so they are deleted before
    // it.
    void operator()(GroupList* list) const {
        for (POSITION pos = list->GetHeadPosition(); pos;) delete list->GetNext(pos);
        delete list;
    }
};
using OwnedGroup = std::unique_ptr<GroupList, GroupDeleter>;
}  // namespace

void g_ManualSplitGroupVector(CList<CTPoint, CTPoint>& cut, CTypedPtrList<CObList, CComplexline*>& outlines,
                              CList<GroupList*, GroupList*>& groups) {
    // The result is dropped, so a refusal or an exception shows only as groups left unchanged.
    Guarded(
        [&]() -> int {
            const LineSet src = Collect(outlines);
            if (src.empty() || !AllInRange(src) || !PointsInRange(cut)) return 0;

            // Working copies, the cut last.
            OwnedLines copies;
            for (CComplexline* line : src) copies.push_back(CopyLine(*line, true));
            auto cutLine = std::make_unique<CComplexline>();
            g_TBCurveToLine(cut, cutLine->m_listPoint, 0);
            cutLine->m_rcBound = g_GetListBoundRect(cutLine->m_listPoint);
            copies.push_back(std::move(cutLine));
            const LineSet work = Raw(copies);

            double scale;
            if (!NormalizeLineSetWide(work, 5, scale)) return 0;
            // Taken right after normalising: RestoreLineSet must scale about the centre of this
            // same rectangle, or the pieces land elsewhere.
            const CRect working = GetLineSetBounds(work);
            SunkenLines records = BuildSunkenLines(work);
            RasterFrame frame;
            if (!MakeRasterFrame(records, frame)) return 0;
            // BuildSunkenLines keeps the order, so the last record is the cut. It counts in the
            // frame but is popped before the fill, which would otherwise treat it as a polygon.
            const PolygonSet cutPolygon{PixelPolyline(*records.back(), frame)};
            records.pop_back();

            // A 4-connected background line: no 8-connected path of shape pixels crosses it.
            cv::Mat image = cv::Mat::zeros(frame.height, frame.width, CV_8UC1);
            cv::fillPoly(image, BuildPolygons(records, frame), cv::Scalar::all(255), cv::LINE_4, 0, cv::Point(0, 0));
            if (!cutPolygon[0].empty()) cv::polylines(image, cutPolygon, false, cv::Scalar::all(0), 1, cv::LINE_4, 0);
            // Open only: a close with the 3 x 3 square would fill the one-pixel cut and join the
            // halves again.
            CleanMask(image, false, true);

            std::vector<std::vector<cv::Point>> contours;
            std::vector<cv::Vec4i> hierarchy;
            cv::findContours(image, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));

            OwnedLines outers, holes;
            for (size_t i = 0; i < contours.size(); ++i) {
                auto line = std::make_unique<CComplexline>();
                for (const cv::Point& p : contours[i]) line->m_listPoint.AddTail(CTPoint(p.x, p.y));
                // In the two-level RETR_CCOMP hierarchy only a hole has a parent.
                line->m_bHole = hierarchy[i][3] > -1 ? 1 : 0;
                FitPixelLine(*line, frame, 1);
                (line->m_bHole ? holes : outers).push_back(std::move(line));
            }
            RestoreLineSet(Raw(outers), scale, working);
            RestoreLineSet(Raw(holes), scale, working);

            // Each outer takes the holes that lie inside it; holes left over are dropped.
            std::vector<OwnedGroup> made;
            std::vector<OwnedLines> members;
            CList<CTPoint, CTPoint> flatOuter, flatHole;
            for (auto& outer : outers) {
                g_TBCurveToLine(outer->m_listPoint, flatOuter, 1);
                outer->m_rcBound = g_GetListBoundRect(flatOuter);
                OwnedLines group;
                group.push_back(std::move(outer));
                for (auto it = holes.begin(); it != holes.end();) {
                    CComplexline& hole = **it;
                    g_TBCurveToLine(hole.m_listPoint, flatHole, 1);
                    hole.m_rcBound = g_GetListBoundRect(flatHole);
                    // The rectangle test is the cheap reject; after it the hole's first point
                    // alone stands for the whole hole.
                    if (!flatHole.IsEmpty() && g_IsRectInRect(&hole.m_rcBound, &group.front()->m_rcBound) &&
                        g_IsPointInPolygon(flatOuter, flatHole.GetHead().ToCPoint())) {
                        // Moved and erased, so a hole joins at most one group, that of the first
                        // outer to accept it.
                        group.push_back(std::move(*it));
                        it = holes.erase(it);
                    } else {
                        ++it;
                    }
                }
                members.push_back(std::move(group));
            }

            // Everything is made; only now does the caller's list change.
            for (auto& group : members) {
                OwnedGroup list(new GroupList);
                AppendOwned(*list, group);
                made.push_back(std::move(list));
            }
            INT_PTR added = 0;
            try {
                for (auto& list : made) {
                    // made still owns the lists here, so undoing a failed append only takes the
                    // added pointers off the tail.
                    groups.AddTail(list.get());
                    ++added;
                }
            } catch (...) {
                while (added-- > 0) groups.RemoveTail();
                throw;
            }
            for (auto& list : made) list.release();
            return 1;
        },
        0);
}
