// Split lines: the straight cuts between corner points of a junction.
#include "engine.h"

#include <vector>

namespace cambrin {

// Corner points are paired by their position in listInter, so the order of that list decides which
// cuts arise. A junction with fewer than three branches gets none.
void BuildSplitLines(CComplexToTwain& engine) {
    engine.m_listSplit.RemoveAll();
    for (POSITION p = engine.m_listJunction.GetHeadPosition(); p;) {
        const SKELETONPOINT* j = engine.m_listJunction.GetNext(p);
        std::vector<CInterPoint> l;
        for (POSITION q = j->listInter.GetHeadPosition(); q;) l.push_back(j->listInter.GetNext(q));
        std::vector<std::pair<size_t, size_t>> pairs;
        if (l.empty()) continue;
        if (j->nBranch == 3) {
            pairs.emplace_back(0, l.size() - 1);
        } else if (j->nBranch == 4) {
            for (size_t k = 0; k + 1 < l.size(); k += 2) pairs.emplace_back(k, k + 1);
        } else if (j->nBranch > 4) {
            // Each point is joined to the next and the last back to the first: five points give
            // 0-1, 1-2, 2-3, 3-4 and 4-0.
            for (size_t k = 0; k + 1 < l.size(); ++k) pairs.emplace_back(k, k + 1);
            pairs.emplace_back(l.size() - 1, 0);
        }
        for (const auto& [a, b] : pairs) {
            const CInterPoint &pt = l[a], &qt = l[b];
            CSplitLine line;
            line.nJunctionKind = j->nBranch;
            // The lower outline number, then the lower start index, goes to interA, whichever way
            // round the pair was formed.
            const bool inOrder = pt.nLine == qt.nLine ? qt.nStart >= pt.nStart : pt.nLine < qt.nLine;
            line.interA = inOrder ? pt : qt;
            line.interB = inOrder ? qt : pt;
            engine.m_listSplit.AddTail(line);
        }
    }
}

}  // namespace cambrin
