// Where the sequins of a spread run go: the path (or each piece of it, cut at the corners) gets
// a count of evenly stepped positions, pushed on where a bend would let two sequins overlap.
// A position's first byte is 1 where a sequin goes, 0 for a vertex that only shapes the run.
#include "sequin_run.h"

namespace dravik {

namespace {

constexpr double kEndGap = 3.0;

double Dist(const dPOINT& a, const dPOINT& b) { return DistXY(a.x, a.y, b.x, b.y); }

// Far enough from the last sequin: |d - want| < 1e-6 or d > want.
bool Keeps(double d, double want) { return std::fabs(d - want) < 1e-6 || d > want; }

dPOINT Placed(const dPOINT& p, BYTE kind) { return dPOINT(p.x, p.y, kind, 1); }
dPOINT Unplaced(const dPOINT& p) { return dPOINT(p.x, p.y, p.nType, 0); }

// The last position with a sequin, the head when none has one.
dPOINT LastPlaced(const CList<dPOINT>& out) {
    for (POSITION pos = out.GetTailPosition(); pos;) {
        const dPOINT& p = out.GetPrev(pos);
        if (p.bSelect == 1) return p;
    }
    return out.GetHead();
}

bool KeepsFromLast(const CList<dPOINT>& out, const dPOINT& p, double want) {
    return out.IsEmpty() || Keeps(Dist(LastPlaced(out), p), want);
}

}  // namespace

void g_StepSequinPositions(const CList<dPOINT>& piece, int count, double step, double size, CList<dPOINT>& out) {
    const std::vector<dPOINT> v = ToVector(piece);
    if (v.empty() || count <= 0 || !UsableLength(step)) return;
    const dPOINT first = v[0];
    dPOINT cur = first;
    size_t next = 1;  // index of the far end of the current segment

    auto passVertex = [&]() {
        const dPOINT& E = v[next];
        if (Dist(E, first) >= 1e-6) out.AddTail(Unplaced(E));
        cur = E;
        ++next;
    };

    for (int k = 0; k < count; ++k) {
        if (next >= v.size()) return;  // the piece has ended: nothing more is placed
        double left = step;
        bool reached = false;
        while (next < v.size()) {
            const double seg = Dist(cur, v[next]);
            if (seg <= 1e-12) {
                passVertex();
                continue;
            }
            if (std::fabs(left - seg) < 1e-9) {
                cur = v[next];
                ++next;
                reached = true;
                break;
            }
            if (left < seg) {
                const double t = left / seg;
                cur = dPOINT(cur.x + (v[next].x - cur.x) * t, cur.y + (v[next].y - cur.y) * t);
                reached = true;
                break;
            }
            left -= seg;
            passVertex();
        }
        if (!reached) return;  // the step ran past the end of the piece

        if (KeepsFromLast(out, cur, std::min(size, step))) {
            out.AddTail(Placed(cur, 0));
            continue;
        }
        // Pushed on along the path until one step away in a straight line; the step on each
        // segment is min(its length / 10, 0.05) and never 0, as empty segments are passed over.
        const dPOINT last = LastPlaced(out);
        bool placed = false;
        while (!placed && next < v.size()) {
            const dPOINT start = cur, E = v[next];
            const double seg = Dist(start, E);
            if (seg > 1e-12) {
                const double d = std::min(seg / 10, 0.05);
                const long long m = (long long)std::ceil(seg / d);
                for (long long j = 1; j <= m; ++j) {
                    const double t = std::min(j * d / seg, 1.0);
                    cur = dPOINT(start.x + (E.x - start.x) * t, start.y + (E.y - start.y) * t);
                    if (j == m) break;  // the segment's end is passed as a vertex below
                    if (Keeps(Dist(last, cur), step)) {
                        out.AddTail(Placed(cur, 0));
                        placed = true;
                        break;
                    }
                }
                if (placed) break;
            }
            if (Keeps(Dist(last, E), step)) {
                cur = E;
                ++next;
                out.AddTail(Placed(E, 0));
                placed = true;
                break;
            }
            passVertex();
        }
        if (!placed) return;
    }
}

void g_PlaceSequinPositionsOnPiece(BYTE mode, double size, CList<dPOINT>& out, const CList<dPOINT>& piece,
                                   BYTE closed, double spacing) {
    if (!UsableLength(spacing)) return;
    CList<dPOINT> flat;
    g_FlattenCurveDPointList(piece, closed, flat);
    if (flat.IsEmpty()) return;
    const double length = g_GetDPointListLength(flat);
    const dPOINT F = flat.GetHead(), L = flat.GetTail();

    if (length < spacing) {
        if (KeepsFromLast(out, F, spacing)) out.AddTail(Placed(F, F.nType));
        else if (Keeps(Dist(LastPlaced(out), L), size)) out.AddTail(Placed(L, L.nType));
        return;
    }
    const double q = length / spacing;
    if (!(q < 1e7)) return;  // more sequins than any machine can feed
    int n = (int)q;
    double s = spacing;
    switch (mode) {
    case 0: s = length / n; break;
    case 1:
        if (q - n > 1e-6) ++n;
        s = length / n;
        break;
    default:
        if (q - n > 0.5) ++n;
        break;
    }
    if (flat.GetCount() < 2) return;
    if (KeepsFromLast(out, F, spacing)) out.AddTail(Placed(F, F.nType));
    g_StepSequinPositions(flat, n, s, size, out);

    if (closed || out.IsEmpty()) return;
    const dPOINT last = LastPlaced(out);
    const double u = Dist(last, L);
    if (u <= kEndGap) return;
    const bool far = Keeps(u, s) || u > size;
    if (mode != 3) {
        dPOINT e = L;
        e.bSelect = far ? 1 : 0;
        out.AddTail(e);
    } else if (far) {
        out.AddTail(Placed(L, L.nType));
    } else {
        // One full step from the last sequin on the line through the end, past it if need be.
        dPOINT e;
        g_ExtendSegmentEnd(last, L, s - u, e);
        out.AddTail(Placed(e, 0));
    }
}

void g_PlaceSequinPositions(BYTE mode, BYTE split, double spacing, double size, CList<dPOINT>& out,
                            const CList<dPOINT>& path, BYTE closed) {
    if (mode > 3 || path.IsEmpty() || !UsableLength(spacing)) return;
    if (mode >= 2 || !split) {
        g_PlaceSequinPositionsOnPiece(mode, size, out, path, closed, spacing);
        return;
    }
    // Cut at the corners: pieces meet there, so every corner can take a sequin.
    const std::vector<dPOINT> v = ToVector(path);
    const size_t n = v.size();
    size_t i = 0;
    while (i < n) {
        CList<dPOINT> piece;
        piece.AddTail(v[i]);
        size_t j;
        if (v[i].nType == 0) {
            if (i + 1 < n) {
                piece.AddTail(v[i + 1]);
                j = i + 1;
            } else if (closed && n > 1) {
                piece.AddTail(v[0]);
                j = n;
            } else {
                break;
            }
        } else {
            j = i + 1;
            while (j < n && v[j].nType != 0 && v[j].nType != 1) piece.AddTail(v[j++]);
            if (j < n) {
                piece.AddTail(v[j]);
            } else {
                if (closed) piece.AddTail(v[0]);
                j = n;
            }
        }
        g_PlaceSequinPositionsOnPiece(mode, size, out, piece, 0, spacing);
        if (j >= n - 1 && !(closed && j == n - 1)) break;
        i = j;
    }
    if (closed && out.GetCount() > 1 && Dist(out.GetTail(), out.GetHead()) < size) out.RemoveTail();
}

}  // namespace dravik
