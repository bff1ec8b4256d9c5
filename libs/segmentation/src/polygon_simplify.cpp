/*
 * Thins a list of points with OpenCV's polygon approximation. Coordinates are divided by 100, made
 * integers relative to the bounds, simplified and scaled back. With fewer than two points coming
 * in or fewer than three remaining, the input points are appended to the output unchanged;
 * otherwise the output is replaced.
 */
#include "ostrel/polygon_simplify.h"

#include "quorith/numbers.h"
#include "raster_frame.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

void AppendAll(CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out) {
    // Copy first: in and out may be the same list.
    std::vector<CTPoint> copy;
    for (POSITION pos = in.GetHeadPosition(); pos;) copy.push_back(in.GetNext(pos));
    for (const CTPoint& p : copy) out.AddTail(p);
}

}  // namespace

int g_OpencvapproxPolyDPlistPoint(CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out, int closed) {
    try {
        if (in.GetCount() < 2) {
            AppendAll(in, out);
            return 1;
        }
        CList<dPOINT, dPOINT> pts;
        for (POSITION pos = in.GetHeadPosition(); pos;) {
            const CTPoint& p = in.GetNext(pos);
            pts.AddTail(dPOINT(p.x / 100.0, p.y / 100.0, p.nType, p.bSelect));
        }
        const CRect bounds = ostrel::GetDPointBounds(pts);
        const int left = bounds.left, top = bounds.top;
        std::vector<cv::Point> poly;
        poly.reserve(pts.GetCount());
        for (POSITION pos = pts.GetHeadPosition(); pos;) {
            const dPOINT& d = pts.GetNext(pos);
            // With left = 5, x = 1200 becomes 12 - 5 = 7, and on the way back (7 + 5) * 100 =
            // 1200.
            poly.emplace_back(g_FloatToInt(d.x - left), g_FloatToInt(d.y - top));
        }

        std::vector<cv::Point> approx;
        // A tolerance of 1.0 here is 100 in the caller's units.
        cv::approxPolyDP(poly, approx, 1.0, closed != 0);
        if (approx.size() < 3) {
            AppendAll(in, out);
            return 1;
        }
        // Read before RemoveAll, since in and out may be one list.
        const CTPoint last = in.GetTail();
        out.RemoveAll();
        for (const cv::Point& p : approx) {
            CTPoint t(g_FloatToInt((p.x + (double)left) * 100.0), g_FloatToInt((p.y + (double)top) * 100.0));
            t.bSelect = last.bSelect;
            t.nType = last.nType;
            out.AddTail(t);
        }
    } catch (CException* e) {
        // An export lets nothing escape; what was appended so far stays.
        e->Delete();
    } catch (...) {
    }
    return 1;
}
