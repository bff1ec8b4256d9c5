// Insertion of a point into an outline path without changing its shape: a straight segment
// gains a node (or a smooth node between two straight cubics), a cubic is split in two there.
// The sequin run cuts its path at the node inserted here.
#include "runstitch_internal.h"

#include "quorith/arcbezier.h"
#include "quorith/bezierquery.h"
#include "quorith/lines.h"

namespace dravik {

// F lies on the straight segment from the node at pos to B: put it after that node.
static void InsertOnStraightSegment(CList<CTPoint, CTPoint>& path, POSITION pos, const CTPoint& B, CTPoint F,
                                    const CTPoint& point) {
    if (point.nType != 2) {
        F.bSelect = point.bSelect;
        F.nType = 0;
        path.InsertAfter(pos, F);
        return;
    }
    CTPoint in[3] = {path.GetAt(pos), F, B};
    CTPoint ctrl[4];
    g_ArcToTBeziers(in, ctrl);
    F.bSelect = point.bSelect;
    F.nType = 2;
    pos = path.InsertAfter(pos, ctrl[0]);
    pos = path.InsertAfter(pos, ctrl[1]);
    pos = path.InsertAfter(pos, F);
    pos = path.InsertAfter(pos, ctrl[2]);
    path.InsertAfter(pos, ctrl[3]);
}

int g_InsertPointOnPath(CList<CTPoint, CTPoint>& path, int closed, double tol, CTPoint point) {
    POSITION cur = path.GetHeadPosition();
    while (cur) {
        POSITION next = cur;
        path.GetNext(next);
        if (!next) break;
        const CTPoint& nx = path.GetAt(next);
        if (nx.nType == 3) {
            POSITION c2 = next;
            path.GetNext(c2);
            if (!c2) return 0;
            POSITION endPos = c2;
            path.GetNext(endPos);
            if (!endPos) {
                if (!closed) return 0;
                endPos = path.GetHeadPosition();
            }
            tagPOINT c[4] = {path.GetAt(cur).ToCPoint(), path.GetAt(next).ToCPoint(), path.GetAt(c2).ToCPoint(),
                             path.GetAt(endPos).ToCPoint()};
            tagPOINT split[7];
            if (g_AddPtOnTBezier(c, point.ToCPoint(), split, tol)) {
                path.RemoveAt(next);
                path.RemoveAt(c2);
                POSITION at = cur;
                for (int i = 1; i <= 5; ++i) {
                    CTPoint n(split[i].x, split[i].y, 3, 0);
                    if (i == 3) {
                        n.nType = point.nType;
                        n.bSelect = point.bSelect;
                    }
                    at = path.InsertAfter(at, n);
                }
                return 1;
            }
            // The end node goes on; on a closed path the head as end node closes the walk.
            if (endPos == path.GetHeadPosition()) return 0;
            cur = endPos;
            continue;
        }
        if (nx.nType == 0 || nx.nType == 2) {
            CTPoint F;
            if (g_FixPointAtline(point, path.GetAt(cur), nx, F, tol)) {
                InsertOnStraightSegment(path, cur, nx, F, point);
                return 1;
            }
        }
        cur = next;
    }
    if (!cur || !closed) return 0;
    // The closing segment counts as straight whatever the first node's kind.
    CTPoint F;
    const CTPoint first = path.GetHead();
    if (!g_FixPointAtline(point, path.GetAt(cur), first, F, tol)) return 0;
    InsertOnStraightSegment(path, cur, first, F, point);
    return 1;
}

}  // namespace dravik
