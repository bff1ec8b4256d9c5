/*
 * Builds, edits and stores a list of stitches in sewing order. A segment is nothing but two
 * neighbours in that list, so moving or removing a stitch changes segment lengths. MoveSelected
 * and DeleteSelected therefore end in RefillSegment, and RemoveShortStitches in SplitLongStitches,
 * which put jumps into gaps that are too long. The limits come from m_pStyle, or from the
 * constants below while there is no design. The selection lives in each stitch's bSelected:
 * SelectInRect sets it, the editing calls read it and ClearSelection takes it away.
 */
#include "primitives/nrvstitch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "model/nrvstyle.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"

namespace {

// Machine settings of a list that belongs to no design yet: those of a new design.
constexpr int kNewDesignMaxStitch = 1210;
constexpr int kNewDesignMaxJump = 700;

// A refill jump has kind 2 and so is not plain; RemoveShortStitches leaves such jumps in place.
bool IsPlain(const CStitchPos& s) { return s.nFuncCode == 0 && s.nAttrCode == 0 && s.nStitchKind == 1; }
bool IsMarker(const CStitchPos& s) { return s.nEmbedObject > 0; }

CStitchPos RefillJump(int x, int y)
{
    CStitchPos s(x, y);
    s.nStitchKind = 2;
    return s;
}

double Dist(const CStitchPos& a, const CStitchPos& b) { return g_DistOfTwoPoint(a.x, a.y, b.x, b.y); }

// Settings are kept in hundredths: 1210 goes to g_LengthToCoord as 12.1.
int LengthToCoordRounded(int hundredths) { return (int)g_FloatToInt(g_LengthToCoord(hundredths / 100.0)); }

// Width and height are tested separately, and half the minimum is added on both sides, so the
// centre stays. With m = 10 a width of 4 becomes 14, and a single stitch of width 0 becomes 10.
CRect GrowToMinimum(CRect r)
{
    const int m = (int)g_FloatToInt(g_LengthToCoord(0.5));
    if (r.Width() < m) { r.left -= m / 2; r.right += m / 2; }
    if (r.Height() < m) { r.top -= m / 2; r.bottom += m / 2; }
    return r;
}

}  // namespace

CNrvStitch::CNrvStitch()
{
    SetDefaultSequinTable(m_SequinInfo);
    SetDefaultBeadTable(m_BeadInfo);
}

CNrvStitch::CNrvStitch(const CNrvStitch& src)
    : CObject(),
      m_nColorIndex(src.m_nColorIndex),
      m_bSelected(src.m_bSelected),
      m_bLocked(0),
      m_bVisible(src.m_bVisible),
      m_pStyle(src.m_pStyle)
{
    SetDefaultSequinTable(m_SequinInfo);
    SetDefaultBeadTable(m_BeadInfo);
    // AddTail only reads the source but takes a non-const pointer, hence the cast. The stitches
    // keep their bSelected marks here, unlike in the assignment.
    m_listStitch.AddTail(const_cast<CStitchPosList*>(&src.m_listStitch));
}

CNrvStitch::~CNrvStitch() = default;

CNrvStitch& CNrvStitch::operator=(const CNrvStitch& src)
{
    if (this == &src) {
        // Emptying first would lose the stitches being copied: only deselect them.
        for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) m_listStitch.GetNext(pos).bSelected = 0;
        return *this;
    }
    CopySettings(src);
    m_listStitch.RemoveAll();
    for (POSITION pos = src.m_listStitch.GetHeadPosition(); pos;) {
        CStitchPos s = src.m_listStitch.GetNext(pos);
        s.bSelected = 0;
        m_listStitch.AddTail(s);
    }
    return *this;
}

// m_bVisible keeps its value, although the copy constructor does take it over. The design is
// shared by pointer.
void CNrvStitch::CopySettings(const CNrvStitch& src)
{
    m_nColorIndex = src.m_nColorIndex;
    m_bSelected = src.m_bSelected;
    m_bLocked = src.m_bLocked;
    m_pStyle = src.m_pStyle;
}

void CNrvStitch::CopyFrom(const CNrvStitch& src)
{
    CopySettings(src);
    m_listStitch.AddTail(const_cast<CStitchPosList*>(&src.m_listStitch));
}

// Locked, visible, the design and both tables stay as they are.
void CNrvStitch::Reset()
{
    m_nColorIndex = 0;
    m_bSelected = 0;
    m_listStitch.RemoveAll();
}

void CNrvStitch::SetSequinInfos(const CSequinInfo* infos)
{
    // Null leaves the table as it is; otherwise infos must hold SEQUIN_DEVICE_COUNT entries.
    if (!infos) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) m_SequinInfo[i] = infos[i];
}

void CNrvStitch::SetBeadInfos(const CBeadInfo* infos)
{
    if (!infos) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) m_BeadInfo[i] = infos[i];
}

void CNrvStitch::Reverse()
{
    const INT_PTR n = m_listStitch.GetCount();
    if (n == 0) return;
    // The stitches are read from a copy because the member list is emptied and refilled. Adding
    // each at the head turns A B C into C B A.
    CStitchPosList old(m_listStitch);
    m_listStitch.RemoveAll();
    INT_PTR k = 0;
    for (POSITION pos = old.GetHeadPosition(); pos; ++k) {
        CStitchPos s = old.GetNext(pos);
        if (k == n - 1) { s.bFirst = 1; s.bLast = 0; }        // old last, new first
        else if (k == 0) { s.bFirst = 0; s.bLast = 1; }       // old first, new last
        m_listStitch.AddHead(s);
    }
}

// Places are matched by proportion: the k-th of n old stitches, counted from 1, goes to index
// trunc(k / n * m) of the m new ones, counted from 0. With n = 4 and m = 8 the first old stitch
// lands on index 2. When the new list is shorter, several old stitches can share a target, and the
// later code replaces the earlier one of the same sort.
int CNrvStitch::TransferFunctionCodes(const CNrvStitch& old)
{
    const INT_PTR n = old.m_listStitch.GetCount();
    const INT_PTR m = m_listStitch.GetCount();
    // Nothing to carry, or nowhere to put it.
    if (n == 0 || m == 0) return 0;

    // Target positions never go back, so one forward cursor over the new list serves both codes.
    POSITION cur = m_listStitch.GetHeadPosition();
    INT_PTR curIndex = 0;
    auto at = [&](INT_PTR p) -> CStitchPos& {
        while (curIndex < p) { m_listStitch.GetNext(cur); ++curIndex; }
        return m_listStitch.GetAt(cur);
    };

    int carried = 0;
    INT_PTR k = 0;
    for (POSITION pos = old.m_listStitch.GetHeadPosition(); pos;) {
        const CStitchPos& o = old.m_listStitch.GetNext(pos);
        ++k;
        const BYTE f = o.nFuncCode;
        const BYTE a = o.nAttrCode;
        const bool carryFunc = f != 0 && f != 11 && f != 12 && f != 19 && f != 20;
        // Attribute codes above 29, the ones SetSelectedAttribute works on, are left behind, as
        // are 25 to 27.
        const bool carryAttr = a != 0 && a != 25 && a != 26 && a != 27 && a < 30;
        if (!carryFunc && !carryAttr) continue;
        const INT_PTR p = (INT_PTR)std::trunc((double)k / (double)n * (double)m);
        if (carryFunc) {
            // The last old stitch gives p = m, one past the end. Its function code is put on the
            // last new stitch instead, while an attribute code at that place is dropped by the p <
            // m test below.
            CStitchPos& s = at(p >= m ? m - 1 : p);
            s.nFuncCode = f;
            // The needle has to travel with code 8, the one code for which RenumberNeedles reads
            // it.
            if (f == 8) s.nNeedle = o.nNeedle;
            carried = 1;
        }
        if (carryAttr && p < m) {
            at(p).nAttrCode = a;
            carried = 1;
        }
    }
    return carried;
}

int CNrvStitch::HasJump() const
{
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        const BYTE k = m_listStitch.GetNext(pos).nStitchKind;
        if (k == 2 || k == 3) return 1;
    }
    return 0;
}

void CNrvStitch::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)0 << m_nColorIndex;
        m_listStitch.Serialize(ar);
        return;
    }
    int version = 0;
    ar >> version;
    // Reading on would take the owner's record out of step.
    if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
    int colorIndex = 0;
    ar >> colorIndex;
    // Read whole before anything changes, so a damaged list leaves this one as it was.
    CStitchPosList loaded;
    loaded.Serialize(ar);
    m_nColorIndex = colorIndex;
    // Appended, so stitches already in the list stay in front of the loaded ones.
    m_listStitch.AddTail(&loaded);
}

// ---- Editing ------------------------------------------------------------------------------

int CNrvStitch::GetMaxStitchCoord() const
{
    // Worked out at each call, so a changed design or setting counts from the next edit on.
    return LengthToCoordRounded(m_pStyle ? m_pStyle->m_nMachMaxStitch : kNewDesignMaxStitch);
}

int CNrvStitch::GetMaxJumpCoord() const
{
    return LengthToCoordRounded(m_pStyle ? m_pStyle->m_nMachMaxJump : kNewDesignMaxJump);
}

// Adds to the selection: stitches selected earlier outside rc stay selected but are not part of
// the returned bounds.
CRect CNrvStitch::SelectInRect(const RECT& rc)
{
    const CRect area(rc);
    CStitchPosList now;
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        CStitchPos& s = m_listStitch.GetNext(pos);
        if (!area.PtInRect(CPoint(s.x, s.y))) continue;
        s.bSelected = 1;
        now.AddTail(s);
    }
    // Must come before GrowToMinimum, which would turn an empty result into a small rectangle.
    if (now.IsEmpty()) return CRect(0, 0, 0, 0);
    return GrowToMinimum(g_GetPointListRect(now));
}

CRect CNrvStitch::ClearSelection()
{
    CStitchPosList was;
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        CStitchPos& s = m_listStitch.GetNext(pos);
        if (!s.bSelected) continue;
        was.AddTail(s);
        s.bSelected = 0;
    }
    return g_GetPointListRect(was);
}

// The test looks at the code the stitch has now, not at the new one. Once a code of 29 or less is
// set, later calls pass the stitch by.
void CNrvStitch::SetSelectedAttribute(BYTE code)
{
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        CStitchPos& s = m_listStitch.GetNext(pos);
        if (s.bSelected && s.nAttrCode > 29) s.nAttrCode = code;
    }
}

// Measures the segment from a to its successor and, when it exceeds maxStitch by more than 10
// units, cuts it into c equal pieces with c - 1 jumps between them. If a is the last stitch there
// is no segment and nothing happens.
void CNrvStitch::RefillSegment(POSITION a, int maxStitch, int maxJump)
{
    POSITION b = a;
    m_listStitch.GetNext(b);
    if (!b) return;
    CTPoint pa(m_listStitch.GetAt(a).x, m_listStitch.GetAt(a).y);
    CTPoint pb(m_listStitch.GetAt(b).x, m_listStitch.GetAt(b).y);
    const long long d = g_FloatToInt(g_DistOfTwoPoint(pa, pb));
    if (d <= (long long)maxStitch + 10) return;
    // A damaged setting must not make the jumps ever shorter.
    const long long c = d / ((long long)std::max(maxJump, 0) + 50) + 1;
    // With maxStitch 121, maxJump 70 and d = 300, c is 300 / 120 + 1 = 3 and t is 100, so jumps go
    // in at 100 and 200. A d below maxJump + 50 gives c = 1 and no jump.
    const double t = (double)d / (double)c;
    POSITION after = a;
    for (long long i = 1; i < c; ++i) {
        CTPoint p;
        g_GetLineInnerPoint(pa, pb, p, (double)i * t);
        // Going on from the jump just inserted keeps the jumps in order from a to b.
        after = m_listStitch.InsertAfter(after, RefillJump(p.x, p.y));
    }
}

// Works in two passes. All selected stitches are moved before any segment is measured; otherwise a
// segment with both ends selected would be measured with only one end moved.
int CNrvStitch::MoveSelected(int dx, int dy, RECT& rcOut)
{
    CStitchPosList places;
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        CStitchPos& s = m_listStitch.GetNext(pos);
        if (!s.bSelected) continue;
        places.AddTail(CStitchPos(s.x, s.y));
        s.x += dx;
        s.y += dy;
        places.AddTail(CStitchPos(s.x, s.y));
    }
    // Written even when nothing is selected, whereas DeleteSelected leaves rcOut alone in that
    // case.
    rcOut = g_GetPointListRect(places);
    if (places.IsEmpty()) return 0;

    const int S = GetMaxStitchCoord(), J = GetMaxJumpCoord();
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CStitchPos& s = m_listStitch.GetNext(pos);
        if (!s.bSelected) continue;
        POSITION prev = here;
        m_listStitch.GetPrev(prev);
        // If the stitch before was selected too, this gap has been dealt with already, and prev is
        // then the last jump put in, if there was one.
        if (prev) RefillSegment(prev, S, J);
        RefillSegment(here, S, J);
    }
    return 1;
}

int CNrvStitch::DeleteSelected(RECT& rcOut)
{
    CStitchPosList removed;
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CStitchPos& s = m_listStitch.GetNext(pos);
        if (!s.bSelected) continue;
        removed.AddTail(s);
        // pos has already moved on and the stitch has been copied to removed, so the node can go.
        m_listStitch.RemoveAt(here);
    }
    if (removed.IsEmpty()) return 0;
    if (m_listStitch.IsEmpty()) m_listStitch.RemoveAll();  // give the memory back

    const int S = GetMaxStitchCoord(), J = GetMaxJumpCoord();
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        m_listStitch.GetNext(pos);
        if (!pos) break;
        // pos was advanced before the insertion, so the new jumps are not visited themselves.
        RefillSegment(here, S, J);
    }
    if (!m_listStitch.IsEmpty()) {
        // The stitches that carried these marks may have been among those removed.
        m_listStitch.GetHead().bFirst = 1;
        m_listStitch.GetTail().bLast = 1;
    }
    rcOut = g_GetPointListRect(removed);
    return 1;
}

// Walks the list with the pair P at pp and its successor N. A segment exactly as long as length
// counts as short. Which of the two goes depends on whether they are plain, on markers and on
// their place in the list.
int CNrvStitch::RemoveShortStitches(int length)
{
    const double L = length;
    int removed = 0;
    POSITION pp = m_listStitch.GetHeadPosition();
    while (pp) {
        POSITION pn = pp;
        m_listStitch.GetNext(pn);
        if (!pn) break;
        const CStitchPos& P = m_listStitch.GetAt(pp);
        const CStitchPos& N = m_listStitch.GetAt(pn);
        if (Dist(P, N) > L) { pp = pn; continue; }

        const bool pPlain = IsPlain(P), nPlain = IsPlain(N);
        if (pPlain && nPlain) {
            if (IsMarker(P) || IsMarker(N)) { pp = pn; continue; }
            if (pp == m_listStitch.GetHeadPosition()) {
                // Never fewer than two stitches.
                if (pn == m_listStitch.GetTailPosition()) break;
                // pp stays on the head, so a run of close plain stitches collapses into it one
                // after another.
                m_listStitch.RemoveAt(pn);
                removed = 1;
                continue;
            }
            if (pn == m_listStitch.GetTailPosition()) {
                m_listStitch.RemoveAt(pp);
                removed = 1;
                pp = pn;
                continue;
            }
            POSITION before = pp;
            m_listStitch.GetPrev(before);
            POSITION after = pn;
            m_listStitch.GetNext(after);
            const CStitchPos& B = m_listStitch.GetAt(before);
            const CStitchPos& A = m_listStitch.GetAt(after);
            const double toDeg = 180.0 / std::numbers::pi;
            // Compares the angles formed at P and at N with their neighbours, in whole degrees:
            // 30.9 counts as 30. With a = 30 and b = 45, P is kept and N goes; in the other cases
            // P goes. Both neighbours exist because head and tail were handled above.
            const int a = (int)std::trunc(std::fabs(g_Get3PointAngle(P.x, P.y, B.x, B.y, N.x, N.y)) * toDeg);
            const int b = (int)std::trunc(std::fabs(g_Get3PointAngle(N.x, N.y, P.x, P.y, A.x, A.y)) * toDeg);
            if (a <= 30 && b > 30) {
                m_listStitch.RemoveAt(pn);
                pp = after;
            } else {
                m_listStitch.RemoveAt(pp);
                pp = pn;
            }
            removed = 1;
        } else if (pPlain && !IsMarker(P)) {
            m_listStitch.RemoveAt(pp);
            removed = 1;
            pp = pn;
        } else if (nPlain && !IsMarker(N)) {
            // pp stays, so P is measured next against the stitch that followed N.
            m_listStitch.RemoveAt(pn);
            removed = 1;
        } else {
            pp = pn;
        }
    }
    if (!removed) return 0;
    // Removing a stitch joins two segments into one, which may now exceed the maximum stitch.
    SplitLongStitches();
    return 1;
}

// Allows the same 10 units over the maximum as RefillSegment, but puts in one jump per long
// segment and does not measure the halves again.
void CNrvStitch::SplitLongStitches()
{
    const double limit = (double)GetMaxStitchCoord() + 10;
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CStitchPos& P = m_listStitch.GetNext(pos);
        if (!pos) break;
        const CStitchPos& N = m_listStitch.GetAt(pos);
        if (Dist(P, N) <= limit) continue;
        // Summed in 64 bits, since two large coordinates could overflow an int. 10 and 15 give 12.
        const int mx = (int)(((long long)P.x + N.x) / 2);
        const int my = (int)(((long long)P.y + N.y) / 2);
        m_listStitch.InsertAfter(here, RefillJump(mx, my));
    }
}

// The code decides which field carries it: 4 is a stitch kind, 8, 9, 10 and 15 are function codes,
// and the listed ranges are attribute codes, so 31 goes to nAttrCode. Other values give a plain
// jump. The needle is used with code 8 alone. A list of n stitches gains n - 1.
void CNrvStitch::InsertCodeBetween(int code, int needle)
{
    CStitchPos tmpl;
    switch (code) {
    case 4: tmpl.nStitchKind = 4; break;
    case 8: tmpl.nFuncCode = 8; tmpl.nNeedle = (BYTE)needle; break;
    case 9: case 10: case 15: tmpl.nFuncCode = (BYTE)code; break;
    default:
        if (code == 25 || (code >= 30 && code <= 33) || (code >= 45 && code <= 55))
            tmpl.nAttrCode = (BYTE)code;
        else
            tmpl.nStitchKind = 2;
        break;
    }
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CStitchPos& P = m_listStitch.GetNext(pos);
        if (!pos) break;
        const CStitchPos& N = m_listStitch.GetAt(pos);
        CStitchPos s = tmpl;
        s.x = (int)(((long long)P.x + N.x) / 2);
        s.y = (int)(((long long)P.y + N.y) / 2);
        m_listStitch.InsertAfter(here, s);
    }
}

// With the order 5, 2, 7 a needle of 7 becomes 2. The first match counts if an index occurs twice.
// Results are not marked as done, so a second call would look up the new numbers as if they were
// old indexes.
void CNrvStitch::RenumberNeedles(const CList<int, int>& order)
{
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        CStitchPos& s = m_listStitch.GetNext(pos);
        if (s.nFuncCode != 8) continue;
        int j = 0;
        for (POSITION o = order.GetHeadPosition(); o; ++j) {
            if (order.GetNext(o) == (int)s.nNeedle) {
                s.nNeedle = (BYTE)j;
                break;
            }
        }
        // A needle missing from the list keeps its value; the later ones are still renumbered.
    }
}

// Tests the stitch points alone; a segment between two of them may still leave a concave polygon.
int CNrvStitch::IsInPolygon(int n, float* xs, float* ys) const
{
    for (POSITION pos = m_listStitch.GetHeadPosition(); pos;) {
        const CStitchPos& s = m_listStitch.GetNext(pos);
        if (!g_IsPointInPolygon(n, xs, ys, CPoint(s.x, s.y))) return 0;
    }
    return 1;
}
