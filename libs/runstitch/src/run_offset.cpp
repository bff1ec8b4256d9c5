// The two optional stages of the run: the sideways offset of the resampled points (a zigzag or a
// sawtooth of running stitches) and the repeat passes that sew the path back and forth.
#include "runstitch_internal.h"

#include <cmath>
#include <vector>

namespace dravik {

double g_NextRandomInRange(double& value, double x, double lo, double hi, double coefficient) {
    const double range = hi - lo;
    const double threshold = range * coefficient;
    const double previous = value;
    // The generator has a full period of 65536: after that many draws every value has come.
    for (int i = 0; i < 65536; ++i) {
        g_NextRandom2053(x);
        value = (x / 65536.0) * range + lo;
        if (!(threshold > std::fabs(value - previous))) break;
    }
    return x;
}

namespace {

// Where a moved point goes: the offset distance to one side of the segment A -> B, or (randomly)
// somewhere on the line through that point and its mirror on the other side.
struct Mover {
    double dist;
    bool random;
    double lo, hi, coefficient;
    double x;          // generator state, per call
    double value = 0;  // previous drawn value

    // False when the segment has no direction; the point then stays where it is.
    bool Move(const dPOINT& A, const dPOINT& B, const dPOINT& P, bool left, dPOINT& out) {
        const double ex = B.x - A.x, ey = B.y - A.y;
        const double len = std::hypot(ex, ey);
        if (!(len > 1e-6)) return false;
        double nx = -ey / len, ny = ex / len;  // left of travel
        if (!left) {
            nx = -nx;
            ny = -ny;
        }
        dPOINT c1(P.x + nx * dist, P.y + ny * dist);
        if (random) {
            const dPOINT c2(P.x - nx * dist, P.y - ny * dist);
            x = g_NextRandomInRange(value, x, lo, hi, coefficient);
            c1 = dPOINT(c1.x + (c2.x - c1.x) * value, c1.y + (c2.y - c1.y) * value);
        }
        out = c1;  // a moved point loses both bytes, the vertex mark with them
        return true;
    }
};

}  // namespace

void g_OffsetRunPoints(const CList<dPOINT>& in, const STITCH_PARAM& sp, CList<dPOINT>& out) {
    const std::vector<dPOINT> p = ToVector(in);
    const int type = sp.nRunOffsetType;
    if (type < 0 || type > 2 || p.empty()) {
        // Only three offset kinds exist; any other leaves the path as it is.
        g_AppendDPointListAll(in, out);
        return;
    }
    double coefficient = sp.dRunRandomFactor;
    if (coefficient < 0) coefficient = 0.1;
    coefficient = std::min(coefficient, 0.3);
    const bool keep = sp.bRunKeepVertices != 0;
    Mover mv{sp.dRunOffsetDist, sp.nRunRandom != 0, -sp.dRunMinRatio, -sp.dRunMaxRatio, coefficient,
             (type == 1 && keep) ? 0.1 : 0.843};

    const size_t n = p.size();
    auto emit = [&](size_t i, const dPOINT& A, const dPOINT& B, bool left) {
        dPOINT m;
        out.AddTail(mv.Move(A, B, p[i], left, m) ? m : p[i]);
    };
    if (!keep) {
        bool right = true;
        for (size_t i = 0; i < n; ++i) {
            const bool last = i + 1 == n;
            if (type == 0) {
                if (i == 0 || last) {
                    out.AddTail(p[i]);
                } else {
                    emit(i, p[i - 1], p[i], !right);
                    right = !right;
                }
            } else if (i % 2 == 0 || last) {
                out.AddTail(p[i]);
            } else {
                emit(i, p[i], p[i + 1], type == 1);
            }
        }
        return;
    }
    // Keeping the vertices: marked points stay, moved points follow their incoming segment.
    bool right = true;
    int counter = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        const bool marked = p[i].nType == kVertexMark;
        if (type == 0) {
            if (marked || last || i == 0) {
                out.AddTail(p[i]);
            } else {
                emit(i, p[i - 1], p[i], !right);
                right = !right;
            }
            continue;
        }
        if (marked) {
            out.AddTail(p[i]);
            counter = 1;
            continue;
        }
        if (counter % 2 == 1 && !last && i > 0) emit(i, p[i - 1], p[i], type == 1);
        else out.AddTail(p[i]);
        ++counter;
    }
}

void g_RepeatRunPasses(const CList<dPOINT>& path, const STITCH_PARAM& sp, CList<dPOINT>& passes) {
    const std::vector<dPOINT> p = ToVector(path);
    if (sp.nRunRepeat <= 1 || p.size() < 2) return;
    const double ratio = std::min(1.0, sp.nRunOffsetRatio / 100.0);
    const double h = sp.dRunRotateDist * 10 * 0.5;
    for (int k = 0; k + 2 <= sp.nRunRepeat; ++k) {
        if (k % 2 == 1) {
            for (size_t i = 1; i < p.size(); ++i) passes.AddTail(p[i]);
            continue;
        }
        bool firstPoint = true;
        for (size_t i = p.size() - 1; i > 0; --i) {
            const dPOINT& A = p[i];
            const dPOINT& B = p[i - 1];
            const double len = std::hypot(B.x - A.x, B.y - A.y);
            dPOINT base;
            g_GetPointToward(A, B, len * ratio, base);
            double c = 1.0, s = 0.0;
            if (len > 1e-6) {
                c = (B.x - A.x) / len;
                s = (B.y - A.y) / len;
            }
            // Template point (0, +h) on the first segment, (0, -h) on the next, alternating.
            const double ty = firstPoint ? h : -h;
            passes.AddTail(dPOINT(base.x - s * ty, base.y + c * ty));
            firstPoint = !firstPoint;
            if (B.nType == kVertexMark && i - 1 > 0) passes.AddTail(B);
        }
        passes.AddTail(p.front());
    }
}

}  // namespace dravik
