#include "towel.h"

#include <cmath>

#include "outline_services.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "toothbrush.h"

namespace plorwin {

namespace {

constexpr double kTiny = 1e-6;
constexpr double kPi = 3.141592653589793;

void AddCut(CList<CTPoint, CTPoint>& path, CTPoint from, CTPoint to, double step) {
    CList<CTPoint, CTPoint> inner;
    g_AddTowelLoop(from, to, inner, step);
    path.AddTail(&inner);
}

// One layer: the row regions, their paths, and every region's path as stitches.
void SewLayer(OWNED_REGION_INFOS& regions, double step, CList<CStitchPos, CStitchPos>& out) {
    g_BuildTowelLoops(regions, step);
    while (!regions.IsEmpty()) {
        CRegionInfoData* r = regions.RemoveHead();
        CList<CTPoint, CTPoint> path;
        path.AddTail(&r->Path);
        delete r;
        g_AppendPointsAsStitches(path, out);
    }
}

}  // namespace

void g_AddTowelLoop(CTPoint from, CTPoint to, CList<CTPoint, CTPoint>& out, double step) {
    out.RemoveAll();
    if (!(step > kTiny) || !std::isfinite(step)) return;
    const double d = g_DistOfTwoPoint(from, to);
    const double pieces = d / step;
    if (!(pieces >= 2.0)) return;
    const long n = (long)std::min(pieces, 1e7);  // a step this small against the segment is no step
    for (long i = 1; i < n; ++i) {
        CTPoint p;
        g_GetLineInnerPoint(from, to, p, d * (double)i / (double)n);
        out.AddTail(p);
    }
}

void g_BuildTowelLoops(CList<CRegionInfoData*>& regions, double step) {
    for (POSITION p = regions.GetHeadPosition(); p;) {
        CRegionInfoData* r = regions.GetNext(p);
        if (r->Mode != 0 || r->Rows.IsEmpty()) continue;
        CTPoint current;
        int k = 0;
        for (POSITION q = r->Rows.GetHeadPosition(); q;) {
            const CDirectLineData* row = r->Rows.GetNext(q);
            ++k;
            if (k == 1) {
                r->Path.AddTail(row->First);
                AddCut(r->Path, row->First, row->Second, step);
                current = row->Second;
                continue;
            }
            // Even rows go back from their second end, odd ones forward from their first.
            const CTPoint near = k % 2 == 0 ? row->Second : row->First;
            const CTPoint far = k % 2 == 0 ? row->First : row->Second;
            r->Path.AddTail(current);
            AddCut(r->Path, current, near, step);
            r->Path.AddTail(near);
            AddCut(r->Path, near, far, step);
            current = far;
        }
        r->Path.AddTail(current);
    }
}

void g_CreateTowelStitch(CTypedPtrList<CObList, CComplexline*>& lines, CStitchFillType& fill, CTPoint dirStart,
                         CTPoint dirEnd, CTPoint start, CTPoint end, CList<CStitchPos, CStitchPos>& out) {
    if (lines.IsEmpty()) return;
    const int* v = fill.m_Towel.m_nValue;
    const double spacing = v[1] / 10.0;
    const double step = v[2] * 10.0;
    const double shorten = v[4] * 10.0;

    OWNED_COMPLEX_LINES work;
    g_CopyComplexLines(lines, work);

    CList<CStitchPos, CStitchPos> made;
    {
        OWNED_REGION_INFOS first;
        g_RegionInfoFromOutlines(dirStart, dirEnd, start, end, spacing, work, first);
        SewLayer(first, step, made);
    }

    CTPoint turned = dirEnd;
    g_RotationPoint(dirStart, turned, kPi * 90 / 180);
    OWNED_REGION_INFOS second;
    g_RegionInfoFromOutlines(dirStart, turned, start, end, spacing, work, second);
    for (POSITION p = second.GetHeadPosition(); p;) {
        CRegionInfoData* r = second.GetNext(p);
        for (POSITION q = r->Rows.GetHeadPosition(); q;) {
            const POSITION at = q;
            CDirectLineData* row = r->Rows.GetNext(q);
            // Shortened by half its length or more, a row would turn round and leave the outline.
            if (shorten * 2 >= g_DistOfTwoPoint(row->First, row->Second)) {
                r->Rows.RemoveAt(at);
                delete row;
                continue;
            }
            if (shorten != 0) g_ExtrendLine(row->First, row->Second, -shorten, -shorten);
        }
    }
    SewLayer(second, step, made);
    out.AddTail(&made);
}

}  // namespace plorwin
