// Stand-ins for two stitch-kernel routines that have not landed yet. They carry the kernel's own
// names, so the kernel's definitions clash with them at link time: delete this file then.
#include <cmath>
#include <vector>

#include "fill_kernel.h"

namespace {

void AppendCubic(const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d, CList<dPOINT>& out) {
    if (!out.IsEmpty()) out.RemoveTail();
    for (int i = 0; i <= 21; ++i) {
        const double t = i / 21.0, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        out.AddTail(dPOINT(w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y, 0,
                           (BYTE)(i == 0 || i == 21 ? 0 : 1)));
    }
}

}  // namespace

void g_FlattenCurveDPointList(const CList<dPOINT>& in, BYTE closed, CList<dPOINT>& out) {
    std::vector<dPOINT> v;
    for (POSITION p = in.GetHeadPosition(); p;) v.push_back(in.GetNext(p));
    const size_t n = v.size();
    for (size_t i = 0; i < n;) {
        if (v[i].nType != 0 && (i + 3 < n || (closed && n >= 4 && i + 1 < n))) {
            AppendCubic(v[i], v[(i + 1) % n], v[(i + 2) % n], v[(i + 3) % n], out);
            i += 3;
            if (i >= n - 1) break;  // the piece ended on the last point or wrapped past it
        } else {
            out.AddTail(dPOINT(v[i].x, v[i].y, v[i].nType, v[i].bSelect));
            ++i;
        }
    }
}

bool g_GetSegmentCrossing(const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d, dPOINT& out) {
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-12) return false;
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    out = dPOINT(a.x + t * rx, a.y + t * ry);
    return true;
}
