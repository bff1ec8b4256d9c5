// Baseline shapes and the placing of the characters along the baseline.
#include <cmath>

#include "primitives/letter.h"
#include "primitives/word.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/unit_conversions.h"

namespace {

// The point dist along the polyline; its last point past the end.
CTPoint PointAlong(CList<CTPoint, CTPoint>& flat, double dist, POSITION* seg = nullptr)
{
    CTPoint out;
    POSITION pos = nullptr;
    // A failed lookup means dist lies past the end. The position then goes back to null, which
    // TrimBaselineHead takes as "keep none of the old points".
    if (!g_GetPointOfPolyline(flat, dist, out, pos)) {
        out = flat.GetTail();
        pos = nullptr;
    }
    if (seg) *seg = pos;
    return out;
}

// The point d beyond the last point in the direction of the last segment of some length.
CTPoint ExtendBeyondEnd(CList<CTPoint, CTPoint>& flat, double d)
{
    CTPoint last = flat.GetTail();
    POSITION p = flat.GetTailPosition();
    // This first step passes over the tail itself, so the loop starts at the point before it. The
    // list must not be empty.
    flat.GetPrev(p);
    while (p) {
        CTPoint before = flat.GetPrev(p);
        // Points that coincide with the end are passed over, because a segment of no length gives
        // no direction.
        if (before.x != last.x || before.y != last.y) {
            CTPoint out = last;
            g_GetLineExtendPoint(before, last, out, d);
            out.nType = TPOINT_CORNER;
            out.bSelect = 0;
            return out;
        }
    }
    // No direction to follow: carry on to the right.
    return CTPoint(last.x + (int)g_FloatToInt(d), last.y);
}

}  // namespace

void CNrvPLetter::ApplyBaselineType()
{
    const int type = m_LetterPara.m_nBaseline;
    // The type applied last is remembered, so laying out again with the same type leaves the
    // present nodes alone.
    if (m_nAppliedBaselineType == type) return;
    if (m_listBaseline.GetCount() < 2) return;
    const int h = (int)g_FloatToInt(g_LengthToCoord(50));
    const CTPoint F = m_listBaseline.GetHead();
    const CTPoint E = m_listBaseline.GetTail();
    const int applied = m_nAppliedBaselineType;

    if (type == LETTER_BASELINE_FREE || type == LETTER_BASELINE_FIXED) {
        // An arc or a shape becomes a straight two-point line along the top edge of its bounds.
        // Coming from any other type, the nodes stay as they are.
        if (applied == LETTER_BASELINE_ARC_CW || applied == LETTER_BASELINE_ARC_CCW ||
            applied == LETTER_BASELINE_SHAPE) {
            const CRect r = g_GetListBoundRect(m_listBaseline);
            CTPoint a = F, b = E;
            a.x = r.left;
            a.y = r.top;
            b.x = r.right;
            b.y = r.top;
            m_listBaseline.RemoveAll();
            m_listBaseline.AddTail(a);
            m_listBaseline.AddTail(b);
        }
    } else if (type == LETTER_BASELINE_ARC_CW || type == LETTER_BASELINE_ARC_CCW) {
        // The arc is centred on the midpoint of the old ends and is 2h wide, whatever their
        // distance was. With ends (0,0) and (200,0) and h = 50, the clockwise nodes are (50,50),
        // (100,0) and (150,50); counter-clockwise the outer two lie at y = -50.
        const int mx = (F.x + E.x) / 2;
        const int my = (F.y + E.y) / 2;
        const int dy = type == LETTER_BASELINE_ARC_CW ? h : -h;
        CList<CTPoint, CTPoint> nodes;
        CTPoint a = F, b = E;
        a.x = mx - h;
        a.y = my + dy;
        b.x = mx + h;
        b.y = my + dy;
        nodes.AddTail(a);
        nodes.AddTail(CTPoint(mx, my, TPOINT_SMOOTH, 0));
        nodes.AddTail(b);
        m_listBaseline.RemoveAll();
        g_GetTBCtrlPointList(nodes, m_listBaseline, 0);
        // Choosing an arc also replaces the position setting, which Layout reads afterwards when
        // it places the characters.
        m_LetterPara.m_nPosition = type == LETTER_BASELINE_ARC_CW ? 0 : 2;
    }
    // The type is recorded even when no node changed, so a later switch to free or fixed knows
    // what it comes from.
    m_nAppliedBaselineType = type;
}

// Points before pos are dropped and p becomes the new head, so later distances count from p. With
// a null pos the list is emptied first and p is its sole point.
void CNrvPLetter::TrimBaselineHead(CList<CTPoint, CTPoint>& flat, POSITION pos, CTPoint p)
{
    while (!flat.IsEmpty() && flat.GetHeadPosition() != pos) flat.RemoveHead();
    flat.AddHead(p);
}

void CNrvPLetter::Layout(int reshape)
{
    if (reshape) ApplyBaselineType();
    // A baseline needs a start and an end to carry anything.
    if (m_listBaseline.GetCount() < 2) return;

    const int n = (int)m_listCharacters.GetCount();
    const double H = m_LetterPara.m_nHeight, W = m_LetterPara.m_nWidth, S = m_LetterPara.m_nCharSpacing;
    // A blank has no outline to measure, so it advances by half the scaled height: H = 1000 and W
    // = 80 give 10 * 80 / 100 = 8, halved to 4, before conversion to design units.
    const double blankAdvance = 0.5 * g_LengthToCoord(H / 100.0 * W / 100.0);
    double gap = g_LengthToCoord(S / 100.0);

    std::vector<int> advance;
    advance.reserve(n);
    double sum = 0.0;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p;) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        const int a = c->IsEmpty() ? (int)g_FloatToInt(blankAdvance) : c->GetWidth();
        advance.push_back(a);
        sum += a;
    }
    // There is one gap fewer than characters: advances of 100, 120 and 80 with a gap of 10 make 2
    // * 10 + 300 = 320.
    const int total = (int)g_FloatToInt((n - 1) * gap + sum);

    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listBaseline, flat, 0);
    if (flat.IsEmpty()) return;
    int L = (int)g_GetPolylineLength(flat);
    if (n <= 1) gap = 1e-15;

    // A free baseline grows to hold its text, by the shortfall plus a small margin. With total
    // 500, L 420 and a margin of 30 the end moves out by 110. The stored end node is replaced too,
    // so the growth lasts, and L is measured again for the test below.
    if (m_LetterPara.m_nBaseline == LETTER_BASELINE_FREE && total > L && flat.GetCount() >= 2) {
        const double ext = (double)g_FloatToInt(g_LengthToCoord(3) + (total - L));
        const CTPoint X = ExtendBeyondEnd(flat, ext);
        flat.AddTail(X);
        m_listBaseline.RemoveTail();
        m_listBaseline.AddTail(X);
        L = (int)g_GetPolylineLength(flat);
    }

    bool slanted = false;
    if (total > L) {
        // Too short: the text runs on past the end along the last segment.
        flat.AddTail(ExtendBeyondEnd(flat, std::abs((double)total - L)));
        slanted = reshape != 0;
    } else {
        const int slack = L - total;
        // A negative offset means the start stays where it is. With a slack of 300, case 1 moves
        // the start by 150 and case 2 by 300.
        int offset = -1;
        switch (m_LetterPara.m_nAlign) {
        case 1: offset = slack / 2; break;
        case 2: offset = slack; break;
        case 3:
            if (n > 1) gap = (double)slack / (n - 1);
            break;
        default: break;
        }
        if (offset >= 0) {
            POSITION pos = nullptr;
            const CTPoint P = PointAlong(flat, offset, &pos);
            TrimBaselineHead(flat, pos, P);
        }
    }

    const int position = m_LetterPara.m_nPosition;
    // d is the distance from the head of flat, which the alignment may have moved. Each character
    // takes the stretch from A to B: advances of 100 and 120 with a gap of 10 give 0 to 100 and
    // 110 to 230.
    double d = 0.0;
    CTPoint A = flat.GetHead();
    int i = 0;
    for (POSITION p = m_listCharacters.GetHeadPosition(); p; ++i) {
        CNrvPWord* c = m_listCharacters.GetNext(p);
        d += advance[i];
        const CTPoint B = PointAlong(flat, d);
        c->SetPlacementPoints(A, B);
        if (slanted)
            c->PlaceOnSegmentSlanted(position);
        else
            c->PlaceOnSegment(position);
        c->RecalcRect();
        // p already points at the next character here, so no gap is added after the last one.
        if (p) {
            d += gap;
            A = PointAlong(flat, d);
        }
    }
}
