// Arrow glyphs and bounding rectangles of point lists.
#include "quorith/arrows.h"

#include <climits>
#include <cmath>

#include "quorith/angles.h"
#include "quorith/numbers.h"

template <class L>
static CRect BoundRect(L& pts) {
    // An empty list gives a rectangle of zero size; the widening below does not reach it.
    if (pts.IsEmpty()) return CRect(0, 0, 0, 0);
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const auto& p = pts.GetNext(pos);
        // Four separate tests, because the first point has to set both the minimum and the
        // maximum.
        if (p.x < l) l = p.x;
        if (p.x > r) r = p.x;
        if (p.y < t) t = p.y;
        if (p.y > b) b = p.y;
    }
    CRect rc(l, t, r, b);
    // Callers divide by the size; keep it at least one unit each way.
    if (rc.left == rc.right) rc.right = rc.left + 1;
    // A single point (5, 7) comes back as (5, 7, 6, 8).
    if (rc.top == rc.bottom) rc.bottom = rc.top + 1;
    return rc;
}

CRect g_GetListBoundRect(CList<CPoint, CPoint>& pts) { return BoundRect(pts); }
CRect g_GetListBoundRect(CList<CTPoint, CTPoint>& pts) { return BoundRect(pts); }

// Four corners of a notched head centred on p: L is half the length and W half the width. Type 1
// points left, 2 right, 3 up and 4 down in y-down coordinates; type 0 starts as type 2 and is
// turned by angle. The other types ignore angle, and an unknown type leaves out untouched.
void g_GetArrowPolyLine(dPOINT p, double L, double W, int type, double angle, dPOINT* out) {
    const double x = p.x, y = p.y;
    dPOINT q[4];
    switch (type) {
    case 1:
        q[0] = dPOINT(x + L, y - W), q[1] = dPOINT(x - L, y), q[2] = dPOINT(x + L, y + W), q[3] = dPOINT(x + L / 2, y);
        break;
    case 0:
    case 2:
        q[0] = dPOINT(x - L, y - W), q[1] = dPOINT(x + L, y), q[2] = dPOINT(x - L, y + W), q[3] = dPOINT(x - L / 2, y);
        break;
    case 3:
        q[0] = dPOINT(x, y - L), q[1] = dPOINT(x + W, y + L), q[2] = dPOINT(x, y + L / 2), q[3] = dPOINT(x - W, y + L);
        break;
    case 4:
        q[0] = dPOINT(x, y + L), q[1] = dPOINT(x + W, y - L), q[2] = dPOINT(x, y - L / 2), q[3] = dPOINT(x - W, y - L);
        break;
    default:
        return;
    }
    if (type == 0) {
        // Counter-clockwise on the y-down screen.
        const double c = std::cos(angle), s = std::sin(angle);
        for (dPOINT& v : q) {
            // Both offsets are taken before v changes. At angle pi / 2 the tip (x + L, y) moves to
            // (x, y - L), straight up on the screen.
            double u = v.x - x, w = v.y - y;
            v.x = x + u * c + w * s;
            v.y = y - u * s + w * c;
        }
    }
    for (int i = 0; i < 4; ++i) {
        out[i].x = q[i].x;
        out[i].y = q[i].y;
    }
}

void g_GetArrowPolyLine(tagPOINT p, int L, int W, int type, double angle, tagPOINT* out) {
    // Without this test, corners that were not computed for an unknown type would be rounded into
    // out.
    if (type < 0 || type > 4) return;
    dPOINT q[4];
    g_GetArrowPolyLine(dPOINT(p.x, p.y), (double)L, (double)W, type, angle, q);
    for (int i = 0; i < 4; ++i) out[i] = tagPOINT{g_FloatToInt(q[i].x), g_FloatToInt(q[i].y)};
}

static void Round(const dPOINT* in, int n, tagPOINT* out) {
    for (int i = 0; i < n; ++i) out[i] = tagPOINT{g_FloatToInt(in[i].x), g_FloatToInt(in[i].y)};
}

int QuorithGetArrowLineGlyph(tagPOINT p, int size, int type, QuorithArrowGlyph& glyph) {
    if (type < 1 || type > 8) return 0;
    // At 6 the integer divisions still leave J = 1, K = 4 and N = 1, so neither the band nor the
    // heads collapse.
    if (size < 6) size = 6;
    const int J = size / 5, K = 2 * size / 3;
    const int x = p.x, y = p.y;
    if (type == 2 || type == 7 || type == 4 || type == 5) {
        const int N = size / 4;
        if (type == 2 || type == 7) {
            // For size = 30 the head centres lie 23 to the left and right of p and the tips reach
            // 20 further; the band is 46 long and 12 high.
            g_GetArrowPolyLine(tagPOINT{x + N - size, y}, K, K, 1, 0, glyph.head1);
            g_GetArrowPolyLine(tagPOINT{x + size - N, y}, K, K, 2, 0, glyph.head2);
            glyph.band[0] = {x + N - size, y - J};
            glyph.band[1] = {x + size - N, y - J};
            glyph.band[2] = {x + size - N, y + J};
            glyph.band[3] = {x + N - size, y + J};
        } else {
            g_GetArrowPolyLine(tagPOINT{x, y + N - size}, K, K, 3, 0, glyph.head1);
            g_GetArrowPolyLine(tagPOINT{x, y + size - N}, K, K, 4, 0, glyph.head2);
            glyph.band[0] = {x - J, y + N - size};
            glyph.band[1] = {x - J, y + size - N};
            glyph.band[2] = {x + J, y + size - N};
            glyph.band[3] = {x + J, y + N - size};
        }
        glyph.nBand = 4;
        return 1;
    }

    // Curved: the top-left glyph, turned for the other corners.
    const dPOINT B(g_FloatToInt(x - 0.4 * size), g_FloatToInt(y - 0.4 * size));
    dPOINT pts[3] = {dPOINT(x - size, y + size), B, dPOINT(x + size, y - size)};
    dPOINT c;
    double r = 0;
    if (!g_CalCirPara(pts, c, r)) return 0;
    const double a = g_GetAngle2(pts[0].x - c.x, pts[0].y - c.y, 1);
    const double cc = g_GetAngle2(pts[2].x - c.x, pts[2].y - c.y, 1);
    // Each end gives up an eighth of the sweep, and the heads are centred near these shortened
    // ends.
    const double s = a - (a - cc) / 8, e = cc + (a - cc) / 8;
    auto arc = [&](double t, double rho) { return dPOINT(c.x + rho * std::cos(t), c.y - rho * std::sin(t)); };

    dPOINT st[5];
    int n = 0;
    const double q = (s - e) / 4;
    st[n++] = arc(s, r);
    if (size >= 16) st[n++] = arc(s - q, r);
    st[n++] = B;
    if (size >= 16) st[n++] = arc(e + q, r);
    st[n++] = arc(e, r);
    // An offset of d on both axes is a diagonal shift of J: J = 6 gives d = 4.24 and a shift of 6.
    const double d = std::sqrt(2.0) * J / 2;
    dPOINT band[10];
    for (int i = 0; i < n; ++i) band[i] = dPOINT(st[i].x - d, st[i].y - d);
    // The second side runs backwards so that the polygon goes round instead of crossing itself.
    // Five stations fill the ten slots.
    for (int i = 0; i < n; ++i) band[n + i] = dPOINT(st[n - 1 - i].x + d, st[n - 1 - i].y + d);

    dPOINT h1[4], h2[4];
    // A quarter turn from the radius gives the tangent. It is added at one end and subtracted at
    // the other, so both heads point away from the arc.
    g_GetArrowPolyLine(arc(s, r - 1), K, K, 0, QUORITH_PI / 2 + s, h1);
    g_GetArrowPolyLine(arc(e, r - 1), K, K, 0, e - QUORITH_PI / 2, h2);

    double turn = type == 3 ? -QUORITH_PI / 2 : type == 6 ? QUORITH_PI / 2 : type == 8 ? QUORITH_PI : 0;
    if (turn != 0) {
        double m[3][3];
        g_Set2DRotateTM(m, turn, p);
        for (int i = 0; i < 2 * n; ++i) g_TransPOINT(band[i], m);
        for (int i = 0; i < 4; ++i) {
            g_TransPOINT(h1[i], m);
            g_TransPOINT(h2[i], m);
        }
    }
    glyph.nBand = 2 * n;
    Round(band, 2 * n, glyph.band);
    Round(h1, 4, glyph.head1);
    Round(h2, 4, glyph.head2);
    return 1;
}

void g_DrawArrowhead(CDC* dc, tagPOINT p, int L, int W, int type, double angle, int filled) {
    if (!dc || type < 0 || type > 4) return;
    tagPOINT q[4];
    g_GetArrowPolyLine(p, L, W, type, angle, q);
    if (!filled) {
        dc->Polygon(q, 4);
        return;
    }
    CRgn rgn;
    // PaintRgn fills with the brush alone, while Polygon above also draws the outline with the
    // current pen.
    if (rgn.CreatePolygonRgn(q, 4, ALTERNATE)) dc->PaintRgn(&rgn);
    rgn.DeleteObject();
}

void g_DrawArrowLine(CDC* dc, tagPOINT p, int size, int type, int filled) {
    QuorithArrowGlyph g;
    if (!dc || !QuorithGetArrowLineGlyph(p, size, type, g)) return;
    if (!filled) {
        dc->Polygon(g.head1, 4);
        dc->Polygon(g.head2, 4);
        dc->Polygon(g.band, g.nBand);
        return;
    }
    CRgn r1, r2, r3, all;
    r1.CreatePolygonRgn(g.head1, 4, ALTERNATE);
    r2.CreatePolygonRgn(g.head2, 4, ALTERNATE);
    r3.CreatePolygonRgn(g.band, g.nBand, ALTERNATE);
    // CombineRgn needs a target region that already exists. Joining the three pieces first paints
    // their overlaps once.
    all.CreateRectRgn(0, 0, 0, 0);
    all.CombineRgn(&r1, &r2, RGN_OR);
    all.CombineRgn(&all, &r3, RGN_OR);
    dc->PaintRgn(&all);
    r1.DeleteObject();
    r2.DeleteObject();
    r3.DeleteObject();
    all.DeleteObject();
}
