// Machine stitch lists (from the stitch file readers and the merge tool) turned into design
// objects: cut into blocks at colour changes and trims, each block one manual-stitch object, or,
// when recognising, satin columns and tatami rows found in it become two-rail column objects.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/oppoiste.h"
#include "quorith/angles.h"
#include "quorith/arcfit.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

const double COS30 = std::cos(3.14159265358979323846 * 30 / 180);

enum { FOUND = 0, CUT = 1, NOTHING = 2 };
// What a block's front becomes: a manual-stitch object or a column with this fill type.
enum { MAKE_MANUAL = 0, MAKE_SATIN = 1, MAKE_TATAMI = 3 };

bool AnyJump(const CStitchPos& s) { return s.nStitchKind == 2 || s.nStitchKind == 5; }

// The palette index of each block. A file with its own colours takes the entries appended after
// the used ones, s to s + n - 1, and starts again at s; otherwise the used entries from 0 on.
struct ColourCycle {
    int start = 0;
    int colours = 0;
    int used = 1;
    int current = 0;
    ColourCycle(int fileColours, int usedCount)
    {
        used = std::clamp(usedCount, 1, 256);
        colours = std::min(fileColours, 256);
        if (colours >= 1) start = used + colours >= 256 ? 256 - colours : used;
        current = start;
    }
    void Advance()
    {
        if (colours >= 1) current = current + 1 >= start + colours ? start : current + 1;
        else current = current + 1 >= used ? 0 : current + 1;
    }
};

double Cos(const CTPoint& a, const CTPoint& b, const CTPoint& c, const CTPoint& d)
{
    CTPoint q[4] = {a, b, c, d};
    return g_GetCosPoint(q);
}

double Dist(const CTPoint& a, const CTPoint& b) { return g_DistOfTwoPoint(a.x, a.y, b.x, b.y); }

// The index of the first stitch at or after from that is not a normal stitch's successor: the
// end of a run of stitches other than normal ones.
size_t NextNormal(const std::vector<CStitchPos>& all, size_t from)
{
    while (from < all.size() && all[from].nStitchKind != 1) ++from;
    return from;
}

// Whether the jumps from..to (not included) hold a trim code that the file wrote: a trim however
// few moves follow it.
bool HoldsTrimCode(const std::vector<CStitchPos>& all, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k)
        if (all[k].nAttrCode == 25) return true;
    return false;
}

// Where the file's first needle point is: colour changes and moves before it only bring the
// needle to the start. From there on every stitch counts, also one that moves or a trim lead away
// from: a writer that splits long stitches begins a wide satin with stitch, jump, stitch, jump, and
// the readers hand a file's own placement record over as a move.
size_t FirstSewn(const std::vector<CStitchPos>& all)
{
    size_t i = 0;
    while (i < all.size() && (all[i].nFuncCode == 8 || AnyJump(all[i]))) ++i;
    return i;
}

// A part that a trim ends right before a colour change (all[next]) keeps the trim on its last
// stitch: the connection to the next colour begins with the change, so its own moves would come
// after it, and a machine that does not cut at a stop would sew the old thread across. A stitch
// that carries a code of its own (a sequin) keeps it.
void KeepTrimBeforeChange(const std::vector<CStitchPos>& all, size_t next, std::vector<CStitchPos>& part)
{
    if (next < all.size() && all[next].nFuncCode == 8 && !part.empty() && !AnyJump(part.back()) &&
        part.back().nAttrCode == 0)
        part.back().nAttrCode = 25;
}

std::vector<CStitchPos> ToVector(const CList<CStitchPos, CStitchPos>& list)
{
    std::vector<CStitchPos> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

}  // namespace

STITCH_BLOCK::STITCH_BLOCK(const CStitchPos* stitches, int count) : pStitches(stitches), nCount(count)
{
    for (int i = 0; i < count; ++i) {
        if (AnyJump(stitches[i])) continue;
        points.emplace_back(stitches[i].x, stitches[i].y);
        index.push_back(i);
    }
}

CNrvPrimitive* CNrvStyle::MakeManualObject(const CStitchPos* stitches, int count, int colour)
{
    if (count < 1) return nullptr;
    CStitchPosList list;
    for (int i = 0; i < count; ++i) list.AddTail(stitches[i]);
    CNrvPrimitive* obj = CNrvPManualRun::ConstructFromStitches(this, list, colour);
    AddObject(obj);
    return obj;
}

int CNrvStyle::FindColumnRun(CTPoint* P, int& start, int& end, int t)
{
    const int a = start;
    int accepted = 0;
    end = a;
    for (int i = 0; i < t - a; ++i) {
        ++end;
        if (i == t - a - 4) {
            if (accepted > 6 && a == 0) {
                end = t - t % 2;
                return FOUND;
            }
            end = accepted > 6 ? a : t;
            return CUT;
        }
        if (a + i + 3 >= t) return NOTHING;
        const CTPoint &A = P[a + i], &B = P[a + i + 1], &C = P[a + i + 2], &D = P[a + i + 3];
        const double L1 = Dist(A, B), L2 = Dist(B, C), L3 = Dist(C, D);
        const bool ok = 2 * std::min(L1, L2) >= std::max(L1, L2) && 2 * std::min(L2, L3) >= std::max(L2, L3) &&
                        Cos(A, B, C, D) > COS30 && Cos(A, B, B, C) < 0;
        if (ok) {
            ++accepted;
            continue;
        }
        if (accepted < 6) return NOTHING;
        if (a == 0) {
            end = i + 2 + i % 2;
            return FOUND;
        }
        end = a;
        return CUT;
    }
    return NOTHING;
}

int CNrvStyle::FindFillRows(CTPoint* P, int& start, int& end, int t, std::vector<int>* marked)
{
    const int a = start;
    auto mark = [&](int k) {
        if (k < 0 || k >= t) return;
        P[k].bSelect = 2;
        if (marked) marked->push_back(k);
    };
    int straight = 0;
    bool rowOpen = false;
    bool haveRow = false;
    int firstTurn = a;       // the row end of the last first turn
    int prevFirstTurn = a;
    int secondTurn = a;      // the start of the row after the last second turn
    int rowA = a, rowB = a;  // the row compared against
    int pairs = 0;
    bool marking = false;
    std::vector<int> rowEnds;  // both ends of every row accepted so far
    end = a;
    for (int j = 0;; ++j) {
        const int k = a + j;
        ++end;
        const double c = k + 2 < t ? Cos(P[k], P[k + 1], P[k + 1], P[k + 2]) : std::nan("");
        if (j >= t - a - 3) {
            if (pairs < 3 || a > 0 || !(c > COS30 || c < 0)) {
                end = t - 1;
                return CUT;
            }
            if (c > COS30) {
                if (!rowOpen) {
                    mark(secondTurn);
                    mark(t - 1);
                    end = t;
                } else {
                    end = firstTurn + 1;
                }
            } else if (!rowOpen) {
                mark(secondTurn);
                mark(t - 2);
                end = t - 1;
            } else {
                mark(t - 2);
                mark(t - 1);
                end = t;
            }
            return FOUND;
        }
        if (c > COS30) {
            ++straight;
            continue;
        }
        if (straight >= 10) {
            start = a + j;
            return NOTHING;
        }
        if (c < 0) {
            if (rowOpen) {
                // The row comes back: the next one starts here.
                secondTurn = k + 1;
                straight = 0;
                rowOpen = false;
                continue;
            }
            straight = 0;
            rowOpen = true;
            prevFirstTurn = firstTurn;
            firstTurn = k + 1;
            if (!haveRow) {
                haveRow = true;
                rowA = a;
                rowB = k + 1;
                continue;
            }
            const CTPoint &A = P[rowA], &B = P[rowB], &C = P[secondTurn], &D = P[k + 1];
            const double ab = Dist(A, B), cd = Dist(C, D);
            const bool ok = Cos(A, B, C, D) > COS30 && Dist(A, C) < 0.5 * ab && Dist(B, D) < 0.5 * cd &&
                            Cos(A, B, B, C) + Cos(A, B, C, D) >= -1e-15 && 2 * std::min(ab, cd) >= std::max(ab, cd);
            if (!ok) {
                if (pairs < 3) return NOTHING;
                if (a > 0) {
                    end = a;
                    return CUT;
                }
                end = prevFirstTurn + 1;
                return FOUND;
            }
            ++pairs;
            if (rowEnds.empty()) rowEnds = {rowA, rowB};
            rowEnds.push_back(secondTurn);
            rowEnds.push_back(k + 1);
            if (pairs >= 3) {
                if (!marking) {
                    if (a > 0) {
                        end = a;
                        return CUT;
                    }
                    marking = true;
                    for (int r : rowEnds) mark(r);
                } else {
                    mark(secondTurn);
                    mark(k + 1);
                }
            }
            rowA = secondTurn;
            rowB = k + 1;
            continue;
        }
        // A bend: part of a row when a U-turn follows at once.
        if (k + 3 < t && Cos(P[k + 1], P[k + 2], P[k + 2], P[k + 3]) < 0) {
            ++straight;
            continue;
        }
        if (pairs >= 3) {
            if (a > 0) {
                end = a;
                return CUT;
            }
            end = firstTurn + 1;
            return FOUND;
        }
        start = a + j;
        return NOTHING;
    }
}

void CNrvStyle::MakeObjectFromStitchBlock(STITCH_BLOCK& block, int offset, int& consumed, int colour)
{
    const CStitchPos* stitches = block.pStitches + offset;
    const int remaining = block.nCount - offset;
    consumed = remaining;
    if (remaining <= 0) return;
    const int base = (int)(std::lower_bound(block.index.begin(), block.index.end(), offset) - block.index.begin());
    const int t = (int)block.points.size() - base;
    if (remaining < 4 || t < 4) {
        MakeManualObject(stitches, remaining, colour);
        return;
    }
    CTPoint* P = block.points.data() + base;
    std::vector<int> marked;
    int kind = MAKE_MANUAL, e = t;
    for (int v = 0;;) {
        if (v >= t) break;
        int s = v, end = v;
        int r = FindColumnRun(P, s, end, t);
        if (r != NOTHING) {
            kind = r == FOUND ? MAKE_SATIN : MAKE_MANUAL;
            e = end;
            break;
        }
        s = v;
        r = FindFillRows(P, s, end, t, &marked);
        if (r != NOTHING) {
            kind = r == FOUND ? MAKE_TATAMI : MAKE_MANUAL;
            e = end;
            break;
        }
        v = std::max(v, s) + 1;
    }
    // P[e]'s own stitch, not the first at its place: a block that passes one place twice (a long
    // stitch sewn in pieces back over a run) is not cut where it first was.
    if (e >= 0 && e < t) consumed = block.index[base + e] - offset + 1;

    CNrvPrimitive* made = nullptr;
    if (kind != MAKE_MANUAL) {
        CList<CTPoint, CTPoint> rail1, rail2;
        double spacing = 0;
        if (kind == MAKE_SATIN) {
            for (int k = 0; k < e && k < t; ++k) (k % 2 ? rail2 : rail1).AddTail(CTPoint(P[k].x, P[k].y));
            const int h = e / 2;
            const int p = e % 4 == 0 ? h : h - 1;
            if (p >= 0 && p + 3 < t) {
                spacing = std::max(g_DistOfPointToLine(P[p], P[p + 2], P[p + 3]),
                                   g_DistOfPointToLine(P[p + 1], P[p + 2], P[p + 3])) / 10;
            }
        } else {
            bool toFirst = true;
            double sum[2] = {0, 0};
            int n[2] = {0, 0};
            CTPoint last[2];
            for (int k = 0; k < e && k < t; ++k) {
                if (P[k].bSelect != 2) continue;
                P[k].bSelect = 3;
                const int r = toFirst ? 0 : 1;
                CList<CTPoint, CTPoint>& rail = toFirst ? rail1 : rail2;
                if (!rail.IsEmpty()) {
                    sum[r] += Dist(last[r], P[k]);
                    ++n[r];
                }
                last[r] = CTPoint(P[k].x, P[k].y);
                rail.AddTail(last[r]);
                toFirst = !toFirst;
            }
            spacing = std::max(n[0] ? sum[0] / n[0] : 0.0, n[1] ? sum[1] / n[1] : 0.0) / 10;
        }
        if (rail1.GetCount() >= 2 && rail2.GetCount() >= 2) {
            CList<CTPoint, CTPoint> fit1, fit2;
            g_IdCurveCtrlPoint(rail1, fit1, g_bShapeOperateMode, 0);
            g_IdCurveCtrlPoint(rail2, fit2, g_bShapeOperateMode, 0);
            try {
                auto* column = new CNrvPOppoiste(this, fit1, fit2, 0);
                column->SetColorIndex(colour);
                CStitchFillType fill;
                column->GetFillType(fill);
                fill.m_nStitchType = kind;
                if (kind == MAKE_SATIN) fill.m_Satin.m_nSpacing = g_FloatToInt(spacing);
                else fill.m_Tatami.m_nSpacing = g_FloatToInt(spacing);
                column->SetFillType(fill);
                CStitchPosList list;
                for (int i = 0; i < consumed; ++i) list.AddTail(stitches[i]);
                // The stitches open and close one section, as generated ones do.
                list.GetHead().bFirst = 1;
                list.GetTail().bLast = 1;
                column->RemoveAllStitches();
                column->AppendStitches(list);
                column->SetStartPoint(CTPoint(list.GetHead().x, list.GetHead().y));
                column->SetEndPoint(CTPoint(list.GetTail().x, list.GetTail().y));
                AddObject(column);
                made = column;
            } catch (CException* ex) {
                ex->Delete();
            }
        }
    }
    if (!made) MakeManualObject(stitches, consumed, colour);
    // Marks left beyond what was taken would mislead the next object's search.
    for (int k : marked)
        if (base + k < (int)block.index.size() && block.index[base + k] >= offset + consumed) P[k].bSelect = 0;
}

namespace {

// Objects cut from the front of the block until all of it is taken.
void TurnBlockIntoObjects(CNrvStyle& style, const std::vector<CStitchPos>& block, int colour)
{
    if (block.empty()) return;
    STITCH_BLOCK b(block.data(), (int)block.size());
    for (int offset = 0; offset < b.nCount;) {
        int consumed = 0;
        style.MakeObjectFromStitchBlock(b, offset, consumed, colour);
        offset += std::max(consumed, 1);
    }
}

}  // namespace

void CNrvStyle::ChainImportedObjects(int clearEffectMark)
{
    std::vector<CNrvPrimitive*> objects;
    std::unordered_set<CNrvLink*> old;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsGenerated() || !o->GetStitchCount()) continue;
        objects.push_back(o);
        if (o->GetInLink()) old.insert(o->GetInLink());
        if (o->GetOutLink()) old.insert(o->GetOutLink());
    }
    for (CNrvLink* l : old) FreeLink(l);
    CNrvPrimitive* prev = nullptr;
    for (CNrvPrimitive* o : objects) {
        o->SetInLink(nullptr);
        o->SetOutLink(nullptr);
        o->SetFirstInOrder(0);
        if (clearEffectMark) o->SetEffectMarkFlag(0);
        if (prev) {
            CNrvLink* l = prev->GetOutLink();
            l->SetNextObject(o);
            o->SetInLink(l);
        } else {
            NewLink(nullptr, o);
        }
        NewLink(o, nullptr);
        prev = o;
    }
    for (CNrvPrimitive* o : objects) {
        o->GetInLink()->Regenerate();
        o->SetSelected(0);
        o->RecalcBounds();
    }
    if (prev) prev->GetOutLink()->Regenerate();
    if (!objects.empty()) objects.front()->SetFirstInOrder(1);
    CountAllStitches();
}

void CNrvStyle::AddImportedStitchesByColour(CList<CStitchPos, CStitchPos>& stitches, int fileColours)
{
    const std::vector<CStitchPos> all = ToVector(stitches);
    ColourCycle colour(fileColours, m_nUsedColorCount);
    std::vector<CStitchPos> B;
    // The part after a colour change or a trim starts with a move onto its first stitch all[j], so
    // that stitch is never sewn from where the connection before it ends: a move to where the
    // file's own last move landed when one comes right before it after a colour change, else a
    // move onto the stitch's place. The move takes none of the file move's codes, and B's size
    // rules count the stitches without it.
    bool landed = false;       // B begins with such a move
    bool landingOnly = false;  // and holds nothing else
    auto landOn = [&](size_t j, bool fileMove) {
        if (!B.empty() || j >= all.size() || all[j].nFuncCode == 8) return;
        const CStitchPos& at = fileMove && j > 0 && all[j - 1].nStitchKind == 2 ? all[j - 1] : all[j];
        CStitchPos landing(at.x, at.y);
        landing.nStitchKind = 2;
        landing.nNeedle = all[j].nNeedle;
        B.push_back(landing);
        landed = landingOnly = true;
    };
    auto sewn = [&] { return B.size() - (landed ? 1 : 0); };
    auto clear = [&] {
        B.clear();
        landed = landingOnly = false;
    };
    // Objects made in the current colour: a colour change after a trim or moves (nothing left in
    // B) still gives the next part the next colour.
    INT_PTR madeBefore = m_listObject.GetCount();
    size_t i = FirstSewn(all);
    while (i < all.size()) {
        const CStitchPos& s = all[i];
        // Nothing was sewn from a landing alone: it is no part of its own.
        if (landingOnly && (s.nFuncCode == 8 || AnyJump(s))) clear();
        if (s.nFuncCode == 8) {
            ++i;
            if (sewn() >= 2) TurnBlockIntoObjects(*this, B, colour.current);
            clear();
            if (m_listObject.GetCount() > madeBefore) {
                colour.Advance();
                madeBefore = m_listObject.GetCount();
            }
            i = NextNormal(all, i);
            landOn(i, true);
            continue;
        }
        if (AnyJump(s)) {
            const size_t j = NextNormal(all, i);
            if ((long long)(j - i) < m_nMachJumpTrim && !HoldsTrimCode(all, i, j)) {
                B.insert(B.end(), all.begin() + (long)i, all.begin() + (long)j);
            } else {
                // A lone stitch that a trim follows is a part of its own: sewn on into the next
                // part it would lose the trim.
                if (sewn() == 0) {
                    MakeManualObject(&all[i], (int)(j - i), colour.current);
                } else {
                    KeepTrimBeforeChange(all, j, B);
                    TurnBlockIntoObjects(*this, B, colour.current);
                    clear();
                }
                // The thread is cut: the next part starts at its own first stitch.
                landOn(j, false);
            }
            i = j;
            continue;
        }
        landingOnly = false;
        B.push_back(s);
        ++i;
    }
    TurnBlockIntoObjects(*this, B, colour.current);
    ChainImportedObjects(0);
}

void CNrvStyle::AddImportedStitchesBySection(CList<CStitchPos, CStitchPos>& stitches, int fileColours)
{
    const std::vector<CStitchPos> all = ToVector(stitches);
    ColourCycle colour(fileColours, m_nUsedColorCount);
    std::vector<CStitchPos> B;
    int run = 0;  // normal stitches since the last colour change or short jump run
    auto flush = [&]() {
        MakeManualObject(B.data(), (int)B.size(), colour.current);
        B.clear();
    };
    // A block reached by a run of moves starts where the file's last move landed, so the moves
    // stay moves up to the block's first stitch and that stitch keeps the length it had. After a
    // trim, or moves that end before a colour change, the block's first stitch is sewn from no
    // landing: the moves reach that stitch's own place.
    bool landingOnly = false;
    auto landOn = [&](size_t j) {
        if (!B.empty() || j >= all.size() || all[j].nFuncCode == 8) return;
        CStitchPos landing(all[j].x, all[j].y);
        landing.nStitchKind = 2;
        landing.nNeedle = all[j].nNeedle;
        B.push_back(landing);
        landingOnly = true;
    };
    auto startAfterMoves = [&](size_t j, bool afterMoves) {
        if (!B.empty() || j >= all.size()) return;
        if (j > 0 && all[j - 1].nStitchKind == 2) {
            B.push_back(all[j - 1]);
            landingOnly = true;
        } else if (afterMoves) {
            landOn(j);
        }
    };
    // Objects made in the current colour: a colour change after a trim or moves (nothing left in
    // B) still gives the next part the next colour.
    INT_PTR madeBefore = m_listObject.GetCount();
    size_t i = FirstSewn(all);
    while (i < all.size()) {
        const CStitchPos& s = all[i];
        if (landingOnly && (s.nFuncCode == 8 || s.nStitchKind == 2)) {
            // Nothing was sewn from the landing: it is no block of its own.
            B.clear();
            landingOnly = false;
        }
        if (s.nFuncCode == 8) {
            const bool afterMoves = i > 0 && all[i - 1].nStitchKind == 2;
            ++i;
            if (B.size() == 1) {
                // One stitch still makes an object: the colour change's place ends it.
                B.emplace_back(s.x, s.y);
                flush();
            } else if (!B.empty()) {
                run = 0;
                flush();
            }
            if (m_listObject.GetCount() > madeBefore) {
                colour.Advance();
                madeBefore = m_listObject.GetCount();
            }
            i = NextNormal(all, i);
            startAfterMoves(i, afterMoves);
            continue;
        }
        if (s.nStitchKind == 2) {
            const size_t j = NextNormal(all, i);
            const bool trim = (long long)(j - i) >= m_nMachJumpTrim || HoldsTrimCode(all, i, j);
            // A trim after one stitch since the last moves stays inside the part, but for a part
            // of one needle point: that one is cut off, the trim kept.
            const bool lone =
                std::count_if(B.begin(), B.end(), [](const CStitchPos& b) { return b.nStitchKind == 1; }) == 1;
            if (!trim || (!B.empty() && run <= 1 && !lone)) {
                B.insert(B.end(), all.begin() + (long)i, all.begin() + (long)j);
                run = 0;
            } else {
                // The thread is cut: the next part starts at its own first stitch, not sewn from
                // where the moves landed.
                KeepTrimBeforeChange(all, j, B);
                if (!B.empty()) flush();
                landOn(j);
            }
            i = j;
            continue;
        }
        landingOnly = false;
        B.push_back(s);
        ++run;
        ++i;
    }
    if (!B.empty()) flush();
    ChainImportedObjects(1);
}

void CNrvStyle::MergeStitches(CList<CStitchPos, CStitchPos>& stitches, int fileColours)
{
    const std::vector<CStitchPos> all = ToVector(stitches);
    auto item = std::make_unique<UNREDO_ITEM>(m_nCursorStitch, m_nStitchTotal);
    auto* palette = new UNREDO_ATOM;
    palette->nKind = UNDO_ATOM_PALETTE;
    for (int k = 0; k < PALETTE_SIZE; ++k) palette->Palette[k] = m_Palette[k];
    palette->nUsedColorCount = m_nUsedColorCount;
    palette->nCurColorIndex = m_nCurColorIndex;
    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    CNrvPrimitive* tail = GetChainHead() && HasStitches() ? GetChainTail() : nullptr;

    ColourCycle colour(fileColours, m_nUsedColorCount);
    std::vector<CNrvPrimitive*> made;
    std::vector<CStitchPos> B;
    auto flush = [&]() {
        if (CNrvPrimitive* o = MakeManualObject(B.data(), (int)B.size(), colour.current)) made.push_back(o);
        B.clear();
    };
    size_t i = FirstSewn(all);
    while (i < all.size()) {
        const CStitchPos& s = all[i];
        if (s.nFuncCode == 8) {
            CStitchPos change = s;
            change.nNeedle = (BYTE)colour.current;
            B.push_back(change);
            flush();
            colour.Advance();
            i = NextNormal(all, i + 1);
            continue;
        }
        if (s.nStitchKind == 2) {
            const size_t normal = NextNormal(all, i);
            const size_t j = normal < all.size() ? normal + 1 : normal;
            const bool change = normal < all.size() && all[normal].nFuncCode == 8;
            // Only the moves count towards a trim, as on opening a file: the stitch after them
            // is taken along but is no jump.
            if ((long long)(normal - i) < m_nMachJumpTrim && !HoldsTrimCode(all, i, normal)) {
                // A colour change after the moves still changes the colour.
                const size_t to = change ? normal : j;
                B.insert(B.end(), all.begin() + (long)i, all.begin() + (long)to);
                i = to;
            } else {
                // A trim right before a colour change stays on the part's last stitch.
                KeepTrimBeforeChange(all, normal, B);
                if (!B.empty()) flush();
                i = normal;
            }
            continue;
        }
        B.push_back(s);
        ++i;
    }
    if (!B.empty()) flush();

    CNrvPrimitive* prev = tail;
    for (CNrvPrimitive* o : made) {
        added->listObject.AddTail(o);
        o->SetFirstInOrder(0);
        o->SetEffectMarkFlag(0);
        if (prev) {
            CNrvLink* out = prev->GetOutLink();
            if (!out) out = NewLink(prev, nullptr);
            out->SetNextObject(o);
            o->SetInLink(out);
        } else {
            NewLink(nullptr, o);
            o->SetFirstInOrder(1);
        }
        NewLink(o, nullptr);
        o->GetInLink()->Regenerate();
        o->SetSelected(0);
        o->RecalcBounds();
        prev = o;
    }
    if (prev && prev->GetOutLink()) prev->GetOutLink()->Regenerate();

    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
    item->listAtom.AddHead(palette);
    item->listAtom.AddHead(added);
    PushUndo(106, item.release());
}
