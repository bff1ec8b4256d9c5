// Designs of one long stitch in every setting that matters, saved as DST, DSB and DSZ in memory
// and opened again: what a stitch of each length, direction and place becomes after each kind of
// record before it, at each trim setting, in both import modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/machine_file_bytes.h"
#include "formats/machine_stitches.h"
#include "formats/preview/design_head.h"
#include "formats/tests/machine_file_reading.h"
#include "model/nrvstyle.h"

namespace {

constexpr int O = DESIGN_ORIGIN;

// A record as a reader hands it over, at a place in 0.1 mm steps, y downwards.
struct Rec {
    long long x, y;
    int kind = 1, func = 0, attr = 0;
};

struct Dir {
    const char* name;
    double x, y;
};
const Dir kDirs[] = {{"+x", 1, 0}, {"-x", -1, 0}, {"+y", 0, 1}, {"-y", 0, -1}, {"diagonal", 1, 1}, {"12.1x0.4", 121, 4}};
const int kLengths[] = {30, 121, 125, 150, 250, 363, 400, 600, 1000};  // 0.1 mm
const char* const kPlaces[] = {"start", "middle", "end"};

enum Before {
    NOTHING,
    MOVES_1,
    MOVES_2,
    MOVES_3,
    MOVE_121,
    MOVE_130,
    MOVE_200,
    MOVE_300,
    STORED_SPLIT,  // the stitch itself stored as other writers store it: jumps of up to 12.1 mm, a stitch
    TRIM,
    CHANGE,
    CHANGE_MOVES,
    SEQUIN_OFF_30,
    SEQUIN_OFF_60,
    EMPTY_JUMP,
    SEQUIN_DROPS,  // inside the sequin section, right after its drops
    BEFORE_COUNT
};
const char* const kBefore[] = {"nothing",       "1 move",       "2 moves",          "3 moves",
                               "move 12.1",     "move 13",      "move 20",          "move 30",
                               "stored split",  "trim",         "colour change",    "colour change, 2 moves",
                               "sequins, off moving 3 mm", "sequins, off moving 6 mm", "empty jump", "sequin drops"};

bool SequinFeed(int attr) { return (attr >= 30 && attr <= 33) || (attr >= 45 && attr <= 55); }

// The design as the file reader hands it over: ten stitches of 1 mm before the long stitch (but
// at the start), what comes before it, the stitch, ten stitches of 1 mm after it (but at the end).
std::vector<Rec> Design(int length, const Dir& dir, int place, Before before)
{
    std::vector<Rec> v;
    long long x = 0, y = 0;
    auto at = [&](long long px, long long py, int kind = 1, int func = 0, int attr = 0) {
        v.push_back(Rec{px, py, kind, func, attr});
        x = px;
        y = py;
    };
    auto by = [&](long long dx, long long dy, int kind = 1, int func = 0, int attr = 0) {
        at(x + dx, y + dy, kind, func, attr);
    };
    at(0, 0);
    if (place != 0)
        for (int i = 0; i < 10; ++i) by(10, 0);
    const double norm = std::hypot(dir.x, dir.y);
    const long long dx = std::llround(length * dir.x / norm), dy = std::llround(length * dir.y / norm);
    bool sequinsOn = false;
    switch (before) {
    case NOTHING:
    case STORED_SPLIT:
        break;
    case MOVES_1:
    case MOVES_2:
    case MOVES_3:
        for (int i = 0; i <= before - MOVES_1; ++i) by(5, 10, 2);
        break;
    case MOVE_121:
    case MOVE_130:
    case MOVE_200:
    case MOVE_300: {
        const int len[] = {121, 130, 200, 300};
        by(0, -len[before - MOVE_121], 2);
        break;
    }
    case TRIM:
        by(0, 0, 2, 0, 25);
        break;
    case CHANGE:
        by(0, 0, 1, 8);
        break;
    case CHANGE_MOVES:
        by(0, 0, 1, 8);
        by(5, 10, 2);
        by(5, 10, 2);
        break;
    case SEQUIN_OFF_30:
    case SEQUIN_OFF_60:
        by(0, 0, 1, 9);
        for (int i = 0; i < 3; ++i) by(20, 0, 1, 0, 30);
        by(0, before == SEQUIN_OFF_30 ? 30 : 60, 1, 10);
        break;
    case EMPTY_JUMP:
        by(0, 0, 5);
        break;
    case SEQUIN_DROPS:
        by(0, 0, 1, 9);
        for (int i = 0; i < 2; ++i) by(20, 0, 1, 0, 30);
        sequinsOn = true;
        break;
    case BEFORE_COUNT:
        break;
    }
    if (before == STORED_SPLIT) {
        const long long k = std::max<long long>(1, (std::max(std::llabs(dx), std::llabs(dy)) + 120) / 121);
        const long long x0 = x, y0 = y;
        for (long long i = 1; i < k; ++i) at(x0 + dx * i / k, y0 + dy * i / k, 2);
        at(x0 + dx, y0 + dy);
    } else {
        by(dx, dy);
    }
    if (sequinsOn) by(0, 0, 1, 10);
    if (place != 2)
        for (int i = 0; i < 10; ++i) by(10, 0);
    return v;
}

CStitchPosList ToList(const std::vector<Rec>& v)
{
    CStitchPosList l;
    for (const Rec& r : v) {
        CStitchPos s((int)(O + 100 * r.x), (int)(O + 100 * r.y));
        s.nStitchKind = (BYTE)r.kind;
        s.nFuncCode = (BYTE)r.func;
        s.nAttrCode = (BYTE)r.attr;
        l.AddTail(s);
    }
    return l;
}

std::vector<CStitchPos> AllStitches(CNrvStyle& s)
{
    CStitchPosList all;
    s.GetAllStitches(all);
    std::vector<CStitchPos> v;
    for (POSITION p = all.GetHeadPosition(); p;) v.push_back(all.GetNext(p));
    return v;
}

// A needle point of the design: a record that sews, not a move, a code of its own or a sequin
// (which the DSZ records cannot carry back).
bool NeedlePoint(const CStitchPos& s)
{
    return s.nStitchKind != 2 && s.nStitchKind != 3 && s.nStitchKind != 5 && s.nFuncCode == 0 && !SequinFeed(s.nAttrCode);
}

bool Jump(const CStitchPos& s) { return (s.nStitchKind == 2 || s.nStitchKind == 3 || s.nStitchKind == 5) && s.nFuncCode == 0; }

long long Step(int v) { return g_DesignToStep(v); }

// What the design sews, in 0.1 mm steps from its first record: each needle point, the line of
// the stitch it ends (from the record before it), whether the design cuts the thread before it
// (a trim code, a colour change or a run of trim-setting jumps), and whether the moves before it
// need that many jump records of 12.1 mm by themselves (the format's own limit).
struct Point {
    long long x, y;
    long long fromX, fromY;  // the record before it
    bool cut, limit;
};

std::vector<Point> PointsOf(const std::vector<CStitchPos>& all, int trimJumps)
{
    std::vector<Point> pts;
    if (all.empty()) return pts;
    const long long x0 = Step(all[0].x), y0 = Step(all[0].y);
    bool cut = false;
    int run = 0, jumps = 0;
    const CStitchPos* needle = nullptr;
    for (size_t i = 0; i < all.size(); ++i) {
        const CStitchPos& s = all[i];
        const bool cuts = (s.nAttrCode >= 25 && s.nAttrCode <= 27) || s.nFuncCode == 8;
        if (Jump(s)) {
            ++jumps;
            run = std::max(run, jumps);
        } else {
            jumps = 0;
        }
        if (!NeedlePoint(s)) {
            cut = cut || cuts;
            continue;
        }
        // Before the first needle point there is no thread to cut.
        Point p{Step(s.x) - x0, Step(s.y) - y0, 0, 0, cut || run >= trimJumps || pts.empty(), false};
        if (i > 0) {
            p.fromX = Step(all[i - 1].x) - x0;
            p.fromY = Step(all[i - 1].y) - y0;
            if (needle && Jump(all[i - 1])) {
                const long long m = std::max(std::llabs(Step(all[i - 1].x) - Step(needle->x)),
                                             std::llabs(Step(all[i - 1].y) - Step(needle->y)));
                p.limit = (m + 120) / 121 >= trimJumps;
            }
        }
        pts.push_back(p);
        needle = &s;
        // A trim on a needle point cuts the thread after it.
        cut = cuts;
        run = jumps = 0;
    }
    return pts;
}

double OffSegment(long long px, long long py, long long ax, long long ay, long long bx, long long by)
{
    const double vx = (double)(bx - ax), vy = (double)(by - ay);
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// "" when got holds every needle point of want in order, and any other point lies on the stitch
// it comes before: on the way from the needle point before, or on the stitch's own record.
std::string SameNeedlePoints(const std::vector<Point>& want, const std::vector<Point>& got)
{
    if (got.empty() || want.empty()) return "no needle point";
    // Both from their first needle point.
    const long long wx = want[0].x, wy = want[0].y, gx = got[0].x, gy = got[0].y;
    size_t next = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        const long long px = got[i].x - gx, py = got[i].y - gy;
        if (next < want.size() && px == want[next].x - wx && py == want[next].y - wy) {
            ++next;
            continue;
        }
        if (next == 0 || next >= want.size())
            return "needle point " + std::to_string(i) + " (" + std::to_string(px) + ", " + std::to_string(py) +
                   ") is not the design's";
        const Point& a = want[next - 1];
        const Point& b = want[next];
        const double off = std::min(OffSegment(px, py, a.x - wx, a.y - wy, b.x - wx, b.y - wy),
                                    OffSegment(px, py, b.fromX - wx, b.fromY - wy, b.x - wx, b.y - wy));
        if (off > 1.0)
            return "needle point (" + std::to_string(px) + ", " + std::to_string(py) + ") lies off stitch " +
                   std::to_string(next);
    }
    return next == want.size() ? "" : "needle point " + std::to_string(next) + " of the design is missing";
}

// Every needle record of the file with at least trimJumps jump records right before it, outside
// sequin sections (where a jump drops a sequin), that is no cut of the design: "" when none.
std::string CutsNotInTheDesign(const std::vector<BYTE>& file, const std::string& ext, const std::vector<Point>& want,
                               int trimJumps)
{
    using machinetest::Record;
    Record (*decode)(const BYTE*, int&, int&) = ext == "dsb"   ? machinetest::DsbRecord
                                                : ext == "dsz" ? machinetest::DszRecord
                                                               : machinetest::DstRecord;
    long long x = 0, y = 0;
    int run = 0;
    bool sequins = false;
    size_t next = 0;  // the design's next needle point
    for (size_t at = 512; at + 3 <= file.size(); at += 3) {
        const BYTE* r = file.data() + at;
        int dx = 0, dy = 0;
        const Record k = decode(r, dx, dy);
        if (k == Record::End) break;
        x += dx;
        y -= dy;
        const bool signal = ext == "dst" ? (r[2] & 0xC3) == 0x43 : ext == "dsb" ? r[0] == 0x43 : (r[2] == 0x94 || r[2] == 0x9E);
        if (signal) sequins = !sequins;
        if (k == Record::Jump) {
            ++run;
            continue;
        }
        if (k == Record::Stitch && next < want.size()) {
            const Point& p = want[next];
            if (run >= trimJumps && !sequins && !p.cut && !p.limit)
                return std::to_string(run) + " jumps before needle point " + std::to_string(next);
            if (p.x == x && p.y == y) ++next;
        }
        run = 0;
    }
    return "";
}

CDesignInfo Statistics(CNrvStyle& s)
{
    CDesignInfo info;
    CList<int, int> threads;
    s.GetDesignStatistics(info, threads);
    return info;
}

// A style made once serves every case: making one reads the whole palette from the settings.
void Open(CNrvStyle& s, int recognise, int trimJumps)
{
    s.DeleteAllObjects();
    s.m_bRecognizeObjects = recognise;
    s.m_nMachJumpTrim = trimJumps;
}

// The design saved in the format and opened again in its own import mode and setting: "" when it
// comes back as it sews, else what went wrong.
std::string SaveAndOpen(CNrvStyle& design, CNrvStyle& back, TajimaFormat format, const std::string& ext,
                        const std::vector<Point>& want, const CDesignInfo& info)
{
    std::string faults;
    auto fail = [&](const std::string& what) {
        if (!what.empty()) faults += (faults.empty() ? "" : "; ") + what;
    };
    const int trimJumps = design.m_nMachJumpTrim;
    std::vector<BYTE> bytes;
    if (!g_MakeTajimaFile(&design, format, CString(L"sweep"), bytes)) return "not written";
    fail(CutsNotInTheDesign(bytes, ext, want, trimJumps));
    Open(back, design.m_bRecognizeObjects, trimJumps);
    if (!g_AddTajimaFile(&back, format, bytes)) return faults + "refused";
    fail(SameNeedlePoints(want, PointsOf(AllStitches(back), trimJumps)));
    const CDesignInfo again = Statistics(back);
    // Moves that need the setting's jumps by themselves read as a cut.
    const int limits = (int)std::count_if(want.begin(), want.end(), [](const Point& p) { return p.limit && !p.cut; });
    if (again.m_nTrims < info.m_nTrims || again.m_nTrims > info.m_nTrims + limits)
        fail(std::to_string(again.m_nTrims) + " trims, not " + std::to_string(info.m_nTrims));
    if (again.m_nColorChanges != info.m_nColorChanges)
        fail(std::to_string(again.m_nColorChanges) + " colour changes, not " + std::to_string(info.m_nColorChanges));
    if (again.m_nSequinA != info.m_nSequinA)
        fail(std::to_string(again.m_nSequinA) + " sequins, not " + std::to_string(info.m_nSequinA));
    return faults;
}

}  // namespace

// The round trip of every long stitch: a sewn stitch of 3 to 100 mm along x, along y, either way,
// diagonal and nearly along x, at the design's start, middle and end, after nothing, short moves,
// one long move, as other writers store it, a trim, a colour change with or without moves, a
// sequin section whose off signal moves, an empty jump and sequin drops; opened in either import
// mode with the trim setting at 2, 3 and 4, saved as DST, DSB and DSZ and opened again. Every
// needle point of the design comes back in order (a point added only on a stitch's line), with its
// trims, colour changes and sequins, and no needle record of the file has as many jumps before it
// as the setting counts but where the design cuts the thread, or where its moves need that many
// records of 12.1 mm by themselves: the format's own limit, which reads as a trim.
TEST(MachineRoundTrip, EveryLongStitchComesBackAsTheDesignSewsIt)
{
    const struct {
        TajimaFormat format;
        const char* ext;
    } formats[] = {{TajimaFormat::Dst, "dst"}, {TajimaFormat::Dsb, "dsb"}, {TajimaFormat::Dsz, "dsz"}};
    std::vector<std::string> failures;
    int cases = 0;
    CNrvStyle design, back;
    for (int length : kLengths)
        for (const Dir& dir : kDirs)
            for (int place = 0; place < 3; ++place)
                for (int before = 0; before < BEFORE_COUNT; ++before) {
                    const std::vector<Rec> records = Design(length, dir, place, (Before)before);
                    for (int trimJumps : {2, 3, 4})
                        for (int recognise : {0, 1}) {
                            Open(design, recognise, trimJumps);
                            CStitchPosList list = ToList(records);
                            if (recognise) design.AddImportedStitchesByColour(list, 0);
                            else design.AddImportedStitchesBySection(list, 0);
                            const std::vector<Point> want = PointsOf(AllStitches(design), trimJumps);
                            const CDesignInfo info = Statistics(design);
                            for (const auto& f : formats) {
                                ++cases;
                                char name[160];
                                std::snprintf(name, sizeof name, "%.1f mm %s, %s, after %s, setting %d, %s, %s",
                                              length / 10.0, dir.name, kPlaces[place], kBefore[before], trimJumps,
                                              recognise ? "recognising" : "plain", f.ext);
                                const std::string faults = SaveAndOpen(design, back, f.format, f.ext, want, info);
                                if (!faults.empty()) failures.push_back(std::string(name) + ": " + faults);
                            }
                        }
                }
    EXPECT_EQ(cases, 9 * 6 * 3 * BEFORE_COUNT * 3 * 2 * 3);
    std::string shown;
    for (size_t i = 0; i < failures.size(); i += std::max<size_t>(1, failures.size() / 60)) shown += failures[i] + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << cases << " saves fail, among them:\n" << shown;
}
