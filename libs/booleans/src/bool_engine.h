// The polygon boolean engine: two outlines in linked vertex tables, their crossings spliced into
// both, the crossings paired, and the traced results emitted as OUTLINE records. One Rl lives for
// one export call. Coordinates are doubles in the caller's unit; the tolerance is 1e-6.
//
// Internal to the library (hidden); see shape_helpers.h for how the tests reach it.
#pragma once

#include <cstdint>

#include "afx.h"
#include "common/tpoint.h"

// One entry of a point table. A free entry of an extended table: x = y = -1, kind 0xFF,
// next = prev = -1, mark 0.
struct RlVertex {
    double x;
    double y;
    uint8_t kind;   // node-kind byte of the source point
    int32_t next;   // -1 at the end of an open outline
    int32_t prev;   // -1 at the start of an open outline
    uint8_t mark;   // 1 on a crossing point
};

// One crossing found: the point and the start vertices of the two crossed edges.
struct MyInterSection {
    double x;
    double y;
    int32_t first;
    int32_t second;
    int32_t kind;  // always 1
};

// A crossing point in both extended tables; state 1 unvisited, -1 visited.
struct RlCrossLink {
    double x;
    double y;
    int32_t first;
    int32_t second;
    int32_t state;
};

// One point of a traced result.
struct RlTracePoint {
    double x;
    double y;
    uint8_t kind;
    int32_t source;  // 1 first table, 2 second table
    uint8_t end;     // 1 on the last point of an outline
};

// One result outline, shared by the boolean and offset engines. Created with new; whoever
// converts it deletes it.
struct OUTLINE {
    BYTE closed = 0;                // 1 closed outline
    BYTE reserved = 0;
    int id = 0;                     // boolean road: 1 first table, 2 second table
    BYTE flag1 = 1;
    BYTE flag2 = 1;
    dPOINT pts[3];
    int extra = 0;
    CList<dPOINT, dPOINT> points{10};
};

typedef CList<OUTLINE*, OUTLINE*> OUTLINE_LIST;
typedef CList<dPOINT, dPOINT> DPOINT_LIST;

// Orientation of a point list at its top vertex: positive for counter-clockwise with y up; 0 for
// an empty list, or when no point lies more than 1e-6 from the top vertex.
double TopTurnValue(const DPOINT_LIST& list);

class Rl {
public:
    Rl();
    virtual ~Rl();
    Rl(const Rl&) = delete;
    Rl& operator=(const Rl&) = delete;

    // Set-ups. A closed list repeats its first point at the end.
    void LoadClosedPair(DPOINT_LIST& first, DPOINT_LIST& second);
    void LoadMixedPair(DPOINT_LIST& a, bool closedA, DPOINT_LIST& b, bool closedB);
    void LoadOpenPair(DPOINT_LIST& first, DPOINT_LIST& second);

    // Building blocks.
    int ClassifyPair();                   // 1 apart, 0 crossing, -1 one within the other, -2 both open
    int FirstVertexOutside(int which);    // 1: second-table vertex outside the first ring; 0: swapped
    void FindIntersections();
    void AddIntersection(int firstEdge, int secondEdge, double x, double y);
    void InsertIntersection(RlVertex* table, int count, const double p[2], int edgeStart, int edgeEnd);
    void BuildCrossLinks();
    void EmitInputs(OUTLINE_LIST& out, int which);  // 0 first, 1 second, 2 both
    void EmitTrace(int count, OUTLINE_LIST& out);

    // Passes: two closed outlines.
    void WeldClosed(OUTLINE_LIST& out);
    void IntersectClosed(OUTLINE_LIST& out);
    void FrontBackClosed(OUTLINE_LIST& out);
    void BackFrontClosed(OUTLINE_LIST& out);
    void ExcludeClosed(OUTLINE_LIST& out);
    void FlattenClosed(OUTLINE_LIST& out);
    void DivideClosed(OUTLINE_LIST& out);
    // One closed (first table) and one open (second table).
    void WeldMixed(OUTLINE_LIST& out);
    void IntersectMixed(OUTLINE_LIST& out);
    void FrontBackMixed(OUTLINE_LIST& out);
    void BackFrontMixed(OUTLINE_LIST& out);
    void FlattenMixed(OUTLINE_LIST& out);
    void DivideMixed(OUTLINE_LIST& out);
    void CombineMixed(OUTLINE_LIST& out);
    // Two open outlines.
    void WeldOpen(OUTLINE_LIST& out);
    void IntersectOpen(OUTLINE_LIST& out);
    void FrontBackOpen(OUTLINE_LIST& out);
    void BackFrontOpen(OUTLINE_LIST& out);
    void ExcludeOpen(OUTLINE_LIST& out);
    void FlattenOpen(OUTLINE_LIST& out);
    void DivideOpen(OUTLINE_LIST& out);
    void CombineOpen(OUTLINE_LIST& out);

    // Runs where the two open lines share consecutive crossing vertices; returns how many.
    int FindOverlapRuns(int which, double runs[][2]);

    RlVertex* m_pFirst = nullptr;
    RlVertex* m_pSecond = nullptr;
    RlVertex* m_pFirstExt = nullptr;
    RlVertex* m_pSecondExt = nullptr;
    RlTracePoint* m_pTrace = nullptr;
    RlCrossLink* m_pLinks = nullptr;
    uint8_t m_bFirstClosed = 0;
    uint8_t m_bSecondClosed = 0;
    uint8_t m_bClosedA = 0;
    uint8_t m_bClosedB = 0;
    uint8_t m_bDegenerate = 0;
    CList<MyInterSection, MyInterSection> m_listCross{10};
    int32_t m_nLen = 0;
    int32_t m_nFirst = 0;
    int32_t m_nSecond = 0;
    int32_t m_nLinks = 0;
    // min x first, second; max x first, second; min y first, second; max y first, second
    double m_box[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    // Set when a table could not be allocated, the input is too large or the work below ran
    // out: every pass emits nothing.
    bool m_bFailed = false;
    // Steps (edge pairs tested, vertices spliced, points traced) one call may take before it
    // gives up with the failure result.
    int64_t m_nWorkBudget = int64_t(1) << 28;
    // Takes n steps from the budget; false (and failed) once it is spent.
    bool Charge(int64_t n);

private:
    // Splices every recorded crossing into one extended table (0 first, 1 second): each edge's
    // crossings sorted along it once, instead of a walk along the edge for each of them.
    void SpliceCrossings(int which);

    struct Impl;
    Impl* m_pImpl = nullptr;  // lookup indexes of the current tables, rebuilt on demand

    friend struct RlPassHelper;
};
