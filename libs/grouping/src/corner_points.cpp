// Corner points of the junctions: one outline point per stretch of boundary between two branches,
// ordered round the junction, and the pair that the one split line of a T-shaped junction joins.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine.h"

namespace cambrin {

namespace {

// Used to turn radians into degrees and back in the angle tests below.
constexpr double kPi = 3.14159265358979323846;

// Gives the callers a copy, so they can empty and refill the junction's list while they still read
// its old points.
std::vector<CInterPoint> ToVector(const InterList& list) {
    std::vector<CInterPoint> v;
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

// Replaces the whole content of the list; an empty v leaves it empty.
void FromVector(const std::vector<CInterPoint>& v, InterList& list) {
    list.RemoveAll();
    for (CInterPoint c : v) list.AddTail(c);
}

// Sorted by the angle round the junction, y counted upwards.
void SortAround(std::vector<CInterPoint>& v, const dPOINT& centre) {
    // The sort is given no centre, so the points are first made relative to the junction.
    for (CInterPoint& c : v) {
        c.pt.x -= centre.x;
        c.pt.y = centre.y - c.pt.y;
    }
    g_SortInterPointsByAngle(v.data(), (int)v.size());
    // The y step is its own inverse: centre.y - (centre.y - y) gives y back, up to rounding. The
    // points therefore return to outline coordinates in their new order.
    for (CInterPoint& c : v) {
        c.pt.x += centre.x;
        c.pt.y = centre.y - c.pt.y;
    }
}

dPOINT Mid(const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2); }

// True when both points lie on one outline and their segments share a start or follow each other.
// Segments 3-4 and 4-5 touch; 3-4 and 5-6 do not.
bool Touches(const CInterPoint& a, const CInterPoint& t2) {
    return a.nLine == t2.nLine && (a.nStart == t2.nStart || a.nEnd == t2.nStart || a.nStart == t2.nEnd);
}

// Direction angle with y upwards, in degrees.
double DirectionDeg(const dPOINT& from, const dPOINT& to) {
    // Outline y grows downwards, so dy is negated before the angle is taken.
    return g_GetVectorAngle(to.x - from.x, -(to.y - from.y)) * 180 / kPi;
}

// Smallest turn between two directions in degrees, for angles within one full circle: 350 and 10
// differ by 340, which becomes 20.
double Deviation(double a, double b) {
    double d = std::fabs(a - b);
    if (d > 180) d = 360 - d;
    return d;
}

}  // namespace

// PairCrossingsToCorners reads the list two by two, so the starting point decides which crossings
// belong together. This shifts the start until the first pair has its midpoint off the region. The
// group stays as the caller built it when no such pair is found or there are fewer than two
// crossings.
void AlignPairsWithRegion(InterList& group, const SUNKENLINE& outline, const std::vector<CInterPoint>& sorted) {
    const int n = (int)sorted.size();
    if (n < 2) return;
    // Off the region means outside the outer outline (number 0) but inside one of the others, so
    // the wanted result of the polygon test depends on the number.
    auto good = [&](int i, int j) {
        const int in = g_IsPointInPolygonD(outline.m_listPoint, Mid(sorted[(size_t)i].pt, sorted[(size_t)j].pt));
        return outline.m_nLine != 0 ? in == 1 : in == 0;
    };
    if (good(0, 1)) return;
    std::vector<CInterPoint> rebuilt;
    // Rotates the circular order to begin at j and keeps all n points. With n = 6 and j = 1 the
    // pairs become 1-2, 3-4 and 5-0. The loop tests just the leading pair, and the pair across the
    // end of the list is left to the test below.
    for (int j = 1; j <= n - 3; ++j) {
        if (!good(j, j + 1)) continue;
        for (int k = 0; k < n; ++k) rebuilt.push_back(sorted[(size_t)((j + k) % n)]);
        FromVector(rebuilt, group);
        return;
    }
    // Pairs the last point with the first, then the rest in twos. With n = 4 the order is 3, 0, 1,
    // 2; with n = 5 it is 4, 0, 1, 2, and point 3 has no partner and drops out.
    if (good(n - 1, 0)) {
        rebuilt.push_back(sorted[(size_t)n - 1]);
        rebuilt.push_back(sorted[0]);
        for (int k = 1; k + 1 <= n - 2; k += 2) {
            rebuilt.push_back(sorted[(size_t)k]);
            rebuilt.push_back(sorted[(size_t)k + 1]);
        }
        FromVector(rebuilt, group);
    }
}

// Rebuilds the junction's crossings as consecutive pairs, outline by outline, which is the layout
// PairCrossingsToCorners expects. Pairs never mix outlines, because each group is sorted and
// paired by itself.
void ReduceCrossingsPerOutline(CComplexToTwain& engine, SKELETONPOINT* junction, double) {
    const dPOINT& j = junction->ptJunction;
    std::vector<SUNKENLINE*> outlines;
    for (POSITION p = engine.m_listOutline.GetHeadPosition(); p;) outlines.push_back(engine.m_listOutline.GetNext(p));
    std::vector<std::vector<CInterPoint>> groups(outlines.size());
    for (POSITION p = junction->listInter.GetHeadPosition(); p;) {
        const CInterPoint& c = junction->listInter.GetNext(p);
        // A crossing whose number matches no outline enters no group and so disappears from the
        // list.
        for (size_t k = 0; k < outlines.size(); ++k)
            if (outlines[k]->m_nLine == c.nLine) {
                groups[k].push_back(c);
                break;
            }
    }
    // The distance of the last crossing stands for the radius of the whole probe. With no
    // crossings it is 0 and goes unused, since the groups are then empty.
    const double radius = junction->listInter.IsEmpty() ? 0.0 : g_Distance(j, junction->listInter.GetTail().pt);
    InterList all;
    for (size_t k = 0; k < outlines.size(); ++k) {
        std::vector<CInterPoint>& sorted = groups[k];
        const int t = (int)sorted.size();
        SortAround(sorted, j);
        std::vector<CInterPoint> order;
        bool wrap = false;
        if (t >= 2) {
            // The last crossing is paired with the first when the outline meets their bisector
            // within the radius and the midpoint of the first two falls in the polygon, which
            // speaks against pairing 0 with 1.
            const dPOINT m = Mid(sorted[0].pt, sorted[1].pt);
            CInterPoint x;
            g_CrossOutlineWithBisector(x, *outlines[k], sorted[0].pt, sorted[(size_t)t - 1].pt);
            wrap = g_Distance(x.pt, j) < radius && g_IsPointInPolygonD(outlines[k]->m_listPoint, m);
        }
        if (wrap) {
            // Six crossings give 5-0, 1-2 and 3-4.
            order.push_back(sorted[(size_t)t - 1]);
            order.push_back(sorted[0]);
            for (int i = 1; i + 1 <= t - 2; i += 2) {
                order.push_back(sorted[(size_t)i]);
                order.push_back(sorted[(size_t)i + 1]);
            }
        } else {
            // Plain pairing 0-1, 2-3 and so on; an unpaired last crossing is left out, so an
            // outline crossed once adds nothing.
            for (int i = 0; i + 1 < t; i += 2) {
                order.push_back(sorted[(size_t)i]);
                order.push_back(sorted[(size_t)i + 1]);
            }
        }
        InterList group;
        FromVector(order, group);
        // Gets the full sorted group as well as the chosen order, because it may need to pair the
        // points afresh.
        AlignPairsWithRegion(group, *outlines[k], sorted);
        all.AddTail(&group);
    }
    junction->listInter.RemoveAll();
    junction->listInter.AddTail(&all);
}

// Turns each pair of crossings into one corner point. The choice is the outline corner nearest the
// junction in the stretch between the crossings, or the point where their bisector meets the
// outline when no usable corner exists. Results keep the pair order until
// OrderCornersAroundJunction sorts them.
void PairCrossingsToCorners(CComplexToTwain& engine, SKELETONPOINT* junction, double r) {
    const std::vector<CInterPoint> list = ToVector(junction->listInter);
    InterList result;
    for (size_t k = 0; k + 1 < list.size(); k += 2) {
        const CInterPoint &l = list[k], &m = list[k + 1];
        const SUNKENLINE* o = g_FindOutline(engine, l.nLine);
        // Such a pair yields no corner, so the result can hold fewer points than there were pairs.
        if (!o) continue;
        CInterPoint corner;
        // Both crossings lie on one segment, so there is no vertex between them to choose.
        if (m.nStart == l.nStart && m.nEnd == l.nEnd) {
            g_CrossOutlineWithBisector(corner, *o, l.pt, m.pt);
        } else {
            const int ls = l.nStart, le = l.nEnd, ms = m.nStart, me = m.nEnd;
            // A segment that closes the outline can end at index 0, so the larger index is not
            // enough to bound the search; the cases below treat the wrap apart.
            const int last = (int)o->m_listPoint.GetCount() - 1, e = std::max(le, me);
            InterList candidates;
            if (ls <= ms) {
                // The pair straddles the start of the outline. With last = 9, segments 0-1 and 9-0
                // are searched one after the other, instead of the whole range 0 to 9.
                if (ls == 0 && (me == 0 || me == last)) {
                    g_GetCornerInterPoints(0, le, *o, candidates);
                    g_GetCornerInterPoints(ms, me, *o, candidates);
                } else {
                    // No wrap: crossings on 2-3 and 4-5 search the range 2 to 5.
                    g_GetCornerInterPoints(std::min(ls, ms), e, *o, candidates);
                }
            } else if (ls == me || ms == le) {
                if (e <= ms + 5)
                    g_GetCornerInterPoints(ms, e, *o, candidates);
                else
                    g_GetCornerInterPoints(ms + 1, e - 1, *o, candidates);
            } else if ((le == 0 || le == last) && ms == 0) {
                // Here l lies on the segment that reaches the end of the outline and m on the one
                // starting at 0, so both sides of the seam are searched.
                g_GetCornerInterPoints(ls, le, *o, candidates);
                g_GetCornerInterPoints(0, me, *o, candidates);
            } else if (e <= ms + 5) {
                g_GetCornerInterPoints(ms, e, *o, candidates);
            } else {
                g_GetCornerInterPoints(ms - 1, e - 1, *o, candidates);
            }
            // A corner already taken by an earlier pair is no candidate.
            for (POSITION p = candidates.GetHeadPosition(); p;) {
                // GetNext has moved p on before the removal, so deleting the node at the saved
                // position does not disturb the loop.
                const POSITION at = p;
                const CInterPoint& c = candidates.GetNext(p);
                bool taken = false;
                for (POSITION q = result.GetTailPosition(); q && !taken;) taken = g_SamePoint(result.GetPrev(q).pt, c.pt);
                if (taken) candidates.RemoveAt(at);
            }
            if (!candidates.IsEmpty()) {
                // A corner farther than twice r from the junction is given up for the bisector
                // point: with r = 5 one at 12 is replaced, one at exactly 10 stays.
                g_GetNearestInterPoint(junction->ptJunction, candidates, corner);
                if (g_Distance(corner.pt, junction->ptJunction) > 2 * r)
                    g_CrossOutlineWithBisector(corner, *o, l.pt, m.pt);
            } else {
                g_CrossOutlineWithBisector(corner, *o, l.pt, m.pt);
            }
        }
        // Later steps find the outline again through this number, so it is set whichever way the
        // corner was found.
        corner.nLine = o->m_nLine;
        result.AddTail(corner);
    }
    junction->listInter.RemoveAll();
    junction->listInter.AddTail(&result);
}

void OrderCornersAroundJunction(SKELETONPOINT* junction) {
    std::vector<CInterPoint> v = ToVector(junction->listInter);
    SortAround(v, junction->ptJunction);
    // Makes the first two of four corners a close pair. If corner 0 is nearer to 3 than to 1, the
    // order 0, 1, 2, 3 becomes 3, 0, 1, 2, which is still the same order round the junction.
    if (junction->nBranch == 4 && v.size() >= 4 &&
        g_Distance(v[0].pt, v[3].pt) < g_Distance(v[0].pt, v[1].pt))
        std::rotate(v.begin(), v.begin() + 3, v.begin() + 4);
    FromVector(v, junction->listInter);
}

// Curvature of the cubic segment at p, from its first and second derivatives. Returns 0 for a
// straight segment, an unknown outline or a point whose parameter cannot be found, so callers read
// 0 as not bent.
double GetSegmentBend(const CComplexToTwain& engine, const CInterPoint& p) {
    const SUNKENLINE* o = g_FindOutline(engine, p.nLine);
    if (!o) return 0.0;
    const std::vector<dPOINT> v = g_ToVector(o->m_listPoint);
    const int n = (int)v.size();
    // A cubic has two control points between its nodes, so its end is three past its start, or 0
    // when it closes the outline. With n = 9, segment 6-0 passes with controls 7 and 8, while the
    // straight closing segment 8-0 does not.
    const bool cubic = (p.nEnd - p.nStart == 3 && p.nEnd < n) || (p.nEnd == 0 && p.nStart >= 0 && p.nStart < n - 2);
    if (!cubic || p.nStart < 0 || p.nStart + 2 >= n) return 0.0;
    const dPOINT q[4] = {v[(size_t)p.nStart], v[(size_t)p.nStart + 1], v[(size_t)p.nStart + 2], v[(size_t)p.nEnd]};
    double t;
    if (!g_GetCubicParamOfPoint(p.pt, q, 1.0, t)) return 0.0;
    const double u = 1 - t;
    const double dx = 3 * u * u * (q[1].x - q[0].x) + 6 * u * t * (q[2].x - q[1].x) + 3 * t * t * (q[3].x - q[2].x);
    const double dy = 3 * u * u * (q[1].y - q[0].y) + 6 * u * t * (q[2].y - q[1].y) + 3 * t * t * (q[3].y - q[2].y);
    const double ddx = 6 * u * (q[2].x - 2 * q[1].x + q[0].x) + 6 * t * (q[3].x - 2 * q[2].x + q[1].x);
    const double ddy = 6 * u * (q[2].y - 2 * q[1].y + q[0].y) + 6 * t * (q[3].y - 2 * q[2].y + q[1].y);
    const double speed = dx * dx + dy * dy;
    // The derivative vanishes where a control point coincides with its end node, and the division
    // below would fail. Written as a negation, the test also catches NaN.
    if (!(speed > 0)) return 0.0;
    return std::fabs(dx * ddy - dy * ddx) / std::pow(speed, 1.5);
}

// Reduces three corners to the two that the split line joins. Flags decide first, with the highest
// in t[2]; ties are settled by outline number, then by curvature or the angles of the triangle.
// The list is replaced by the chosen pair, which CompleteThreeBranch expects.
void SelectCornersOfThreeBranch(SKELETONPOINT* junction, CComplexToTwain& engine) {
    CInterPoint t[3];
    {
        int k = 0;
        for (POSITION p = junction->listInter.GetHeadPosition(); p && k < 3; ++k) t[k] = junction->listInter.GetNext(p);
    }
    g_SortThreeInterPointsByFlag(t);
    const int f0 = t[0].nFlag, f1 = t[1].nFlag, f2 = t[2].nFlag;
    double angles[3], cosines[3];
    // Angles and cosines belong to positions in t, so they must be measured again after the points
    // are reordered.
    auto measure = [&] { g_GetTriangleAngles(t[0], t[1], t[2], angles, cosines); };
    // The sharper of T[0] and T[1]: the larger cosine; `second` wins ties when asked.
    auto sharper = [&](bool secondOnTies) {
        measure();
        if (cosines[0] > cosines[1]) return t[0];
        if (cosines[1] > cosines[0]) return t[1];
        return secondOnTies ? t[1] : t[0];
    };
    std::vector<CInterPoint> out;
    if (f0 >= 2) {
        g_SortThreeInterPointsByLine(t);
        // With no point on an inner outline the number cannot separate them. The extremes of the
        // cosine are kept instead: of angles 100, 50 and 30 the 50 drops out.
        if (t[2].nLine <= 0) {
            measure();
            g_SortThreeInterPointsByKey(t, cosines);
        }
        out = {t[0], t[2]};
    } else if (f1 >= 2) {
        // t[1] is the usual partner; t[0] replaces it just when it has a flag and a higher outline
        // number.
        out = {t[0].nLine > t[1].nLine && f0 > 0 ? t[0] : t[1], t[2]};
    } else if (f0 == 1 && f1 == 1) {
        if (f2 == 1) {
            g_SortThreeInterPointsByLine(t);
            out = {t[0], t[2]};
        } else {
            // The higher outline number wins, so a cut towards an inner outline is preferred; on
            // the same outline the sharper corner is taken.
            const CInterPoint x = t[0].nLine != t[1].nLine ? (t[0].nLine > t[1].nLine ? t[0] : t[1]) : sharper(true);
            out = {x, t[2]};
        }
    } else if (f0 == 0 && f1 == 1) {
        // Normally the two flagged points are joined. The exception is an unflagged point on an
        // inner outline with both flagged ones on the outer: without it the cut would not reach
        // the inner outline.
        if (f2 == 1 && t[0].nLine > 0 && t[1].nLine == 0 && t[2].nLine == 0)
            out = {t[0], t[2]};
        else
            out = {t[1], t[2]};
    } else if (f2 >= 1) {  // f0 = f1 = 0
        const double b0 = GetSegmentBend(engine, t[0]), b1 = GetSegmentBend(engine, t[1]);
        const bool sameLine = t[0].nLine == t[1].nLine;
        CInterPoint x;
        // The more strongly bent point leads, unless its segment touches that of t[2], which would
        // put both ends on neighbouring segments. On different outlines a point on an inner one
        // goes first.
        if (b1 > b0 && b1 > 0)
            x = Touches(t[1], t[2]) ? t[0] : sameLine ? t[1] : (t[0].nLine > 0 ? t[0] : t[1]);
        else if (b0 > b1 && b0 > 0)
            x = Touches(t[0], t[2]) ? t[1] : sameLine ? t[0] : (t[1].nLine > 0 ? t[1] : t[0]);
        else if (!sameLine)
            x = t[1].nLine > 0 ? t[1] : t[0];
        else
            x = sharper(false);
        out = {t[2], x};
    } else {  // all three flags 0
        double bends[3] = {GetSegmentBend(engine, t[0]), GetSegmentBend(engine, t[1]), GetSegmentBend(engine, t[2])};
        // The tests below rely on ascending bends that move with their points: bends[0] > 0 means
        // all three are on curves, bends[1] > 0 two, bends[2] > 0 one.
        g_SortThreeInterPointsByKey(t, bends);
        measure();
        if (bends[0] > 0) {
            out = Touches(t[1], t[2]) ? std::vector<CInterPoint>{t[0], t[2]}
                                      : std::vector<CInterPoint>{sharper(true), t[2]};
        } else if (bends[1] > 0) {
            out = {t[1], t[2]};
        } else if (bends[2] > 0) {
            CInterPoint x;
            // On the same outline the wider angle wins here, the opposite of what sharper picks.
            if (t[0].nLine == t[1].nLine)
                x = angles[1] > angles[0] ? t[1] : t[0];
            else
                x = t[1].nLine > 0 ? t[1] : t[0];
            out = {t[2], x};
        } else {
            // All segments are straight, so the points are ranked by angle and the outline numbers
            // decide which two remain.
            g_SortThreeInterPointsByKey(t, angles);
            if (t[2].nLine > 0)
                out = {t[1], t[2]};
            else if (t[0].nLine == t[1].nLine && t[0].nLine > 0)
                out = {t[0], t[1]};
            else if (t[1].nLine == 0 && t[0].nLine > 0)
                out = {t[0], t[2]};
            else
                out = {t[1], t[2]};
        }
    }
    FromVector(out, junction->listInter);
}

// Improves the second end of the cut when just the first has a flag. The two outline edges at A
// are extended beyond it, the extension ending nearer to B is chosen, and B moves to where it
// meets B's outline or onto a nearby vertex.
void CompleteThreeBranch(SKELETONPOINT* junction, CComplexToTwain& engine) {
    if (junction->listInter.GetCount() != 2) return;
    CInterPoint a = junction->listInter.GetHead(), b = junction->listInter.GetTail();
    if (b.nFlag > a.nFlag) std::swap(a, b);
    // The higher flag goes first even when nothing else changes below.
    FromVector({a, b}, junction->listInter);
    const SUNKENLINE* oa = g_FindOutline(engine, a.nLine);
    if (!(a.nFlag > 0 && b.nFlag == 0 && oa)) return;
    const std::vector<dPOINT> va = g_ToVector(oa->m_listPoint);
    const int na = (int)va.size();
    if (na < 2) return;

    // The outline's neighbours of A on either side.
    dPOINT pv = a.pt, nv = a.pt;
    // Walks backwards round the outline and skips points that coincide with A, such as a repeated
    // closing point. If all coincide, pv stays at A and its probe is dropped.
    for (int k = 0, i = a.nStart - 1 < 0 ? na - 1 : a.nStart - 1; k < na; ++k, i = i == 0 ? na - 1 : i - 1) {
        if (i < na && g_Distance(va[(size_t)i], a.pt) > 1e-15) {
            pv = va[(size_t)i];
            break;
        }
    }
    for (int k = 0, i = a.nEnd >= na ? 0 : a.nEnd; k < na; ++k, i = (i + 1) % na) {
        if (g_Distance(va[(size_t)i], a.pt) > 1e-15) {
            nv = va[(size_t)i];
            break;
        }
    }
    const RECT& rc = oa->m_rcBound;
    // The probe is at least as long as the larger side of the outline's box and as both
    // neighbouring edges; a box of 40 by 25 gives at least 40.
    const double s = std::max({(double)(rc.right - rc.left), (double)(rc.bottom - rc.top), g_Distance(pv, a.pt),
                               g_Distance(nv, a.pt)});
    struct PROBE {
        dPOINT from, to, dir;
        bool ok = false;
    } probes[2];
    const dPOINT* ends[2] = {&pv, &nv};
    for (int k = 0; k < 2; ++k) {
        const double len = g_Distance(*ends[k], a.pt);
        if (len < 1e-15) continue;
        const dPOINT u((a.pt.x - ends[k]->x) / len, (a.pt.y - ends[k]->y) / len);
        // Starting 2 units past A keeps the probe from hitting the outline at A itself. With the
        // neighbour at (0, 0), A at (10, 0) and s = 40 it runs from (12, 0) to (50, 0).
        probes[k] = {dPOINT(a.pt.x + 2 * u.x, a.pt.y + 2 * u.y), dPOINT(a.pt.x + s * u.x, a.pt.y + s * u.y), u, true};
    }
    // The probe whose far end lies nearer to B runs across the stem.
    int chosen = -1;
    for (int k = 0; k < 2; ++k) {
        if (!probes[k].ok) continue;
        // On equal distances the probe from the preceding neighbour stays.
        if (chosen < 0 || g_Distance(probes[k].to, b.pt) < g_Distance(probes[chosen].to, b.pt)) chosen = k;
    }
    if (chosen < 0) return;
    const PROBE& probe = probes[chosen];

    const SUNKENLINE* ob = g_FindOutline(engine, b.nLine);
    if (ob) {
        const std::vector<dPOINT> vb = g_ToVector(ob->m_listPoint);
        const int nb = (int)vb.size();
        const DPointList ray = g_TwoPoints(probe.from, probe.to);
        InterList hits;
        const bool cubic = b.nStart + 1 < nb && vb[(size_t)b.nStart + 1].nType == TPOINT_CONTROL;
        int first, last;
        if (cubic) {
            // Steps back over the preceding control points to their node. With nodes 3, 6 and 9
            // and B starting at 6, first becomes 3, so the previous cubic is searched too.
            first = b.nStart;
            while (first > 0 && vb[(size_t)first - 1].nType == TPOINT_CONTROL) --first;
            if (first != b.nStart && first > 0) --first;
            last = b.nStart;
        } else {
            first = b.nStart - 1;
            last = b.nStart + 1;
        }
        // For a B on the first segment the previous one is at the end of the list; four points
        // back is enough to take in a closing cubic.
        if (b.nStart == 0) g_CrossOutlineRangeWithPolyline(std::max(0, nb - 4), *ob, nb - 1, ray, hits);
        g_CrossOutlineRangeWithPolyline(std::max(0, first), *ob, last, ray, hits);
        if (!hits.IsEmpty()) {
            CInterPoint near;
            g_GetNearestInterPoint(a.pt, hits, near);
            // A hit near the line from the probe's start to nv is not accepted, and B then keeps
            // its place.
            if (!g_IsPointNearSegment(probe.from, nv, near.pt)) {
                b.nStart = near.nStart;
                b.nEnd = near.nEnd;
                b.pt = near.pt;
            }
        }

        // Snap B onto a bounding vertex of its segment that lies along the reference direction.
        int i1 = b.nStart, i2 = b.nEnd;
        // Control points are no place to snap to, so both indices move outwards to real nodes; k
        // bounds the walk should a list hold nothing but control points.
        for (int k = 0; k < nb && i1 >= 0 && i1 < nb && vb[(size_t)i1].nType == TPOINT_CONTROL; ++k)
            i1 = i1 == 0 ? nb - 1 : i1 - 1;
        if (i2 >= nb) i2 = 0;
        for (int k = 0; k < nb && i2 >= 0 && i2 < nb && vb[(size_t)i2].nType == TPOINT_CONTROL; ++k) i2 = (i2 + 1) % nb;
        if (i1 >= 0 && i1 < nb && i2 >= 0 && i2 < nb) {
            const dPOINT &c1 = vb[(size_t)i1], &c2 = vb[(size_t)i2];
            const double ref1 = g_GetVectorAngle(probe.dir.x, -probe.dir.y) * 180 / kPi;
            const double ref2 = DirectionDeg(a.pt, b.pt);
            const double p = Deviation(DirectionDeg(a.pt, c1), ref1), q = Deviation(DirectionDeg(a.pt, c2), ref1);
            const double sn = std::fabs(std::sin(ref1 * kPi / 180));
            // A horizontal or vertical probe allows 8 degrees, a slanted one 13. The small margin
            // is needed because the computed sine of 180 degrees is not exactly 0.
            const double t = sn < 1e-15 || std::fabs(sn - 1) < 1e-15 ? 8.0 : 13.0;
            int snap = 0;  // 1 to c1, 2 to c2, 3 to c2 moving the segment start
            // With t = 13, deviations of 5 and 9 choose c1, while 20 and 6 choose c2 and move the
            // start.
            if (p <= t && q <= t)
                snap = p <= q ? 1 : 2;
            else if (p <= t)
                snap = 1;
            else if (q <= t)
                snap = 3;
            else {
                // Neither vertex lies along the probe, so the direction from A to B itself serves
                // as the second reference.
                const double rr = Deviation(DirectionDeg(a.pt, c1), ref2), ss = Deviation(DirectionDeg(a.pt, c2), ref2);
                if (rr < t && std::fabs(rr) <= std::fabs(ss))
                    snap = 1;
                else if (ss < t && std::fabs(ss) < std::fabs(rr))
                    snap = 3;
            }
            if (snap) {
                b.pt = snap == 1 ? c1 : c2;
                b.nFlag = 1;
                // Leaves B with its segment start and end on the same index, the end it was
                // snapped to.
                if (snap == 3) b.nStart = b.nEnd;
            }
        }
    }
    // a and b are copies, so the moved B has to be written back.
    FromVector({a, b}, junction->listInter);
}

}  // namespace cambrin
