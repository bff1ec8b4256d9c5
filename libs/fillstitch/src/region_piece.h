// Pieces of a column cut at its sharp corners, and the corner pass that cuts them. Side lines are
// the two paired side lines of a band (flag1 4 marks a corner; the k-th corner of one side belongs
// to the k-th of the other). Lengths are stitch units (0.1 mm); angles radians unless named.
//
// Marker bytes (bSelect) of the side points during the pass: 3 inner point of an inserted curve,
// 4 corner mark, 5 cut point of a mitre or cap corner, 6 apex of a cap, 7 cut point of an overlap.
#pragma once

#include "fill_kernel.h"

namespace tessaro {

// One piece of a band: its stretches of the two side lines and room for its stitches.
struct tagRegionInfo {
    int Index = 0;  // position in the region list
    BYTE Flag = 1;
    BYTE Cap = 0;   // 1 for the cap piece of a cap corner
    CList<dPOINT> Side1{10};
    CList<dPOINT> Side2{10};
    CList<STITCH_PT> Stitches1{10};
    CList<STITCH_PT> Stitches2{10};
};

// The region list owns its records: it destroys every one when it is emptied or goes out of
// scope, so a throw on the way leaks nothing.
class CRegionList : public CList<tagRegionInfo*> {
public:
    CRegionList() = default;
    CRegionList(const CRegionList&) = delete;
    CRegionList& operator=(const CRegionList&) = delete;
    ~CRegionList() override { FreeAll(); }
    void FreeAll() {
        while (!IsEmpty()) delete RemoveHead();
    }
};

// Where a piece list comes nearest a point: the piece's index, the point's index in its side,
// the side (1 first, 0 second) and the point.
struct SIDE_LOCATION {
    int Region = 0;
    int Position = 0;
    BYTE Side = 0;
    dPOINT Point;
};

// ---- corner cuts --------------------------------------------------------------------------------

// Marks the sharp corners by the corner block of params (mitre, cap and overlap corners) and cuts
// both side lines into pieces appended to regions. Nothing happens when every switch is off.
void g_ApplyCornerCuts(CList<dPOINT>& side1, CList<dPOINT>& side2, BYTE closed, CList<tagRegionInfo*>& regions,
                       const FILL_PARAM& params);
// The marking half: inserts the cut, apex and crossing markers into the side lines.
void g_MarkCornerCuts(CList<dPOINT>& side1, CList<dPOINT>& side2, BYTE closed, const FILL_PARAM& params);

// Corner builders. Corner a (in listA) is the inner corner of the turn, corner b (in listB) the
// outer one; theta is the corner angle at a (0 a spike, pi straight on). closing: the corner is
// the shared last point of closed side lines, whose successor is the second point.
void g_BuildMitreCorner(CList<dPOINT>& listA, CList<dPOINT>& listB, POSITION a, POSITION b, bool closing,
                        double overlap, double theta);
void g_BuildCapCorner(CList<dPOINT>& listA, CList<dPOINT>& listB, POSITION a, POSITION b, bool closing,
                      double maxLength, double theta);
void g_BuildOverlapCorner(CList<dPOINT>& listA, CList<dPOINT>& listB, POSITION a, POSITION b, bool closing,
                          double factor, double theta);

// Cutting at the markers: mitre and cap markers, or overlap markers.
void g_CutSidesIntoRegions(CList<dPOINT>& side1, CList<dPOINT>& side2, BYTE closed, CList<tagRegionInfo*>& regions);
void g_CutSidesIntoOverlapRegions(CList<dPOINT>& side1, CList<dPOINT>& side2, CList<tagRegionInfo*>& regions);

// The piece points nearest the start and the end point; the first of equally near points wins.
void g_FindRegionStartEnd(const dPOINT& start, const dPOINT& end, const CList<tagRegionInfo*>& regions,
                          SIDE_LOCATION& first, SIDE_LOCATION& last);

// ---- mitre corners of the paired zigzag sides ---------------------------------------------------

// Hands every pair of corners that are both sharper than angle (degrees) to the mitre builder with
// overlap + 2.
void g_MitreSharpCornerPairs(CList<dPOINT>& side1, CList<dPOINT>& side2, double angle, double overlap);

// Inserts the smooth two-piece curve p[0] -> p[1] -> p[2] after pos (pos ends at the last point
// inserted, p[2] with flag1 5). ctrl receives the four control points. 0 and nothing inserted when
// two of the points coincide.
int g_InsertTwoPieceCurve(CList<dPOINT>& list, POSITION& pos, dPOINT p[3], dPOINT ctrl[4]);

}  // namespace tessaro
