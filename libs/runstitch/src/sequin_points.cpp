// The sequin point list of a standard run: a sequin point for every sequin and run points for the
// running stitches between them, which stop an allowance short of each sequin; then thinned and
// linked so that every point knows its neighbours.
#include "sequin_run.h"

namespace dravik {

SEQUIN_PT MakeSequinPt(const dPOINT& p, BYTE code, double size) {
    SEQUIN_PT sp;
    sp.ptPrev = p;
    sp.ptNext = p;
    sp.stitch = RunStitchAt(p.x, p.y);
    g_SetStitchCode(sp.stitch, code);
    sp.dSize = size;
    return sp;
}

double SequinAllowance(BYTE style, int kind, double z, double T) {
    const double s45 = std::sin(kPi / 4);
    if (style >= 13 && style <= 22) return 2 * T + z;
    if (style == 25 || style == 26) return kind == 31 ? T + z : 2 * T + z;
    if (style == 27 || style == 28) return z / (2 * s45) + T / s45;
    if (style >= 30 && kind == 31) return T + z;
    return z / 2 + T;
}

void SequinInOut(const std::vector<SEQUIN_PT>& v, size_t i, double s, double T, STITCH_PT pos[2]) {
    SEQUIN_PT pair[2] = {v[i], SEQUIN_PT()};
    if (i + 1 < v.size()) {
        pair[1] = v[i + 1];
    } else {
        // No following sequin: it stands nowhere near, so the angle test alone decides.
        pair[1].stitch.x = pair[1].stitch.y = 1e300;
    }
    pos[0] = RunStitchAt(0, 0);
    pos[1] = RunStitchAt(0, 0);
    g_GetInOutTackPositions(pair, pos, s, T);
}

namespace {

// The point at arc length t along v (the end when t runs past it).
dPOINT PointAt(const std::vector<dPOINT>& v, double t) {
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double seg = DistXY(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
        if (t <= seg && seg > 0) {
            const double f = t / seg;
            return dPOINT(v[i].x + (v[i + 1].x - v[i].x) * f, v[i].y + (v[i + 1].y - v[i].y) * f);
        }
        t -= seg;
    }
    return dPOINT(v.back().x, v.back().y);
}

}  // namespace

// Trimmed by front at the start and back at the end; a section just long enough keeps one point.
int g_TrimCustomSequinSection(const CList<dPOINT>& section, CList<dPOINT>& trimmed, double front, double back) {
    const std::vector<dPOINT> v = ToVector(section);
    if (v.empty()) return 0;
    const double l = g_GetDPointListLength(section), c = front + back;
    if (std::fabs(l - c) < 1e-6) {
        trimmed.AddTail(PointAt(v, c / 2));
        return 1;
    }
    if (l > c + 3) {
        trimmed.AddTail(PointAt(v, front));
        double at = 0;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            at += DistXY(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
            if (i + 2 < v.size() && at > front && at < l - back) trimmed.AddTail(v[i + 1]);
        }
        trimmed.AddTail(PointAt(v, l - back));
        return 2;
    }
    if (l > c) {
        trimmed.AddTail(PointAt(v, front));
        return 1;
    }
    return 0;
}

int g_TrimSequinSection(const CList<dPOINT>& section, CList<dPOINT>& trimmed, double allowance) {
    return g_TrimCustomSequinSection(section, trimmed, allowance, allowance);
}

namespace {

// Start sequin, the run points of the trimmed section, and the end sequin when asked for.
void ProcessSection(const CList<dPOINT>& section, BYTE code, double runLen, double allowance, bool emitEnd,
                    bool alwaysDropLast, CSequinPtList& points) {
    CList<dPOINT> trimmed, division;
    if (g_TrimSequinSection(section, trimmed, allowance) > 0) g_ResamplePolylineByStep(trimmed, division, runLen);
    const dPOINT start = section.GetHead();
    if (!points.IsEmpty()) {
        const STITCH_PT& last = points.GetTail().stitch;
        if (alwaysDropLast || DistXY(last.x, last.y, start.x, start.y) < 1e-6) points.RemoveTail();
    }
    points.AddTail(MakeSequinPt(start, code, 0));
    for (POSITION pos = division.GetHeadPosition(); pos;) points.AddTail(MakeSequinPt(division.GetNext(pos), 0, 0));
    if (emitEnd) points.AddTail(MakeSequinPt(section.GetTail(), code, 0));
}

}  // namespace

// The section of path that starts at node i: a straight step to the next node, or a flattened
// cubic (closing onto the first node when the ring ends in a curve). j is the section's last node.
bool NextSequinSection(const std::vector<dPOINT>& v, size_t i, bool closed, CList<dPOINT>& section, size_t& j,
                       bool& closedByCurve) {
    const size_t n = v.size();
    if (v[i].nType == 0) {
        if (i + 1 >= n) return false;
        dPOINT a = v[i];
        a.nType = 0;
        section.AddTail(a);
        section.AddTail(v[i + 1]);
        j = i + 1;
        return true;
    }
    CList<dPOINT> chain;
    if (i + 3 < n) {
        for (size_t k = 0; k < 4; ++k) chain.AddTail(v[i + k]);
        j = i + 3;
    } else if (closed && i + 3 == n) {
        for (size_t k = 0; k < 3; ++k) chain.AddTail(v[i + k]);
        chain.AddTail(v[0]);
        j = n;
        closedByCurve = true;
    } else {
        return false;
    }
    g_FlattenBezierChain(chain, section);
    return !section.IsEmpty();
}

void g_BuildSequinPointsKind30(BYTE code, double runLen, double allowance, CSequinPtList& points,
                               const CList<dPOINT>& positions, BYTE closed) {
    const std::vector<dPOINT> v = ToVector(positions);
    if (v.empty()) return;
    CList<dPOINT> section;
    section.AddTail(v[0]);
    for (size_t i = 1; i < v.size(); ++i) {
        section.AddTail(v[i]);
        if (v[i].bSelect != 1) continue;
        ProcessSection(section, code, runLen, allowance, i + 1 < v.size() || !closed, false, points);
        section.RemoveAll();
        section.AddTail(v[i]);
    }
    if (closed) {
        section.AddTail(v[0]);
        ProcessSection(section, code, runLen, allowance, false, false, points);
    }
}

void g_BuildSequinPointsKind31(BYTE code, double runLen, double allowance, CSequinPtList& points,
                               const CList<dPOINT>& path, BYTE closed) {
    const std::vector<dPOINT> v = ToVector(path);
    const size_t n = v.size();
    if (n == 0) return;
    if (n == 1) {
        if (closed) points.AddTail(MakeSequinPt(v[0], code, 0));
        return;
    }
    size_t i = 0;
    bool closedByCurve = false;
    while (i < n) {
        CList<dPOINT> section;
        size_t j;
        if (!NextSequinSection(v, i, closed != 0, section, j, closedByCurve)) break;
        // A curve closing the ring ends on the first sequin, already in the list.
        ProcessSection(section, code, runLen, allowance, !closedByCurve, true, points);
        i = j;
    }
    if (closed && !closedByCurve) {
        CList<dPOINT> section;
        section.AddTail(v[n - 1]);
        section.AddTail(v[0]);
        ProcessSection(section, code, runLen, allowance, false, true, points);
    }
}

void g_LinkSequinPoints(BYTE closed, CSequinPtList& points, double distance) {
    // Thinning: a sequin closer than the distance to the last kept one goes.
    if (points.IsEmpty()) return;
    POSITION pos = points.GetHeadPosition();
    dPOINT ref = CentreOf(points.GetNext(pos));
    while (pos) {
        const POSITION at = pos;
        const SEQUIN_PT& p = points.GetNext(pos);
        if (!IsSequinPt(p)) continue;
        if (DistXY(p.stitch.x, p.stitch.y, ref.x, ref.y) < distance) points.RemoveAt(at);
        else ref = CentreOf(p);
    }
    g_LinkCustomSequinPointsKind30(closed, points);
}

void g_LinkCustomSequinPointsKind30(BYTE closed, CSequinPtList& points) {
    if (points.IsEmpty()) return;
    POSITION pos = points.GetHeadPosition();
    SEQUIN_PT* x = &points.GetNext(pos);
    while (pos) {
        SEQUIN_PT* y = &points.GetNext(pos);
        std::swap(x->ptNext, y->ptPrev);
        x = y;
    }
    if (closed) {
        SEQUIN_PT& h = points.GetHead();
        SEQUIN_PT& t = points.GetTail();
        h.ptPrev = CentreOf(t);
        t.ptNext = CentreOf(h);
    }
}

}  // namespace dravik
