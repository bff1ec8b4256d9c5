// Needle points of the tatami rows: the placement values shared by every return mode, and the
// one-way mode, which sews the even rows all one way and turns each odd row into a diagonal
// return from the end of one even row to the start of the next. Kernel units (0.1 mm).
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/kernelguard.h"
#include "common/stitchparam.h"
#include "kernel_lists.h"
#include "kernel_records.h"

namespace plorwin {

// The lengths and tables of one placement pass.
struct TATAMI_PLACEMENT {
    double L0 = 0, Lmin = 0, L = 0, r = 0, HA = 0, HB = 0, h = 0;
    int n = 0;
    double angle = 0;
    double pattern[TATAMI_PATTERN::kMaxColumns]{};
    BYTE rowTable[8]{};
    BYTE endMark = 0;
    tagSunkenPoint origin;
    std::vector<double> table;  // random step factors, empty when steps are fixed

    void Prepare() {
        table.clear();
        if (r * 100 > 0) {
            table.resize(100);
            for (double& v : table) v = g_KernelRand() / 32767.0;
        }
    }
    double Step() const {
        if (table.empty()) return L;
        const double e = std::max(Lmin, r * L);
        return table[g_KernelRand() % 100] * e + (L - e);
    }
};

// A row's frame: positions along the row measured from the origin's foot on the row's line.
struct ROW_FRAME {
    double c = 1, s = 0, M = 0, J = 0, t = 0;
    tagSunkenPoint O;
    ROW_FRAME(const tagSunkenPoint& origin, const tagSunkenPoint& P, const tagSunkenPoint& Q) : O(origin) {
        const double a = g_GetDirectionAngle(P, Q);
        c = std::cos(a);
        s = std::sin(a);
        M = Along(P);
        J = Along(Q);
        t = (P.y - O.y) * c - (P.x - O.x) * s;
    }
    double Along(const tagSunkenPoint& X) const { return (X.x - O.x) * c + (X.y - O.y) * s; }
    tagSunkenPoint At(double D) const {
        tagSunkenPoint p;
        Place(p, D);
        return p;
    }
    // The same point made where the list will hold it, without a copy.
    std::unique_ptr<tagSunkenPoint> NewAt(double D) const {
        std::unique_ptr<tagSunkenPoint> p(new tagSunkenPoint);
        Place(*p, D);
        return p;
    }

private:
    void Place(tagSunkenPoint& p, double D) const {
        p.Reset();
        p.StitchMark = 0;
        p.x = O.x + D * c - t * s;
        p.y = O.y + D * s + t * c;
    }
};

// Points placed one after another behind one node of a point list: gathered in a chain of their
// own and linked in at once when the placement ends, also when it fails part way.
class POINTS_AFTER {
public:
    POINTS_AFTER(LINKLIST& list, LINKNODE* after) : list_(list), after_(after) {}
    ~POINTS_AFTER() { LinkIn(); }
    POINTS_AFTER(const POINTS_AFTER&) = delete;
    POINTS_AFTER& operator=(const POINTS_AFTER&) = delete;

    void Add(std::unique_ptr<tagSunkenPoint> p) {
        LINKNODE* n = new LINKNODE{};
        n->Data = p.release();
        n->Prev = last_;
        if (last_) last_->Next = n;
        else first_ = n;
        last_ = n;
        ++count_;
    }

private:
    void LinkIn() {
        if (!first_) return;
        if (!after_) {  // nowhere to go: freed, as an insertion after no node frees its record
            for (LINKNODE* n = first_; n;) {
                LINKNODE* next = n->Next;
                delete PointOf(n);
                delete n;
                n = next;
            }
            return;
        }
        LINKNODE* next = after_->Next;
        after_->Next = first_;
        first_->Prev = after_;
        last_->Next = next;
        if (next) next->Prev = last_;
        else list_.Tail = last_;
        list_.Count += count_;
        list_.IndexValid = 0;
    }

    LINKLIST& list_;
    LINKNODE* after_;
    LINKNODE* first_ = nullptr;
    LINKNODE* last_ = nullptr;
    int count_ = 0;
};

bool g_IsRowLine(const FILL_LINE& l);
// The first needle position of a row starting at M with the grid shifted by S.
double g_FirstGridPosition(double M, double S, double L);
// Points from R on at the placement's steps while within the row's end, after its first node.
void g_PlaceGridFrom(double R, bool inclusive, const ROW_FRAME& f, const FILL_LINE& line, LINKLIST& points,
                     const TATAMI_PLACEMENT& pl);
// End marks of the travel lines: 32 with the end-mark flag, else 16.
void g_MarkTravelEnds(LINKLIST& lines, BYTE endMark);
// X equals an end or lies strictly between the ends on the row's line (within 1e-6).
bool g_IsPointOnRow(const tagSunkenPoint& X, const tagSunkenPoint& P, const tagSunkenPoint& Q);
// Random-length points along every row and on to the next line's start (reseeded from
// g_TatamiSeed, the clock unless a test fixed it).
void g_PlaceRandomRowStitches(TATAMI_PLACEMENT& pl, LINKLIST& points, LINKLIST& lines);

// The ends of every odd row before another row pulled back by d where they lie closer than d
// to that row's ends.
void g_PullBackRowEnds(LINKLIST& lines, double d);

// ---- one-way rows ----------------------------------------------------------------------------

// Point kind of the needle points placed on the even rows.
constexpr BYTE kOneWayNeedle = 9;

// Each odd row between two even rows of one direction runs from the first's sewing end to the
// second's sewing start.
void g_JoinReturnRows(LINKLIST& lines);
// Even rows: grid points, rows 0, 4, 8 ... half a stitch in.
void g_PlaceOneWayStitches(TATAMI_PLACEMENT& pl, LINKLIST& points, LINKLIST& lines);
// Odd rows: points a stitch apart from the foot of the return offset a on the next row.
void g_PlaceReturnRowStitches(TATAMI_PLACEMENT& pl, double a, LINKLIST& points, LINKLIST& lines);
void g_PlaceRandomStitchesOneWay(TATAMI_PLACEMENT& pl, LINKLIST& points, LINKLIST& lines);
// -1 and nothing done when any list is empty, else 1.
int g_PlaceNeedleLineStitches(TATAMI_PLACEMENT& pl, LINKLIST& direction, LINKLIST& outer, LINKLIST& points,
                              LINKLIST& lines);
int g_PlacePatternLineStitches(TATAMI_PLACEMENT& pl, LINKLIST& direction, LINKLIST& outer, LINKLIST& points,
                               LINKLIST& lines);
// The one-way placement of one offset style.
void g_PlaceOneWayRows(LINKLIST& direction, LINKLIST& outer, BYTE style, TATAMI_PLACEMENT& pl, LINKLIST& points,
                       LINKLIST& lines);

}  // namespace plorwin
