// The offset engine: closed rings moved by a signed distance, repeated, split where they cross
// themselves and optionally linked into spirals; open lines moved sideways. Internal to the library.
//
// Points are dPOINT in the unit of the caller's converted points. The engine keeps its tables in
// vectors sized to the ring at hand, so no input can overrun them.
#pragma once

#include <cstdint>
#include <vector>

#include "afx.h"
#include "common/tpoint.h"

// The engines' tolerance.
constexpr double kOffsetTol = 1e-6;

// Within the tolerance in x and in y.
inline bool OffsetNear(double ax, double ay, double bx, double by) {
    return (ax - bx < kOffsetTol && bx - ax < kOffsetTol) && (ay - by < kOffsetTol && by - ay < kOffsetTol);
}

// The engine's own settings, built by the exports.
struct OffsetSettings {
    int nRings = 1;                                  // rings per run
    BYTE nMode = 0;                                  // 0 one distance, 1 stepped distances
    int bSpiral = 0;                                 // link closed rings into spirals
    int bSlotOn[8] = {1, 0, 0, 0, 0, 0, 0, 0};       // stepped distances enabled
    double dDistance = 2.0;                          // x10 in the engine
    double dSlot[8] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    BYTE nOrder = 0;                                 // 0 outside in, 1 inside out
    BYTE nOpenEnd = 0;                               // 0 trim open offsets at the chord
};

// One result: the ring or piece number and its points (a closed ring repeats its first point).
struct OffsetOutline {
    int id = 0;
    std::vector<dPOINT> pts;
};
using OffsetOutlines = std::vector<OffsetOutline>;

struct RingVertex {
    double x = -1.0;
    double y = -1.0;
    BYTE kind = 0;        // node kind of the source point; 1 on spike-cap points
    int32_t next = -1;    // -1: free record
    int32_t prev = -1;
    int32_t source = 0;   // work table: the vertex this point was made from
    bool Linked() const { return next >= 0 && prev >= 0; }
};

struct RingCrossing {
    double x = 0.0;
    double y = 0.0;
    int32_t first = -1;   // the two work records carrying the crossing
    int32_t second = -1;
};

// Orientation at the top vertex: positive for a counter-clockwise list with y up; 0 when empty or
// when no point lies away from the top vertex.
double OffsetTopTurnValue(const std::vector<dPOINT>& pts);

// Starts a closed list (last point repeats the first) at the end of its longest hull edge.
void RotateToHullEdge(std::vector<dPOINT>& pts);

class OffsetEngine {
public:
    OffsetEngine() { Reset(); }

    void Reset();
    void Release();

    // Offsets in (closed: last point repeats the first) by the settings; results appended to out.
    void Offset(const std::vector<dPOINT>& in, OffsetOutlines& out, OffsetSettings settings, bool closed);

    // The exports' split of a closed input at its self-crossings (distance and orientation 0).
    // Returns true when it crossed itself; the kept pieces are appended to pieces.
    bool SplitInput(const std::vector<dPOINT>& ring, std::vector<std::vector<dPOINT>>& pieces);

    // Closed rings.
    void LoadRing(const std::vector<dPOINT>& pts, bool forward);
    void OffsetRings(double d, OffsetOutlines& out, int count);
    bool OffsetRingOnce(double d);
    void GetRingLimits(int n, double& largest, double& smallest) const;

    // Clean-up.
    bool SplitRing(std::vector<std::vector<dPOINT>>& pieces);
    bool InsertCrossing(int limit, double px, double py, int a, int b);
    // Drops pieces that only enclose others; no pieces when the work budget runs out.
    void FilterPieces(std::vector<std::vector<dPOINT>>& pieces);
    void LinkSpiral(OffsetOutlines& rings) const;

    // Open lines.
    void OffsetPolyline(double d, OffsetOutlines& out, int count);
    bool OffsetPolylineOnce(double d);
    void GetPolylineLimits(double& largest, double& smallest) const;
    void CleanPolyline();
    bool FitPolylineEnds(const std::vector<dPOINT>& kept, const dPOINT& F, const dPOINT& L, double d);
    bool TrimAtChord();

    std::vector<RingCrossing> m_cross;   // crossings of the last split
    std::vector<RingVertex> m_work;      // offset points in the making; the split's copy
    std::vector<RingVertex> m_verts;     // the current ring
    int m_nVerts = 0;
    double m_dDistance = 0.0;            // signed distance of the current run
    double m_dOrient = 0.0;              // orientation value of the ring, zero or below
    int m_nCounter = 0;                  // numbers rings and pieces
    BYTE m_bSpiral = 0;
    std::vector<dPOINT> m_line;          // the open line
    double m_chordA = 0.0, m_chordB = 0.0, m_chordC = 0.0;
    BYTE m_bChordTrim = 0;

    // Work done, in vertices stepped, edge pairs and points tested; a run that would go on without
    // bound stops. The count carries on over every engine of one export (the caller sets it), so
    // that the export as a whole stays within the budget.
    long long m_nWork = 0;
    bool OverBudget() const;

    // What a pass costs per point, in units of one cheap step (an edge pair looked at, a point
    // tested against one edge). Passes that take several square roots and angles per point cost
    // more, so that the budget bounds the time whatever pass an input keeps busy.
    static constexpr long long kLimitsCost = 6;   // ring or line limits: bisectors and their crossings
    static constexpr long long kStepCost = 4;     // one offset step: bisector, spike test
    static constexpr long long kLineStepCost = 6; // an open line's step also fits its two ends
    static constexpr long long kCleanCost = 6;    // open-line clean-up: two lengths and a sine
    static constexpr long long kPieceCost = 10;   // a split piece's point, copied, kept and filtered
    static constexpr long long kPairCost = 3;     // a candidate edge pair, stored and tested

private:
    bool SpikeCapAt(int t, int before, int after, double r, std::vector<dPOINT>& arc) const;
};

// Spike cap shared by rings and lines. T is the offset point of corner V2 between neighbours V1 and
// V3; a0 and a1 are the directions toward the two neighbouring points. Fills arc (43 points) and
// returns true when the spike reaches farther than 2r from the corner. With checkSide, sideSign times
// the turn of the spike must be positive (a zero distance caps nothing).
bool OffsetSpikeCap(const dPOINT& T, double a0, double a1, const dPOINT& V1, const dPOINT& V2,
                    const dPOINT& V3, double r, bool checkSide, double sideSign, std::vector<dPOINT>& arc);

// Round-half-to-even conversion back to integers, clamped to the int range.
int OffsetRoundToInt(double v);
