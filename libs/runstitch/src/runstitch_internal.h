// The run library's own routines. Nothing here is exported: the library shows only its entry
// points (dravik/runstitch.h). Points are dPOINT and stitches STITCH_PT, in tenths of a millimetre.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "afx.h"
#include "common/kernelguard.h"
#include "common/stitchkernel.h"
#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "common/tpoint.h"

class CStitchOutlineType;
class CStitchEffect;

namespace dravik {

constexpr double kPi = 3.14159265358979323846;

// Second byte of a resampled point that starts a path piece: a path vertex for the offset and
// repeat passes. It never reaches a stitch.
constexpr BYTE kVertexMark = 100;

// A length that can divide a path: finite and above 1e-6. Anything else divides nothing.
inline bool UsableLength(double v) { return std::isfinite(v) && v > 1e-6; }

// An ordinary running stitch (type 0, mark 1, every other byte 0).
inline STITCH_PT RunStitchAt(double x, double y) { return STITCH_PT(x, y, 0, 1); }

template <class T>
std::vector<T> ToVector(const CList<T>& list) {
    std::vector<T> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

// One point of a sequin run between placement and tack figure.
struct SEQUIN_PT {
    dPOINT ptPrev;
    dPOINT ptNext;
    STITCH_PT stitch{0.0, 0.0, 0, 1};
    double dSize = 0.0;
};

// ---- geometry ---------------------------------------------------------------------------------

// Direction of P to Q in [0, 2pi); -1 when the two points coincide within 1e-6.
double g_GetDirAngle(double px, double py, double qx, double qy);
// Direction of V to A minus direction of V to B, in (-pi, pi].
double g_GetTurnAngle(const dPOINT& V, const dPOINT& A, const dPOINT& B);
void g_MirrorPtAboutLine(const dPOINT& L1, const dPOINT& L2, const dPOINT& X, dPOINT& out);

// The line a x + b y + c = 0.
struct LINE_EQ {
    double a = 0.0, b = 0.0, c = 0.0;
};
// The line shifted by d to the side that the reference point and the flag choose; b >= 0.
LINE_EQ& g_OffsetLineEquation(LINE_EQ& out, double a, double b, double c, double x, double y, BYTE flag, double d);
// Distance of X to the line through A and B (to B when A and B are closer than 1).
void g_DistPtToLine(const dPOINT* X, const dPOINT* A, const dPOINT* B, double& out);
double g_GetDPointListLength(const CList<dPOINT>& list);
// Rough path length: a cubic P0 C1 C2 P3 counts as |P0 C2| + |C2 P3|. Returns 0.
int g_GetCurvePathLength(const CList<dPOINT>& list, double& out);
// x and y of pt := the point at length s along the polyline; false (pt unchanged) past its end.
bool g_GetPtAtLengthOnPolyline(const CList<dPOINT>& list, double s, dPOINT& pt);
dPOINT g_CubicPointAt(const dPOINT* c, double t);
// The first of t = 1/1000 ... 1 at which the cubic c[0..3] passes closer than r to X.
bool g_FindBezierParamNearPt(const dPOINT* c, const dPOINT& X, double r, double* t);

// ---- list transforms --------------------------------------------------------------------------

void g_AppendDPointListAll(const CList<dPOINT>& source, CList<dPOINT>& target);
// One running stitch per point; a corner point (first byte 4) gives code 5.
void g_DPointListToRunStitches(const CList<dPOINT>& source, CList<STITCH_PT>& target);
void g_CopySequinPtPoints(const SEQUIN_PT& source, SEQUIN_PT& target);
void g_ScaleStitchList(const CList<STITCH_PT>& source, CList<STITCH_PT>& target, double f);
// Every stitch turned to the direction of A to B and moved by P.
void g_PlaceStitchListOnSegment(dPOINT A, dPOINT B, dPOINT P, const CList<STITCH_PT>& source,
                                CList<STITCH_PT>& target);
void g_PlaceDPointListOnSegment(dPOINT A, dPOINT B, dPOINT P, const CList<dPOINT>& source, CList<dPOINT>& target);
void g_MirrorStitchList(CList<STITCH_PT>& list, int reverse, dPOINT L1, dPOINT L2);
// Scaled into a W by H box whose left edge is x = 0 and whose middle is y = 0.
void g_FitStitchListToBox(const CList<STITCH_PT>& source, CList<STITCH_PT>& target, double W, double H);

// ---- resampling -------------------------------------------------------------------------------

// Every piece (straight segment or cubic chain) divided into equal steps; piece ends are kept.
void g_ResamplePathBySegments(CList<dPOINT>& out, double step, const CList<dPOINT>& path);
// Steps that change evenly between a and b along the whole path (modes 1-4); mode 0 as by segments
// at step b.
void g_ResamplePathGraded(const CList<dPOINT>& path, double a, double b, BYTE mode, CList<dPOINT>& out);
// Straight pieces at the step, cubic pieces by g_BezierToPolylineAdaptive; joints once.
void g_ResampleCurvePolyline(const CList<dPOINT>& in, CList<dPOINT>& out, double step, double limit, double tol);

// ---- adaptive Bezier flattening ---------------------------------------------------------------

double g_GetBezierMidDeviation(const dPOINT* c);
POSITION g_HalveBezierIntoList(const dPOINT* c, CList<dPOINT>& chain, POSITION pos);
void g_SplitBezierAtFarthestPt(const dPOINT* c, CList<dPOINT>& chain, POSITION pos);
bool g_SplitBezierRecAtT(const dPOINT* c, dPOINT* split, double t);
void g_BezierToPolylineAdaptive(double e, CList<dPOINT>& chain, CList<dPOINT>& out, double Lmax, double Lmin);

// ---- sequin path and figures ------------------------------------------------------------------

// Inserts point where it lies on the path within tol, keeping the path's shape; 1 when inserted.
int g_InsertPointOnPath(CList<CTPoint, CTPoint>& path, int closed, double tol, CTPoint point);

inline double SequinOuterSize(const SEQUIN_PARAM& p, int k) { return p.aSequins[k].dOuter; }
inline double SequinInnerSize(const SEQUIN_PARAM& p, int k) { return p.aSequins[k].dInner; }
inline BYTE SequinRunCode(const SEQUIN_PARAM& p) { return p.bCode; }

double g_GetRunSequinSize(const SEQUIN_PARAM& setting);
double g_GetSequinSizeOfCode(const SEQUIN_PARAM& setting, BYTE code);
int g_DivideSegmentToStitches(const dPOINT& A, const dPOINT& B, CList<STITCH_PT>& list, double step);
void g_GetSpokeTackPositions(const dPOINT& P, const dPOINT& N, const dPOINT& C, double d, STITCH_PT* pos,
                             double angle, double s);
void g_GetInOutTackPositions(const SEQUIN_PT* pair, STITCH_PT* pos, double s, double d);
void g_GetCrossTackPositions(double angle, const SEQUIN_PT& sp, STITCH_PT* pos, double s, double d);
void g_GetTriangleTackPositions(const dPOINT& P, const dPOINT& N, const dPOINT& C, double d, BYTE flag,
                                STITCH_PT* pos, double s);
void g_GetDiagonalTackPositions(const SEQUIN_PT* prev, BYTE flag, BYTE alternation, STITCH_PT* pos, double s,
                                double d, const SEQUIN_PT* next, const SEQUIN_PT* cur);
void g_BuildRingTackStitches(const dPOINT& P, const dPOINT& N, const dPOINT& C, double L, STITCH_PT* pos,
                             CList<STITCH_PT>& list, double s, double d, double h);

// ---- run path preparation ---------------------------------------------------------------------

double g_NearestPointOnSegment(const dPOINT& A, const dPOINT& B, const dPOINT& P, dPOINT& foot);
double g_NearestPointOnPolyline(const CList<dPOINT>& poly, const dPOINT& P, dPOINT& foot);
double g_NearestPointOnPolylineAt(const dPOINT& P, const CList<dPOINT>& poly, dPOINT& foot, POSITION& pos);
double g_NearestSegmentOfPolyline(const dPOINT& P, const CList<dPOINT>& poly, dPOINT& foot, POSITION& pos,
                                  double& segLen);
int g_InsertPointIntoCurvePath(const dPOINT& point, CList<dPOINT>& list, BYTE closed, POSITION& pos);
void g_FixCurveStartFlags(CList<dPOINT>& list, POSITION first, POSITION last);
// P turned about C by minus the angle.
void g_RotatePointByMinusAngle(const dPOINT& C, dPOINT& P, double angle);
void g_PrepareRunPath(const CList<dPOINT>& path, BYTE closed, const dPOINT& start, const dPOINT& end, int& rotated,
                      double& startSegLen, CList<dPOINT>& prepared);

// An open path as it is, or reversed when its last point is nearer the start point.
void g_AppendOpenPathFromStart(const CList<dPOINT>& path, const dPOINT& start, CList<dPOINT>& prepared);
// A closed ring reversed when the end point lies on the longer way round.
void g_TurnRingTowardEnd(CList<dPOINT>& prepared, const dPOINT& end);

// ---- outline runs: motif run, return stitch, rope -----------------------------------------------

void g_PrepareOutlinePath(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end,
                          CList<dPOINT>& prepared);
// Travel stitches around a finished figure, so that it begins near start and ends near end.
void g_AddTravelStitches(CList<STITCH_PT>& stitches, BYTE closed, const dPOINT& start, const dPOINT& end);
// g_ResamplePolylineByStep with the first and last point keeping their marker bytes.
void g_ResampleSectionByStep(const CList<dPOINT>& section, double step, CList<dPOINT>& out);

void g_OffsetSegmentBothSides(const dPOINT& a, const dPOINT& b, double distance, dPOINT out[4]);
void g_BuildRopeStitches(const CList<dPOINT>& points, const STITCH_PARAM& sp, CList<dPOINT>& rope);
void g_BuildRopeSections(const CList<dPOINT>& prepared, BYTE closed, const STITCH_PARAM& sp, CList<dPOINT>& rope);
void g_CreateRopeRun(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end, const STITCH_PARAM& sp,
                     CList<STITCH_PT>& out);

void g_BuildReturnStitches(CList<dPOINT>& pieces, int count, double thickness, double overlap);
void g_BuildReturnSections(const CList<dPOINT>& prepared, const STITCH_PARAM& sp, CList<dPOINT>& points);
void g_CreateReturnRun(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end, const STITCH_PARAM& sp,
                       CList<STITCH_PT>& out);

void g_SplitLongMotifStitches(CList<STITCH_PT>& motif, double maxLen);
void g_BuildMotifJump(const STITCH_PT& A, const STITCH_PT& B, const FILL_PARAM& fp, CList<STITCH_PT>& jumps);
void g_PlaceMotifsAlongPath(const CList<dPOINT>& prepared, const STITCH_PARAM& sp, const FILL_PARAM& fp,
                            CList<STITCH_PT>& out);
void g_CreateMotifRun(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end, const FILL_PARAM& fp,
                      const STITCH_PARAM& sp, CList<STITCH_PT>& out);

// ---- run and triple run -----------------------------------------------------------------------

double g_NextRandomInRange(double& value, double x, double lo, double hi, double coefficient);
void g_OffsetRunPoints(const CList<dPOINT>& in, const STITCH_PARAM& sp, CList<dPOINT>& out);
void g_RepeatRunPasses(const CList<dPOINT>& path, const STITCH_PARAM& sp, CList<dPOINT>& passes);
void g_ResampleRunPath(const CList<dPOINT>& prepared, double len, BYTE variable, double minLen, double chord,
                       CList<dPOINT>& resampled);
void g_SplitOverlongStitches(CList<STITCH_PT>& stitches, double maxLen, double refLen, BYTE measureFlag);
void g_MakeRunStitches(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out);
void g_RepeatRunSegments(CList<dPOINT>& list, BYTE interval, BYTE repeatCount);
void g_MakeTripleRunStitches(const dPOINT& start, const dPOINT& end, BYTE closed, STITCH_PARAM& sp,
                             CList<STITCH_PT>& out, const CList<dPOINT>& path);

// ---- dispatch ---------------------------------------------------------------------------------

typedef void (*RunEngine)(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out);
extern const RunEngine g_RunEngines[5];

void g_ConvertMotifStitches(const CList<CStitchPos, CStitchPos>& motif, CList<STITCH_PT>& out);
void g_LoadRunMotif(const CString& folder, const CString& name, CList<STITCH_PT>& out);
void g_FillRunBlock(const CStitchOutlineType& outline, int maxStitch, STITCH_PARAM& sp);
int g_DispatchRunStitch(const CList<dPOINT>& path, int maxStitch, FILL_REGION& region,
                        const CStitchOutlineType& outline, const CStitchEffect* effect, CList<STITCH_PT>& out);

}  // namespace dravik
