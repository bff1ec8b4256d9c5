// The boolean engine's passes: tracing two closed outlines from crossing to crossing, clipping an
// open line against a closed shape, and finding where two open lines run along each other.
#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bool_engine.h"
#include "bool_passes.h"
#include "shape_helpers.h"

using namespace zbool;

struct RlPassHelper {
    // ---- links --------------------------------------------------------------------------

    static void IndexLinks(Rl& r) {
        Rl::Impl& im = *r.m_pImpl;
        if (im.linksIndexed) return;
        im.linkGrid.Clear();
        im.linkExact.clear();
        for (int k = 0; k < r.m_nLinks; ++k) {
            const RlCrossLink& L = r.m_pLinks[k];
            if (L.first < 0 || L.second < 0) continue;  // never written: no crossing behind it
            im.linkGrid.Add(k, L.x, L.y);
            im.linkExact[MakePosKey(L.x, L.y)].push_back(k);
        }
        im.linksIndexed = true;
    }

    // First link (table order) within 1e-6 of (x, y), optionally only among unvisited ones.
    static int LinkNear(Rl& r, double x, double y, bool unvisitedOnly) {
        IndexLinks(r);
        return r.m_pImpl->linkGrid.FirstNear(
            x, y, [&](int k, double& px, double& py) { px = r.m_pLinks[k].x; py = r.m_pLinks[k].y; },
            [&](int k) { return !unvisitedOnly || r.m_pLinks[k].state == 1; });
    }

    static const std::vector<int>* LinksAt(Rl& r, double x, double y) {
        IndexLinks(r);
        auto it = r.m_pImpl->linkExact.find(MakePosKey(x, y));
        return it == r.m_pImpl->linkExact.end() ? nullptr : &it->second;
    }

    static int FirstUnvisitedAt(Rl& r, double x, double y) {
        if (const std::vector<int>* v = LinksAt(r, x, y))
            for (int k : *v)
                if (r.m_pLinks[k].state == 1) return k;
        return -1;
    }

    static int LastLinkAt(Rl& r, double x, double y) {
        const std::vector<int>* v = LinksAt(r, x, y);
        return v && !v->empty() ? v->back() : -1;
    }

    static void Visit(Rl& r, int k) {
        if (k >= 0 && r.m_pLinks[k].state == 1) {
            r.m_pLinks[k].state = -1;
            --r.m_pImpl->unvisited;
        }
    }

    static void ResetLinks(Rl& r) {
        for (int k = 0; k < r.m_nLinks; ++k) r.m_pLinks[k].state = 1;
        r.m_pImpl->unvisited = r.m_nLinks;
    }

    // ---- trace buffer -------------------------------------------------------------------

    static bool AllocTrace(Rl& r, int64_t cap) {
        std::free(r.m_pTrace);
        r.m_pTrace = nullptr;
        r.m_pImpl->traceCap = 0;
        r.m_pImpl->traceLen = 0;
        if (cap <= 0 || cap > INT_MAX / 2) { r.m_bFailed = true; return false; }
        r.m_pTrace = static_cast<RlTracePoint*>(std::calloc((size_t)cap, sizeof(RlTracePoint)));
        if (!r.m_pTrace) { r.m_bFailed = true; return false; }
        r.m_pImpl->traceCap = (int)cap;
        return true;
    }

    // Entries past the written ones are still zero from the allocation or the last clearing.
    static void ClearTrace(Rl& r) {
        if (r.m_pTrace) std::memset(r.m_pTrace, 0, sizeof(RlTracePoint) * (size_t)r.m_pImpl->traceLen);
        r.m_pImpl->traceLen = 0;
    }

    // A failed run (the work budget spent) has no room left, which ends every walk.
    static bool Room(Rl& r) { return !r.m_bFailed && r.m_pImpl->traceLen < r.m_pImpl->traceCap; }

    static void Write(Rl& r, const RlVertex& v, int source, bool end = false) {
        Rl::Impl& im = *r.m_pImpl;
        if (im.traceLen >= im.traceCap || !r.Charge(1)) return;
        RlTracePoint& t = r.m_pTrace[im.traceLen++];
        t.x = v.x;
        t.y = v.y;
        t.kind = v.kind;
        t.source = source;
        t.end = end ? 1 : 0;
    }

    static void SetLastEnd(Rl& r) {
        if (r.m_pImpl->traceLen > 0) r.m_pTrace[r.m_pImpl->traceLen - 1].end = 1;
    }

    static void Flush(Rl& r, OUTLINE_LIST& out) {
        r.EmitTrace(r.m_pImpl->traceLen, out);
        ClearTrace(r);
    }

    // ---- two closed outlines ------------------------------------------------------------

    // Walks S, switching to O at every crossing; O is walked along next or along prev.
    static void Trace(Rl& r, bool sIsA, bool oNext, int c0, bool exactRestart, OUTLINE_LIST& out) {
        RlVertex* S = sIsA ? r.m_pFirstExt : r.m_pSecondExt;
        RlVertex* O = sIsA ? r.m_pSecondExt : r.m_pFirstExt;
        const int src = sIsA ? 1 : 2, osrc = sIsA ? 2 : 1;
        const int len = r.m_nLen;
        Rl::Impl& im = *r.m_pImpl;
        auto sIdx = [&](int k) { return sIsA ? r.m_pLinks[k].first : r.m_pLinks[k].second; };
        auto oIdx = [&](int k) { return sIsA ? r.m_pLinks[k].second : r.m_pLinks[k].first; };
        auto step = [&](int d) { return oNext ? O[d].next : O[d].prev; };
        ClearTrace(r);
        int c = c0;
        int walkV = c0, walkSteps = 0;
        while (im.unvisited > 0 && Room(r) && c >= 0 && c < len) {
            Write(r, S[c], src);
            int n = S[c].next;
            while (n != c && n >= 0 && Room(r)) {
                Write(r, S[n], src);
                if (S[n].mark) {
                    const int li = LinkNear(r, S[n].x, S[n].y, false);
                    if (li >= 0) {
                        Visit(r, li);
                        int d = step(oIdx(li));
                        int li2 = -1;
                        while (d >= 0 && Room(r)) {
                            if (O[d].mark && (li2 = LinkNear(r, O[d].x, O[d].y, false)) >= 0) break;
                            Write(r, O[d], osrc);
                            d = step(d);
                        }
                        if (li2 < 0) break;  // buffer full: the outline stays unfinished
                        Visit(r, li2);
                        const int e = sIdx(li2);
                        if (e == c) break;
                        Write(r, S[e], src);
                        n = S[e].next;
                        continue;
                    }
                }
                n = S[n].next;
            }
            if (Room(r)) Write(r, S[c], src, true);
            // Restart at the first vertex from c0 whose crossing is still unvisited. Links are
            // only ever visited within a trace, so the walk resumes where the last one stopped.
            int found = -1;
            for (; walkV >= 0 && walkSteps < len; ++walkSteps, walkV = S[walkV].next) {
                if (!S[walkV].mark) continue;
                const int li = exactRestart ? FirstUnvisitedAt(r, S[walkV].x, S[walkV].y)
                                            : LinkNear(r, S[walkV].x, S[walkV].y, true);
                if (li >= 0) {
                    Visit(r, li);
                    found = walkV;
                    break;
                }
            }
            if (found < 0 || im.unvisited <= 0) break;
            c = found;
        }
        Flush(r, out);
    }

    // The loaded ring of one table as a point-in-polygon index.
    static PolyIndex RingIndex(const Rl& r, bool ofA) {
        const RlVertex* t = ofA ? r.m_pFirst : r.m_pSecond;
        const int n = ofA ? r.m_nFirst : r.m_nSecond;
        std::vector<double> xy;
        for (int k = 0; k < n; ++k) { xy.push_back(t[k].x); xy.push_back(t[k].y); }
        xy.push_back(t[0].x);
        xy.push_back(t[0].y);
        PolyIndex idx;
        idx.Build(xy);
        return idx;
    }

    // The first crossing of S (from vertex 0) after which S runs outside O (wantOutside) or
    // inside it; its links are counted off. -1 when there is none.
    static int CrossingWhere(Rl& r, bool sIsA, bool wantOutside) {
        const RlVertex* S = sIsA ? r.m_pFirstExt : r.m_pSecondExt;
        const PolyIndex other = RingIndex(r, !sIsA);
        for (int v = 0, s = 0; v >= 0 && s < r.m_nLen; ++s, v = S[v].next) {
            if (!S[v].mark) continue;
            const RlVertex& n = S[S[v].next];
            if (other.Inside((S[v].x + n.x) / 2, (S[v].y + n.y) / 2) != wantOutside) {
                for (int li; (li = LinkNear(r, S[v].x, S[v].y, true)) >= 0;) Visit(r, li);
                return v;
            }
        }
        return -1;
    }

    // A vertex of S outside O. When every vertex of S lies within or on O although the edges
    // cross, no vertex is outside: the trace then starts at a crossing where S leaves O, since
    // starting inside would trace the wrong side of every crossing.
    static int OutsideStart(Rl& r, bool sIsA) {
        const int v = r.FirstVertexOutside(sIsA ? 0 : 1);
        const RlVertex& p = (sIsA ? r.m_pFirst : r.m_pSecond)[v];
        if (v != 0 || !RingIndex(r, !sIsA).Inside(p.x, p.y)) return v;
        const int c = CrossingWhere(r, sIsA, true);
        return c >= 0 ? c : 0;
    }

    static void UnionTrace(Rl& r, OUTLINE_LIST& out) {
        Trace(r, true, true, OutsideStart(r, true), false, out);
    }
    static void AMinusBTrace(Rl& r, OUTLINE_LIST& out) {
        Trace(r, true, false, OutsideStart(r, true), false, out);
    }
    static void BMinusATrace(Rl& r, OUTLINE_LIST& out) {
        Trace(r, false, false, OutsideStart(r, false), true, out);
    }
    static void IntersectionTrace(Rl& r, OUTLINE_LIST& out) {
        const RlVertex* A = r.m_pFirstExt;
        int c0 = -1;
        const int v0 = r.FirstVertexOutside(0);
        if (v0 != 0 || !RingIndex(r, false).Inside(r.m_pFirst[0].x, r.m_pFirst[0].y)) {
            for (int v = v0, s = 0; v >= 0 && s < r.m_nLen; ++s, v = A[v].next) {
                if (A[v].mark) { c0 = v; break; }
            }
            if (c0 >= 0)
                for (int li; (li = LinkNear(r, A[c0].x, A[c0].y, true)) >= 0;) Visit(r, li);
        } else {
            // No vertex of A outside B: start where A enters B (see OutsideStart).
            c0 = CrossingWhere(r, true, false);
        }
        if (c0 < 0) return;
        Trace(r, true, true, c0, false, out);
    }

    // Whether the sub-edges (between spliced vertices) of one ring lie partly inside and partly
    // outside the other ring.
    static bool SidesMixed(Rl& r, bool ofA) {
        const RlVertex* S = ofA ? r.m_pFirstExt : r.m_pSecondExt;
        const PolyIndex other = RingIndex(r, !ofA);
        bool in = false, out = false;
        for (int v = 0, s = 0; v >= 0 && s < r.m_nLen; ++s) {
            const int n = S[v].next;
            if (n < 0) break;
            (other.Inside((S[v].x + S[n].x) / 2, (S[v].y + S[n].y) / 2) ? in : out) = true;
            if (in && out) return true;
            v = n;
            if (v == 0) break;
        }
        return false;
    }

    // Every closed pass starts the same way; false when it ends here with no output. Every vertex
    // of one ring within the other does not make it contained: its edges may still leave through
    // a notch (a bar across the gap of a U). Such rings are traced as crossing ones.
    static bool PrepareClosed(Rl& r, int& rc) {
        rc = r.ClassifyPair();
        if (r.m_bFailed) return false;
        r.m_bDegenerate = 0;
        r.FindIntersections();
        if (r.m_bFailed) return false;
        if (rc == -1) {
            if (r.m_bDegenerate || r.m_listCross.IsEmpty() || !(SidesMixed(r, true) || SidesMixed(r, false)))
                return true;
            rc = 0;
        }
        if (r.m_bDegenerate) return false;
        if (!AllocTrace(r, 2 * (int64_t)r.m_nLen)) return false;
        r.BuildCrossLinks();
        if (r.m_bFailed) return false;
        ResetLinks(r);
        return true;
    }

    static bool BContainsA(const Rl& r) {
        const double* b = r.m_box;
        return b[1] <= b[0] && b[3] >= b[2] && b[5] <= b[4] && b[7] >= b[6];
    }

    // ---- one closed and one open outline --------------------------------------------------

    // Inside flags (boundary counts) of every line vertex reached from vertex 0, and of the
    // stretch from each vertex to the next (tested at its middle).
    struct LineSides {
        std::vector<char> in, stretchIn;
    };

    static LineSides LineInside(Rl& r) {
        const PolyIndex idx = RingIndex(r, true);
        LineSides ls;
        ls.in.assign((size_t)r.m_nLen, 0);
        ls.stretchIn.assign((size_t)r.m_nLen, 0);
        const RlVertex* L = r.m_pSecondExt;
        for (int v = 0, s = 0; v >= 0 && s < r.m_nLen; ++s, v = L[v].next) {
            ls.in[(size_t)v] = idx.Inside(L[v].x, L[v].y) ? 1 : 0;
            const int n = L[v].next;
            if (n >= 0) ls.stretchIn[(size_t)v] = idx.Inside((L[v].x + L[n].x) / 2, (L[v].y + L[n].y) / 2) ? 1 : 0;
        }
        return ls;
    }

    // Whether the line runs inside the shape just before P (from its previous vertex) and just
    // after it. Between two crossings the vertices themselves lie on the boundary, so the middle
    // of the stretch decides; a line that is the first vertex looks at its next stretch twice.
    static bool BeforeIn(const Rl& r, const LineSides& ls, int P) {
        const int h = r.m_pSecondExt[P].prev;
        return h >= 0 ? ls.stretchIn[(size_t)h] != 0 : ls.stretchIn[(size_t)P] != 0;
    }
    static bool AfterIn(const LineSides& ls, int P) { return ls.stretchIn[(size_t)P] != 0; }

    static void OutsidePieces(Rl& r, const LineSides& ls, int64_t limit) {
        const RlVertex* L = r.m_pSecondExt;
        Rl::Impl& im = *r.m_pImpl;
        int P = 0;
        for (int s = 0; L[P].next != -1 && im.traceLen < limit && s < r.m_nLen; ++s) {
            if (!ls.in[(size_t)P]) Write(r, L[P], 2);
            else if (L[P].mark && (!BeforeIn(r, ls, P) || !AfterIn(ls, P))) Write(r, L[P], 2, AfterIn(ls, P));
            P = L[P].next;
        }
        const bool lastMarked = r.m_nSecond > 0 && L[r.m_nSecond - 1].mark;
        const int prev = L[P].prev;
        if ((!ls.in[(size_t)P] || (lastMarked && prev >= 0 && !ls.stretchIn[(size_t)prev])) && Room(r))
            Write(r, L[P], 2, true);
    }

    static void InsidePieces(Rl& r, const LineSides& ls) {
        const RlVertex* L = r.m_pSecondExt;
        Rl::Impl& im = *r.m_pImpl;
        int P = 0;
        for (int s = 0; L[P].next != -1 && im.traceLen < im.traceCap - 1 && s < r.m_nLen; ++s) {
            if (ls.in[(size_t)P] && !L[P].mark) Write(r, L[P], 2);
            else if (L[P].mark && (BeforeIn(r, ls, P) || AfterIn(ls, P))) Write(r, L[P], 2, !AfterIn(ls, P));
            P = L[P].next;
        }
        const int prev = L[P].prev;
        if (!L[P].mark) {
            if (ls.in[(size_t)P]) Write(r, L[P], 2, true);
        } else if (prev >= 0 && ls.stretchIn[(size_t)prev]) {
            Write(r, L[P], 2, true);
        }
    }

    static void ShapeAsLoaded(Rl& r) {
        for (int k = 0; k < r.m_nFirst; ++k) Write(r, r.m_pFirst[k], 1);
        Write(r, r.m_pFirst[0], 1, true);
    }

    // Whether a stretch of the line between spliced vertices lies outside the shape.
    static bool LineLeaves(Rl& r) {
        const RlVertex* L = r.m_pSecondExt;
        const PolyIndex shape = RingIndex(r, true);
        for (int v = 0, s = 0; v >= 0 && L[v].next >= 0 && s < r.m_nLen; ++s, v = L[v].next) {
            const RlVertex& n = L[L[v].next];
            if (!shape.Inside((L[v].x + n.x) / 2, (L[v].y + n.y) / 2)) return true;
        }
        return false;
    }

    // Set-up of a mixed pass; false when it ends with no output. A line whose vertices all lie in
    // the shape may still leave it through a notch: it is then clipped as a crossing line.
    static bool PrepareMixed(Rl& r, int& rc, int64_t bufferFactor) {
        rc = r.ClassifyPair();
        if (r.m_bFailed) return false;
        r.FindIntersections();
        if (r.m_bFailed) return false;
        if (rc == -1) {
            if (r.m_listCross.IsEmpty() || !LineLeaves(r)) return true;
            rc = 0;
        }
        if (!AllocTrace(r, bufferFactor * (int64_t)r.m_nLen)) return false;
        r.BuildCrossLinks();
        if (r.m_bFailed) return false;
        ResetLinks(r);
        return true;
    }

    // Cuts the shape along every chord of the line that runs inside it (divide of a mixed pair).
    static void CutShape(Rl& r, const LineSides& ls) {
        RlVertex* A = r.m_pFirstExt;
        RlVertex* L = r.m_pSecondExt;
        const int len = r.m_nLen;
        std::set<int> freeEntries;  // entries of A whose next is -1, lowest first
        for (int k = 0; k < len; ++k)
            if (A[k].next == -1) freeEntries.insert(k);
        for (int t = 0, s = 0; t >= 0 && s < len; ++s, t = L[t].next) {
            if (!L[t].mark || L[t].next == -1 || !ls.stretchIn[(size_t)t]) continue;
            // 1. The chord's far end.
            int t2 = L[t].next, lineSteps = 1;
            while (t2 >= 0 && !L[t2].mark && lineSteps <= len) { t2 = L[t2].next; ++lineSteps; }
            if (t2 < 0 || lineSteps > len) continue;
            // 2. The shape vertices at the chord's ends.
            const int lv = LastLinkAt(r, L[t].x, L[t].y), lu = LastLinkAt(r, L[t2].x, L[t2].y);
            if (lv < 0 || lu < 0) continue;
            const int v = r.m_pLinks[lv].first, u = r.m_pLinks[lu].first;
            // 3. The side.
            auto firstStop = [&](bool alongNext) {
                int x = alongNext ? A[v].next : A[v].prev;
                for (int k = 0; x >= 0 && k < len; ++k) {
                    if (A[x].mark || x == u) return x;
                    x = alongNext ? A[x].next : A[x].prev;
                }
                return -1;
            };
            bool forward;
            if (v == u || firstStop(true) == u) forward = true;
            else if (firstStop(false) == u) forward = false;
            else continue;
            // 4. Steps of the piece.
            int shapeSteps = 0;
            {
                int x = u;
                while (x != v && x >= 0 && shapeSteps <= len) {
                    x = forward ? A[x].prev : A[x].next;
                    ++shapeSteps;
                }
                if (x != v) continue;
            }
            if (lineSteps + shapeSteps < (forward ? 2 : 3)) continue;
            // 5. The piece.
            for (int x = t; x != t2; x = L[x].next) Write(r, L[x], 2);
            for (int x = u; x != v; x = forward ? A[x].prev : A[x].next) Write(r, A[x], 1);
            Write(r, A[v], 1, true);
            // 6. The chord's start is used up.
            L[t].mark = 0;
            if (const std::vector<int>* at = LinksAt(r, L[t].x, L[t].y))
                for (int k : *at) A[r.m_pLinks[k].first].mark = 0;
            // A chord that comes back to the vertex it left cuts off nothing: the loop was
            // written as its own piece and the shape stays whole (removing "everything between v
            // and v" would lose the rest of the shape).
            if (v == u) continue;
            // 7. The cut-off side leaves the shape.
            {
                int x = forward ? A[v].next : A[v].prev;
                for (int k = 0; x != u && x >= 0 && k < len; ++k) {
                    const int nx = forward ? A[x].next : A[x].prev;
                    A[x].x = -1.0;
                    A[x].y = -1.0;
                    A[x].kind = 0xFF;
                    A[x].next = A[x].prev = -1;
                    A[x].mark = 0;
                    freeEntries.insert(x);
                    x = nx;
                }
            }
            if (forward) { A[v].next = u; A[u].prev = v; }
            else { A[v].prev = u; A[u].next = v; }
            // 8. The chord's inner vertices join the shape in its place.
            std::vector<int> slots;
            for (int x = L[t].next; x != t2 && x >= 0; x = L[x].next) {
                if (freeEntries.empty()) break;
                const int slot = *freeEntries.begin();
                freeEntries.erase(freeEntries.begin());
                RlVertex& e = A[slot];
                e.x = L[x].x;
                e.y = L[x].y;
                e.kind = L[x].kind;
                e.mark = 0;
                slots.push_back(slot);
            }
            if (!slots.empty()) {
                std::vector<int> chain;
                if (forward) {
                    chain.push_back(v);
                    chain.insert(chain.end(), slots.begin(), slots.end());
                    chain.push_back(u);
                } else {
                    chain.push_back(u);
                    chain.insert(chain.end(), slots.rbegin(), slots.rend());
                    chain.push_back(v);
                }
                for (size_t k = 0; k + 1 < chain.size(); ++k) {
                    A[chain[k]].next = chain[k + 1];
                    A[chain[k + 1]].prev = chain[k];
                }
            }
        }
        // The rest of the shape.
        int start = -1;
        for (int k = 0; k < len; ++k)
            if (A[k].next != -1) { start = k; break; }
        if (start < 0) return;
        Write(r, A[start], 1);
        for (int x = A[start].next, k = 0; x != start && x >= 0 && k < len; ++k, x = A[x].next) Write(r, A[x], 1);
        Write(r, A[start], 1, true);
    }

    // Makes the second table a ring and turns both rings counter-clockwise.
    static void RingsForCombine(Rl& r) {
        r.m_bSecondClosed = 1;
        r.m_pSecond[0].prev = r.m_nSecond - 1;
        r.m_pSecond[r.m_nSecond - 1].next = 0;
        auto orient = [](RlVertex* t, int n) {
            DPOINT_LIST l;
            for (int k = 0; k < n; ++k) l.AddTail(dPOINT(t[k].x, t[k].y, t[k].kind));
            l.AddTail(dPOINT(t[0].x, t[0].y, t[0].kind));
            if (TopTurnValue(l) < 0.0)
                for (int k = 0; k < n; ++k) std::swap(t[k].next, t[k].prev);
        };
        orient(r.m_pFirst, r.m_nFirst);
        orient(r.m_pSecond, r.m_nSecond);
    }

    // ---- two open outlines --------------------------------------------------------------

    static bool PrepareOpen(Rl& r) {
        r.FindIntersections();
        if (r.m_bFailed) return false;
        if (!AllocTrace(r, 2 * (int64_t)r.m_nLen)) return false;
        r.BuildCrossLinks();
        if (r.m_bFailed) return false;
        ResetLinks(r);
        return true;
    }

    // The run array (start, end vertex per run) with lookups by start and by end vertex.
    struct Runs {
        std::vector<std::pair<int, int>> list;
        std::unordered_map<int, int> byStart;  // first run starting at a vertex
        std::unordered_map<int, int> byEnd;
        int StartingAt(int v) const {
            auto it = byStart.find(v);
            return it == byStart.end() ? -1 : it->second;
        }
        bool EndsAt(int v) const { return byEnd.count(v) != 0; }
    };

    static Runs OverlapRuns(Rl& r, int which) {
        const int cap = std::max(r.m_nLinks, 1);
        std::unique_ptr<double[][2]> raw(new double[(size_t)cap][2]);
        for (int k = 0; k < cap; ++k) raw[k][0] = raw[k][1] = -1.0;
        const int n = r.FindOverlapRuns(which, raw.get());
        Runs runs;
        for (int k = 0; k < n; ++k) {
            const int a = (int)raw[k][0], b = (int)raw[k][1];
            runs.byStart.emplace(a, (int)runs.list.size());
            runs.byEnd.emplace(b, (int)runs.list.size());
            runs.list.push_back({a, b});
        }
        return runs;
    }

    static void LineMinusRuns(Rl& r, bool onA, const Runs& runs) {
        const RlVertex* T = onA ? r.m_pFirstExt : r.m_pSecondExt;
        const int src = onA ? 1 : 2;
        int P = 0;
        for (int s = 0; T[P].next != -1 && s < r.m_nLen; ++s) {
            const int run = runs.StartingAt(P);
            Write(r, T[P], src, run >= 0);
            const int nx = run >= 0 ? runs.list[(size_t)run].second : T[P].next;
            if (nx == P || nx < 0) break;
            P = nx;
        }
        if (!runs.EndsAt(P)) Write(r, T[P], src, true);
    }

    static void CutLine(Rl& r, bool onA, const Runs& runs, bool writeRuns) {
        const RlVertex* T = onA ? r.m_pFirstExt : r.m_pSecondExt;
        const int src = onA ? 1 : 2;
        int P = 0, count = 0;
        bool afterRun = false;
        for (int s = 0; T[P].next != -1 && s < r.m_nLen; ++s) {
            const int run = runs.StartingAt(P);
            if (run >= 0) {
                const int d = runs.list[(size_t)run].second;
                if (count > 0) Write(r, T[P], src, true);
                if (writeRuns) {
                    for (int x = P, k = 0; x >= 0 && k < r.m_nLen; ++k, x = T[x].next) {
                        Write(r, T[x], src, x == d);
                        if (x == d) break;
                    }
                }
                count = 0;
                afterRun = true;
                if (d == P || d < 0) break;
                P = d;
                continue;
            }
            if (T[P].mark && count > 0) {
                Write(r, T[P], src, true);
                count = 0;
            }
            Write(r, T[P], src);
            ++count;
            afterRun = false;
            P = T[P].next;
        }
        if (afterRun) SetLastEnd(r);
        else Write(r, T[P], src, true);
    }

    // The two lines lie on one straight line.
    static bool OnOneLine(Rl& r) {
        const RlVertex* A = r.m_pFirstExt;
        const RlVertex* B = r.m_pSecondExt;
        std::vector<int> ka, kb;
        for (int v = 0, s = 0; v >= 0 && A[v].next != -1 && s < r.m_nLen; ++s, v = A[v].next) ka.push_back(v);
        for (int v = 0, s = 0; v >= 0 && B[v].next != -1 && s < r.m_nLen; ++s, v = B[v].next) kb.push_back(v);
        auto line = [](const RlVertex* T, int k, double& m, double& u, double& v) {
            u = T[0].x - T[k].x;
            m = T[k].y - T[0].y;
            v = (T[k].x - T[0].x) * T[0].y + (T[0].y - T[k].y) * T[0].x;
            if (u < 0) { u = -u; m = -m; v = -v; }
        };
        for (int k : ka) {
            if (k == 0) continue;
            double mA, uA, vA;
            line(A, k, mA, uA, vA);
            for (int m : kb) {
                if (m == 0) continue;
                double mB, uB, vB;
                line(B, m, mB, uB, vB);
                const double det = uB * mA - mB * uA;
                if (!(std::fabs(det) < kTol && vB * mA == mB * vA && vB * uA == uB * vA)) return false;
            }
        }
        return true;
    }

    static void OpenBoxes(Rl& r) {
        // The same boxes as the relation test computes; the open passes do not run it.
        auto box = [](const RlVertex* t, int n, double& x0, double& x1, double& y0, double& y1) {
            x0 = x1 = t[0].x;
            y0 = y1 = t[0].y;
            for (int k = 1; k < n; ++k) {
                x0 = std::min(x0, t[k].x); x1 = std::max(x1, t[k].x);
                y0 = std::min(y0, t[k].y); y1 = std::max(y1, t[k].y);
            }
        };
        box(r.m_pFirst, r.m_nFirst, r.m_box[0], r.m_box[2], r.m_box[4], r.m_box[6]);
        box(r.m_pSecond, r.m_nSecond, r.m_box[1], r.m_box[3], r.m_box[5], r.m_box[7]);
    }
};

// ---- two closed outlines ------------------------------------------------------------------

void Rl::WeldClosed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareClosed(*this, rc)) return;
    if (rc == -1) return EmitInputs(out, RlPassHelper::BContainsA(*this) ? 1 : 0);
    if (m_nLinks == 0) return EmitInputs(out, 2);
    RlPassHelper::UnionTrace(*this, out);
}

void Rl::IntersectClosed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareClosed(*this, rc)) return;
    if (rc == -1) return EmitInputs(out, RlPassHelper::BContainsA(*this) ? 0 : 1);
    // Crossing edges overlap even when no vertex of either lies in the other (two bars forming a
    // cross), so the crossings decide here, not the vertex count.
    if (m_nLinks == 0) return;
    RlPassHelper::IntersectionTrace(*this, out);
}

void Rl::FrontBackClosed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareClosed(*this, rc)) return;
    if (rc == -1) {
        if (RlPassHelper::BContainsA(*this)) EmitInputs(out, 2);
        return;
    }
    if (m_nLinks == 0) return EmitInputs(out, 1);
    RlPassHelper::BMinusATrace(*this, out);
}

void Rl::BackFrontClosed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareClosed(*this, rc)) return;
    if (rc == -1) {
        if (!RlPassHelper::BContainsA(*this)) EmitInputs(out, 2);
        return;
    }
    if (m_nLinks == 0) return EmitInputs(out, 0);
    RlPassHelper::AMinusBTrace(*this, out);
}

void Rl::ExcludeClosed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareClosed(*this, rc)) return;
    if (rc == -1 || m_nLinks == 0) return EmitInputs(out, 2);
    RlPassHelper::AMinusBTrace(*this, out);
    RlPassHelper::ResetLinks(*this);
    RlPassHelper::BMinusATrace(*this, out);
}

void Rl::FlattenClosed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareClosed(*this, rc)) return;
    if (rc == -1) {
        if (!RlPassHelper::BContainsA(*this)) EmitInputs(out, 2);
        return;
    }
    if (m_nLinks == 0) return;
    RlPassHelper::AMinusBTrace(*this, out);
}

void Rl::DivideClosed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareClosed(*this, rc)) return;
    if (rc == -1 || m_nLinks == 0) return EmitInputs(out, 2);
    RlPassHelper::AMinusBTrace(*this, out);
    RlPassHelper::ResetLinks(*this);
    RlPassHelper::BMinusATrace(*this, out);
    RlPassHelper::ResetLinks(*this);
    RlPassHelper::IntersectionTrace(*this, out);
}

// ---- one closed and one open outline ------------------------------------------------------

void Rl::WeldMixed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareMixed(*this, rc, 2)) return;
    if (rc == -1) return EmitInputs(out, 0);
    if (m_nLinks == 0) return EmitInputs(out, 2);
    const RlPassHelper::LineSides in = RlPassHelper::LineInside(*this);
    RlPassHelper::ShapeAsLoaded(*this);
    RlPassHelper::OutsidePieces(*this, in, 2 * (int64_t)m_nLen - 1);
    RlPassHelper::Flush(*this, out);
}

void Rl::IntersectMixed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareMixed(*this, rc, 2)) return;
    if (rc == -1) return EmitInputs(out, 1);
    if (m_nLinks == 0) return;
    const RlPassHelper::LineSides in = RlPassHelper::LineInside(*this);
    RlPassHelper::InsidePieces(*this, in);
    RlPassHelper::Flush(*this, out);
}

void Rl::FrontBackMixed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareMixed(*this, rc, 2)) return;
    if (!m_bClosedA) return EmitInputs(out, 0);  // the open line is in front: the shape stays
    if (rc == -1) return;
    if (m_nLinks == 0) return EmitInputs(out, 1);
    const RlPassHelper::LineSides in = RlPassHelper::LineInside(*this);
    RlPassHelper::OutsidePieces(*this, in, 2 * (int64_t)m_nLen - 1);
    RlPassHelper::Flush(*this, out);
}

void Rl::BackFrontMixed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareMixed(*this, rc, 2)) return;
    if (m_bClosedA) return EmitInputs(out, 0);
    if (rc == -1) return;
    if (m_nLinks == 0) return EmitInputs(out, 1);
    const RlPassHelper::LineSides in = RlPassHelper::LineInside(*this);
    RlPassHelper::OutsidePieces(*this, in, 2 * (int64_t)m_nLen - 1);
    RlPassHelper::Flush(*this, out);
}

void Rl::FlattenMixed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareMixed(*this, rc, 2)) return;
    if (rc == -1) return EmitInputs(out, 0);
    if (m_nLinks == 0) return EmitInputs(out, 2);
    if (m_bClosedA) return EmitInputs(out, 0);
    const RlPassHelper::LineSides in = RlPassHelper::LineInside(*this);
    RlPassHelper::OutsidePieces(*this, in, 2 * (int64_t)m_nLen - 1);
    RlPassHelper::Flush(*this, out);
}

void Rl::DivideMixed(OUTLINE_LIST& out) {
    int rc;
    if (!RlPassHelper::PrepareMixed(*this, rc, 3)) return;
    if (rc == -1) return EmitInputs(out, 0);
    if (m_nLinks == 0) return EmitInputs(out, 2);
    const RlPassHelper::LineSides in = RlPassHelper::LineInside(*this);
    RlPassHelper::OutsidePieces(*this, in, 3 * (int64_t)m_nLen);
    RlPassHelper::CutShape(*this, in);
    RlPassHelper::Flush(*this, out);
}

void Rl::CombineMixed(OUTLINE_LIST& out) {
    if (m_bFailed || !m_pFirst || !m_pSecond || m_nSecond < 3) return;
    RlPassHelper::RingsForCombine(*this);
    ExcludeClosed(out);
}

// ---- two open outlines --------------------------------------------------------------------

int Rl::FindOverlapRuns(int which, double runs[][2]) {
    if (m_bFailed || !m_pLinks || !m_pFirstExt || !m_pSecondExt) return 0;
    const RlVertex* X = which == 0 ? m_pFirstExt : m_pSecondExt;
    const RlVertex* Y = which == 0 ? m_pSecondExt : m_pFirstExt;
    auto xIdx = [&](int k) { return which == 0 ? m_pLinks[k].first : m_pLinks[k].second; };
    auto yIdx = [&](int k) { return which == 0 ? m_pLinks[k].second : m_pLinks[k].first; };
    // Last vertex of the stretch of marked vertices after v, with its step count.
    auto walkMarked = [&](const RlVertex* T, int v, int& steps) {
        int last = -1;
        steps = 0;
        while (steps < m_nLen) {
            const int nx = T[v].next;
            if (nx < 0 || !T[nx].mark) break;
            v = nx;
            ++steps;
            last = v;
        }
        return last;
    };
    int count = 0;
    for (int k = 0; k < m_nLinks; ++k) {
        if (m_pLinks[k].state != 1 || m_pLinks[k].first < 0) continue;
        const int start = xIdx(k);
        int jA, jB;
        const int cA = walkMarked(X, start, jA);
        const int cB = walkMarked(Y, yIdx(k), jB);
        // Every link may walk the whole outline: the steps come from the work budget.
        if (!Charge((int64_t)jA + jB + 2)) return 0;
        if (cA >= 0 && cB >= 0) {
            const int lb = RlPassHelper::LastLinkAt(*this, Y[cB].x, Y[cB].y);
            const int b = lb >= 0 ? xIdx(lb) : -1;
            // Steps from the start to b; a b that cannot be reached within the run counts as
            // beyond it (only whether b comes before the run's end matters).
            int steps = INT_MAX;
            if (b >= 0) {
                int v = start;
                for (int s = 0; s <= m_nLen && s < jA && v >= 0; ++s, v = X[v].next)
                    if (v == b) { steps = s; break; }
            }
            int d = steps < jA ? b : cA;
            if (d == start) d = cA;  // a run never ends where it starts
            int s = 0;
            for (int v = X[start].next; v >= 0 && s < m_nLen; ++s, v = X[v].next) {
                if (const std::vector<int>* at = RlPassHelper::LinksAt(*this, X[v].x, X[v].y))
                    for (int l : *at) m_pLinks[l].state = -1;
                if (v == d) break;
            }
            if (!Charge(s + 1)) return 0;
            if (count < m_nLinks) {
                runs[count][0] = start;
                runs[count][1] = d;
                ++count;
            }
        }
        m_pLinks[k].state = -1;
    }
    return count;
}

void Rl::WeldOpen(OUTLINE_LIST& out) {
    if (!RlPassHelper::PrepareOpen(*this)) return;
    if (m_nLinks == 0 || !RlPassHelper::OnOneLine(*this)) return EmitInputs(out, 2);
    RlPassHelper::OpenBoxes(*this);
    EmitInputs(out, RlPassHelper::BContainsA(*this) ? 1 : 0);
}

void Rl::IntersectOpen(OUTLINE_LIST& out) {
    if (!RlPassHelper::PrepareOpen(*this)) return;
    if (m_nLinks == 0) return;
    const RlPassHelper::Runs runs = RlPassHelper::OverlapRuns(*this, 1);
    for (const auto& [start, end] : runs.list) {
        RlPassHelper::Write(*this, m_pSecondExt[start], 2);
        RlPassHelper::Write(*this, m_pSecondExt[end], 2, true);
    }
    RlPassHelper::Flush(*this, out);
}

void Rl::FrontBackOpen(OUTLINE_LIST& out) {
    if (!RlPassHelper::PrepareOpen(*this)) return;
    if (m_nLinks == 0) return EmitInputs(out, 1);
    RlPassHelper::LineMinusRuns(*this, false, RlPassHelper::OverlapRuns(*this, 1));
    RlPassHelper::Flush(*this, out);
}

void Rl::BackFrontOpen(OUTLINE_LIST& out) {
    if (!RlPassHelper::PrepareOpen(*this)) return;
    if (m_nLinks == 0) return EmitInputs(out, 0);
    RlPassHelper::LineMinusRuns(*this, true, RlPassHelper::OverlapRuns(*this, 0));
    RlPassHelper::Flush(*this, out);
}

void Rl::ExcludeOpen(OUTLINE_LIST& out) {
    if (!RlPassHelper::PrepareOpen(*this)) return;
    if (m_nLinks == 0) return EmitInputs(out, 2);
    RlPassHelper::LineMinusRuns(*this, true, RlPassHelper::OverlapRuns(*this, 0));
    RlPassHelper::ResetLinks(*this);
    RlPassHelper::LineMinusRuns(*this, false, RlPassHelper::OverlapRuns(*this, 1));
    RlPassHelper::Flush(*this, out);
}

void Rl::FlattenOpen(OUTLINE_LIST& out) {
    if (!RlPassHelper::PrepareOpen(*this)) return;
    if (m_nLinks == 0) return;
    RlPassHelper::LineMinusRuns(*this, true, RlPassHelper::OverlapRuns(*this, 0));
    RlPassHelper::Flush(*this, out);
}

void Rl::DivideOpen(OUTLINE_LIST& out) {
    if (!RlPassHelper::PrepareOpen(*this)) return;
    if (m_nLinks == 0) return EmitInputs(out, 2);
    RlPassHelper::CutLine(*this, true, RlPassHelper::OverlapRuns(*this, 0), true);
    RlPassHelper::ResetLinks(*this);
    RlPassHelper::CutLine(*this, false, RlPassHelper::OverlapRuns(*this, 1), false);
    RlPassHelper::Flush(*this, out);
}

void Rl::CombineOpen(OUTLINE_LIST& out) {
    if (m_bFailed || !m_pFirst || !m_pSecond || m_nFirst < 3 || m_nSecond < 3) return;
    m_bFirstClosed = 1;
    m_pFirst[0].prev = m_nFirst - 1;
    m_pFirst[m_nFirst - 1].next = 0;
    RlPassHelper::RingsForCombine(*this);
    ExcludeClosed(out);
}
