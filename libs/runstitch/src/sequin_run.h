// The sequin run: positions along the path, the sequin point lists, the tack figures of the
// standard and custom families, the three drivers and the engine behind the export.
// Lengths are path units (tenths of a millimetre) unless said otherwise.
#pragma once

#include <vector>

#include "runstitch_internal.h"

class CStitchOutlineType;
class CSequinInfo;

namespace dravik {

// One entry of the expanded custom sequence (count is always 1 there).
struct CustomSequin {
    BYTE bCode = 0;
    int nCount = 1;
};

typedef CList<SEQUIN_PT> CSequinPtList;

// ---- shared small helpers ---------------------------------------------------------------------

inline dPOINT CentreOf(const SEQUIN_PT& p) { return dPOINT(p.stitch.x, p.stitch.y); }
inline bool IsSequinPt(const SEQUIN_PT& p) { return g_GetStitchCode(p.stitch) != 0; }
inline double DistXY(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }
// A tack stitch (type 0, code 0, mark 1) at a position slot or at a point's centre.
inline STITCH_PT Tack(const STITCH_PT& slot) { return RunStitchAt(slot.x, slot.y); }
inline STITCH_PT TackAtCentre(const SEQUIN_PT& p) { return RunStitchAt(p.stitch.x, p.stitch.y); }
inline STITCH_PT TackMid(const STITCH_PT& a, const STITCH_PT& b) { return RunStitchAt((a.x + b.x) / 2, (a.y + b.y) / 2); }
// The point's own stitch with its code cleared: back at the centre without a drop.
inline STITCH_PT Returned(const SEQUIN_PT& p) {
    STITCH_PT s = p.stitch;
    g_SetStitchCode(s, 0);
    return s;
}
// Clear of the last stitch: the list is empty or the point lies more than 3.0 from its tail.
inline bool ClearOfLast(const CList<STITCH_PT>& out, double x, double y) {
    if (out.IsEmpty()) return true;
    const STITCH_PT& l = out.GetTail();
    return DistXY(l.x, l.y, x, y) > 3.0;
}
inline bool ClearOfLast(const CList<STITCH_PT>& out, const STITCH_PT& s) { return ClearOfLast(out, s.x, s.y); }
// A sequin or run point at p: both neighbours p itself, stitch at p with the code.
SEQUIN_PT MakeSequinPt(const dPOINT& p, BYTE code, double size);
// The allowance beside a sequin of size z for a tack style of kind 30 or 31 (custom runs use
// kind 30's table).
double SequinAllowance(BYTE style, int kind, double z, double T);
// The in and out points of the point at index i of v, the point after it standing in for the
// following sequin (none after the last).
void SequinInOut(const std::vector<SEQUIN_PT>& v, size_t i, double s, double T, STITCH_PT pos[2]);

// ---- positions --------------------------------------------------------------------------------

void g_PlaceSequinPositions(BYTE mode, BYTE split, double spacing, double size, CList<dPOINT>& positions,
                            const CList<dPOINT>& path, BYTE closed);
void g_PlaceSequinPositionsOnPiece(BYTE mode, double size, CList<dPOINT>& positions, const CList<dPOINT>& piece,
                                   BYTE closed, double spacing);
void g_StepSequinPositions(const CList<dPOINT>& piece, int count, double step, double size,
                           CList<dPOINT>& positions);

// ---- point lists ------------------------------------------------------------------------------

int g_TrimSequinSection(const CList<dPOINT>& section, CList<dPOINT>& trimmed, double allowance);
void g_BuildSequinPointsKind30(BYTE code, double runLen, double allowance, CSequinPtList& points,
                               const CList<dPOINT>& positions, BYTE closed);
void g_BuildSequinPointsKind31(BYTE code, double runLen, double allowance, CSequinPtList& points,
                               const CList<dPOINT>& path, BYTE closed);
void g_LinkSequinPoints(BYTE closed, CSequinPtList& points, double distance);

// ---- standard figures -------------------------------------------------------------------------

void g_TackSequinSpokesKind30(const CSequinPtList& pts, BYTE variant, double angle, double size, double T,
                              BYTE closed, CList<STITCH_PT>& out);
void g_TackSequinSpokesKind31(const CSequinPtList& pts, BYTE variant, double angle, double size, double T,
                              CList<STITCH_PT>& out);
void g_TackSequinStyle23Or24Kind30(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                                   CList<STITCH_PT>& out);
void g_TackSequinStyle23Or24Kind31(const CSequinPtList& pts, BYTE flag, double T, double size,
                                   CList<STITCH_PT>& out);

void g_TackSequinChainKind30(const CSequinPtList& pts, BYTE variant, BYTE sub, double size, double T, BYTE closed,
                             CList<STITCH_PT>& out);
void g_TackSequinChainKind31(const CSequinPtList& pts, BYTE variant, BYTE sub, double size, double T,
                             CList<STITCH_PT>& out);
void g_TackSequinChainStyle8Kind30(const CSequinPtList& pts, double T, BYTE closed, double size, CList<STITCH_PT>& out);
void g_TackSequinChainStyle9Kind30(const CSequinPtList& pts, double T, BYTE closed, double size, CList<STITCH_PT>& out);
void g_TackSequinChainStyle10Kind30(const CSequinPtList& pts, double T, BYTE closed, double size,
                                    CList<STITCH_PT>& out);
void g_TackSequinChainStyle11Kind30(const CSequinPtList& pts, double T, BYTE closed, double size,
                                    CList<STITCH_PT>& out);
void g_TackSequinChainStyle12Kind30(const CSequinPtList& pts, double T, BYTE closed, double size,
                                    CList<STITCH_PT>& out);
void g_TackSequinChainStyle8Kind31(const CSequinPtList& pts, double T, double size, CList<STITCH_PT>& out);
void g_TackSequinChainStyle9Kind31(const CSequinPtList& pts, double T, double size, CList<STITCH_PT>& out);
void g_TackSequinChainStyle10Kind31(const CSequinPtList& pts, double T, double size, CList<STITCH_PT>& out);
void g_TackSequinChainStyle11Kind31(const CSequinPtList& pts, double T, double size, CList<STITCH_PT>& out);
void g_TackSequinChainStyle12Kind31(const CSequinPtList& pts, double T, double size, CList<STITCH_PT>& out);

void g_TackSequinBarKind30(const CSequinPtList& pts, BYTE mirror, double angle, double size, double T, BYTE closed,
                           CList<STITCH_PT>& out);
void g_TackSequinBarKind31(const CSequinPtList& pts, BYTE mirror, double angle, double size, double T, BYTE closed,
                           CList<STITCH_PT>& out);
void g_TackSequinBarForwardKind30(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                  CList<STITCH_PT>& out);
void g_TackSequinBarMirroredKind30(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                   CList<STITCH_PT>& out);
void g_TackSequinBarForwardKind31(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                  CList<STITCH_PT>& out);
void g_TackSequinBarMirroredKind31(const CSequinPtList& pts, double angle, double size, double T, BYTE closed,
                                   CList<STITCH_PT>& out);
void g_TackSequinStyle25Or26(BYTE flag, double T, CList<STITCH_PT>& out, const CSequinPtList& pts, BYTE closed,
                             double size);

void g_TackSequinStyle19To22Kind30(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                                   CList<STITCH_PT>& out);
void g_TackSequinStyle19To22Kind31(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                                   CList<STITCH_PT>& out);
void g_TackSequinStyle27Or28(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, double size,
                             CList<STITCH_PT>& out);
void g_TackSequinStyle29(const CSequinPtList& pts, double A, double B, double size, double T, CList<STITCH_PT>& out);

// ---- figure cores (one size for the run, or each point's own) ----------------------------------

// What a figure core needs besides its own arguments: the run's size L or, with own set, the
// size in each point's record.
struct SizeRule {
    double L = 0.0;
    bool own = false;
    double Of(const SEQUIN_PT& p) const { return own ? p.dSize : L; }
};
// closingRule: kind 30's entry/exit replacement on a closed path; kind31: kind 31's changes.
void TackSpokes(const std::vector<SEQUIN_PT>& v, BYTE variant, double angle, SizeRule sz, double T, bool closingRule,
                bool kind31, CList<STITCH_PT>& out);
void TackAlternatingSpokes(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closingRule,
                           CList<STITCH_PT>& out);
void TackChain(const std::vector<SEQUIN_PT>& v, int style, SizeRule sz, double T, bool closingRule, bool kind31,
               CList<STITCH_PT>& out);
void TackBar(const std::vector<SEQUIN_PT>& v, bool mirrored, double angle, SizeRule sz, double T, bool closed,
             bool kind31, CList<STITCH_PT>& out);
void TackCross(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closed, CList<STITCH_PT>& out);
void TackTriangle(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closed, bool kind31,
                  CList<STITCH_PT>& out);
void TackZigzag(const std::vector<SEQUIN_PT>& v, BYTE flag, SizeRule sz, double T, bool closed,
                CList<STITCH_PT>& out);
void TackRing(const std::vector<SEQUIN_PT>& v, double A, double B, SizeRule sz, double T, CList<STITCH_PT>& out);

// ---- custom family ----------------------------------------------------------------------------

void g_BuildCustomSequinList(const SEQUIN_PARAM& setting, CList<CustomSequin>& list);
void g_BuildCustomSequinSizes(const SEQUIN_PARAM& setting, const CList<CustomSequin>& list, CList<double>& sizes);
double g_GetLargestCustomSequinSize(const CList<double>& sizes);
int g_TrimCustomSequinSection(const CList<dPOINT>& section, CList<dPOINT>& trimmed, double front, double back);
void g_BuildCustomSequinPointsKind30(BYTE style, double T, const CList<double>& sizes,
                                     const CList<CustomSequin>& list, CSequinPtList& points,
                                     const CList<dPOINT>& positions, BYTE closed, double runLen);
void g_BuildCustomSequinPointsKind31(BYTE style, double T, const CList<double>& sizes,
                                     const CList<CustomSequin>& list, CSequinPtList& points,
                                     const CList<dPOINT>& path, BYTE closed, double runLen);
void g_LinkCustomSequinPointsKind30(BYTE closed, CSequinPtList& points);
void g_LinkCustomSequinPointsKind31(BYTE closed, CSequinPtList& points);
void g_CustomSequinRunKind30(const CList<dPOINT>& path, BYTE closed, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out);
void g_CustomSequinRunKind31(const CList<dPOINT>& path, BYTE closed, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out);

void g_TackCustomSequinSpokes(const CSequinPtList& pts, BYTE variant, double angle, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinChain(const CSequinPtList& pts, BYTE variant, BYTE sub, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinChainStyle8(const CSequinPtList& pts, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinChainStyle9(const CSequinPtList& pts, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinChainStyle10(const CSequinPtList& pts, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinChainStyle11(const CSequinPtList& pts, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinChainStyle12(const CSequinPtList& pts, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinBar(const CSequinPtList& pts, BYTE mirror, double angle, double T, BYTE closed,
                           CList<STITCH_PT>& out);
void g_TackCustomSequinBarForward(const CSequinPtList& pts, double angle, double T, BYTE closed,
                                  CList<STITCH_PT>& out);
void g_TackCustomSequinBarMirrored(const CSequinPtList& pts, double angle, double T, BYTE closed,
                                   CList<STITCH_PT>& out);
void g_TackCustomSequinStyle19To22(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, CList<STITCH_PT>& out);
void g_TackCustomSequinStyle23Or24(const CSequinPtList& pts, BYTE flag, double T, CList<STITCH_PT>& out);
void g_TackCustomSequinStyle25Or26(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, CList<STITCH_PT>& out);
void g_TackCustomSequinStyle27Or28(const CSequinPtList& pts, BYTE flag, double T, BYTE closed, CList<STITCH_PT>& out);
void g_TackCustomSequinStyle29(const CSequinPtList& pts, double A, double B, double T, CList<STITCH_PT>& out);

// ---- figure choice ----------------------------------------------------------------------------

enum class SequinFamily { Kind30, Kind31, Custom };
// The tack figure of the setting's style (1 to 29; above 29 style 1, nothing for kind 31).
void TackByStyle(SequinFamily family, const CSequinPtList& pts, const SEQUIN_PARAM& setting, double L, double T,
                 BYTE closed, CList<STITCH_PT>& out);
// A stitch at the exit point of the list's last point when it is a sequin (no sequin after it).
void AddExitOfLast(const CSequinPtList& pts, double size, double T, CList<STITCH_PT>& out);

// ---- drivers and engine -----------------------------------------------------------------------

void g_CreateSequinRunKind30(const CList<dPOINT>& path, const FILL_REGION& region, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out);
void g_CreateSequinRunKind31(const CList<dPOINT>& path, const FILL_REGION& region, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out);
void g_CreateSequinRunKind32(const CList<dPOINT>& path, BYTE maxLen, BYTE splitLen, CList<STITCH_PT>& out);
// The sequin setting from the outline's sequin run record and the fifteen-entry table.
void g_FillSequinParam(const CStitchOutlineType& outline, const CSequinInfo* table, SEQUIN_PARAM& setting);
// Always 0, also when stitches were made.
int g_GenerateSequinRun(const CList<dPOINT>& path, FILL_REGION& region, const CStitchOutlineType& outline, int kind,
                        const CSequinInfo* table, CList<STITCH_PT>& out);

bool NextSequinSection(const std::vector<dPOINT>& v, size_t i, bool closed, CList<dPOINT>& section, size_t& j,
                       bool& closedByCurve);

}  // namespace dravik
