// Underlay of a two-sided section: the layer layouts sewn under the fill (edge run, zigzag, double
// zigzag, centre run, tatami, contour return), the travel runs between them, and the resampling
// routines the layouts use.
#include <algorithm>
#include <cmath>
#include <vector>

#include "row_pairing.h"
#include "section_stitches.h"

namespace tessaro {

namespace {

constexpr double kTiny = 1e-6;
constexpr double kCentreRunLimit = 12.0;
constexpr double kTravelStep = 22.0;

bool Usable(double step) { return step > kTiny && std::isfinite(step); }

std::vector<dPOINT> ToVector(const CList<dPOINT>& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

CList<dPOINT> ToList(const std::vector<dPOINT>& v) {
    CList<dPOINT> list;
    for (const dPOINT& p : v) list.AddTail(p);
    return list;
}

double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

dPOINT Mid(const dPOINT& a, const dPOINT& b, BYTE type, BYTE select) {
    return dPOINT((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, type, select);
}

// The point d from a towards b, with a's bytes.
dPOINT Toward(const dPOINT& a, const dPOINT& b, double d) {
    const double len = Dist(a, b);
    dPOINT p = a;
    if (len >= kTiny) {
        p.x = a.x + (b.x - a.x) * d / len;
        p.y = a.y + (b.y - a.y) * d / len;
    }
    return p;
}

// Where a cut of length cut falls when every segment is taken to be seg long: the index of the
// point it passes and the rest beyond it. False when the side is shorter than the cut.
bool CutPlace(size_t count, double seg, double cut, size_t& n, double& r) {
    const double k = std::fabs(cut / seg);
    if (!(k < (double)count)) return false;
    n = (size_t)k;
    r = cut - (double)n * seg;
    return n + 1 < count || r <= 0.0;
}

// Cuts cut off the start of pts; the first segment's length stands for every segment.
void CutStart(std::vector<dPOINT>& pts, double cut) {
    if (pts.size() < 2 || cut == 0.0) return;
    const double seg = Dist(pts[0], pts[1]);
    if (seg < kTiny) return;
    size_t n;
    double r;
    if (!CutPlace(pts.size(), seg, cut, n, r)) {
        pts.clear();
        return;
    }
    if (n + 1 < pts.size()) pts[n] = Toward(pts[n], pts[n + 1], r);
    pts.erase(pts.begin(), pts.begin() + (std::ptrdiff_t)n);
}

// The same off the end, still measured with the first segment.
void CutEnd(std::vector<dPOINT>& pts, double cut) {
    if (pts.size() < 2 || cut == 0.0) return;
    const double seg = Dist(pts[0], pts[1]);
    if (seg < kTiny) return;
    std::reverse(pts.begin(), pts.end());
    size_t n;
    double r;
    if (!CutPlace(pts.size(), seg, cut, n, r)) {
        pts.clear();
        return;
    }
    if (n + 1 < pts.size()) pts[n] = Toward(pts[n], pts[n + 1], r);
    pts.erase(pts.begin(), pts.begin() + (std::ptrdiff_t)n);
    std::reverse(pts.begin(), pts.end());
}

// Where dist falls along line by its real length: the segment n and the fraction f along it.
// False when the line is shorter.
bool PlaceAlong(const std::vector<dPOINT>& line, double dist, size_t& n, double& f) {
    double walked = 0.0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double seg = Dist(line[i], line[i + 1]);
        if (seg >= kTiny && walked + seg >= dist) {
            n = i;
            f = std::clamp((dist - walked) / seg, 0.0, 1.0);
            return true;
        }
        walked += seg;
    }
    return false;
}

// The segment a->b in ceil(|ab| / step) equal pieces, end points dropped as asked.
std::vector<dPOINT> Divide(const dPOINT& a, const dPOINT& b, double step, bool keepFirst, bool keepLast) {
    CList<dPOINT> list;
    g_DivideSegmentEvenly(a, b, step, list);
    std::vector<dPOINT> v = ToVector(list);
    if (!keepLast && !v.empty()) v.pop_back();
    if (!keepFirst && !v.empty()) v.erase(v.begin());
    return v;
}

void Emit(const std::vector<dPOINT>& pts, CList<STITCH_PT>& out, bool forward = true) {
    g_DPointListToStitches(ToList(pts), 1, out, forward ? 1 : 0);
}

std::vector<dPOINT> Resampled(const std::vector<dPOINT>& line, double step) {
    CList<dPOINT> out;
    g_FlattenAndResample(ToList(line), out, step, kCentreRunLimit);
    return ToVector(out);
}

// The inner points of a straight travel run from the output's last stitch to target.
void AppendTravel(CList<STITCH_PT>& out, const dPOINT& target, double step) {
    if (out.IsEmpty()) return;
    CList<STITCH_PT> run;
    g_AppendRunBetween(out.GetTail(), STITCH_PT(target), step, run, 0.0);
    if (run.GetCount() <= 2) return;
    run.RemoveHead();
    run.RemoveTail();
    out.AddTail(&run);
}

// The same travel in equal pieces no longer than step: a run's last piece may be half a step
// longer, the longest stitch at the column's end where the layer turns back along the middle.
void AppendEvenTravel(CList<STITCH_PT>& out, const dPOINT& target, double step) {
    if (out.IsEmpty()) return;
    const dPOINT from(out.GetTail().x, out.GetTail().y);
    for (const dPOINT& p : Divide(from, target, step, false, false)) out.AddTail(STITCH_PT(p.x, p.y));
}

// Inside the closed outline (even-odd), or within near of it.
bool InOrNear(const std::vector<dPOINT>& poly, double x, double y, double near) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const dPOINT &a = poly[i], &b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    if (in) return true;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const dPOINT &a = poly[i], &b = poly[j];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        if (std::hypot(x - a.x - t * dx, y - a.y - t * dy) <= near) return true;
    }
    return false;
}

struct Section {
    std::vector<dPOINT> c, d, centre;
};

// Moves both sides in by the margin (both to the middle where the section is narrower than twice
// the margin); a sawtooth edge keeps the layer off its side.
Section Inset(const CList<dPOINT>& sideC, const CList<dPOINT>& sideD, const FILL_PARAM& fp, double m) {
    Section s;
    for (POSITION pc = sideC.GetHeadPosition(), pd = sideD.GetHeadPosition(); pc && pd;) {
        const dPOINT& R = sideC.GetNext(pc);
        const dPOINT& S = sideD.GetNext(pd);
        const dPOINT midC = Mid(R, S, R.nType, R.bSelect), midD = Mid(R, S, S.nType, S.bSelect);
        if (Dist(R, S) < 2.0 * m) {
            s.c.push_back(midC);
            s.d.push_back(midD);
        } else {
            const double a = g_GetDirectionAngle(S, R);
            dPOINT insetR = R, insetS = S;
            if (a >= 0.0) {
                insetR.x -= m * std::cos(a);
                insetR.y -= m * std::sin(a);
                insetS.x += m * std::cos(a);
                insetS.y += m * std::sin(a);
            }
            int sides = fp.bSawtoothOn ? fp.bSawtoothSides : 3;
            s.c.push_back(sides == 0 || sides == 1 ? midC : insetR);
            s.d.push_back(sides == 0 || sides == 2 ? midD : insetS);
        }
        s.centre.push_back(Mid(R, S, 0, 0));
    }
    return s;
}

// The centre line cut by J and K and resampled at step.
std::vector<dPOINT> CentreRun(const Section& s, double J, double K, double step) {
    std::vector<dPOINT> line = s.centre;
    CutStart(line, J);
    CutEnd(line, K);
    return Resampled(line, step);
}

// The travel from the output's last stitch to target: straight when that stays in the section,
// else along the centre line, which a straight run across a bend would leave.
void AppendTravelInside(const Section& s, const dPOINT& target, double step, CList<STITCH_PT>& out) {
    if (out.IsEmpty()) return;
    const dPOINT from(out.GetTail().x, out.GetTail().y);
    std::vector<dPOINT> outline = s.c;
    outline.insert(outline.end(), s.d.rbegin(), s.d.rend());
    const double d = Dist(from, target);
    const int n = std::max(1, (int)std::min(1e4, std::ceil(d / 10.0)));
    bool inside = true;
    for (int i = 1; i < n && inside && outline.size() >= 3; ++i)
        inside = InOrNear(outline, from.x + (target.x - from.x) * i / n, from.y + (target.y - from.y) * i / n, 5.0);
    if (inside || s.centre.size() < 2) {
        AppendEvenTravel(out, target, step);
        return;
    }
    auto nearest = [&](const dPOINT& p) {
        size_t best = 0;
        for (size_t i = 1; i < s.centre.size(); ++i)
            if (Dist(s.centre[i], p) < Dist(s.centre[best], p)) best = i;
        return best;
    };
    const size_t i0 = nearest(from), i1 = nearest(target);
    std::vector<dPOINT> way;
    for (size_t i = i0;; i = i0 < i1 ? i + 1 : i - 1) {
        way.push_back(s.centre[i]);
        if (i == i1) break;
    }
    for (const dPOINT& w : way) {
        if (Dist(dPOINT(out.GetTail().x, out.GetTail().y), w) < kTiny || Dist(w, target) < kTiny) continue;
        AppendEvenTravel(out, w, step);
        Emit({w}, out);
    }
    AppendEvenTravel(out, target, step);
}

// The centre run back to the start: a travel run to its far end, then the run backwards.
void CentreRunBack(const Section& s, double J, double K, double step, double travelStep, CList<STITCH_PT>& out) {
    if (!Usable(step)) return;
    const std::vector<dPOINT> T = CentreRun(s, J, K, step);
    if (T.empty()) return;
    AppendTravelInside(s, T.back(), travelStep, out);
    Emit(T, out, false);
}

// Zigzag legs E[i] -> F[i] -> E[i + 1] ...; a leg's first point is dropped when it would repeat the
// output's last stitch.
void ForwardZigzag(const std::vector<dPOINT>& E, const std::vector<dPOINT>& F, double t, CList<STITCH_PT>& out) {
    for (size_t i = 0; i < E.size() && i < F.size(); ++i) {
        Emit(Divide(E[i], F[i], t, out.IsEmpty(), true), out);
        if (i + 1 < E.size()) Emit(Divide(F[i], E[i + 1], t, false, true), out);
    }
}

// The point at distance u along the centre of the paired sides, on side a (t = 0) or side b
// (t = 1): both sides are cut at the same fraction of the same pair of rungs.
dPOINT OnPairedSide(const std::vector<dPOINT>& a, const std::vector<dPOINT>& b, const std::vector<double>& at,
                    double u, bool sideB) {
    const std::vector<dPOINT>& v = sideB ? b : a;
    size_t i = 0;
    while (i + 2 < at.size() && at[i + 1] < u) ++i;
    const double span = at[i + 1] - at[i], r = span > kTiny ? std::clamp((u - at[i]) / span, 0.0, 1.0) : 0.0;
    dPOINT p = v[i];
    p.x = v[i].x + (v[i + 1].x - v[i].x) * r;
    p.y = v[i].y + (v[i + 1].y - v[i].y) * r;
    return p;
}

// Rungs every step along the centre of sides paired point by point, side b's points half a rung
// on: the zigzag of a section whose sides the margin has drawn together.
void PairByRungs(const std::vector<dPOINT>& a, const std::vector<dPOINT>& b, double step, std::vector<dPOINT>& E,
                 std::vector<dPOINT>& F) {
    E.clear();
    F.clear();
    const size_t n = std::min(a.size(), b.size());
    if (n == 0) return;
    if (n == 1) {
        E.push_back(a[0]);
        return;
    }
    std::vector<double> at{0.0};
    for (size_t i = 1; i < n; ++i) at.push_back(at.back() + Dist(Mid(a[i - 1], b[i - 1], 0, 0), Mid(a[i], b[i], 0, 0)));
    const double L = at.back();
    const int k = std::max(1, (int)std::ceil(L / step - 1e-9));
    for (int j = 0; j <= k; ++j) {
        E.push_back(OnPairedSide(a, b, at, L * j / k, false));
        if (j < k) F.push_back(OnPairedSide(a, b, at, L * (j + 0.5) / k, true));
    }
}

void PairForZigzag(const std::vector<dPOINT>& a, const std::vector<dPOINT>& b, double step, std::vector<dPOINT>& E,
                   std::vector<dPOINT>& F, const Section& s, bool fromD = false) {
    CList<dPOINT> e, f;
    g_PairSidesForZigzag(ToList(a), ToList(b), e, f, step);
    E = ToVector(e);
    F = ToVector(f);
    if (!F.empty()) F.pop_back();
    // Sides that the margin has drawn onto one line project onto each other anywhere: a leg that
    // leaves the inset section shows it, and the rungs are then laid along the section's own
    // pairs.
    std::vector<dPOINT> outline = s.c;
    outline.insert(outline.end(), s.d.rbegin(), s.d.rend());
    auto leaves = [&](const dPOINT& p, const dPOINT& q) {
        for (double t : {0.25, 0.5, 0.75})
            if (!InOrNear(outline, p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, 5.0)) return true;
        return false;
    };
    bool off = false;
    for (size_t i = 0; i < F.size() && !off; ++i) off = leaves(E[i], F[i]) || (i + 1 < E.size() && leaves(F[i], E[i + 1]));
    if (off) PairByRungs(fromD ? s.d : s.c, fromD ? s.c : s.d, step, E, F);
}

// Cuts J off the start and K off the end of the centre line by its real length, and both sides
// at the same rungs, so that the sides stay paired and their new ends face each other across the
// section. False when nothing is left.
bool CutPaired(Section& s, double J, double K) {
    const auto cutStart = [&s](double cut) {
        if (cut <= 0.0) return true;
        const size_t count = std::min({s.c.size(), s.d.size(), s.centre.size()});
        s.c.resize(count);
        s.d.resize(count);
        s.centre.resize(count);
        size_t n;
        double f;
        if (!PlaceAlong(s.centre, cut, n, f)) return false;
        for (std::vector<dPOINT>* v : {&s.c, &s.d, &s.centre}) {
            (*v)[n] = Toward((*v)[n], (*v)[n + 1], Dist((*v)[n], (*v)[n + 1]) * f);
            v->erase(v->begin(), v->begin() + (std::ptrdiff_t)n);
        }
        return true;
    };
    const auto reverse = [&s] {
        for (std::vector<dPOINT>* v : {&s.c, &s.d, &s.centre}) std::reverse(v->begin(), v->end());
    };
    if (!cutStart(J)) return false;
    reverse();
    const bool left = cutStart(K);
    reverse();
    return left && s.c.size() >= 2 && s.d.size() >= 2;
}

// A loop along both inset sides of a section cut by CutPaired; the offset corners lie on its
// centre line.
void EdgeRun(const Section& s, const UNDERLAY_LAYER& ly, CList<STITCH_PT>& out) {
    const double s1 = ly.dRunStitchLen * 10.0;
    if (!Usable(s1)) return;
    CList<dPOINT> e, f;
    g_FlattenAndResample(ToList(s.c), e, s1, ly.dRunMinStitch * 10.0);
    g_FlattenAndResample(ToList(s.d), f, s1, ly.dRunMinStitch * 10.0);
    const std::vector<dPOINT> E = ToVector(e), F = ToVector(f);
    if (E.size() < 2 || F.size() < 2) return;
    const dPOINT P1 = E.front(), P2 = E.back(), Q1 = F.front(), Q2 = F.back();

    std::vector<dPOINT> G, H, I, Jr;
    const double x1 = ly.dRunStartOffset * 10.0, x2 = ly.dRunEndOffset * 10.0;
    if (x1 >= 0.1) {
        dPOINT M1;
        size_t n;
        double f;
        if (PlaceAlong(s.centre, x1, n, f))
            M1 = Toward(s.centre[n], s.centre[n + 1], Dist(s.centre[n], s.centre[n + 1]) * f);
        else
            M1 = Mid(P1, Q1, 0, 0);
        G = Divide(Q1, M1, s1, false, true);
        H = Divide(M1, P1, s1, false, false);
    } else {
        G = Divide(Q1, P1, s1, false, false);
    }
    if (x2 >= 0.1) {
        std::vector<dPOINT> back(s.centre.rbegin(), s.centre.rend());
        dPOINT M2;
        size_t n;
        double f;
        if (PlaceAlong(back, x2, n, f))
            M2 = Toward(back[n], back[n + 1], Dist(back[n], back[n + 1]) * f);
        else
            M2 = Mid(P2, Q2, 0, 0);
        I = Divide(P2, M2, s1, false, true);
        Jr = Divide(M2, Q2, s1, false, false);
    } else {
        I = Divide(P2, Q2, s1, false, false);
    }
    Emit(E, out);
    Emit(I, out);
    Emit(Jr, out);
    Emit(F, out, false);
    Emit(G, out);
    Emit(H, out);
}

// Zigzag legs across a section cut by CutPaired, then the centre run back to the start.
void Zigzag(const Section& s, const UNDERLAY_LAYER& ly, CList<STITCH_PT>& out) {
    const double step = ly.dZigzagSpacing * 10.0, t = ly.dZigzagStitchLen * 10.0;
    if (!Usable(step) || !Usable(t)) return;
    std::vector<dPOINT> c = s.c, d = s.d, E, F;
    c.push_back(s.d.back());
    d.insert(d.begin(), s.c.front());
    PairForZigzag(c, d, step, E, F, s);
    ForwardZigzag(E, F, t, out);
    CentreRunBack(s, 0.0, 0.0, t, t, out);
}

void DoubleZigzag(const Section& s, const UNDERLAY_LAYER& ly, CList<STITCH_PT>& out) {
    const double step = ly.dDblZigzagSpacing * 10.0, t = ly.dDblZigzagStitchLen * 10.0;
    if (!Usable(step) || !Usable(t)) return;
    std::vector<dPOINT> E, F;
    PairForZigzag(s.c, s.d, step, E, F, s);
    if (E.empty()) return;
    const dPOINT A0 = E.front(), A1 = E.back();
    ForwardZigzag(E, F, t, out);

    PairForZigzag(s.d, s.c, step, E, F, s, true);
    if (E.empty()) return;
    // Back from the last rung that has a partner: each leg E[i] -> F[i] whole, then on to E[i - 1].
    std::vector<dPOINT> back;
    for (size_t i = std::min(E.size(), F.size()); i-- > 0;) {
        for (const dPOINT& p : Divide(E[i], F[i], t, true, true)) back.push_back(p);
        if (i > 0)
            for (const dPOINT& p : Divide(F[i], E[i - 1], t, false, true)) back.push_back(p);
    }
    if (back.empty()) back.push_back(E.front());
    // The crossings join the two passes where they really end and begin: the way back starts at
    // the last rung with a partner and ends on that partner, not on the sides' own end points,
    // and a crossing aimed at those would leave a stitch of up to a whole width and more.
    Emit(Divide(A1, back.front(), t, false, false), out);
    Emit(back, out);
    Emit(Divide(back.back(), A0, t, false, false), out);
}

void CentreRunThereAndBack(const Section& s, const UNDERLAY_LAYER& ly, double J, double K, CList<STITCH_PT>& out) {
    const double step = ly.dCentreRunStitchLen * 10.0;
    if (!Usable(step)) return;
    std::vector<dPOINT> T = CentreRun(s, J, K, step);
    Emit(T, out);
    if (!T.empty()) T.pop_back();
    Emit(T, out, false);
}

// Where each of the ordered points lies along the polyline, as arc length; each is looked for from
// where the one before it lay, so a side that comes back near itself is not confused.
std::vector<double> ArcPositions(const std::vector<dPOINT>& line, const std::vector<dPOINT>& points) {
    std::vector<double> at;
    size_t seg = 0;
    double start = 0.0;  // arc length at line[seg]
    for (const dPOINT& p : points) {
        double best = 1e300, bestAt = start;
        size_t bestSeg = seg;
        double before = start;
        for (size_t i = seg; i + 1 < line.size(); ++i) {
            const dPOINT &a = line[i], &b = line[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy, l = std::sqrt(l2);
            const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
            const double d = std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
            if (d < best) {
                best = d;
                bestAt = before + t * l;
                bestSeg = i;
            }
            if (best <= kTiny) break;
            before += l;
        }
        for (; seg < bestSeg; ++seg) start += Dist(line[seg], line[seg + 1]);
        at.push_back(bestAt);
    }
    return at;
}

// The point of the polyline at the given arc length (clamped to its ends).
dPOINT PointAtArc(const std::vector<dPOINT>& line, double s) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double l = Dist(line[i], line[i + 1]);
        if (s <= l) {
            const double t = l > 0 ? std::max(s, 0.0) / l : 0.0;
            return dPOINT(line[i].x + (line[i + 1].x - line[i].x) * t, line[i].y + (line[i + 1].y - line[i].y) * t);
        }
        s -= l;
    }
    return line.back();
}

// For each two neighbouring points on the polyline, the point halfway between them along it.
std::vector<dPOINT> HalfwayAlong(const std::vector<dPOINT>& line, const std::vector<dPOINT>& points) {
    const std::vector<double> at = ArcPositions(line, points);
    std::vector<dPOINT> mids;
    for (size_t i = 0; i + 1 < at.size(); ++i) mids.push_back(PointAtArc(line, (at[i] + at[i + 1]) / 2.0));
    return mids;
}

void TatamiLayer(const Section& s, const UNDERLAY_LAYER& ly, double J, double K, double rowSpacing,
                 CList<STITCH_PT>& out) {
    const double len = ly.dTatamiStitchLen * 10.0;
    if (!Usable(len) || !Usable(ly.dTatamiSpacing * 10.0)) return;
    CList<dPOINT> e, f;
    g_ResampleEvenPolyline(ToList(s.c), e, rowSpacing, ly.dTatamiSpacing * 10.0, 0.0);
    g_ResampleEvenPolyline(ToList(s.d), f, rowSpacing, ly.dTatamiSpacing * 10.0, 0.0);
    CList<dPOINT> rows;
    for (POSITION pe = e.GetHeadPosition(), pf = f.GetHeadPosition(); pe && pf;) {
        rows.AddTail(e.GetNext(pe));
        rows.AddTail(f.GetNext(pf));
    }
    if (!rows.IsEmpty()) {
        STITCH_PARAM local;
        local.bKind = 4;
        TATAMI_PATTERN& tp = local.TatamiPattern;
        tp.bTatamiStitchLen10 = (BYTE)std::clamp(std::trunc(len), 0.0, 255.0);
        tp.dTatamiMinStitch = 0.8;
        tp.dTatamiRandom = 0.0;
        tp.bTatamiReturnMode = (BYTE)(ly.nEdgeSelect & 0xFF);
        tp.dTatamiTurnInset = ly.dLayerTurnInset;
        tp.bTatamiOffsetMode = 0;
        tp.dTatamiOffsetA = tp.dTatamiOffsetB = 0.5;
        CList<STITCH_PT> rowStitches, none, pen;
        // The return rows turn on the sides themselves: between two row ends on an inward-curving
        // side the straight midpoint lies outside it.
        const std::vector<dPOINT> E = ToVector(e), F = ToVector(f);
        const std::vector<dPOINT> midE = HalfwayAlong(s.c, E), midF = HalfwayAlong(s.d, F);
        CList<dPOINT> turnEnds;
        for (size_t k = 0; k < midE.size() && k < midF.size(); ++k) {
            turnEnds.AddTail(midF[k]);
            turnEnds.AddTail(midE[k]);
        }
        g_EmitRowsWithTurns(rows, local, rowStitches, &turnEnds);
        g_PlaceRowPenetrations(rowStitches, none, none, tp, pen);
        if (!out.IsEmpty() && !pen.IsEmpty()) pen.RemoveHead();
        g_RetypeStitchList(pen, 1, out);
    }
    CentreRunBack(s, J, K, len, ly.dZigzagStitchLen * 10.0, out);
}

void ContourReturn(const Section& s, const UNDERLAY_LAYER& ly, CList<STITCH_PT>& out) {
    const int N = ly.nContourCount;
    const double step = ly.dContourStitchLen * 10.0;
    if (N <= 0 || !Usable(step)) return;
    if (N == 1) {
        Emit(Resampled(s.c, step), out);
        return;
    }
    const size_t n = std::min(s.c.size(), s.d.size());
    dPOINT S0, SN;
    for (int k = 0; k < N; ++k) {
        const double t = (double)k / (double)(N - 1);
        std::vector<dPOINT> W;
        W.reserve(n);
        for (size_t i = 0; i < n; ++i)
            W.push_back(dPOINT(s.c[i].x + (s.d[i].x - s.c[i].x) * t, s.c[i].y + (s.d[i].y - s.c[i].y) * t));
        if (k == 0) S0 = W.front();
        if (k == N - 1) SN = W.front();
        std::vector<dPOINT> line = Resampled(W, step);
        if (k % 2 != 0) std::reverse(line.begin(), line.end());
        // From one line's end across to the next line's start in stitches of the line's length, as
        // the closing run: one stitch would span the gap between the lines, at a column's end
        // longer than any stitch along it.
        if (k > 0 && !line.empty() && !out.IsEmpty())
            Emit(Divide(dPOINT(out.GetTail().x, out.GetTail().y), line.front(), step, false, false), out);
        Emit(line, out);
    }
    // Back to the first line's start from where the last line ended: its first point when it ran
    // backwards; with an odd count it ran forwards and ended at the far end, and a run from its
    // first point would begin with a stitch the whole length of the section.
    if (N % 2 == 0)
        Emit(Divide(SN, S0, step, false, false), out);
    else
        AppendTravelInside(s, S0, step, out);
}

}  // namespace

void g_FlattenAndResample(const CList<dPOINT>& in, CList<dPOINT>& out, double step, double limit) {
    if (in.IsEmpty()) return;
    CList<dPOINT> curve;
    g_FitCurveToPolyline(in, curve);
    g_ResampleCurvePolyline(curve, out, step, limit, 0.5);
}

void g_ResampleEvenPolyline(const CList<dPOINT>& in, CList<dPOINT>& out, double segment, double step, double first) {
    if (in.GetCount() < 3 || !Usable(segment) || !Usable(step) || !std::isfinite(first)) return;
    const std::vector<dPOINT> pts = ToVector(in);
    const double L = (double)(pts.size() - 1) * segment;
    const double sum = L / step + 0.5;
    double n = std::trunc(sum);
    if (sum - n > 0.5) n += 1.0;
    const int count = std::max(1, g_CheckedRowCount(n));
    const double d = (L - first) / count;

    CList<dPOINT> result;
    dPOINT A = pts[0], B = pts[1];
    size_t next = 2;
    double r = segment, t = first;
    for (int k = 0; k <= count; ++k) {
        while (next < pts.size() && t > r) {
            t -= r;
            A = B;
            B = pts[next++];
            r = segment;
        }
        if (t > r) {
            result.AddTail(B);
        } else {
            const dPOINT p(A.x + (B.x - A.x) * (t / r), A.y + (B.y - A.y) * (t / r));
            result.AddTail(p);
            A = p;
            r -= t;
        }
        t = d;
    }
    out.AddTail(&result);
}

void g_CreateUnderlayLayer(const CList<dPOINT>& sideC, const CList<dPOINT>& sideD, const FILL_PARAM& params,
                           BOOL first, CList<STITCH_PT>& out, double rowSpacing) {
    const UNDERLAY_LAYER& ly = params.stLayer[first ? 0 : 1];
    if (ly.nType < 0 || ly.nType > 5) return;
    double m = ly.dEdgeDist1 * 10.0;
    if (params.dCompensateValue < 0.0) m = (ly.dEdgeDist1 - params.dCompensateValue) * 10.0;

    Section s = Inset(sideC, sideD, params, m);
    if (s.c.size() < 2 || s.d.size() < 2) return;
    // Cuts are lengths; their sign does not turn them into extensions.
    const double J = std::fabs(ly.dEdgeDist2 * 10.0), K = std::fabs(ly.dEdgeDist3 * 10.0);
    // The edge run and the zigzags join the two sides: cut apart, their ends and legs would
    // cross the section askew and leave it across a bend.
    if (ly.nType <= 2) {
        if (!CutPaired(s, J, K)) return;
        if (ly.nType == 0)
            EdgeRun(s, ly, out);
        else if (ly.nType == 1)
            Zigzag(s, ly, out);
        else
            DoubleZigzag(s, ly, out);
        return;
    }
    CutStart(s.c, J);
    CutStart(s.d, J);
    CutEnd(s.c, K);
    CutEnd(s.d, K);
    if (s.c.empty() || s.d.empty()) return;

    switch (ly.nType) {
        case 2: DoubleZigzag(s, ly, out); break;
        case 3: CentreRunThereAndBack(s, ly, J, K, out); break;
        case 4: TatamiLayer(s, ly, J, K, rowSpacing, out); break;
        case 5: ContourReturn(s, ly, out); break;
    }
}

void g_CreateSectionStitches(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const FILL_PARAM& params,
                             const FILL_REGION& region, CList<STITCH_PT>& out, double rowSpacing,
                             double offsetDistance, double pathStep, bool zigzagRows) {
    out.RemoveAll();
    if (!params.stLayer[0].bOn) return;

    CList<STITCH_PT> path1, path2;
    int indices[4] = {-1, -1, -1, -1};
    g_BuildSectionCentrePath(sideA, sideB, region.bClosed, 0, 0, 0, path1, path2, indices, region.ptStart,
                             region.ptEnd, pathStep, offsetDistance);
    const int s = indices[0] >= 0 ? indices[0] : indices[2];
    const int e = indices[1] >= 0 ? indices[1] : indices[3];
    const BYTE forward = s <= e ? 1 : 0;
    CList<dPOINT> C, D;
    g_AppendDPointList(indices[0] >= 0 ? sideA : sideB, C, forward);
    g_AppendDPointList(indices[0] >= 0 ? sideB : sideA, D, forward);

    // The path leads to where the first layer begins, not to the first row, which may lie across
    // the start end: the layer would then sew straight back over it.
    CList<STITCH_PT> layer;
    g_CreateUnderlayLayer(C, D, params, TRUE, layer, rowSpacing);
    if (!layer.IsEmpty()) {
        const dPOINT head(layer.GetHead().x, layer.GetHead().y);
        CList<STITCH_PT> unused;
        int again[4] = {-1, -1, -1, -1};
        path1.RemoveAll();
        g_BuildSectionCentrePath(sideA, sideB, region.bClosed, 0, 0, 0, path1, unused, again, region.ptStart,
                                 region.ptEnd, pathStep, offsetDistance, &head);
    }
    CList<STITCH_PT> L0;
    g_RetypeStitchList(path1, 3, L0);
    L0.AddTail(&layer);
    out.AddTail(&L0);
    if (params.stLayer[1].bOn) {
        CList<STITCH_PT> L1;
        g_CreateUnderlayLayer(C, D, params, FALSE, L1, rowSpacing);
        if (!L0.IsEmpty() && !L1.IsEmpty()) {
            AppendTravel(out, dPOINT(L1.GetHead().x, L1.GetHead().y), kTravelStep);
            out.AddTail(&L1);
        }
    }
    if (out.IsEmpty() || C.IsEmpty()) return;
    // The last travel leads to where the fill's first row begins, so that row does not sew back
    // across the end: at the start end, on the side away from the end (zigzag rows: on side A).
    const bool startOnA = indices[0] >= 0, endOnA = indices[1] >= 0;
    const bool rowsOnC = zigzagRows ? startOnA : startOnA != endOnA;
    const bool known = s >= 0 && e >= 0 && !D.IsEmpty();
    AppendTravel(out, !known || rowsOnC ? C.GetHead() : D.GetHead(), kTravelStep);
}

}  // namespace tessaro
