#include "outline_services.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>

#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"

namespace plorwin {

namespace {
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

Path PathOf(const CList<CTPoint, CTPoint>& in) {
    Path p;
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        const CTPoint& t = in.GetNext(pos);
        p.emplace_back((ClipperLib::cInt)t.x, (ClipperLib::cInt)t.y);
    }
    return p;
}

// Points as CTPoints (the low 32 bits of x and y) with the given attribute bytes.
void AppendPath(const Path& p, BYTE select, BYTE kind, CList<CTPoint, CTPoint>& out) {
    for (const IntPoint& q : p) out.AddTail(CTPoint((int)(uint32_t)q.X, (int)(uint32_t)q.Y, kind, select));
}

Paths Offset(const Path& p, double delta) {
    ClipperLib::ClipperOffset co(2.0, 0.25);
    co.AddPath(p, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths solution;
    co.Execute(solution, delta);
    return solution;
}
}  // namespace

void g_OffsetOutline(const CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out, double delta) {
    BYTE select = 0, kind = 0;
    if (!in.IsEmpty()) {
        select = in.GetTail().bSelect;
        kind = in.GetTail().nType;
    }
    Paths solution = Offset(PathOf(in), delta);
    out.RemoveAll();
    if (!solution.empty()) AppendPath(solution.front(), select, kind, out);
}

void g_OffsetDPointOutline(const CList<dPOINT>& in, CList<dPOINT>& out, double delta) {
    BYTE select = 0, kind = 0;
    Path path;
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        const dPOINT& d = in.GetNext(pos);
        path.emplace_back((ClipperLib::cInt)g_FloatToInt(d.x * 100), (ClipperLib::cInt)g_FloatToInt(d.y * 100));
        select = d.bSelect;
        kind = d.nType;
    }
    Paths solution = Offset(path, delta);
    out.RemoveAll();
    if (solution.empty()) return;
    for (const IntPoint& q : solution.front()) out.AddTail(dPOINT(q.X / 100.0, q.Y / 100.0, kind, select));
}

void g_UniteOutlines(const CList<CTPoint, CTPoint>& a, const CList<CTPoint, CTPoint>& b,
                     CList<CTPoint, CTPoint>& out) {
    ClipperLib::Clipper c;
    c.AddPath(PathOf(a), ClipperLib::ptClip, true);
    c.AddPath(PathOf(b), ClipperLib::ptSubject, true);
    Paths solution;
    c.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    out.RemoveAll();
    // An empty union leaves out empty; callers test for that.
    if (solution.empty() || solution.front().empty()) return;
    BYTE select = 0, kind = 0;
    if (!b.IsEmpty()) {
        select = b.GetTail().bSelect;
        kind = b.GetTail().nType;
    }
    AppendPath(solution.front(), select, kind, out);
    out.AddTail(CTPoint(out.GetHead()));
}

void g_AppendPointsAsStitches(const CList<CTPoint, CTPoint>& points, CList<CStitchPos, CStitchPos>& out) {
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CTPoint& p = points.GetNext(pos);
        CStitchPos s(p.x, p.y);
        s.nStitchKind = (p.bSelect == 3) ? 2 : 1;
        out.AddTail(s);
    }
}

void g_RestartOutlineAtPoint(const CTPoint& point, CList<CTPoint, CTPoint>& outline, CList<CTPoint, CTPoint>& out) {
    if (outline.IsEmpty()) {
        out.RemoveAll();
        return;
    }
    outline.AddTail(CTPoint(outline.GetHead()));
    CTPoint nearest;
    double d = 0;
    POSITION a = nullptr, v = nullptr, b = nullptr;
    g_FixPointAtPolyline(outline, point, nearest, d, a, v, b);
    // The next node, passing from the last node to the first.
    auto step = [&](POSITION p) {
        outline.GetNext(p);
        return p ? p : outline.GetHeadPosition();
    };
    CList<CTPoint, CTPoint> result;
    if (v) {
        if (v == a) {
            // The first vertex: the closed outline as it stands already begins and ends there.
            result.AddTail(&outline);
        } else {
            for (POSITION p = v;; p = step(p)) {
                result.AddTail(outline.GetAt(p));
                if (p == a) break;
            }
            result.AddTail(nearest);
        }
    } else if (a && b) {
        CTPoint n;
        g_FixPointAtline(point, outline.GetAt(a), outline.GetAt(b), n);
        for (POSITION p = b;; p = step(p)) {
            result.AddTail(outline.GetAt(p));
            if (p == a) break;
        }
        result.AddHead(n);
    }
    out.RemoveAll();
    out.AddTail(&result);
}

// The nearest point of segment ab to p, with its distance.
double g_NearestPointOnSegment(const CTPoint& a, const CTPoint& b, double px, double py, double& qx, double& qy) {
    const double dx = (double)b.x - a.x, dy = (double)b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    qx = a.x + t * dx;
    qy = a.y + t * dy;
    return std::hypot(px - qx, py - qy);
}

namespace {

// Inside the outlines (even-odd over all of them), or within stray of one.
bool InsideOutlines(double px, double py, const FLAT_OUTLINES& outlines, double stray) {
    bool in = false;
    double nearest = 1e300;
    for (const std::vector<CTPoint>& o : outlines) {
        for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
            const CTPoint &a = o[i], &b = o[j];
            if ((a.y > py) != (b.y > py) && px < (double)(b.x - a.x) * (py - a.y) / (double)(b.y - a.y) + a.x) in = !in;
            double qx, qy;
            nearest = std::min(nearest, g_NearestPointOnSegment(a, b, px, py, qx, qy));
        }
    }
    return in || nearest <= stray;
}

}  // namespace

bool g_RunStaysInside(CTPoint a, CTPoint b, const FLAT_OUTLINES& outlines, double stray) {
    const double d = std::hypot((double)b.x - a.x, (double)b.y - a.y);
    const int n = std::max(1, (int)std::min(1e5, std::ceil(d / 200.0)));
    for (int i = 1; i < n; ++i)
        if (!InsideOutlines(a.x + ((double)b.x - a.x) * i / n, a.y + ((double)b.y - a.y) * i / n, outlines, stray))
            return false;
    return true;
}

void g_FlattenOutlines(CTypedPtrList<CObList, CComplexline*>& lines, FLAT_OUTLINES& out) {
    out.clear();
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        if (!line || (line->m_bHole != 0 && line->m_bHole != 1)) continue;
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(line->m_listPoint, flat, 1);
        std::vector<CTPoint> o;
        for (POSITION q = flat.GetHeadPosition(); q;) o.push_back(flat.GetNext(q));
        if (o.size() >= 2 && o.front().x == o.back().x && o.front().y == o.back().y) o.pop_back();
        if (o.size() >= 3) out.push_back(o);
    }
}

}  // namespace plorwin
