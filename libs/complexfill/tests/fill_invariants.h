// What every fill keeps, whatever its type and shape, checked on a finished stitch list: sewn
// stitches no longer than the machine maximum, penetrations inside the outline and out of its
// holes, moves across a hole or outside the outline made as trimmed jumps, start and end where
// the fill puts them, no zero-length stitch. Shared by the fill tests of both stitch libraries,
// with a picture writer so that a person can look at a case. Design units (thousandths of a
// millimetre).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/stitchpos.h"

namespace fill_invariants {

constexpr double kPi = 3.141592653589793;
constexpr double kMachineMaximum = 12100;  // longest sewn stitch a machine takes
constexpr double kTolerance = 1000;        // how far a penetration may lie outside its outline

struct Pt {
    double x, y;
};
typedef std::vector<Pt> Ring;

// Outer outlines and holes; a point is in the shape when it is inside an outer outline and not
// inside a hole.
struct Shape {
    std::string name;
    std::vector<Ring> outers, holes;
    Pt start{0, 0}, end{0, 0};
};

inline double SegmentDistance(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = std::clamp(l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}
inline bool Contains(const Ring& r, Pt p) {
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].y > p.y) != (r[j].y > p.y) &&
            p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
            in = !in;
    return in;
}
inline double EdgeDistance(const Ring& r, Pt p) {
    double best = 1e300;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) best = std::min(best, SegmentDistance(p, r[j], r[i]));
    return best;
}
// How far p lies outside the shape (0 inside).
inline double Outside(const Shape& s, Pt p) {
    double out = 1e300;
    for (const Ring& r : s.outers) out = std::min(out, Contains(r, p) ? 0.0 : EdgeDistance(r, p));
    if (out > 0) return out;
    for (const Ring& h : s.holes)
        if (Contains(h, p)) return EdgeDistance(h, p);
    return 0;
}
// How far the straight line from a to b gets outside the shape.
inline double SegmentOutside(const Shape& s, Pt a, Pt b) {
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    const int n = std::max(1, (int)std::ceil(d / 200));
    double worst = 0;
    for (int i = 0; i <= n; ++i)
        worst = std::max(worst, Outside(s, {a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n}));
    return worst;
}

// Jumps (2, 3 and the empty jump 5) and empty stitches (4) lay no thread; every other kind is
// a penetration.
inline bool IsSewn(const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; }
inline bool IsTrim(const CStitchPos& s) { return s.nAttrCode >= 25 && s.nAttrCode <= 27; }

// The faults the checks tell apart.
enum Check { kLong, kOutside, kSewnAcross, kUntrimmed, kStart, kEnd, kZero, kRepeat, kBare, kCheckCount };
inline const char* CheckName(int c) {
    static const char* names[] = {"sewn stitch longer than the machine maximum",
                                  "penetration outside the outline or inside a hole",
                                  "sewn stitch across a hole or outside the outline",
                                  "jump across a hole or outside the outline without a trim",
                                  "first penetration away from the start point",
                                  "last penetration away from the end point",
                                  "zero-length stitch",
                                  "different output on a second run",
                                  "part of the shape left bare"};
    return names[c];
}

// Where a fill starts and ends: its first penetration is its penetration nearest the start
// point, its last the one nearest the end point, give or take these distances (a negative one
// leaves that end unchecked).
struct Ends {
    double start = -1, end = -1;
};

struct Finding {
    int check;
    std::string what;
};

inline std::vector<Finding> Inspect(const Shape& shape, const std::vector<CStitchPos>& st, const Ends& ends) {
    std::vector<Finding> found;
    auto add = [&](int c, const std::string& w) {
        for (const Finding& f : found)
            if (f.check == c) return;  // the first of a kind says enough
        found.push_back({c, w});
    };
    auto P = [&](size_t i) { return Pt{(double)st[i].x, (double)st[i].y}; };
    auto at = [&](size_t i) {
        std::ostringstream o;
        o << "stitch " << i << " (" << st[i].x << "," << st[i].y << ")";
        return o.str();
    };
    for (size_t i = 0; i < st.size(); ++i) {
        if (IsSewn(st[i]) && Outside(shape, P(i)) > kTolerance)
            add(kOutside, at(i) + " lies " + std::to_string((int)Outside(shape, P(i))) + " outside");
        // A stitch after a jump lands the move: no thread lies along it.
        if (i == 0 || !IsSewn(st[i - 1])) continue;
        const double len = std::hypot(P(i).x - P(i - 1).x, P(i).y - P(i - 1).y);
        // One unit over is the rounding of a stitch split at the maximum.
        if (IsSewn(st[i]) && len > kMachineMaximum + 1) add(kLong, at(i) + " is " + std::to_string((int)len) + " long");
        // A record that carries a machine code (a trim, a turn mark) is a command, not a stitch.
        if (IsSewn(st[i]) && len == 0 && st[i].nAttrCode == 0 && st[i].nFuncCode == 0) add(kZero, at(i));
        if (IsSewn(st[i]) && len > kTolerance && SegmentOutside(shape, P(i - 1), P(i)) > kTolerance)
            add(kSewnAcross, at(i) + " leaves the shape by " + std::to_string((int)SegmentOutside(shape, P(i - 1), P(i))));
    }
    // Every move of jumps that leaves the shape starts with a trim; it ends where the next
    // stitch lands.
    for (size_t i = 1; i < st.size(); ++i) {
        if (IsSewn(st[i])) continue;
        const size_t from = i - 1;
        size_t to = i;
        while (to + 1 < st.size() && !IsSewn(st[to])) ++to;
        if (SegmentOutside(shape, P(from), P(to)) > kTolerance && !IsTrim(st[from]))
            add(kUntrimmed, "move from " + at(from) + " to " + at(to));
        i = to;
    }
    if (!st.empty()) {
        auto from = [&](Pt p, size_t i) { return std::hypot(st[i].x - p.x, st[i].y - p.y); };
        size_t nearStart = 0, nearEnd = 0;
        for (size_t i = 0; i < st.size(); ++i) {
            if (from(shape.start, i) < from(shape.start, nearStart)) nearStart = i;
            if (from(shape.end, i) < from(shape.end, nearEnd)) nearEnd = i;
        }
        const double ds = from(shape.start, 0) - from(shape.start, nearStart);
        const double de = from(shape.end, st.size() - 1) - from(shape.end, nearEnd);
        if (ends.start >= 0 && ds > ends.start)
            add(kStart, "first penetration " + std::to_string((int)ds) + " farther than the nearest");
        if (ends.end >= 0 && de > ends.end)
            add(kEnd, "last penetration " + std::to_string((int)de) + " farther than the nearest");
    }
    return found;
}

// A point of a 1 mm grid that lies in the shape at least margin from its outline and holes but
// farther than reach from every sewn stitch line (a lone penetration counts as a line); false
// when there is none.
inline bool FindBare(const Shape& shape, const std::vector<CStitchPos>& st, double margin, double reach, Pt& bare) {
    struct Seg {
        Pt a, b;
    };
    const double cell = std::max(reach, 1000.0);
    auto key = [&](double v) { return (long long)std::floor(v / cell); };
    std::map<std::pair<long long, long long>, std::vector<Seg>> cells;
    for (size_t i = 0; i < st.size(); ++i) {
        if (!IsSewn(st[i])) continue;
        const Pt b{(double)st[i].x, (double)st[i].y};
        const Pt a = i > 0 && IsSewn(st[i - 1]) ? Pt{(double)st[i - 1].x, (double)st[i - 1].y} : b;
        for (long long cx = key(std::min(a.x, b.x)); cx <= key(std::max(a.x, b.x)); ++cx)
            for (long long cy = key(std::min(a.y, b.y)); cy <= key(std::max(a.y, b.y)); ++cy)
                cells[{cx, cy}].push_back({a, b});
    }
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Ring& r : shape.outers)
        for (const Pt& p : r) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    for (double y = std::ceil(y0 / 1000) * 1000; y <= y1; y += 1000)
        for (double x = std::ceil(x0 / 1000) * 1000; x <= x1; x += 1000) {
            const Pt p{x, y};
            if (Outside(shape, p) > 0) continue;
            bool inner = true;
            for (const Ring& r : shape.outers) inner = inner && EdgeDistance(r, p) >= margin;
            for (const Ring& r : shape.holes) inner = inner && EdgeDistance(r, p) >= margin;
            if (!inner) continue;
            bool near = false;
            for (long long cx = key(x) - 1; cx <= key(x) + 1 && !near; ++cx)
                for (long long cy = key(y) - 1; cy <= key(y) + 1 && !near; ++cy) {
                    const auto it = cells.find({cx, cy});
                    if (it == cells.end()) continue;
                    for (const Seg& sg : it->second)
                        if (SegmentDistance(p, sg.a, sg.b) <= reach) {
                            near = true;
                            break;
                        }
                }
            if (!near) {
                bare = p;
                return true;
            }
        }
    return false;
}

inline bool Same(const std::vector<CStitchPos>& a, const std::vector<CStitchPos>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// The folder for pictures: NRV_TEST_OUTPUT, else the system's temporary folder.
inline std::filesystem::path OutputFolder(const std::string& sub) {
    const char* base = std::getenv("NRV_TEST_OUTPUT");
    std::filesystem::path p = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) / sub;
    std::filesystem::create_directories(p);
    return p;
}

// The shape in grey, sewn stitches as black lines, penetrations as dots, jumps in red, the start
// point green and the end point blue; an SVG file.
inline void WritePicture(const std::filesystem::path& file, const Shape& shape, const std::vector<CStitchPos>& st) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto grow = [&](double x, double y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    };
    for (const Ring& r : shape.outers)
        for (const Pt& p : r) grow(p.x, p.y);
    for (const CStitchPos& s : st) grow(s.x, s.y);
    grow(shape.start.x, shape.start.y);
    grow(shape.end.x, shape.end.y);
    const double m = 2000;
    std::ofstream f(file);
    f << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='" << x0 - m << " " << y0 - m << " " << x1 - x0 + 2 * m
      << " " << y1 - y0 + 2 * m << "' width='900' height='" << (int)(900 * (y1 - y0 + 2 * m) / (x1 - x0 + 2 * m))
      << "'>\n<rect x='" << x0 - m << "' y='" << y0 - m << "' width='" << x1 - x0 + 2 * m << "' height='"
      << y1 - y0 + 2 * m << "' fill='white'/>\n<path fill='#e8e8e8' fill-rule='evenodd' stroke='#888' stroke-width='80' d='";
    auto ring = [&](const Ring& r) {
        for (size_t i = 0; i < r.size(); ++i) f << (i ? "L" : "M") << r[i].x << " " << r[i].y << " ";
        f << "Z ";
    };
    for (const Ring& r : shape.outers) ring(r);
    for (const Ring& r : shape.holes) ring(r);
    f << "'/>\n";
    for (size_t i = 1; i < st.size(); ++i)
        f << "<line x1='" << st[i - 1].x << "' y1='" << st[i - 1].y << "' x2='" << st[i].x << "' y2='" << st[i].y
          << "' stroke='" << (IsSewn(st[i]) ? "black" : "red") << "' stroke-width='" << (IsSewn(st[i]) ? 40 : 60)
          << "'/>\n";
    for (const CStitchPos& s : st)
        if (IsSewn(s)) f << "<circle cx='" << s.x << "' cy='" << s.y << "' r='90' fill='#1060c0'/>\n";
    f << "<circle cx='" << shape.start.x << "' cy='" << shape.start.y << "' r='500' fill='none' stroke='green' stroke-width='150'/>\n";
    f << "<circle cx='" << shape.end.x << "' cy='" << shape.end.y << "' r='500' fill='none' stroke='blue' stroke-width='150'/>\n";
    f << "</svg>\n";
}

// The three shapes an embroiderer looks at first: a 60 x 40 mm rectangle, a 50 mm ring and a
// letter "A" about 40 mm high with its hole. Start top left, end bottom right.
inline Ring Circle(double cx, double cy, double r, int n) {
    Ring c;
    for (int i = 0; i < n; ++i) c.push_back({cx + r * std::cos(2 * kPi * i / n), cy + r * std::sin(2 * kPi * i / n)});
    return c;
}
inline Shape Rectangle() {
    Shape s{"rectangle", {{{0, 0}, {60000, 0}, {60000, 40000}, {0, 40000}}}, {}, {0, 0}, {60000, 40000}};
    return s;
}
inline Shape RingShape() {
    Shape s{"ring", {Circle(0, 0, 25000, 96)}, {Circle(0, 0, 12500, 64)}, {-25000, 0}, {25000, 0}};
    return s;
}
inline Shape LetterA() {
    // y grows downwards: the legs stand at y = 40000.
    Shape s;
    s.name = "letter_A";
    s.outers = {{{0, 40000}, {8000, 40000}, {11000, 31000}, {25000, 31000}, {28000, 40000}, {36000, 40000},
                 {22000, 0}, {14000, 0}}};
    s.holes = {{{13000, 25000}, {23000, 25000}, {18000, 10000}}};
    s.start = {0, 40000};
    s.end = {36000, 40000};
    return s;
}
inline std::vector<Shape> ThreeShapes() { return {Rectangle(), RingShape(), LetterA()}; }

// The larger shapes of an everyday design: a 100 x 60 mm rectangle and a ring of radii 40 and
// 20 mm. Start top left and end bottom right, start and end at the ring's left and right.
inline Shape BigRectangle() {
    Shape s{"rectangle_100x60", {{{0, 0}, {100000, 0}, {100000, 60000}, {0, 60000}}}, {}, {0, 0}, {100000, 60000}};
    return s;
}
inline Shape WideRing() {
    Shape s{"ring_40_20", {Circle(0, 0, 40000, 128)}, {Circle(0, 0, 20000, 96)}, {-40000, 0}, {40000, 0}};
    return s;
}

// A 45 x 50 mm letter "A" with its triangular hole as a letter face gives it, y upwards (the legs
// at y = 0, the apex at 50 mm), start and end at the feet.
inline Shape TallLetterA() {
    Shape s;
    s.name = "letter_A_45x50";
    s.outers = {{{0, 0}, {10000, 0}, {14000, 12000}, {31000, 12000}, {35000, 0}, {45000, 0}, {27500, 50000},
                 {17500, 50000}}};
    s.holes = {{{17000, 20000}, {22500, 38000}, {28000, 20000}}};
    s.start = {0, 0};
    s.end = {45000, 0};
    return s;
}

// A 60 x 60 mm square with a hole 2 mm across and another 2.5 mm across, as small as an
// embroiderer draws them and smaller than most fills' row spacing.
inline Shape SmallHoles() {
    Shape s;
    s.name = "small_holes";
    s.outers = {{{0, 0}, {60000, 0}, {60000, 60000}, {0, 60000}}};
    Ring h = Circle(30300, 41900, 1000, 8);
    s.holes = {h, Circle(18000, 20000, 1250, 10)};
    s.start = {0, 0};
    s.end = {60000, 60000};
    return s;
}

// A seeded outline with holes, of four kinds: a wobbly star with holes; two blobs joined by a
// thin neck; a star with tiny holes; a star with a hole that touches the outline at one point.
// Sizes 10 to 80 mm.
inline Shape RandomShape(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    Shape s;
    s.name = "random_" + std::to_string(seed);
    const double R = 5000 + unit(rng) * 35000;
    auto star = [&](double cx, double cy, double r, int n, double wobble) {
        Ring ring;
        const double phase = unit(rng) * 2 * kPi;
        for (int i = 0; i < n; ++i) {
            const double a = phase + 2 * kPi * i / n;
            const double rr = r * (1 - wobble * unit(rng));
            ring.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        return ring;
    };
    // A hole at a spot well inside: the outer outline keeps at least 1 - wobble of its radius.
    auto holeAt = [&](double r, double reach) {
        const double a = unit(rng) * 2 * kPi, d = unit(rng) * reach;
        return star(d * std::cos(a), d * std::sin(a), r, 5 + (int)(unit(rng) * 12), 0.3);
    };
    switch (seed % 4) {
    case 0: {
        s.outers.push_back(star(0, 0, R, 6 + (int)(unit(rng) * 30), 0.3));
        const int holes = 1 + (int)(unit(rng) * 2);
        if (holes == 1) s.holes.push_back(holeAt(R * (0.1 + 0.3 * unit(rng)), R * 0.15));
        else {
            const double r = R * 0.15;
            s.holes.push_back(star(-R * 0.35, 0, r, 8, 0.2));
            s.holes.push_back(star(R * 0.35, 0, r, 8, 0.2));
        }
        break;
    }
    case 1: {
        // Two round blobs and a neck 1 to 3 mm wide between them, with a hole in one blob.
        const double r = R * 0.45, neck = 500 + unit(rng) * 1000, a = unit(rng) * kPi;
        const double c = std::cos(a), sn = std::sin(a);
        Ring ring;
        const int n = 40;
        auto put = [&](double x, double y) { ring.push_back({x * c - y * sn, x * sn + y * c}); };
        // Left blob centred at (-R, 0), right blob at (R, 0); the neck runs along y = +-neck.
        const double t0 = std::asin(std::min(1.0, neck / r));
        for (int i = 0; i <= n; ++i) {
            const double t = t0 + (2 * kPi - 2 * t0) * i / n;  // right blob, from the neck round
            put(R - r * std::cos(t), r * std::sin(t) * -1);
        }
        for (int i = 0; i <= n; ++i) {
            const double t = t0 + (2 * kPi - 2 * t0) * i / n;
            put(-R + r * std::cos(t), r * std::sin(t));
        }
        s.outers.push_back(ring);
        Ring h = Circle(-R, 0, r * 0.35, 24);
        for (Pt& p : h) p = {p.x * c - p.y * sn, p.x * sn + p.y * c};
        s.holes.push_back(h);
        break;
    }
    case 2: {
        s.outers.push_back(star(0, 0, R, 6 + (int)(unit(rng) * 20), 0.25));
        const int holes = 1 + (int)(unit(rng) * 3);
        for (int i = 0; i < holes; ++i) {
            const double a = 2 * kPi * i / holes;
            s.holes.push_back(Circle(R * 0.4 * std::cos(a), R * 0.4 * std::sin(a), 300 + unit(rng) * 700, 8));
        }
        break;
    }
    default: {
        // A square hole whose corner touches a corner of the outline.
        Ring outer = star(0, 0, R, 6 + (int)(unit(rng) * 8), 0.2);
        const Pt tip = outer[0];
        const double hr = R * (0.1 + 0.2 * unit(rng));
        const double ux = -tip.x / std::hypot(tip.x, tip.y), uy = -tip.y / std::hypot(tip.x, tip.y);
        const Pt c{tip.x + ux * hr * 1.4142, tip.y + uy * hr * 1.4142};
        Ring h;
        for (int i = 0; i < 4; ++i) {
            const double a = std::atan2(-uy, -ux) + kPi / 2 * i;
            h.push_back({c.x + hr * 1.4142 * std::cos(a), c.y + hr * 1.4142 * std::sin(a)});
        }
        s.outers.push_back(outer);
        s.holes.push_back(h);
        break;
    }
    }
    // Start and end on the outer outline, at two of its points half way round from each other
    // (not the one a hole touches).
    const Ring& o = s.outers[0];
    const size_t i = std::uniform_int_distribution<size_t>(1, o.size() - 1)(rng);
    const size_t j = (i + o.size() / 2) % o.size();
    s.start = o[i];
    s.end = o[j == 0 ? 1 : j];
    return s;
}

// A seeded star-shaped outline 30 to 90 mm across with two to four narrow notches cut in
// towards its middle and two to four holes between the notches' tips and the centre.
inline Shape NotchedShape(unsigned seed) {
    std::mt19937 rng(seed * 7919u + 17u);
    std::uniform_real_distribution<double> unit(0, 1);
    Shape s;
    s.name = "notched_" + std::to_string(seed);
    const double R = 15000 + unit(rng) * 30000;
    const int n = 10 + (int)(unit(rng) * 20), notches = 2 + (int)(unit(rng) * 3), holes = 2 + (int)(unit(rng) * 3);
    const double phase = unit(rng) * 2 * kPi;
    std::vector<bool> notchAfter(n, false);
    for (int k = 0; k < notches; ++k) notchAfter[(size_t)(k * n / notches)] = true;
    Ring outer;
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2 * kPi * i / n, r = R * (0.8 + 0.2 * unit(rng));
        outer.push_back({r * std::cos(a), r * std::sin(a)});
        if (notchAfter[(size_t)i]) {
            // The notch's tip half way to the next point's angle, 45 to 60 % of the radius in.
            const double t = a + kPi / n, rt = R * (0.45 + 0.15 * unit(rng));
            outer.push_back({rt * std::cos(t), rt * std::sin(t)});
        }
    }
    s.outers.push_back(outer);
    // Holes on a circle of 28 % of the radius, each at most 10 % of it: clear of each other and
    // of the notches' tips.
    const double hp = unit(rng) * 2 * kPi;
    for (int k = 0; k < holes; ++k) {
        const double a = hp + 2 * kPi * k / holes, hr = R * (0.05 + 0.05 * unit(rng));
        Ring h;
        const int m = 6 + (int)(unit(rng) * 10);
        for (int j = 0; j < m; ++j) {
            const double b = 2 * kPi * j / m, rr = hr * (0.8 + 0.2 * unit(rng));
            h.push_back({0.28 * R * std::cos(a) + rr * std::cos(b), 0.28 * R * std::sin(a) + rr * std::sin(b)});
        }
        s.holes.push_back(h);
    }
    const size_t i = std::uniform_int_distribution<size_t>(0, outer.size() - 1)(rng);
    s.start = outer[i];
    s.end = outer[(i + outer.size() / 2) % outer.size()];
    return s;
}

}  // namespace fill_invariants
