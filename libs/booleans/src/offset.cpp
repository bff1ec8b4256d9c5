// The offset exports: caller's lists in, offset engine, outlines back in the caller's containers.
#include "zizodiviva/offset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "offset_engine.h"

namespace {

// In the double overload, points closer than this to the top count as the top itself, and heights
// within it count as level.
constexpr double kTol = 1e-6;

// 1 when the list turns right (or not at all) at its top point, so that it can be taken head to
// tail; 0 when it must be taken tail to head. Differences of int coordinates take 33 bits, so
// their products take 128.
int TopTurnIsRight(const std::vector<CTPoint>& pts) {
    const int n = (int)pts.size();
    if (n == 0) return 1;
    int t = 0;
    // Among equally high points the rightmost wins, so the choice of top does not depend on where
    // the list starts.
    for (int i = 1; i < n; ++i)
        if (pts[i].y > pts[t].y || (pts[i].y == pts[t].y && pts[i].x > pts[t].x)) t = i;
    const CTPoint& P = pts[t];
    // Control points and repeats of the top give no direction for the turn, so both searches step
    // over them.
    auto away = [&](const CTPoint& p) { return p.nType != TPOINT_CONTROL && (p.x != P.x || p.y != P.y); };
    // a is the nearest usable point before the top and b the nearest after it. Both searches wrap
    // round the ends of the list.
    int a = -1, b = -1;
    for (int k = 1; k < n && a < 0; ++k)
        if (away(pts[(t - k + n) % n])) a = (t - k + n) % n;
    for (int k = 1; k < n && b < 0; ++k)
        if (away(pts[(t + k) % n])) b = (t + k) % n;
    if (a < 0 || b < 0) return 1;  // no turn at all
    const CTPoint& A = pts[a];
    const CTPoint& B = pts[b];
    // With A (0,0), P (100,100) and B (200,0), v is 100 * -100 - 100 * 100 = -20000, a right turn,
    // so the result is 1. The casts come before the subtractions, as an int difference could
    // overflow.
    const __int128 v = (__int128)((int64_t)P.y - A.y) * ((int64_t)P.x - B.x) -
                       (__int128)((int64_t)P.x - A.x) * ((int64_t)P.y - B.y);
    return v <= 0 ? 1 : 0;
}

int TopTurnIsRight(const std::vector<dPOINT>& pts) {
    const int n = (int)pts.size();
    if (n == 0) return 1;
    int t = 0;
    // A strictly higher point wins outright; the tolerance only lets a point further right win at
    // nearly the same height.
    for (int i = 1; i < n; ++i)
        if (pts[i].y > pts[t].y || (std::fabs(pts[i].y - pts[t].y) < kTol && pts[i].x > pts[t].x)) t = i;
    const dPOINT& P = pts[t];
    auto away = [&](const dPOINT& p) {
        return p.nType != TPOINT_CONTROL && std::hypot(p.x - P.x, p.y - P.y) >= kTol;
    };
    int a = -1, b = -1;
    for (int k = 1; k < n && a < 0; ++k)
        if (away(pts[(t - k + n) % n])) a = (t - k + n) % n;
    for (int k = 1; k < n && b < 0; ++k)
        if (away(pts[(t + k) % n])) b = (t + k) % n;
    if (a < 0 || b < 0) return 1;
    const dPOINT& A = pts[a];
    const dPOINT& B = pts[b];
    return (P.y - A.y) * (P.x - B.x) - (P.x - A.x) * (P.y - B.y) <= 0.0 ? 1 : 0;
}

template <class PT>
std::vector<PT> ToVector(const CList<PT, PT>& list) {
    std::vector<PT> v;
    v.reserve((size_t)list.GetCount());
    // GetNext returns the current element and moves pos on, which becomes null after the tail and
    // ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

// Design units to engine points, read in the direction that turns right at the top.
std::vector<dPOINT> ConvertPath(const CList<CTPoint, CTPoint>& path, bool closed, BYTE& select) {
    std::vector<CTPoint> pts = ToVector(path);
    // The direction is decided on the int coordinates, before scaling, so no rounding can sway it.
    const bool forward = TopTurnIsRight(pts) == 1;
    std::vector<dPOINT> out;
    out.reserve(pts.size() + 1);
    for (size_t k = 0; k < pts.size(); ++k) {
        const CTPoint& p = forward ? pts[k] : pts[pts.size() - 1 - k];
        // A hundred design units make one engine unit, so 250 becomes 2.5. ToDesign reverses this
        // scaling.
        out.emplace_back(p.x / 100.0, p.y / 100.0);
        // The flag of the last point read is the one that stays, and the callers give it to every
        // output point. An empty path leaves select as the caller set it.
        select = p.bSelect;
    }
    if (closed && !out.empty()) out.push_back(out.front());
    return out;
}

// A closed input is first split where it crosses itself; each piece is offset on its own. The
// split and every piece share one work budget; when it runs out the export has no result, as a
// part-made offset would lose pieces of the shape without a word. False when it ran out.
bool RunOffset(const std::vector<dPOINT>& pts, bool closed, const OffsetSettings& settings,
               OffsetOutlines& results) {
    long long work = 0;
    bool over = false;
    bool split = false;
    if (closed) {
        std::vector<std::vector<dPOINT>> pieces;
        OffsetEngine splitter;
        // The split also reports true when its budget ran out, with no pieces, so over has to be
        // read separately.
        split = splitter.SplitInput(pts, pieces);
        work = splitter.m_nWork;
        over = splitter.OverBudget();
        if (split) {
            splitter.Release();
            for (size_t k = 0; k < pieces.size() && !over; ++k) {
                OffsetEngine engine;
                // Each engine starts from the work already spent, so many small pieces cannot
                // together exceed the one budget.
                engine.m_nWork = work;
                // Each piece ends with a repeat of its own first point, so it goes in as closed.
                engine.Offset(pieces[k], results, settings, true);
                work = engine.m_nWork;
                over = engine.OverBudget();
            }
        }
    }
    // Open paths and rings without a usable crossing come here whole. A search that found no
    // crossing has still used up work, which is carried over.
    if (!split && !over) {
        OffsetEngine engine;
        engine.m_nWork = work;
        engine.Offset(pts, results, settings, closed);
        over = engine.OverBudget();
    }
    if (over) results.clear();
    return !over;
}

OffsetSettings ListSettings(int distance) {
    OffsetSettings s;
    s.nRings = 1;
    s.nMode = 0;
    s.bSpiral = 0;
    s.nOrder = 0;
    s.nOpenEnd = 1;
    // The sign of distance is kept, and dividing by 100.0 keeps the fraction: -250 gives -2.5.
    s.dDistance = distance / 100.0;
    return s;
}

CTPoint ToDesign(const dPOINT& p, BYTE select) {
    return CTPoint(OffsetRoundToInt(p.x * 100.0), OffsetRoundToInt(p.y * 100.0), 0, select);
}

bool Finite(const dPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

bool g_OffsetPrimitive(CList<CTPoint, CTPoint>& path, int closed, COffsetPara para,
                       CTypedPtrList<CObList, CComplexline*>& out) {
    OffsetSettings s;
    s.nRings = para.m_nSum;
    // Only the low byte is passed on: 0x0102 becomes 2.
    s.nMode = (BYTE)(para.m_nOffsetType & 0xFF);
    s.bSpiral = para.m_bSprial;
    for (int i = 0; i < 8; ++i) {
        s.bSlotOn[i] = para.m_bOffet[i];
        s.dSlot[i] = para.m_nOffet[i] / 100.0;
    }
    s.dDistance = para.m_nSize / 100.0;
    s.nOrder = (BYTE)(para.m_nStitchDir & 0xFF);
    s.nOpenEnd = (BYTE)(para.m_nOpenTailType & 0xFF);

    // Lines stay in this list until all are finished, so that a failure halfway can delete every
    // one recorded here.
    std::vector<CComplexline*> made;
    bool done = true;
    try {
        BYTE select = 0;
        const std::vector<dPOINT> pts = ConvertPath(path, closed != 0, select);
        OffsetOutlines results;
        done = RunOffset(pts, closed != 0, s, results);
        // A spiral has two loose ends, so its line is marked open even when the input was closed.
        const int closedFlag = (closed != 0 && para.m_bSprial == 0) ? 1 : 0;
        for (const OffsetOutline& o : results) {
            CComplexline* line = new CComplexline;
            made.push_back(line);
            line->m_bClosed = closedFlag;
            for (const dPOINT& p : o.pts) line->m_listPoint.AddTail(ToDesign(p, select));
            if (closedFlag && !line->m_listPoint.IsEmpty()) {
                // The ends are compared after rounding to design units, where two points slightly
                // apart in the engine may have become one.
                const CTPoint first = line->m_listPoint.GetHead();
                const CTPoint& last = line->m_listPoint.GetTail();
                if (last.x != first.x || last.y != first.y) line->m_listPoint.AddTail(first);
            }
        }
    } catch (CException* e) {
        e->Delete();
        for (CComplexline* l : made) delete l;
        made.clear();
    } catch (const std::exception&) {
        for (CComplexline* l : made) delete l;
        made.clear();
    }
    // RemoveAll drops the old pointers without deleting their objects. The new lines pass to the
    // caller, who must delete them.
    out.RemoveAll();
    for (CComplexline* l : made) out.AddTail(l);
    return done;
}

void g_Offsetlist(CList<CTPoint, CTPoint>& path, int closed, int distance, CList<CTPoint, CTPoint>& out) {
    std::vector<CTPoint> result;
    try {
        BYTE select = 0;
        const std::vector<dPOINT> pts = ConvertPath(path, closed != 0, select);

        // The caller's list loses points crowding their successor; the offset used the list as it was.
        for (POSITION pos = path.GetHeadPosition(); pos;) {
            // GetNext moves pos on, so cur keeps the node that may go. Removing it leaves pos
            // valid.
            POSITION cur = pos;
            const CTPoint& p = path.GetNext(pos);
            if (!pos) break;
            const CTPoint& q = path.GetAt(pos);
            // Distinct int points lie at least 1 apart, so only exact repeats of the next point
            // go.
            if (std::hypot((double)q.x - p.x, (double)q.y - p.y) < 1.0) path.RemoveAt(cur);
        }

        OffsetOutlines results;
        RunOffset(pts, closed != 0, ListSettings(distance), results);
        for (const OffsetOutline& o : results) {
            for (const dPOINT& p : o.pts) result.push_back(ToDesign(p, select));
            if (closed && !result.empty()) {
                const CTPoint first = result.front();
                if (result.back().x != first.x || result.back().y != first.y) result.push_back(first);
            }
        }
    } catch (CException* e) {
        e->Delete();
        result.clear();
    } catch (const std::exception&) {
        result.clear();
    }
    // out is not touched until path has been read for the last time, so both may be the same list.
    out.RemoveAll();
    for (const CTPoint& p : result) out.AddTail(p);
}

void g_Offsetlist(CList<dPOINT, dPOINT>& path, int closed, int distance, CList<dPOINT, dPOINT>& out) {
    std::vector<dPOINT> result;
    try {
        std::vector<dPOINT> pts = ToVector(path);
        // One NaN or infinite coordinate ends the call with both path and out unchanged.
        for (const dPOINT& p : pts)
            if (!Finite(p)) return;  // nothing sensible to offset
        if (!TopTurnIsRight(pts)) std::reverse(pts.begin(), pts.end());
        if (closed && !pts.empty()) pts.push_back(pts.front());

        for (POSITION pos = path.GetHeadPosition(); pos;) {
            POSITION cur = pos;
            const dPOINT& p = path.GetNext(pos);
            if (!pos) break;
            const dPOINT& q = path.GetAt(pos);
            // Each point is measured against its successor, so a crowded run shrinks to its last
            // point: x values 0, 0.4, 0.9, 3 leave 0.9 and 3.
            if (std::hypot(q.x - p.x, q.y - p.y) < 1.0) path.RemoveAt(cur);
        }
        // This counts the thinned list, not pts. Returning here leaves out as it was, whereas an
        // exception empties it.
        if (path.GetCount() < 2) return;

        OffsetOutlines results;
        RunOffset(pts, closed != 0, ListSettings(distance), results);
        for (const OffsetOutline& o : results) {
            // Engine points go out unrounded, with the type and select flag the engine gave them.
            for (const dPOINT& p : o.pts) result.push_back(p);
            if (closed && !result.empty()) {
                const dPOINT first = result.front();
                const dPOINT& last = result.back();
                // Flags count as well as position, so an end point at the same place but of
                // another type still gets the exact first point after it.
                if (last.x != first.x || last.y != first.y || last.bSelect != first.bSelect ||
                    last.nType != first.nType)
                    result.push_back(first);
            }
        }
    } catch (CException* e) {
        e->Delete();
        result.clear();
    } catch (const std::exception&) {
        result.clear();
    }
    out.RemoveAll();
    for (const dPOINT& p : result) out.AddTail(p);
}
