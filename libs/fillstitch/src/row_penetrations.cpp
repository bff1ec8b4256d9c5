// Needle penetrations along finished rows, shifted from row to row into a brick pattern: the
// pattern fill's rows and the rows of the tatami underlay.
#include <algorithm>
#include <cmath>
#include <vector>

#include "row_pairing.h"
#include "section_stitches.h"
#include "stitch_rhythm.h"

namespace tessaro {

namespace {

std::vector<STITCH_PT> ToVector(const CList<STITCH_PT>& list) {
    std::vector<STITCH_PT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

double Dist(const STITCH_PT& a, const STITCH_PT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// How a row list is read: rows of two records, with or without the projection of the previous
// row's end, or one polyline whose every segment is a row.
enum class RowForm { PairsFromCarry, PairsProjected, Polyline };

class RowWalk {
public:
    RowWalk(double L, double m, double o, StitchRhythm& rhythm, RowForm form, CList<STITCH_PT>& out,
            CList<GROUP_INFO>* groups)
        : m_L(L), m_m(m), m_o(o), m_place(L > 1e-6), m_rhythm(rhythm), m_form(form), m_out(out), m_groups(groups) {}

    void Run(const CList<STITCH_PT>& firstList, const CList<STITCH_PT>& travel, const CList<STITCH_PT>& secondList) {
        const std::vector<STITCH_PT> A = ToVector(firstList), B = ToVector(secondList);
        // The carry starts half a row less the shift before the first row's middle.
        if (m_place) {
            const std::vector<STITCH_PT>& src = A.size() >= 2 ? A : B;
            if (src.size() >= 2) m_c = Dist(src[0], src[1]) / 2.0 - m_o;
            if (m_c > 0.0 && std::isfinite(m_c)) m_c -= std::ceil(m_c / m_L) * m_L;
            while (m_c > 0.0) m_c -= m_L;
        }
        if (!A.empty())
            m_R = A.front();
        else if (!B.empty())
            m_R = B.back();

        if (m_form == RowForm::Polyline) {
            Polyline(A.begin(), A.end(), 0);
        } else {
            for (size_t i = 0; i + 1 < A.size(); i += 2) Row(A[i], A[i + 1], 0, true);
            if (A.size() % 2) Put(A.back());
        }
        for (POSITION p = travel.GetHeadPosition(); p;) m_out.AddTail(travel.GetNext(p));
        // The second list is placed from its tail, so the rhythm runs on from the neighbouring last
        // row of the first, but it is sewn in its own order: it begins where the travel ends.
        m_reversed = true;
        m_anchor = m_out.GetTailPosition();
        if (m_form == RowForm::Polyline) {
            Polyline(B.rbegin(), B.rend(), 1);
        } else {
            if (B.size() % 2) Put(B.back());
            for (size_t n = B.size() - B.size() % 2; n >= 2; n -= 2) Row(B[n - 1], B[n - 2], 1, true);
        }
    }

private:
    // Appends, or while walking the second list puts the stitch in front of those already walked.
    POSITION Put(const STITCH_PT& s) {
        if (!m_reversed) return m_last = m_out.AddTail(s);
        return m_last = m_anchor ? m_out.InsertAfter(m_anchor, s) : m_out.AddHead(s);
    }

    template <class It>
    void Polyline(It begin, It end, BYTE part) {
        if (begin == end) return;
        It prev = begin;
        Put(*begin);
        for (It it = std::next(begin); it != end; prev = it, ++it) Row(*prev, *it, part, false);
    }

    // Moves b on by steps while it is below limit.
    void AdvanceWhileBelow(double& b, double limit) {
        if (!std::isfinite(b) || !std::isfinite(limit)) return;
        if ((limit - b) / m_rhythm.Fixed() > 1e6) b += std::floor((limit - b) / m_rhythm.Fixed()) * m_rhythm.Fixed();
        while (b < limit) b += m_rhythm.Next();
    }

    void Row(const STITCH_PT& S, const STITCH_PT& E, BYTE part, bool appendStart) {
        const double d = Dist(S, E);
        double p = 0.0;
        if (m_form == RowForm::PairsProjected) {
            const dPOINT F = g_FootOnLine(dPOINT(m_R.x, m_R.y), dPOINT(S.x, S.y), dPOINT(E.x, E.y));
            p = d - std::hypot(E.x - F.x, E.y - F.y);
        }
        double b = p + m_c + (m_row % 2 == 0 ? -m_o : m_o);
        const BYTE kind = (BYTE)(m_row % 2);
        ++m_row;

        POSITION first = appendStart ? Put(S) : m_last;
        if (m_place) {
            m_rhythm.AdvancePast(b, 0.0);
            if (d >= 1.0) {
                g_CheckedRowCount(d);
                while (b < d) {
                    if (m_m > d) {
                        AdvanceWhileBelow(b, d);
                        break;
                    }
                    const double q = std::min(std::max(b, m_m), d - m_m);
                    STITCH_PT s = S;
                    s.x = S.x + (E.x - S.x) * q / d;
                    s.y = S.y + (E.y - S.y) * q / d;
                    Put(s);
                    b += m_rhythm.Next();
                }
            }
            m_c = d - b;
        }
        POSITION last = Put(E);
        if (m_groups) {
            GROUP_INFO g;
            g.First = m_reversed ? last : first;
            g.Last = m_reversed ? first : last;
            g.bGroupFlag = part;
            g.bGroupKind = kind;
            m_groups->AddTail(g);
        }
        m_R = E;
    }

    const double m_L, m_m, m_o;
    const bool m_place;
    StitchRhythm& m_rhythm;
    const RowForm m_form;
    CList<STITCH_PT>& m_out;
    CList<GROUP_INFO>* m_groups;
    double m_c = 0.0;
    STITCH_PT m_R;
    unsigned m_row = 0;
    bool m_reversed = false;
    POSITION m_anchor = nullptr, m_last = nullptr;
};

}  // namespace

void g_PairRowEndsToStitches(const CList<STITCH_PT>& first, const CList<STITCH_PT>& travel,
                             const CList<STITCH_PT>& second, CList<STITCH_PT>& out, CList<GROUP_INFO>& groups) {
    StitchRhythm rhythm(0.0);
    RowWalk(0.0, 0.0, 0.0, rhythm, RowForm::PairsFromCarry, out, &groups).Run(first, travel, second);
}

void g_PlacePatternRowPenetrations(const CList<STITCH_PT>& first, const CList<STITCH_PT>& travel,
                                   const CList<STITCH_PT>& second, const STITCH_PARAM& stitch,
                                   CList<STITCH_PT>& out, CList<GROUP_INFO>& groups) {
    if (stitch.bPatternShape == 0) return g_PairRowEndsToStitches(first, travel, second, out, groups);
    const double L = stitch.bPatternStitchLen10, m = stitch.bPatternMinStitch10;
    StitchRhythm rhythm(L);
    if (stitch.dPatternRandom > 0.0) {
        const double s = std::max(m, stitch.dPatternRandom * L);
        rhythm.SetRandom(L - s, s);
    }
    RowWalk(L, m, stitch.dPatternOffset * L, rhythm, RowForm::PairsProjected, out, &groups)
        .Run(first, travel, second);
}

void g_PlaceRowPenetrations(const CList<STITCH_PT>& first, const CList<STITCH_PT>& travel,
                            const CList<STITCH_PT>& second, const TATAMI_PATTERN& tatami, CList<STITCH_PT>& out) {
    RowForm form;
    switch (tatami.bTatamiReturnMode) {
        case 0: form = RowForm::PairsFromCarry; break;
        case 1: form = RowForm::PairsProjected; break;
        case 2: form = RowForm::Polyline; break;
        default: return;
    }
    const double m = 10.0 * tatami.dTatamiMinStitch;
    const double L = std::max<double>(tatami.bTatamiStitchLen10, m);
    StitchRhythm rhythm(L);
    RowWalk(L, m, tatami.dTatamiOffsetA * L, rhythm, form, out, nullptr).Run(first, travel, second);
}

}  // namespace tessaro
