// Every fill the editor makes, checked against what any sewn fill must keep: each shape as its tool
// builds it, with every stitch type the fill pane offers for it at its factory values, then one
// setting varied at a time. A rule made for one shape is so checked on all of them. A failing case
// is named by shape, type and setting, with the rule it breaks and what was measured; all of them
// are listed at the end, one line each, with their count.
//
// NRV_SWEEP_FILTER=<text> runs only the cases whose name holds the text.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "afxgdi.h"
#include "common/records.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/circle.h"
#include "primitives/complex.h"
#include "primitives/letter.h"
#include "primitives/oppoiste.h"
#include "primitives/ring.h"
#include "primitives/star.h"
#include "primitives/twain.h"
#include "primitives/word.h"
#include "quorith/bezier.h"
#include "records/draw_para.h"
#include "tools/point_input.h"

namespace {

constexpr int O = DESIGN_ORIGIN;
constexpr double kPi = 3.141592653589793;
constexpr double kMachineLongest = 12100;  // design units: a thousandth of a millimetre
constexpr double kLeave = 1000;            // how far a thread may leave the shape
constexpr double kCrowdRadius = 100;
constexpr int kCrowdMost = 3;  // other needle points within the radius

struct Pt {
    double x, y;
};
typedef std::vector<Pt> Ring;

// What the pane's type box lists for a kind of object (the column kinds add Straight Line and
// Contour, a complex fill its own five, a star only Zigzag).
enum Offer { kColumnTypes, kComplexTypes, kStarTypes };
std::vector<int> Offered(Offer o)
{
    switch (o) {
    case kColumnTypes: return {FILL_SATIN, FILL_TATAMI, FILL_SAWTOOTH, FILL_ECHAR, FILL_TEXTURE, FILL_LINE, FILL_CONTOUR};
    case kComplexTypes:
        return {FILL_SATIN, FILL_TATAMI, FILL_SAWTOOTH, FILL_ECHAR, FILL_TEXTURE,
                FILL_MOTIF, FILL_GRID,   FILL_STIPPLING, FILL_TOWEL2, FILL_SEQUIN};
    default: return {FILL_SAWTOOTH};
    }
}

const char* TypeName(int type)
{
    switch (type) {
    case FILL_SATIN: return "Satin";
    case FILL_SAWTOOTH: return "Zigzag";
    case FILL_TATAMI: return "Tatami";
    case FILL_ECHAR: return "E-Stitch";
    case FILL_GRID: return "Grid Fill";
    case FILL_STIPPLING: return "Cloud Fill";
    case FILL_MOTIF: return "Motif Fill";
    case FILL_TEXTURE: return "Pattern Repeat Split";
    case FILL_LINE: return "Straight Line";
    case FILL_CONTOUR: return "Contour";
    case FILL_TOWEL2: return "Simple Towel";
    case FILL_SEQUIN: return "Sequin Fill";
    default: return "?";
    }
}

// The spacing field of a type, as the thread-weight commands set it; null for the types they leave.
int* SpacingOf(CStitchFillType& f, int type)
{
    switch (type) {
    case FILL_SATIN: return &f.m_Satin.m_nSpacing;
    case FILL_SAWTOOTH: return &f.m_Sawtooth.m_nSpacing;
    case FILL_TATAMI: return &f.m_Tatami.m_nSpacing;
    case FILL_ECHAR: return &f.m_EChar.m_nSpacing;
    case FILL_GRID: return &f.m_Grid.m_nSpacing;
    case FILL_LINE: return &f.m_Line.m_nSpacing;
    case FILL_CONTOUR: return &f.m_Contour.m_nSpacing;
    case FILL_TEXTURE: return &f.m_Texture.m_nSpacing;
    default: return nullptr;
    }
}

// The type's own spacing in design units: rows, lines, rings, loops or sequins apart; a motif's
// figures lie about half a motif apart.
double OwnSpacing(const CStitchFillType& f)
{
    switch (f.m_nStitchType) {
    case FILL_SATIN: return f.m_Satin.m_nSpacing * 10.0;
    case FILL_SAWTOOTH: return f.m_Sawtooth.m_nSpacing * 10.0;
    case FILL_TATAMI: return f.m_Tatami.m_nSpacing * 10.0;
    case FILL_ECHAR: return f.m_EChar.m_nSpacing * 10.0;
    case FILL_GRID: return f.m_Grid.m_nSpacing * 10.0;
    case FILL_LINE: return f.m_Line.m_nSpacing * 10.0;
    case FILL_CONTOUR: return f.m_Contour.m_nSpacing * 10.0;
    case FILL_TEXTURE: return f.m_Texture.m_nSpacing * 10.0;
    case FILL_STIPPLING: return f.m_Stippling.m_nRingSpacing * 10.0;
    case FILL_TOWEL2: return f.m_Towel2.m_nSpacing * 10.0;
    case FILL_SEQUIN: return f.m_FillSequin.m_nSequinSpacing * 10.0;
    case FILL_MOTIF: return 0.5 * std::min(f.m_Motif.m_nHSpacing, f.m_Motif.m_nVSpacing) * 10.0;
    default: return 1000;
    }
}

// How far inside the outline a type starts by its own settings, besides the common 1 mm.
double OwnInset(const CStitchFillType& f)
{
    switch (f.m_nStitchType) {
    case FILL_STIPPLING: return f.m_Stippling.m_nRingToOutline * 10.0;
    case FILL_SEQUIN: return f.m_FillSequin.m_nOuterDistance * 10.0;
    default: return 0;
    }
}

// ---- The shapes ---------------------------------------------------------------------------------

// Where a shape's rows run straight and where it is a column along x from x0 to x1.
struct Frame {
    bool straightRows = false;
    bool columnAlongX = false;
    double x0 = 0, x1 = 0;
};

// Which settings a shape is tried with besides its factory values.
enum Vary { kEverySetting, kUnderlays, kFactoryOnly };

struct ShapeCase {
    std::string name;
    Offer offer;
    Frame frame;
    Vary vary;
    // Builds the object into the design with the design's fill and effect values.
    std::function<CNrvPrimitive*(CNrvStyle&, DRAW_PARA&)> make;
};

CList<CTPoint, CTPoint> Nodes(const std::vector<Pt>& v)
{
    CList<CTPoint, CTPoint> l;
    for (const Pt& p : v) l.AddTail(CTPoint(O + (int)std::lround(p.x), O + (int)std::lround(p.y)));
    return l;
}

std::vector<Pt> Arc(double cx, double cy, double r, double from, double to, int n)
{
    std::vector<Pt> out;
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// A column's side as its tool hands it over: the nodes' control list, its last node a corner.
CList<CTPoint, CTPoint> Side(const std::vector<Pt>& v)
{
    CList<CTPoint, CTPoint> nodes = Nodes(v), control;
    g_GetTBCtrlPointList(nodes, control, 0);
    if (!control.IsEmpty()) control.GetTail().nType = TPOINT_CORNER;
    return control;
}

CNrvPrimitive* Complex(CNrvStyle& s, const std::vector<std::vector<Pt>>& outlines)
{
    CObList lines;
    for (const auto& o : outlines) {
        CList<CTPoint, CTPoint> nodes = Nodes(o), control;
        CComplexline* line = g_MakeInputOutline(nodes, 1);
        g_GetTBCtrlPointList(line->m_listPoint, control, 1);
        line->m_listPoint.RemoveAll();
        line->m_listPoint.AddTail(&control);
        lines.AddTail(line);
    }
    return new CNrvPComplex(&s, lines, 1);
}

std::vector<Pt> Rect(double w, double h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}}; }

// Two arcs 60 mm long meeting at their ends, 24 mm across at the middle.
void LensSides(std::vector<Pt>& a, std::vector<Pt>& b)
{
    const double r = (30000.0 * 30000.0 + 12000.0 * 12000.0) / 24000.0, t = std::asin(30000.0 / r), h = kPi / 2;
    a = Arc(30000, 12000 - r, r, h + t, h - t, 48);
    b = Arc(30000, r - 12000, r, -h - t, -h + t, 48);
}

// A point at the left, a round end 30 mm across at the right, 60 mm long.
void TeardropSides(std::vector<Pt>& upper, std::vector<Pt>& lower)
{
    const double a = std::asin(15000.0 / 45000.0), t = std::sqrt(45000.0 * 45000.0 - 15000.0 * 15000.0);
    upper.clear();
    lower.clear();
    for (int i = 0; i < 12; ++i) {
        upper.push_back({t * std::cos(a) * i / 12, t * std::sin(a) * i / 12});
        lower.push_back({upper.back().x, -upper.back().y});
    }
    for (const Pt& p : Arc(45000, 0, 15000, kPi / 2 + a, 0, 36)) {
        upper.push_back(p);
        lower.push_back({p.x, -p.y});
    }
}

CNrvPrimitive* Letters(CNrvStyle& s, DRAW_PARA& dp, const wchar_t* text, int mode)
{
    s.m_DefLetterPara.m_nFontType = 1;
    s.m_DefLetterPara.m_strFont = L"DejaVu Sans";
    s.m_DefLetterPara.m_nBaseline = LETTER_BASELINE_FIXED;
    s.m_DefLetterPara.m_nFillType = (BYTE)mode;
    s.m_DefLetterPara.m_nHeight = 1200;
    CList<CTPoint, CTPoint> baseline = Nodes({{0, 0}, {100000, 0}});
    return new CNrvPLetter(&dp, &s, CString(text), baseline);
}

// The corners of a centre-input column of 60 mm along x: the ends of its sides A and B.
struct Corners {
    CTPoint a0, a1, b0, b1;
};
Corners CentreCorners(CNrvStyle& s, CList<CTPoint, CTPoint>& centre)
{
    CList<CTPoint, CTPoint> a, b, corners;
    CStitchFillType f = s.m_DefFillType;
    g_CentricStitchLibrary.GetCentricTwoSidePoint(centre, f, 0, a, b, corners);
    return {a.GetHead(), a.GetTail(), b.GetHead(), b.GetTail()};
}

std::vector<ShapeCase> Shapes()
{
    std::vector<ShapeCase> v;
    const Frame none;
    v.push_back({"circle 60", kColumnTypes, none, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     const CTPoint c(O, O);
                     return new CNrvPCircle(&s, c, CTPoint(O + 30000, O), CTPoint(O, O - 30000));
                 }});
    v.push_back({"ring 30/20", kColumnTypes, none, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     const CTPoint c(O, O);
                     return new CNrvPRing(&s, c, CTPoint(O + 30000, O), CTPoint(O, O - 30000), c, CTPoint(O + 20000, O),
                                          CTPoint(O, O - 20000));
                 }});
    v.push_back({"ring 40/15", kColumnTypes, none, kUnderlays, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     const CTPoint c(O, O);
                     return new CNrvPRing(&s, c, CTPoint(O + 40000, O), CTPoint(O, O - 40000), c, CTPoint(O + 15000, O),
                                          CTPoint(O, O - 15000));
                 }});
    v.push_back({"lens 60x24", kColumnTypes, none, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     std::vector<Pt> a, b;
                     LensSides(a, b);
                     CList<CTPoint, CTPoint> ca = Side(a), cb = Side(b);
                     return new CNrvPOppoiste(&s, ca, cb, 1);
                 }});
    v.push_back({"teardrop 60x30", kColumnTypes, none, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     std::vector<Pt> a, b;
                     TeardropSides(a, b);
                     CList<CTPoint, CTPoint> ca = Side(a), cb = Side(b);
                     return new CNrvPOppoiste(&s, ca, cb, 1);
                 }});
    v.push_back({"star 60", kStarTypes, none, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     return new CNrvPStar(&s, CTPoint(O, O), CTPoint(O + 30000, O), CTPoint(O, O - 30000));
                 }});
    v.push_back({"U 50x50", kComplexTypes, none, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     return Complex(s, {{{0, 0}, {15000, 0}, {15000, 35000}, {35000, 35000}, {35000, 0}, {50000, 0},
                                         {50000, 50000}, {0, 50000}}});
                 }});
    const struct {
        double w, h;
    } bands[] = {{100000, 2000}, {60000, 11000}, {25000, 60000}};
    for (const auto& [w, h] : bands) {
        Frame f;
        f.straightRows = true;
        v.push_back({"band " + std::to_string((int)w / 1000) + "x" + std::to_string((int)h / 1000), kComplexTypes, f, kEverySetting,
                     [w, h](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* { return Complex(s, {Rect(w, h)}); }});
    }
    Frame column;
    column.straightRows = column.columnAlongX = true;
    column.x0 = 0, column.x1 = 60000;
    v.push_back({"two-side column 60x25", kColumnTypes, column, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     CList<CTPoint, CTPoint> a = Side({{0, 0}, {60000, 0}}), b = Side({{0, 25000}, {60000, 25000}});
                     return new CNrvPTwain(&s, a, b);
                 }});
    v.push_back({"opposite-side column 60x25", kColumnTypes, column, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     CList<CTPoint, CTPoint> a = Side({{0, 0}, {30000, 0}, {60000, 0}}),
                                             b = Side({{0, 25000}, {30000, 25000}, {60000, 25000}});
                     return new CNrvPOppoiste(&s, a, b, 1);
                 }});
    // The centre-input column, 25 mm wide, with its start and end at every pair of its corners.
    const char* cornerNames[] = {"A0", "A1", "B0", "B1"};
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to) {
            if (from == to) continue;
            // Its fills are the two-side column's: the start and end matter to the underlay's travel,
            // most where both lie on one side.
            const bool oneSide = (from < 2) == (to < 2), toolDefault = from == 2 && to == 1;
            v.push_back({std::string("centre column 60x25 ") + cornerNames[from] + "-" + cornerNames[to], kColumnTypes,
                         column, oneSide || toolDefault ? kUnderlays : kFactoryOnly, [from, to](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                             s.m_DefFillType.m_InputCenterC.m_nWidth = 2500;
                             CList<CTPoint, CTPoint> centre = Side({{0, 12500}, {60000, 12500}});
                             const Corners c = CentreCorners(s, centre);
                             const CTPoint at[] = {c.a0, c.a1, c.b0, c.b1};
                             auto* o = new CNrvPCentric(&s, centre, 0);
                             o->SetStartEndPoints(at[from], at[to]);
                             return o;
                         }});
        }
    // A closed centre line round a 40 mm circle, 6 mm wide, starting and ending at one point.
    v.push_back({"closed centre line 40", kColumnTypes, none, kEverySetting, [](CNrvStyle& s, DRAW_PARA&) -> CNrvPrimitive* {
                     s.m_DefFillType.m_InputCenterC.m_nWidth = 600;
                     // Clicked round and back onto the first node, as the tool closes it.
                     CList<CTPoint, CTPoint> nodes = Nodes(Arc(20000, 0, 20000, kPi, -kPi, 32)), control;
                     g_GetTBCtrlPointList(nodes, control, 0);
                     const int closed = g_ApplyClosingRule(control);
                     return new CNrvPCentric(&s, control, closed);
                 }});
    for (int mode : {1, 2})
        for (const wchar_t* text : {L"Bobo", L"8&@"}) {
            std::string name = mode == 1 ? "letters centre-line \"" : "letters two-side \"";
            for (const wchar_t* c = text; *c; ++c) name += (char)*c;
            // A text takes long to build: its strokes are the shapes the others are tried on.
            v.push_back({name + "\" 12", kColumnTypes, none, kFactoryOnly,
                         [text, mode](CNrvStyle& s, DRAW_PARA& dp) -> CNrvPrimitive* { return Letters(s, dp, text, mode); }});
        }
    return v;
}

// ---- The settings -------------------------------------------------------------------------------

struct Setting {
    std::string name;
    // Sets the value on the design's defaults; false when it does not concern the type.
    std::function<bool(CStitchFillType&, CStitchEffect&)> apply;
};

std::vector<Setting> Settings()
{
    std::vector<Setting> v;
    v.push_back({"factory", [](CStitchFillType&, CStitchEffect&) { return true; }});
    // The five thread weights' spacings and a smaller one below the finest of them.
    const struct {
        const char* name;
        int spacing;
    } weights[] = {{"spacing 1.10 (weight 300)", 110}, {"spacing 0.75 (weight 250)", 75}, {"spacing 0.42 (weight 120)", 42},
                   {"spacing 0.35 (weight 108)", 35},  {"spacing 0.28 (weight 75)", 28},  {"spacing 0.20", 20}};
    for (const auto& w : weights) {
        const int spacing = w.spacing;
        v.push_back({w.name, [spacing](CStitchFillType& f, CStitchEffect&) {
                         int* field = SpacingOf(f, f.m_nStitchType);
                         if (!field || *field == spacing) return false;
                         *field = spacing;
                         return true;
                     }});
    }
    const char* underlays[] = {"edge run", "zigzag", "double zigzag", "centre run", "tatami", "contour return"};
    for (int k = 0; k < 6; ++k)
        v.push_back({std::string("underlay ") + underlays[k], [k](CStitchFillType&, CStitchEffect& e) {
                         e.m_Underlay.m_Layer[0].m_bUse = 1;
                         e.m_Underlay.m_Layer[0].m_nType = k;
                         return true;
                     }});
    // A longest stitch shorter than the jump length the long stitches are cut by.
    v.push_back({"longest stitch 5 mm", [](CStitchFillType&, CStitchEffect& e) {
                     if (!e.m_Jump.m_bUse) return false;
                     e.m_Jump.m_nMaxStitch = 500;
                     return true;
                 }});
    v.push_back({"automatic jump off", [](CStitchFillType&, CStitchEffect& e) {
                     if (!e.m_Jump.m_bUse) return false;
                     e.m_Jump.m_bUse = 0;
                     return true;
                 }});
    v.push_back({"random 0", [](CStitchFillType& f, CStitchEffect&) {
                     int* r = f.m_nStitchType == FILL_CONTOUR   ? &f.m_Contour.m_nRandomFactor
                              : f.m_nStitchType == FILL_TATAMI  ? &f.m_Tatami.m_nRandomFactor
                              : f.m_nStitchType == FILL_TEXTURE ? &f.m_Texture.m_nRandomFactor
                                                                : nullptr;
                     if (!r || *r == 0) return false;
                     *r = 0;
                     return true;
                 }});
    // The pattern's copies 30 mm apart: a row crosses one at most, and the long stitches between
    // are cut.
    v.push_back({"pattern spaced 30 mm", [](CStitchFillType& f, CStitchEffect&) {
                     if (f.m_nStitchType != FILL_TEXTURE) return false;
                     f.m_Texture.m_nRowSpacing = f.m_Texture.m_nColSpacing = 3000;
                     return true;
                 }});
    // Below the finest thread weight a random share of 0 leaves nothing to hide a crowded spot.
    v.push_back({"spacing 0.20 random 0", [](CStitchFillType& f, CStitchEffect&) {
                     if (f.m_nStitchType != FILL_CONTOUR) return false;
                     f.m_Contour.m_nSpacing = 20;
                     f.m_Contour.m_nRandomFactor = 0;
                     return true;
                 }});
    return v;
}

// ---- The measures -------------------------------------------------------------------------------

double SegDist(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = std::clamp(l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The shape as pieces of outline rings, each inside by the even-odd rule (holes and counters are
// out) and the shape the union of its pieces (a text's strokes overlap), with a grid of their edges
// for quick distances.
typedef std::vector<Ring> Piece;
class Outline {
public:
    explicit Outline(std::vector<Piece> pieces) : m_pieces(std::move(pieces))
    {
        for (size_t k = 0; k < m_pieces.size(); ++k)
            for (const Ring& r : m_pieces[k])
                for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
                    const Pt a = r[j], b = r[i];
                    for (long cy = Key(std::min(a.y, b.y)); cy <= Key(std::max(a.y, b.y)); ++cy)
                        m_rows[cy].push_back({k, m_edges.size()});
                    m_edges.push_back({a, b});
                    x0 = std::min(x0, a.x), y0 = std::min(y0, a.y), x1 = std::max(x1, a.x), y1 = std::max(y1, a.y);
                }
        for (size_t e = 0; e < m_edges.size(); ++e) {
            const auto& [a, b] = m_edges[e];
            for (long cx = Key(std::min(a.x, b.x)); cx <= Key(std::max(a.x, b.x)); ++cx)
                for (long cy = Key(std::min(a.y, b.y)); cy <= Key(std::max(a.y, b.y)); ++cy) m_cells[Cell(cx, cy)].push_back(e);
        }
    }
    bool Empty() const { return m_edges.empty(); }
    bool Inside(Pt p) const
    {
        auto row = m_rows.find(Key(p.y));
        if (row == m_rows.end()) return false;
        std::vector<char> in(m_pieces.size(), 0);
        for (const auto& [k, e] : row->second) {
            const Pt a = m_edges[e].first, b = m_edges[e].second;
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in[k] ^= 1;
        }
        return std::find(in.begin(), in.end(), 1) != in.end();
    }
    // Distance to the nearest edge, looked for no farther than limit (limit when none is nearer).
    double EdgeDistance(Pt p, double limit) const
    {
        double best = limit;
        const long r = (long)std::ceil(limit / kCell);
        for (long cx = Key(p.x) - r; cx <= Key(p.x) + r; ++cx)
            for (long cy = Key(p.y) - r; cy <= Key(p.y) + r; ++cy) {
                auto it = m_cells.find(Cell(cx, cy));
                if (it == m_cells.end()) continue;
                for (size_t e : it->second) best = std::min(best, SegDist(p, m_edges[e].first, m_edges[e].second));
            }
        return best;
    }
    // How far p lies outside (0 inside); distances past 20 mm are given as 20 mm.
    double Outside(Pt p) const { return Inside(p) ? 0 : EdgeDistance(p, 20000); }

    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;

private:
    static constexpr double kCell = 2000;
    static long Key(double v) { return (long)std::floor(v / kCell); }
    static long long Cell(long x, long y) { return ((long long)x << 32) ^ (unsigned)y; }
    std::vector<Piece> m_pieces;
    std::vector<std::pair<Pt, Pt>> m_edges;
    std::unordered_map<long, std::vector<std::pair<size_t, size_t>>> m_rows;  // piece and edge by row of cells
    std::unordered_map<long long, std::vector<size_t>> m_cells;
};

template <class Object>
Piece OutlineRings(Object* o)
{
    CObList lines;
    o->GetOutlinePolylines(lines, 0, 0);
    Piece rings;
    while (!lines.IsEmpty()) {
        CObject* obj = lines.RemoveHead();
        if (auto* line = dynamic_cast<CComplexline*>(obj)) {
            CList<CTPoint, CTPoint> flat;
            g_TBCurveToLine(line->m_listPoint, flat, 1);
            Ring r;
            for (POSITION p = flat.GetHeadPosition(); p;) {
                const CTPoint& q = flat.GetNext(p);
                r.push_back({(double)q.x, (double)q.y});
            }
            if (r.size() >= 3) rings.push_back(r);
        }
        delete obj;
    }
    return rings;
}

// A text's pieces are its strokes; any other object is one piece.
std::vector<Piece> Pieces(CNrvPrimitive* o)
{
    std::vector<Piece> pieces;
    if (auto* text = dynamic_cast<CNrvPLetter*>(o)) {
        for (POSITION p = text->GetCharacters().GetHeadPosition(); p;) {
            CNrvPWord* c = text->GetCharacters().GetNext(p);
            for (POSITION q = c->GetParts().GetHeadPosition(); q;) pieces.push_back(OutlineRings(c->GetParts().GetNext(q)));
        }
    } else if (auto* ring = dynamic_cast<CNrvPRing*>(o)) {
        // The two closed edges; the object's own outline is the outer one only.
        Piece piece;
        for (int k = 0; k < ring->EllipseCount(); ++k) {
            CList<CTPoint, CTPoint> outline, flat;
            ring->GetEllipseOutline(k, outline);
            g_TBCurveToLine(outline, flat, 1);
            Ring r;
            for (POSITION p = flat.GetHeadPosition(); p;) {
                const CTPoint& q = flat.GetNext(p);
                r.push_back({(double)q.x, (double)q.y});
            }
            piece.push_back(r);
        }
        pieces.push_back(piece);
    } else {
        pieces.push_back(OutlineRings(o));
    }
    return pieces;
}

// Jumps (2, 3, 5) and empty stitches (4) lay no thread.
bool Sewn(const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; }

struct Thread {
    Pt a, b;  // a lone penetration is a thread from a point to itself
};

std::vector<Thread> Threads(const std::vector<CStitchPos>& st)
{
    std::vector<Thread> t;
    for (size_t i = 0; i < st.size(); ++i) {
        if (!Sewn(st[i])) continue;
        const Pt b{(double)st[i].x, (double)st[i].y};
        t.push_back({i > 0 && Sewn(st[i - 1]) ? Pt{(double)st[i - 1].x, (double)st[i - 1].y} : b, b});
    }
    return t;
}

// Findings of one case: the rule and what was measured.
typedef std::vector<std::string> Findings;

std::string Mm(double units, int digits = 2)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", digits, units / 1000.0);
    return b;
}

std::string At(Pt p)
{
    return "(" + Mm(p.x - O, 1) + "," + Mm(p.y - O, 1) + ")";
}

void CheckLengths(const std::vector<CStitchPos>& st, double longest, Findings& out)
{
    double worst = 0;
    size_t over = 0;
    Pt where{0, 0};
    for (size_t i = 1; i < st.size(); ++i) {
        if (!Sewn(st[i]) || !Sewn(st[i - 1])) continue;
        const double len = std::hypot(st[i].x - st[i - 1].x, st[i].y - st[i - 1].y);
        if (len > longest + 1) {
            ++over;
            if (len > worst) worst = len, where = {(double)st[i].x, (double)st[i].y};
        }
    }
    if (over)
        out.push_back("stitch longer than " + Mm(longest, 1) + " mm: " + std::to_string(over) + ", longest " + Mm(worst) +
                      " mm at " + At(where));
}

void CheckInside(const Outline& shape, const std::vector<CStitchPos>& st, Findings& out)
{
    double worstPoint = 0, worstThread = 0;
    Pt wp{0, 0}, wt{0, 0};
    size_t points = 0, threads = 0;
    for (size_t i = 0; i < st.size(); ++i) {
        if (!Sewn(st[i])) continue;
        const Pt p{(double)st[i].x, (double)st[i].y};
        const double d = shape.Outside(p);
        if (d > kLeave) {
            ++points;
            if (d > worstPoint) worstPoint = d, wp = p;
        }
        if (i == 0 || !Sewn(st[i - 1])) continue;
        const Pt a{(double)st[i - 1].x, (double)st[i - 1].y};
        const double len = std::hypot(p.x - a.x, p.y - a.y);
        if (len <= kLeave) continue;
        const int n = (int)std::ceil(len / 200);
        double most = 0;
        for (int k = 1; k < n; ++k) most = std::max(most, shape.Outside({a.x + (p.x - a.x) * k / n, a.y + (p.y - a.y) * k / n}));
        if (most > kLeave) {
            ++threads;
            if (most > worstThread) worstThread = most, wt = p;
        }
    }
    if (points)
        out.push_back("needle point outside the shape or in a hole: " + std::to_string(points) + ", farthest " +
                      Mm(worstPoint) + " mm at " + At(wp));
    if (threads)
        out.push_back("stitch leaving the shape or crossing a hole: " + std::to_string(threads) + ", by up to " +
                      Mm(worstThread) + " mm, ending at " + At(wt));
}

// Points of a grid inside the shape, at least margin from its edges, farther than reach from every
// thread; their area.
void CheckCover(const Outline& shape, const std::vector<Thread>& threads, double reach, double margin, Findings& out)
{
    const double cell = std::max(reach, 1000.0);
    auto key = [&](double v) { return (long)std::floor(v / cell); };
    std::unordered_map<long long, std::vector<size_t>> cells;
    auto id = [](long x, long y) { return ((long long)x << 32) ^ (unsigned)y; };
    for (size_t i = 0; i < threads.size(); ++i) {
        const Thread& t = threads[i];
        for (long cx = key(std::min(t.a.x, t.b.x)); cx <= key(std::max(t.a.x, t.b.x)); ++cx)
            for (long cy = key(std::min(t.a.y, t.b.y)); cy <= key(std::max(t.a.y, t.b.y)); ++cy) cells[id(cx, cy)].push_back(i);
    }
    const double step = std::clamp(reach / 2, 100.0, 500.0);
    size_t bare = 0;
    Pt first{0, 0};
    double farthest = 0;
    for (double y = shape.y0 + step / 2; y < shape.y1; y += step)
        for (double x = shape.x0 + step / 2; x < shape.x1; x += step) {
            const Pt p{x, y};
            if (!shape.Inside(p) || shape.EdgeDistance(p, margin) < margin) continue;
            double near = 1e300;
            for (long cx = key(x) - 1; cx <= key(x) + 1 && near > reach; ++cx)
                for (long cy = key(y) - 1; cy <= key(y) + 1 && near > reach; ++cy) {
                    auto it = cells.find(id(cx, cy));
                    if (it == cells.end()) continue;
                    for (size_t i : it->second) near = std::min(near, SegDist(p, threads[i].a, threads[i].b));
                }
            if (near <= reach) continue;
            if (!bare++) first = p;
            farthest = std::max(farthest, std::min(near, 3 * cell));
        }
    const double area = bare * step * step / 1e6;
    if (area >= 0.5) {
        char b[64];
        std::snprintf(b, sizeof b, "%.1f", area);
        out.push_back(std::string("bare: ") + b + " mm2 farther than " + Mm(reach) + " mm from any thread (up to " +
                      Mm(farthest, 1) + " mm), first at " + At(first));
    }
}

// The most other needle points within the radius of one needle point.
void CheckCrowding(const std::vector<CStitchPos>& st, Findings& out)
{
    std::vector<Pt> pts;
    for (const CStitchPos& s : st)
        if (Sewn(s)) pts.push_back({(double)s.x, (double)s.y});
    std::unordered_map<long long, std::vector<size_t>> cells;
    auto id = [](long x, long y) { return ((long long)x << 32) ^ (unsigned)y; };
    auto key = [](double v) { return (long)std::floor(v / kCrowdRadius); };
    for (size_t i = 0; i < pts.size(); ++i) cells[id(key(pts[i].x), key(pts[i].y))].push_back(i);
    int most = 0;
    size_t crowded = 0;
    Pt where{0, 0};
    for (const Pt& p : pts) {
        int n = -1;
        for (long cx = key(p.x) - 1; cx <= key(p.x) + 1; ++cx)
            for (long cy = key(p.y) - 1; cy <= key(p.y) + 1; ++cy) {
                auto it = cells.find(id(cx, cy));
                if (it == cells.end()) continue;
                for (size_t j : it->second) n += std::hypot(pts[j].x - p.x, pts[j].y - p.y) <= kCrowdRadius;
            }
        if (n > kCrowdMost) ++crowded;
        if (n > most) most = n, where = p;
    }
    if (most > kCrowdMost)
        out.push_back("crowded: " + std::to_string(crowded) + " needle points with more than " + std::to_string(kCrowdMost) +
                      " others within " + Mm(kCrowdRadius, 1) + " mm, at most " + std::to_string(most) + " at " + At(where));
}

// A column along x: no stitch within 5 mm of an end longer than the longest of its middle.
void CheckColumnEnds(const std::vector<CStitchPos>& st, const Frame& f, Findings& out)
{
    const double lo = O + f.x0 + 5000, hi = O + f.x1 - 5000;
    auto middle = [&](size_t i) { return std::min(st[i].x, st[i - 1].x) > lo && std::max(st[i].x, st[i - 1].x) < hi; };
    double longest = 0;
    for (size_t i = 1; i < st.size(); ++i)
        if (Sewn(st[i]) && Sewn(st[i - 1]) && middle(i))
            longest = std::max(longest, std::hypot(st[i].x - st[i - 1].x, st[i].y - st[i - 1].y));
    double worst = 0;
    size_t over = 0;
    Pt where{0, 0};
    for (size_t i = 1; i < st.size(); ++i) {
        if (!Sewn(st[i]) || !Sewn(st[i - 1]) || middle(i)) continue;
        const double len = std::hypot(st[i].x - st[i - 1].x, st[i].y - st[i - 1].y);
        if (len > longest + 100) {
            ++over;
            if (len > worst) worst = len, where = {(double)st[i].x, (double)st[i].y};
        }
    }
    if (over)
        out.push_back("column end: " + std::to_string(over) + " stitches longer than the middle's longest " + Mm(longest) +
                      " mm, up to " + Mm(worst) + " mm at " + At(where));
}

// Needle points, matched within a design unit.
class PointSet {
public:
    explicit PointSet(const std::vector<CStitchPos>& st)
    {
        for (const CStitchPos& s : st)
            if (Sewn(s)) m_keys.insert(Key(s.x, s.y));
    }
    bool Has(const CStitchPos& s) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (m_keys.count(Key(s.x + dx, s.y + dy))) return true;
        return false;
    }

private:
    static long long Key(long x, long y) { return ((long long)x << 32) ^ (unsigned)y; }
    std::unordered_set<long long> m_keys;
};

// Where rows run straight: the rows as sewn (a row ends where the needle turns back along the
// rows' direction), and the points where a row is cut, away from its ends and the edges. Where
// more than four rows in a row are cut within 0.1 mm of one line across them, the cuts line up;
// a pattern's own figure may draw a line as long as it is (figure). The fill's own needle points
// (own, where known) are no cuts.
void CheckCutsStagger(const Outline& shape, const std::vector<CStitchPos>& st, double figure, const PointSet* own,
                      Findings& out)
{
    // The rows' direction: the length-weighted mean of the doubled angles of the longer stitches.
    double sx = 0, sy = 0;
    for (size_t i = 1; i < st.size(); ++i) {
        if (!Sewn(st[i]) || !Sewn(st[i - 1])) continue;
        const double dx = st[i].x - st[i - 1].x, dy = st[i].y - st[i - 1].y, len = std::hypot(dx, dy);
        if (len < 1000) continue;
        const double a = 2 * std::atan2(dy, dx);
        sx += len * std::cos(a), sy += len * std::sin(a);
    }
    if (sx == 0 && sy == 0) return;
    const double angle = std::atan2(sy, sx) / 2, c = std::cos(angle), s = std::sin(angle);
    auto along = [&](size_t i) { return st[i].x * c + st[i].y * s; };
    auto across = [&](size_t i) { return -st[i].x * s + st[i].y * c; };
    // Each row's cuts as 0.1 mm bins along the rows, with how many rows the line has run and where
    // across the rows it began.
    struct Run {
        size_t rows;
        double from;
    };
    std::map<long, Run> last, now;
    double longestExtent = 0;
    size_t longestRun = 0;
    Pt where{0, 0};
    int way = 0;
    std::vector<size_t> row;
    auto endRow = [&]() {
        now.clear();
        for (size_t k = 1; k + 1 < row.size(); ++k) {
            const size_t i = row[k];
            const Pt q{(double)st[i].x, (double)st[i].y};
            if (shape.EdgeDistance(q, 1000) < 1000 || (own && own->Has(st[i]))) continue;
            const long b = (long)std::floor(along(i) / 100);
            Run run{1, across(i)};
            for (long d = -1; d <= 1; ++d)
                if (auto it = last.find(b + d); it != last.end() && it->second.rows + 1 > run.rows)
                    run = {it->second.rows + 1, it->second.from};
            if (auto it = now.find(b); it == now.end() || it->second.rows < run.rows) now[b] = run;
            const double extent = std::fabs(across(i) - run.from);
            if (run.rows > 4 && extent > figure && run.rows > longestRun)
                longestRun = run.rows, longestExtent = extent, where = q;
        }
        last.swap(now);
        row.clear();
    };
    for (size_t i = 1; i < st.size(); ++i) {
        if (!Sewn(st[i]) || !Sewn(st[i - 1])) {
            endRow();
            way = 0;
            continue;
        }
        const double du = along(i) - along(i - 1);
        const int w = du > 300 ? 1 : du < -300 ? -1 : 0;
        if (w == 0 || w != way) {
            endRow();
            way = w;
            if (w == 0) continue;
            row.push_back(i - 1);
        }
        row.push_back(i);
    }
    endRow();
    if (longestRun)
        out.push_back("cuts in line: " + std::to_string(longestRun) + " rows one after another (" + Mm(longestExtent, 1) +
                      " mm across) are cut within 0.1 mm of one line, the last at " + At(where));
}

// How long a line a type's own motif figure may draw across its rows. A pattern's own needle points
// are known (OwnPoints) and left out instead.
double Figure(const CStitchFillType& f)
{
    if (f.m_nStitchType == FILL_MOTIF) return std::max(f.m_Motif.m_nWidth, f.m_Motif.m_nHeight) * 10.0;
    return 0;
}

// The types whose long rows are cut into stitches along the row.
bool CutsRows(int type) { return type == FILL_SATIN || type == FILL_TATAMI || type == FILL_TEXTURE || type == FILL_MOTIF; }

std::vector<CStitchPos> Stitches(CNrvPrimitive* o)
{
    std::vector<CStitchPos> v;
    for (POSITION p = o->GetFirstStitchPosition(); p;) {
        CStitchPos s;
        o->GetNextStitch(s, p);
        v.push_back(s);
    }
    return v;
}

struct Device {
    QImage image{8, 8, QImage::Format_RGB32};
    CDC dc;
    DRAW_PARA dp;
    Device()
    {
        dc.AttachImage(&image);
        dp.pDC = &dc;
    }
};

// Cases still open, by the start of their name: each is run and listed, but does not fail the sweep
// until it is mended; an entry none of whose cases breaks a rule any more fails it, so that it leaves
// this list.
struct OpenCase {
    const char* prefix;
    const char* why;
};
const OpenCase kOpen[] = {
    {"letters centre-line \"8&@\" 12 / Pattern Repeat Split",
     "where the @'s inner a turns round its stem every row has a needle point on one line across the rows "
     "(y = -1.64), about 0.09 mm from the next row's; where a row goes on past the line its next point lies "
     "0.02 mm off, and the a's counter ring ends beside them: 5 needle points within 0.1 mm"},
};

const OpenCase* Open(const std::string& name)
{
    for (const OpenCase& o : kOpen)
        if (*o.prefix && name.rfind(o.prefix, 0) == 0) return &o;
    return nullptr;
}

bool Sampled(const ShapeCase& shape, const Setting& setting)
{
    if (setting.name == "factory") return true;
    // The pattern's spacing concerns one type only: every column arrangement sampled takes it.
    if (shape.vary == kUnderlays) return setting.name.rfind("underlay", 0) == 0 || setting.name.rfind("pattern", 0) == 0;
    return shape.vary == kEverySetting;
}

}  // namespace

TEST(FillSweep, EveryShapeTypeAndSettingKeepsTheRulesOfASewnFill)
{
    const char* filter = std::getenv("NRV_SWEEP_FILTER");
    Device device;
    std::vector<std::string> failing, open, mended;
    std::set<const OpenCase*> stillOpen;
    int cases = 0;
    for (const ShapeCase& shape : Shapes()) {
        for (int type : Offered(shape.offer))
            for (const Setting& setting : Settings()) {
                const std::string name = shape.name + " / " + TypeName(type) + " / " + setting.name;
                if (filter && *filter && name.find(filter) == std::string::npos) continue;
                CNrvStyle style;
                style.m_DefFillType.m_nStitchType = type;
                if (!setting.apply(style.m_DefFillType, style.m_DefEffect)) continue;
                if (!Sampled(shape, setting)) continue;
                ++cases;
                // The object in the design, its stitches generated; null when it cannot be made.
                auto make = [&](CNrvStyle& in) -> CNrvPrimitive* {
                    CNrvPrimitive* o = nullptr;
                    try {
                        o = shape.make(in, device.dp);
                    } catch (CException* e) {
                        e->Delete();
                    }
                    if (!o) return nullptr;
                    RECT rc;
                    in.InsertObject(&rc, o, 0);
                    if (!o->GetStitchCount()) o->GenerateStitchesForCommand();
                    return o;
                };
                CNrvPrimitive* obj = make(style);
                if (!obj) {
                    failing.push_back(name + ": the object could not be made");
                    continue;
                }
                const std::vector<CStitchPos> st = Stitches(obj);
                Findings found;
                const Outline outline(Pieces(obj));
                if (outline.Empty()) found.push_back("no outline");
                if (found.empty()) {
                    CStitchFillType fill;
                    CStitchEffect effect;
                    obj->GetFillType(fill);
                    obj->GetEffect(effect);
                    const double longest = effect.m_Jump.m_bUse ? std::min(kMachineLongest, effect.m_Jump.m_nMaxStitch * 10.0)
                                                                : kMachineLongest;
                    const double spacing = OwnSpacing(fill);
                    CheckLengths(st, longest, found);
                    CheckInside(outline, st, found);
                    CheckCover(outline, Threads(st), 1.5 * spacing, 500 + OwnInset(fill), found);
                    CheckCrowding(st, found);
                    if (shape.frame.columnAlongX) CheckColumnEnds(st, shape.frame, found);
                    if (shape.frame.straightRows && CutsRows(type) && !effect.m_Underlay.m_Layer[0].m_bUse) {
                        // A pattern's own needle points (where its lines cross the rows) are those
                        // the fill keeps when no stitch is cut for its length: the longest stitch
                        // and the jump length raised past every row here.
                        std::unique_ptr<PointSet> own;
                        if (type == FILL_TEXTURE) {
                            CNrvStyle uncut;
                            uncut.m_DefFillType.m_nStitchType = type;
                            setting.apply(uncut.m_DefFillType, uncut.m_DefEffect);
                            uncut.m_DefEffect.m_Jump.m_nMaxStitch = uncut.m_DefEffect.m_Jump.m_nJumpLength = 2550;
                            if (CNrvPrimitive* o = make(uncut)) own = std::make_unique<PointSet>(Stitches(o));
                            else found.push_back("the object could not be made uncut");
                        }
                        CheckCutsStagger(outline, st, Figure(fill), own.get(), found);
                    }
                }
                if (found.empty()) continue;
                const OpenCase* known = Open(name);
                if (known) stillOpen.insert(known);
                std::string line = name + ":";
                for (size_t i = 0; i < found.size(); ++i) line += (i ? "; " : " ") + found[i];
                (known ? open : failing).push_back(known ? line + " [open: " + known->why + "]" : line);
            }
    }
    if (!filter || !*filter)
        for (const OpenCase& o : kOpen)
            if (*o.prefix && !stillOpen.count(&o)) mended.push_back(o.prefix);
    std::ostringstream list, openList, mendedList;
    for (const std::string& f : failing) list << "  " << f << "\n";
    for (const std::string& f : open) openList << "  " << f << "\n";
    for (const std::string& f : mended) mendedList << "  " << f << "\n";
    if (!open.empty()) std::printf("%zu of %d cases are still open:\n%s", open.size(), cases, openList.str().c_str());
    EXPECT_TRUE(failing.empty()) << failing.size() << " of " << cases << " cases break a rule:\n" << list.str();
    EXPECT_TRUE(mended.empty()) << mended.size() << " cases listed as open keep every rule; take them off the list:\n"
                                << mendedList.str();
}
