// Short stitches: where a section bends, the row ends on the inner side crowd together. Runs of
// crowded ends are pulled back towards the middle of the section by different amounts, so the
// needle points fall at different depths.
#include <vector>

#include "common/kernelguard.h"
#include "common/stitchgeom.h"
#include "fill_passes.h"

namespace tessaro {

namespace {

const int kLongestTabledRun = 5;

struct RunRow {
    POSITION pos;
    dPOINT point;
    dPOINT mid;  // midpoint of the two neighbouring points of the other side
};

dPOINT Mid(const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2); }

double Dist(const dPOINT& a, const dPOINT& b) { return g_DistOfTwoPtFill(a.x, a.y, b.x, b.y); }

void ShortenRun(CList<dPOINT>& side, const std::vector<RunRow>& run, const FILL_PARAM& params) {
    const int n = (int)run.size();
    if (n < 1 || n > kLongestTabledRun) return;
    for (int k = 0; k < n; ++k) {
        double f = params.dShortPercent[n * (n - 1) / 2 + k];
        if (params.bShortType) f += ((g_KernelRand() / 32768.0) * 10 - 5) / 100;
        const RunRow& r = run[k];
        side.SetAt(r.pos, dPOINT(r.mid.x + (r.point.x - r.mid.x) * f, r.mid.y + (r.point.y - r.mid.y) * f));
    }
}

// Shortens the crowded ends of side; other is the opposite side.
void ShortenSide(CList<dPOINT>& side, const CList<dPOINT>& other, double threshold, const FILL_PARAM& params) {
    POSITION ps = side.GetHeadPosition(), po = other.GetHeadPosition();
    if (!ps || !po) return;
    dPOINT before = side.GetNext(ps);  // the end that precedes a run; it stays fixed during the run
    dPOINT beforeOther = other.GetNext(po);
    std::vector<RunRow> run;
    while (ps && po) {
        POSITION at = ps;
        const dPOINT p = side.GetNext(ps);
        const dPOINT q = other.GetNext(po);
        if (!(Dist(before, p) < threshold)) {
            before = p;
            beforeOther = q;
            continue;
        }
        run.push_back({at, p, Mid(beforeOther, q)});
        dPOINT lastOther = q;
        while (ps && po) {
            at = ps;
            const dPOINT np = side.GetNext(ps);
            const dPOINT nq = other.GetNext(po);
            if ((int)run.size() < params.bShortMaxCount && Dist(before, np) < threshold) {
                run.push_back({at, np, Mid(lastOther, nq)});
                lastOther = nq;
            } else {
                // This row ends the run and is the next run's "before".
                before = np;
                beforeOther = nq;
                break;
            }
        }
        ShortenRun(side, run, params);
        run.clear();
    }
}

}  // namespace

void g_ApplyShortStitches(CList<dPOINT>& first, CList<dPOINT>& second, double step, const FILL_PARAM& params) {
    const double threshold = params.dShortSpacingRatio * step;
    ShortenSide(first, second, threshold, params);
    ShortenSide(second, first, threshold, params);
}

}  // namespace tessaro
