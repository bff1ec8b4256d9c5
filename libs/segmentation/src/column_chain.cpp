/*
 * Puts columns in a greedy nearest-end order: each round takes the pending column with an end
 * closest to where the last one placed finishes, turned round if its tail is closer than its head.
 */
#include "segment_bitmap.h"

#include "quorith/quorith.h"

namespace ostrel {

OwnedColumns ChainColumns(OwnedColumns pending) {
    OwnedColumns ordered;
    if (pending.empty()) return ordered;
    // The first reference is itself still pending, so its own tail is at distance 0 and it is
    // placed first, reversed unless its head lies there too.
    CTwainline* ref = pending.front().get();
    const CTPoint origin(0, 0);
    while (!pending.empty()) {
        const CTPoint r = ref->m_listRail2.IsEmpty() ? origin : ref->m_listRail2.GetTail();
        size_t best = 0;
        bool bestReverse = false;
        double bestD = 999999999999999.9;
        for (size_t i = 0; i < pending.size(); ++i) {
            CTwainline& t = *pending[i];
            const CTPoint s = t.m_listRail1.IsEmpty() ? origin : t.m_listRail1.GetHead();
            const CTPoint e = t.m_listRail2.IsEmpty() ? origin : t.m_listRail2.GetTail();
            const double d1 = g_DistOfTwoPoint(r, s), d2 = g_DistOfTwoPoint(r, e);
            const bool reverse = d1 > d2;
            const double d = reverse ? d2 : d1;
            if (d < bestD) {
                bestD = d;
                best = i;
                bestReverse = reverse;
            }
        }
        std::unique_ptr<CTwainline> winner = std::move(pending[best]);
        pending.erase(pending.begin() + (std::ptrdiff_t)best);
        if (bestReverse) {
            // Both rails turn together, so they still run the same way.
            g_InvertedOrderPolyline(winner->m_listRail1);
            g_InvertedOrderPolyline(winner->m_listRail2);
        }
        ref = winner.get();
        ordered.push_back(std::move(winner));
    }
    return ordered;
}

}  // namespace ostrel
