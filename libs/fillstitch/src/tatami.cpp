// Tatami penetrations: every stitch of one length, each row continuing the rhythm of the row before,
// shifted from row to row by the offset table (two coefficients, a split line or a pattern table).
#include <algorithm>
#include <cmath>
#include <vector>

#include "row_pairing.h"
#include "section_stitches.h"
#include "stitch_rhythm.h"

namespace tessaro {

namespace {

std::vector<STITCH_PT> ToVector(const CList<STITCH_PT>& list, bool reversed) {
    std::vector<STITCH_PT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    if (reversed) std::reverse(v.begin(), v.end());
    return v;
}

dPOINT Pt(const STITCH_PT& s) { return dPOINT(s.x, s.y); }

// The per-row shifts of the rhythm, in internal units; never empty.
std::vector<double> OffsetTable(const TATAMI_PATTERN& tp, double v) {
    std::vector<double> off;
    if (tp.bTatamiOffsetMode == 2) {
        const int n = std::clamp<int>(tp.bTatamiPatternRows, 1, TATAMI_PATTERN::kMaxColumns);
        const double* t = tp.dTatamiPattern;
        // The first entry is the step from the pattern's last row back to its first, so the shifts
        // of a whole cycle add up to zero. With n = 3 and t = 0, 0.5, 0.25 they are 0.25 v, -0.5 v
        // and 0.25 v.
        off.push_back((t[n - 1] - t[0]) * v);
        for (int i = 1; i < n; ++i) off.push_back((t[i - 1] - t[i]) * v);
    } else if (tp.bTatamiOffsetMode == 1) {
        int n = 0;
        while (n < 8 && tp.bTatamiRowOrder[n] <= 7) ++n;
        const double s = 10.0 * tp.dTatamiSpacing;
        const double alpha = std::atan(v / s);
        double theta = tp.dTatamiSplitAngle - M_PI / 2.0;
        if (!std::isfinite(theta) || !std::isfinite(alpha)) {
            theta = 0.0;
        } else if (theta > alpha) {
            // Brings theta into (alpha - pi, alpha]; tan repeats every pi, so the slope stays the
            // same. The loop below takes up what rounding leaves.
            theta -= std::ceil((theta - alpha) / M_PI) * M_PI;
            while (theta > alpha) theta -= M_PI;
        }
        // With theta within alpha of zero, tan(theta) * s stays within one stitch length, so c0
        // shifts a row by half a stitch at most. A line outside that range adds no shift.
        if (theta < -alpha) theta = 0.0;
        double c0 = std::tan(theta) * s * 0.5;
        if (!std::isfinite(c0)) c0 = 0.0;
        if (n <= 1) {
            off.push_back(c0);
        } else {
            int order[8];
            // Entries above n are lowered to n. For the order 0, 1 with c0 = 0 the shifts become v
            // / 2 and -v / 2.
            for (int i = 0; i < n; ++i) order[i] = std::min<int>(tp.bTatamiRowOrder[i], n);
            off.push_back((order[n - 1] - order[0]) * v / n + c0);
            for (int i = 1; i < n; ++i) off.push_back((order[i - 1] - order[i]) * v / n + c0);
        }
    } else {
        // Coefficients; an unknown offset mode reads the same way.
        off.push_back(tp.dTatamiOffsetA * v);
        if (tp.bTatamiReturnMode != 2) off.push_back(tp.dTatamiOffsetB * v);
    }
    return off;
}

// Carries the rhythm over all rows of both lists: m_k, m_c and m_parity run on from WalkFirst into
// WalkSecond, so the two must be called once each and in that order, after Start.
class TatamiWalk {
public:
    TatamiWalk(const TATAMI_PATTERN& tp, CList<STITCH_PT>& out, CList<GROUP_INFO>& groups)
        : m_mode(tp.bTatamiReturnMode),
          m_v(std::max<double>(tp.bTatamiStitchLen10, 10.0 * tp.dTatamiMinStitch)),
          m_m(10.0 * tp.dTatamiMinStitch),
          m_place(m_v > 1e-6),
          m_rhythm(m_v),
          m_out(out),
          m_groups(groups) {
        m_offsets = OffsetTable(tp, m_v);
        // Lay subtracts m_offsets[0] again on the first row, which puts the first penetration
        // exactly one stitch length past the start position.
        m_c = m_offsets[0] + m_v;
        if (tp.dTatamiRandom > 0.0) {
            const double K = std::max(m_m, tp.dTatamiRandom * m_v);
            m_rhythm.SetRandom(m_v - K, K);
        }
    }

    void Start(const STITCH_PT& reference) {
        m_R = Pt(reference);
        m_template = reference;
    }

    // The first list in its own order.
    void WalkFirst(const std::vector<STITCH_PT>& seq) {
        m_part = 0;
        if (m_mode == 2) return WalkPolyline(seq);
        for (size_t i = 0; i + 1 < seq.size(); i += 2) Row(seq[i], seq[i + 1]);
        if (seq.size() % 2) Put(seq.back());
    }

    // The second list, already reversed; its stitches go in right after the anchor (or at the end
    // without one).
    void WalkSecond(const std::vector<STITCH_PT>& seq) {
        m_part = 1;
        // Every insertion goes directly behind this fixed anchor, so later stitches land in front
        // of earlier ones. As the list comes in reversed, its stitches end up in their original
        // order.
        m_anchor = m_out.IsEmpty() ? nullptr : m_out.GetTailPosition();
        if (m_mode == 2) return WalkPolyline(seq);
        size_t i = 0;
        // The unpaired stitch of an odd list is at the front here because of the reversal; it
        // opens no row but becomes the reference for the next one.
        if (seq.size() % 2) {
            Put(seq[0]);
            Start(seq[0]);
            i = 1;
        }
        for (; i + 1 < seq.size(); i += 2) Row(seq[i], seq[i + 1]);
    }

private:
    POSITION Put(const STITCH_PT& s) { return m_anchor ? m_out.InsertAfter(m_anchor, s) : m_out.AddTail(s); }

    // A group between two stitches, earlier and later in the order they were produced.
    void Group(POSITION earlier, POSITION later, bool parityWasSet) {
        GROUP_INFO g;
        g.First = m_anchor ? later : earlier;
        g.Last = m_anchor ? earlier : later;
        g.bGroupFlag = m_part;
        g.bGroupKind = parityWasSet ? 0 : 1;
        m_groups.AddTail(g);
    }

    // Lays the row P -> Q from position p0; returns the interior points and advances the state.
    std::vector<dPOINT> Lay(const dPOINT& P, const dPOINT& Q, double p0) {
        std::vector<dPOINT> pts;
        const double d = std::hypot(Q.x - P.x, Q.y - P.y);
        const double off = m_offsets[m_k];
        m_k = (m_k + 1) % m_offsets.size();
        // Rows run back and forth, so the sign of the shift alternates with the direction to keep
        // the rhythm moving the same way across the fabric.
        double p = m_parity ? p0 + m_c - off : p0 + m_c + off;
        m_parity = !m_parity;
        if (!m_place || !std::isfinite(p)) return pts;
        // Lifts p by whole stitches to the first place past the row's start: with v = 40, p = -95
        // becomes 25 and p = 0 becomes 40.
        if (p <= 0.0) p += (std::floor(-p / m_v) + 1.0) * m_v;
        while (p <= 0.0) p += m_v;
        if (d >= 1.0) {
            g_CheckedRowCount(d);
            const double ux = (Q.x - P.x) / d, uy = (Q.y - P.y) / d;
            while (p < d) {
                // A row shorter than the minimum stitch gets no inner points, but p still moves
                // past its end in whole stitches so the rhythm is kept.
                if (m_m > d) {
                    p += std::max(1.0, std::ceil((d - p) / m_v)) * m_v;
                    break;
                }
                // Only the placed point is held off the row ends, not p itself. With d = 100 and
                // m_m = 8, p = 95 is sewn at 92 and the next step still counts from 95.
                const double q = p < m_m ? m_m : d - p < m_m ? d - m_m : p;
                pts.push_back(dPOINT(P.x + ux * q, P.y + uy * q));
                p += m_rhythm.Next();
            }
        }
        // The next position as seen from the row's far end, where a returning row starts. With v =
        // 40 and d = 110 the points are 40 and 80, p ends at 120 and m_c is -10; unshifted, the
        // way back begins at 30, beside the 80.
        m_c = d - p;
        return pts;
    }

    // Signed position of F along the row, negative when F lies before P: with a row of 100, F 10
    // before P gives 100 - 110 = -10. This holds as long as F is not beyond Q.
    double StartPosition(const dPOINT& P, const dPOINT& Q) const {
        const dPOINT F = g_FootOnLine(m_R, P, Q);
        return std::hypot(Q.x - P.x, Q.y - P.y) - std::hypot(F.x - Q.x, F.y - Q.y);
    }

    // One row of return mode 0 or 1.
    void Row(const STITCH_PT& S, const STITCH_PT& E) {
        const dPOINT P = Pt(S), Q = Pt(E);
        // Must be read before Lay, which flips the parity.
        const bool wasSet = m_parity;
        // Mode 1 sews the row ends only on every other row, beginning with the first; the rows
        // between consist of inner points alone.
        const bool ends = m_mode == 0 || wasSet;
        const double d = std::hypot(Q.x - P.x, Q.y - P.y);
        POSITION posP = ends ? Put(S) : nullptr;
        const std::vector<dPOINT> pts = Lay(P, Q, StartPosition(P, Q));
        POSITION firstInner = nullptr, lastInner = nullptr;
        for (const dPOINT& q : pts) {
            STITCH_PT s = m_template;
            s.x = q.x;
            s.y = q.y;
            lastInner = Put(s);
            if (!firstInner) firstInner = lastInner;
        }
        // A row under one unit keeps just its start stitch, without an end or a group.
        if (ends && d >= 1.0) Group(posP, Put(E), wasSet);
        if (!ends && pts.size() >= 2) Group(firstInner, lastInner, wasSet);
        if (m_mode == 0 || d >= 1.0) Start(E);
    }

    void WalkPolyline(const std::vector<STITCH_PT>& seq) {
        if (seq.empty()) return;
        POSITION lastEnd = Put(seq[0]);
        for (size_t i = 1; i < seq.size(); ++i) {
            const dPOINT P = Pt(seq[i - 1]), Q = Pt(seq[i]);
            const bool wasSet = m_parity;
            for (const dPOINT& q : Lay(P, Q, 0.0)) Put(STITCH_PT(q.x, q.y, 0, 1));
            // A vertex less than one unit from its predecessor is left out, and the next group
            // then starts at the last vertex that was placed.
            if (std::hypot(Q.x - P.x, Q.y - P.y) >= 1.0) {
                POSITION end = Put(seq[i]);
                Group(lastEnd, end, wasSet);
                lastEnd = end;
            }
        }
    }

    const int m_mode;
    const double m_v, m_m;
    const bool m_place;
    StitchRhythm m_rhythm;
    std::vector<double> m_offsets;
    size_t m_k = 0;
    double m_c = 0.0;
    bool m_parity = true;
    dPOINT m_R;
    STITCH_PT m_template;
    CList<STITCH_PT>& m_out;
    CList<GROUP_INFO>& m_groups;
    POSITION m_anchor = nullptr;
    BYTE m_part = 0;
};

}  // namespace

void g_CreateTatamiStitches(const CList<STITCH_PT>& first, const CList<STITCH_PT>& centre,
                            const CList<STITCH_PT>& second, const TATAMI_PATTERN& tatami, CList<STITCH_PT>& out,
                            CList<GROUP_INFO>& groups) {
    if (tatami.bTatamiReturnMode > 2) return;
    TatamiWalk walk(tatami, out, groups);
    if (!first.IsEmpty())
        walk.Start(first.GetHead());
    else if (!second.IsEmpty())
        walk.Start(second.GetTail());
    walk.WalkFirst(ToVector(first, false));
    // The centre has to be added before WalkSecond, which takes the tail of the output as its
    // anchor.
    for (POSITION p = centre.GetHeadPosition(); p;) out.AddTail(centre.GetNext(p));
    walk.WalkSecond(ToVector(second, true));
}

}  // namespace tessaro
