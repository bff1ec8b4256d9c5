#include "outline_services.h"

#include <clipper.hpp>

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

}  // namespace plorwin
