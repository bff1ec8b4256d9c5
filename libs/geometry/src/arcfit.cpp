// Arc fitting: runs of points become circular arcs (start, middle, end) or straight lines
// (two ends); the arcs then become cubic pairs.
#include "quorith/arcfit.h"
#include "geometry_internal.h"
#include "quorith/angles.h"
#include "quorith/arcbezier.h"
#include "quorith/arrows.h"
#include "quorith/bezierfit.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using quorith_internal::Rnd;
using quorith_internal::PtList;

// Work record in the engine's buffer.
struct ArcRecord {
    int32_t x;
    int32_t y;
    uint32_t flags;  // low byte: 0 kept, 2 arc middle, 255 removed (bit 7)
};
static_assert(sizeof(ArcRecord) == 12, "work records are 12 bytes");

// Compact tests bit 7 alone, which 255 has and 2 lacks, so arc middles survive and the other inner
// points do not.
enum : uint32_t { FLAG_KEPT = 0, FLAG_MIDDLE = 2, FLAG_REMOVED = 255 };
enum { STATUS_FRONT = 1, STATUS_BACK = 2, STATUS_NO_POINTS = 3, STATUS_NO_SOURCE = 4 };

// Every failure leaves through this to the engine's entry.
struct EngineExit {
    int status;
};

// The caller's buffer is used from both ends: records and the index map from the front,
// short-lived chord scratch from the back. One engine serves one Run, because Run does not rewind
// m_front and Compact counts on the records starting at the buffer's first byte.
class ArcEngine {
public:
    ArcEngine(unsigned char* buffer, size_t size) : m_buf(buffer), m_size(size), m_front(0), m_back(size) {}

    // Runs on integer pairs (x0, y0, x1, y1, ...) or on ready records; the kept count, 0 on failure.
    int Run(const int* pairs, const ArcRecord* records, int count) {
        try {
            if (count <= 0) throw EngineExit{STATUS_NO_POINTS};
            if (!pairs && !records) throw EngineExit{STATUS_NO_SOURCE};
            m_n = count;
            m_rec = static_cast<ArcRecord*>(AllocFront(sizeof(ArcRecord) * (size_t)count));
            for (int k = 0; k < count; ++k) {
                if (pairs) m_rec[k] = ArcRecord{pairs[2 * k], pairs[2 * k + 1], FLAG_KEPT};
                else m_rec[k] = records[k];
            }
            // The order matters: FindLines works on what FindArcs left as FLAG_KEPT, and Compact
            // moves records, after which earlier indices no longer hold.
            FindArcs();
            FindLines();
            Compact();
            return m_kept;
        } catch (const EngineExit& e) {
            m_status = e.status;
            m_kept = 0;
            return 0;
        }
    }

    int Status() const { return m_status; }
    const ArcRecord* Records() const { return m_rec; }

private:
    unsigned char* m_buf;
    // Free space is the gap from m_front up to m_back. m_front <= m_back holds throughout, so the
    // unsigned difference in the allocators cannot wrap.
    size_t m_size, m_front, m_back;
    int m_status = 0;
    // 1 while a first arc or line is sought, which turns on the test for long one-sided runs; 0
    // while an accepted one is extended, which turns on the comparison with the last fit.
    int m_arcStart = 0, m_lineStart = 0;
    // Worst and mean deviation of the last accepted fit, shared by CircleQuality and Straight. A
    // rejected try leaves them alone.
    double m_lastMax = 0, m_lastMean = 0;
    ArcRecord* m_rec = nullptr;
    int m_n = 0;
    int* m_indexMap = nullptr;
    int m_kept = 0;

    // Rounds up to a multiple of 8: 3 records of 36 bytes take 40, so doubles can follow. Blocks
    // from the back are aligned only when the buffer size is itself a multiple of 8.
    static size_t Align(size_t b) { return (b + 7) & ~(size_t)7; }

    void* AllocFront(size_t bytes) {
        bytes = Align(bytes);
        if (bytes > m_back - m_front) throw EngineExit{STATUS_FRONT};
        void* p = m_buf + m_front;
        m_front += bytes;
        return p;
    }
    void* AllocBack(size_t bytes) {
        bytes = Align(bytes);
        if (bytes > m_back - m_front) throw EngineExit{STATUS_BACK};
        m_back -= bytes;
        return m_buf + m_back;
    }

    // Releases a back allocation when the test that made it ends.
    struct BackScope {
        // The mark is restored on early returns and when EngineExit unwinds. Scratch pointers are
        // dead once their scope ends.
        ArcEngine& e;
        size_t mark;
        explicit BackScope(ArcEngine& eng) : e(eng), mark(eng.m_back) {}
        ~BackScope() { e.m_back = mark; }
    };

    double Len(int a, int b) const {
        return std::hypot((double)m_rec[a].x - m_rec[b].x, (double)m_rec[a].y - m_rec[b].y);
    }

    // Two segment lengths are alike when both are under 5, or both over 5 with a ratio between
    // about 1/3 and 3. With one on each side of 5, a pair fails when the ratio is under 0.333 and
    // the gap over 6: 2 and 7 pass, 3 and 10 fail.
    static bool Spacing(double a, double b) {
        if (a < 5 && b < 5) return true;
        if (a > 5 && b > 5) return !(a / b > 3 || a / b < 0.333);
        if (a >= 5) return !(b / a < 0.333 && a - b > 6);
        return !(a / b < 0.333 && b - a > 6);
    }

    // Offsets of the points i..j from their chord turned horizontal, into scratch from the back.
    double* ChordOffsets(int i, int j) {
        const int cnt = j - i + 1;
        double* r = static_cast<double*>(AllocBack(sizeof(double) * 2 * (size_t)cnt));
        const double dx = (double)m_rec[j].x - m_rec[i].x, dy = (double)m_rec[j].y - m_rec[i].y;
        const double th = std::atan2(dy, dx), c = std::cos(th), s = std::sin(th);
        for (int k = 0; k < cnt; ++k) {
            const double px = (double)m_rec[i + k].x - m_rec[i].x, py = (double)m_rec[i + k].y - m_rec[i].y;
            r[2 * k] = px * c + py * s;
            r[2 * k + 1] = -px * s + py * c;
        }
        const double base = (r[1] + r[2 * (cnt - 1) + 1]) / 2.0;
        double* off = r;  // offsets reuse the scratch: off[k] for point i + k
        for (int k = 0; k < cnt; ++k) off[k] = r[2 * k + 1] - base;
        return off;
    }

    // Apex m and sagitta h of the candidate arc i..j: every inner point clearly on one side.
    bool ChordSide(int i, int j, int& m, double& h) {
        if (j - i < 2) return false;
        BackScope scope(*this);
        const double* off = ChordOffsets(i, j);
        int side = 0;
        m = -1;
        h = 0;
        for (int k = i + 1; k < j; ++k) {
            const double o = off[k - i];
            // A point on the chord has no side, so it fails the candidate just as a change of side
            // does.
            if (std::fabs(o) <= 1e-5) return false;
            const int sd = o > 0 ? 1 : -1;
            if (side == 0) side = sd;
            else if (sd != side) return false;
            if (std::fabs(o) > h) {
                h = std::fabs(o);
                m = k;
            }
        }
        // A bulge under 10 units is no arc. This floor also lets CircleQuality divide by h.
        return h >= 10;
    }

    struct Circle {
        bool found;
        double cx, cy, r;
    };
    Circle CircleOf(int a, int b, int c) const {
        int x[4] = {0, m_rec[a].x, m_rec[b].x, m_rec[c].x};
        int y[4] = {0, m_rec[a].y, m_rec[b].y, m_rec[c].y};
        int ir = 0, icx = 0, icy = 0;
        double r = 0, cx = 0, cy = 0;
        LONG rl = 0;
        g_CalCirPara(x, y, &ir, &icx, &icy, &r, &cx, &cy, &rl);
        return {ir != 0, cx, cy, r};
    }

    // Longest run of same-side residuals beyond 0.1, counted in continuations.
    struct RunStats {
        int run = 0, longest = 0;
        bool havePrev = false;
        double prev = 0, max = 0, sum = 0;
        // A run counts steps between neighbours, so callers add 1 to get points: 0.2, 0.3, 0.4
        // gives longest = 2 for three points. A change of side or a value within 0.1 starts again
        // at 0.
        void Add(double e) {
            if (havePrev && ((e > 0.1 && prev > 0.1) || (e < -0.1 && prev < -0.1))) {
                ++run;
                longest = std::max(longest, run);
            } else {
                run = 0;
            }
            prev = e;
            havePrev = true;
            max = std::max(max, std::fabs(e));
            sum += std::fabs(e);
        }
    };

    bool CircleQuality(int i, int j, int m, double h) {
        if (j - i <= 1) return false;
        const Circle c = CircleOf(i, m, j);
        if (!c.found) return false;
        // Three points fix the circle themselves, so nothing is left to measure. Returning here
        // also keeps the divisor j - i - 2 above zero.
        if (j - i == 2) return true;
        RunStats st;
        for (int k = i + 1; k < j; ++k) {
            // The circle passes through m, so its residual of about zero would lower the mean and
            // break a run.
            if (k == m) continue;
            st.Add(std::hypot(m_rec[k].x - c.cx, m_rec[k].y - c.cy) - c.r);
        }
        const double mx = st.max, mean = st.sum / (j - i - 2);
        // For a first arc of ten or more points, too long a run on one side means the circle does
        // not follow the points. With j - i = 9 and longest = 5, f = 6 / 10 = 0.6 and the arc
        // fails.
        if (m_arcStart && j - i > 8) {
            const double f = (st.longest + 1.0) / (j - i + 1);
            if (f > 0.5 || (mx > 1.8 && f > 0.4)) return false;
        }
        // An extension fails when both figures get clearly worse: from max 1.2 and mean 0.6 to 1.5
        // and 0.7, the rises 0.3 and 0.1 exceed 0.24 and 0.09.
        if (!m_arcStart && mx > 1.2 && mx - m_lastMax > 0.2 * m_lastMax && mean - m_lastMean > 0.15 * m_lastMean)
            return false;
        const double r = c.r;
        if (r > 200) {
            if (mean > 1 || mean / r > 0.01 || mx > 2 || mx / r > 0.01) return false;
        } else if (r > 100) {
            if (mean > 1.5 || mx > 2.2) return false;
        } else {
            if (mean > 1.8 || mx > 2.5 || mx / h > 0.25) return false;
        }
        // Ties the error to the bulge: at r = 150 and h = 10 a maximum of 2.1 passes the limit of
        // 2.2 but fails here with 0.21.
        if (r > 100 && mx / h > 0.2) return false;
        m_lastMax = mx;
        m_lastMean = mean;
        return true;
    }

    // Takes four evenly spaced points from i, adds points until the chord reaches 50, then adds
    // more until ChordSide accepts. g is the mean segment length. The outputs count only when the
    // result is true.
    bool InitialArc(int i, int& j, int& m, double& h, double& g) {
        if (i + 3 > m_n - 1) return false;
        j = i + 3;
        const double c = Len(i, i + 1), e1 = Len(i + 1, i + 2), e2 = Len(i + 2, i + 3);
        if (!Spacing(c, e1) || !Spacing(c, e2)) return false;
        double total = c + e1 + e2;
        g = total / 3.0;
        while (Len(i, j) < 50) {
            if (j >= m_n - 1) return false;
            const double l = Len(j, j + 1);
            if (!Spacing(l, g)) return false;
            ++j;
            total += l;
            g = total / (j - i);
        }
        while (!ChordSide(i, j, m, h)) {
            if (j >= m_n - 1) return false;
            const double t = Len(j, j + 1);
            if (!Spacing(t, g)) return false;
            ++j;
            total += t;
            g = total / (j - i);
        }
        return true;
    }

    // Length of the arc through i, m, j; the chord when there is no circle or no sweep.
    double ArcLength(int i, int m, int j) const {
        const double chord = Len(i, j);
        const Circle c = CircleOf(i, m, j);
        if (!c.found) return chord;
        const double a0 = g_GetAngle2(m_rec[i].x - c.cx, m_rec[i].y - c.cy);
        const double am = g_GetAngle2(m_rec[m].x - c.cx, m_rec[m].y - c.cy);
        const double aj = g_GetAngle2(m_rec[j].x - c.cx, m_rec[j].y - c.cy);
        const int dir = g_GetDirection(a0, am, aj);
        if (dir == -1) return chord;
        const double sweep = g_GetCrossAngle(a0, aj, dir);
        if (sweep == 0) return chord;
        return c.r * sweep;
    }

    // Greedy walk: find the first start that gives an arc, stretch it as far as it fits, mark it,
    // and go on from its end point, which the next arc may share. Points passed over keep
    // FLAG_KEPT for FindLines.
    void FindArcs() {
        int i = 0;
        while (i < m_n - 1) {
            m_arcStart = 1;
            int j = 0, m = 0;
            double h = 0, g = 0;
            bool found = false;
            for (; i < m_n - 1; ++i) {
                if (InitialArc(i, j, m, h, g) && CircleQuality(i, j, m, h)) {
                    found = true;
                    break;
                }
            }
            if (!found) return;
            m_arcStart = 0;
            // k counts failed tries over the whole stretch and is not reset by a success, so each
            // try ends k + 1 points past j. The sixth failure stops the stretch.
            int k = 0;
            while (j + k < m_n - 1) {
                if (!Spacing(Len(j + k, j + k + 1), g)) break;
                const int c = j + k + 1;
                // Separate outputs keep the accepted apex and sagitta intact, since ChordSide may
                // write to them and still fail.
                int m2 = 0;
                double h2 = 0;
                if (ChordSide(i, c, m2, h2) && CircleQuality(i, c, m2, h2)) {
                    j = c;
                    m = m2;
                    h = h2;
                } else {
                    if (k > 4) break;
                    ++k;
                }
            }
            double L = 0;
            for (int q = i; q < j; ++q) L += Len(q, q + 1);
            // Compares the path along the points with the fitted arc: for L = 100 an arc of 75 is
            // off by 25, over the 20 allowed. That ends the whole arc search; arcs marked before
            // it remain.
            if (std::fabs(L - ArcLength(i, m, j)) > 0.2 * L) return;
            // The two ends stay kept, so after compaction the middle has them as direct
            // neighbours, which g_IdCurveCtrlPointOfArc relies on.
            for (int q = i + 1; q < j; ++q) m_rec[q].flags = q == m ? FLAG_MIDDLE : FLAG_REMOVED;
            i = j;
        }
    }

    bool Straight(int i, int j) {
        if (j - i == 1) return true;
        BackScope scope(*this);
        const double* off = ChordOffsets(i, j);
        RunStats st;
        for (int k = i + 1; k < j; ++k) st.Add(off[k - i]);
        const double mx = st.max, mean = st.sum / (j - i - 1);
        if (m_lineStart && j - i > 8) {
            const double f = (st.longest + 1.0) / (j - i + 1);
            if (f > 0.5 || (mx > 1.2 && f > 0.4)) return false;
        }
        if (!m_lineStart && mx > 1 && mx - m_lastMax > 0.2 * m_lastMax && mean - m_lastMean > 0.15 * m_lastMean)
            return false;
        if (mean > 1 || mx > 1.5) return false;
        m_lastMax = mx;
        m_lastMean = mean;
        return true;
    }

    // End of the first line from i within the run (up to w), or -1.
    int InitialLine(int i, int w) {
        // The first try has at least one inner point and a chord of 15 or more. A failed test adds
        // the next point instead of giving up.
        int j = i + 2;
        while (j <= w && Len(i, j) < 15) ++j;
        if (j > w) return -1;
        while (!Straight(i, j)) {
            if (++j > w) return -1;
        }
        return j;
    }

    void LinesInRun(int u, int w) {
        int i = u;
        for (;;) {
            m_lineStart = 1;
            int j;
            for (;;) {
                j = InitialLine(i, w);
                if (j >= 0) break;
                if (++i >= w - 2) return;
            }
            m_lineStart = 0;
            for (int k = 0; j + k < w;) {
                if (Straight(i, j + k + 1)) {
                    j = j + k + 1;
                } else if (++k >= 6) {
                    break;
                }
            }
            // Both i and j stay, and so do the run's own ends u and w, where an arc may end or
            // begin.
            for (int q = i + 1; q < j; ++q) m_rec[q].flags = FLAG_REMOVED;
            if (j >= w - 1) return;
            i = j;
        }
    }

    // Lines are sought between arcs: middles and removed points split the list, while arc ends
    // belong to the runs. Two arcs sharing an end leave a run of one point, too short for a line.
    void FindLines() {
        int u = 0;
        while (u < m_n) {
            while (u < m_n && m_rec[u].flags != FLAG_KEPT) ++u;
            if (u >= m_n) break;
            int w = u;
            while (w + 1 < m_n && m_rec[w + 1].flags == FLAG_KEPT) ++w;
            if (w - u + 1 >= 3) LinesInRun(u, w);
            u = w + 1;
        }
    }

    void Compact() {
        // The map is built at the back because its final place, right behind the kept records, may
        // still hold records the loop has to read.
        int* first = static_cast<int*>(AllocBack(sizeof(int) * (size_t)m_n));
        int kept = 0;
        for (int k = 0; k < m_n; ++k) {
            if (m_rec[k].flags & 0x80) {
                first[k] = -1;
            } else {
                m_rec[kept] = m_rec[k];
                first[k] = kept++;
            }
        }
        m_kept = kept;
        m_front = Align(sizeof(ArcRecord) * (size_t)kept);
        m_indexMap = static_cast<int*>(AllocFront(sizeof(int) * (size_t)m_n));
        std::memmove(m_indexMap, first, sizeof(int) * (size_t)m_n);
        m_back = m_size;
    }
};

// Rounds up to 10, 100, 200 and so on to 1000: 150 gives 200 and 250 gives 300. A diagonal of
// 500000 gives b = 200 and s = 200, so the engine works on 2500 units.
int ScaleFor(double b) {
    if (b > 900) return 1000;
    for (int s = 900; s >= 200; s -= 100)
        if (b > s - 100) return s;
    if (b > 10) return 100;
    return 10;
}

inline double Dist(const CTPoint& a, const CTPoint& b) {
    return std::hypot((double)a.x - b.x, (double)a.y - b.y);
}

}  // namespace

void g_IdCurveCtrlPointOfArc(PtList& pts, PtList& out, int closed) {
    // Cleared before pts is read, so the two must be different lists.
    out.RemoveAll();
    const CRect rc = g_GetListBoundRect(pts);
    const double diag = std::hypot((double)rc.right - rc.left, (double)rc.bottom - rc.top);
    const int s = ScaleFor(diag / 2500.0);

    const int n = (int)pts.GetCount();
    std::vector<int> pairs;
    pairs.reserve((size_t)n * 2);
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const CTPoint& p = pts.GetNext(pos);
        pairs.push_back(g_FloatToInt(p.x / (double)s));
        pairs.push_back(g_FloatToInt(p.y / (double)s));
    }
    // 2 MB, or room for the records, the index maps and one full chord scratch on long lines.
    const size_t size = std::max<size_t>(2u << 20, (size_t)n * 48 + 4096);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
    ArcEngine engine(buffer.get(), size);
    // 0 stands for an empty input and for an engine failure alike. The loop below is then skipped,
    // rec is not read and v stays empty.
    const int count = engine.Run(pairs.data(), nullptr, n);
    const ArcRecord* rec = engine.Records();

    const BYTE sel = pts.IsEmpty() ? 0 : pts.GetTail().bSelect;
    auto pointOf = [&](int k) {
        return CTPoint((int)((long long)rec[k].x * s), (int)((long long)rec[k].y * s), TPOINT_CORNER, sel);
    };
    std::vector<CTPoint> v;
    v.reserve((size_t)count * 3);
    for (int k = 0; k < count; ++k) {
        if ((rec[k].flags & 0xFF) == FLAG_MIDDLE && k > 0 && k + 1 < count) {
            CTPoint tri[3] = {pointOf(k - 1), pointOf(k), pointOf(k + 1)};
            PtList arc;
            g_ArcToTBeziers(tri, arc);
            POSITION pos = arc.GetHeadPosition();
            const CTPoint& p = arc.GetNext(pos);
            if (v.empty() || v.back().x != p.x || v.back().y != p.y) v.push_back(p);
            while (pos) v.push_back(arc.GetNext(pos));
            ++k;  // the arc's end point is in
            continue;
        }
        if (rec[k].x == 0 && rec[k].y == 0) continue;
        v.push_back(pointOf(k));
    }

    auto isCorner = [](const CTPoint& p) { return p.nType == TPOINT_CORNER; };
    // Close corners: the earlier absorbs its close successors.
    for (size_t i = 0; i + 1 < v.size();) {
        // After an erase the same i is tested again: corners at 0, 60, 90 and 150 along a line
        // leave 0 and 150. The 100 is in input units, not scaled ones.
        if (isCorner(v[i]) && isCorner(v[i + 1]) && Dist(v[i], v[i + 1]) < 100) v.erase(v.begin() + (std::ptrdiff_t)i + 1);
        else ++i;
    }
    // Collinear corners; the predecessor is tested again.
    for (size_t i = 1; i + 1 < v.size();) {
        if (isCorner(v[i]) && isCorner(v[i - 1]) && isCorner(v[i + 1]) &&
            g_IsPtOnLine2(v[i].x, v[i].y, v[i - 1].x, v[i - 1].y, v[i + 1].x, v[i + 1].y, 100.0)) {
            v.erase(v.begin() + (std::ptrdiff_t)i);
            if (i > 1) --i;
            continue;
        }
        ++i;
    }
    // A corner between two controls that are nearly opposite joins smoothly.
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (isCorner(v[i]) && v[i - 1].nType == TPOINT_CONTROL && v[i + 1].nType == TPOINT_CONTROL) {
            const double deg = g_Get3PointAngle(v[i], v[i - 1], v[i + 1]) * 180.0 / QUORITH_PI;
            if (std::fabs(deg) > 175) v[i].nType = TPOINT_SMOOTH;
        }
    }
    if (closed) {
        if (v.size() > 1 && v.back().x == v.front().x && v.back().y == v.front().y) v.pop_back();
        // A closed outline without points raises, where an open one returns an empty list.
        if (v.empty()) AfxThrowInvalidArgException();
    }
    for (const CTPoint& p : v) out.AddTail(p);
}

void g_IdCurveCtrlPoint(PtList& pts, PtList& out, int arcs, int closed) {
    if (arcs) g_IdCurveCtrlPointOfArc(pts, out, closed);
    else g_IdCurveCtrlPointBezier(pts, out, closed);
}
