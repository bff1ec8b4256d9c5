// Outline services on the editor's points and the kernel's double points: offsetting and
// uniting closed outlines, conversions to stitches, restarting an outline at a point.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "common/records.h"
#include "common/tpoint.h"

#include <memory>
#include <vector>

namespace plorwin {

// The first outline of the offset by delta (design units); out empty when nothing is left.
void g_OffsetOutline(const CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out, double delta);
// The same on kernel units (x 100 into design units and back).
void g_OffsetDPointOutline(const CList<dPOINT>& in, CList<dPOINT>& out, double delta);
// The first outline of the union, closed; out empty when the union is empty.
void g_UniteOutlines(const CList<CTPoint, CTPoint>& a, const CList<CTPoint, CTPoint>& b,
                     CList<CTPoint, CTPoint>& out);
void g_AppendPointsAsStitches(const CList<CTPoint, CTPoint>& points, CList<CStitchPos, CStitchPos>& out);
// out = the closed outline restarted at its point nearest to point. The outline gets a copy of
// its first point at its end.
void g_RestartOutlineAtPoint(const CTPoint& point, CList<CTPoint, CTPoint>& outline, CList<CTPoint, CTPoint>& out);

struct OUTLINE_EDGES;
struct CLEAR_CELLS;
// Closed outlines as plain corner points (each flattened, not closed twice); lines whose hole
// byte is neither 0 nor 1 are left out. Edges carries the edges filed by height when
// g_FlattenOutlines made the outlines; the tests below use it only while the rings are the ones it
// was made from, and walk every edge otherwise. Clear, when g_FileClearCells made it for these
// edges, lets g_RunStaysInside answer a run that lies well inside at once.
struct FLAT_OUTLINES : std::vector<std::vector<CTPoint>> {
    using std::vector<std::vector<CTPoint>>::vector;
    std::shared_ptr<const OUTLINE_EDGES> Edges;
    std::shared_ptr<const CLEAR_CELLS> Clear;
};
void g_FlattenOutlines(CTypedPtrList<CObList, CComplexline*>& lines, FLAT_OUTLINES& out);
// Lays a grid of about `cells` cells over the outlines and marks the cells that lie inside them
// and clear of every edge; worth it when many runs are to be tested. Nothing without filed edges.
void g_FileClearCells(FLAT_OUTLINES& outlines, size_t cells);
// The nearest point q of segment ab to p, and its distance.
double g_NearestPointOnSegment(const CTPoint& a, const CTPoint& b, double px, double py, double& qx, double& qy);
// Whether the straight run from a to b stays inside the outlines (even-odd over all of them) or
// within stray of one of them.
bool g_RunStaysInside(const CTPoint& a, const CTPoint& b, const FLAT_OUTLINES& outlines, double stray);
// g_RunStaysInside for the run from at[i] to at[i + 1] wherever test[i] is set: inside[i] is 1
// or 0 there and -1 elsewhere.
void g_RunsStayInside(const std::vector<CTPoint>& at, const std::vector<char>& test, const FLAT_OUTLINES& outlines,
                      double stray, std::vector<signed char>& inside);
// Whether p lies inside the outlines (even-odd) or within stray of one of them.
bool g_PointNearOutlines(double px, double py, const FLAT_OUTLINES& outlines, double stray);
// The shortest way from a to b that keeps at least margin inside the outlines (even-odd over all
// of them) between its ends, as corner points from a to b, both included; empty when the inset
// region does not join the two (a neck narrower than twice the margin) or is too large to search.
std::vector<CTPoint> g_ShortestWayInside(CTPoint a, CTPoint b, const FLAT_OUTLINES& outlines, double margin);
// Every point farther than stray outside the outlines moves to the nearest point margin inside
// them; a region that the margin leaves empty moves nothing.
void g_PullPointsInside(std::vector<CTPoint>& points, const FLAT_OUTLINES& outlines, double stray, double margin);

}  // namespace plorwin
