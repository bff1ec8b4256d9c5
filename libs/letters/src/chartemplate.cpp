/*
 * Turns a decoded glyph stream into character cells by running several passes over one
 * CCharTemplate. ReadStream cuts the stream into commands and Execute builds cells, paths and
 * directions from them. Measure then makes the relative points absolute and finds the box, and
 * Move shifts them to the box's top-left corner with y down. Only after that are direction points
 * looked up and nodes grouped into ways, because both copy coordinates. The passes share an error
 * flag that is set but not cleared here; later passes still run after it is set, so the result
 * counts only if the flag stayed false.
 */
#include "chartemplate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Coordinates wrap as 32-bit values; a damaged stream must not make the arithmetic undefined.
int Add(int a, int b) { return (int)((uint32_t)a + (uint32_t)b); }
int Sub(int a, int b) { return (int)((uint32_t)a - (uint32_t)b); }

struct Pt {
    int x = 0, y = 0;
};

// A path node: its kind and its points (relative offsets until the template is measured).
struct CJieDian {
    // The raw byte from the stream. Only 0 to 7 can begin a way in BuildWays, though a higher
    // value may still join a run through its low bits.
    int nKind = 0;
    std::vector<Pt> points;
};

// A run of path points of one way kind (2, 4 or 5).
struct CCavasWay {
    int nKind = 0;
    std::vector<Pt> points;
};

struct CPath {
    BYTE mark = 127;
    int nValue = 0;
    int nNodeCount = 0;  // as declared; nodes past the payload end have no points
    int minX = 0, maxY = 0, maxX = 0, minY = 0;
    std::vector<CJieDian> nodes;
    std::vector<CCavasWay> ways;
};

// The first base and offset pick a node in the cell's first path, the second pair one in its last
// path.
struct CDirection {
    BYTE base1 = 0, base2 = 0;
    double offset1 = 0, offset2 = 0;
};

// Move shifts x1 to y2 and the path points but not the minX to minY box, which stays in stream
// coordinates.
struct CCell {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int minX = 0, maxY = 0, maxX = 0, minY = 0;
    std::vector<Pt> dirPoints;
    std::vector<CDirection> directions;
    std::vector<CPath> paths;
};

struct CCommand {
    int nCode = 0;
    bool bNoPayload = false;
    uint32_t nNumber = 0;  // payload length, or the raw second number when there is no payload
    std::vector<BYTE> payload;
};

struct CCharTemplate {
    int nHeadA = 0, nHeadB = 0;
    int minX = 0, maxY = 0, maxX = 0, minY = 0;
    int nWidth = 0, nHeight = 0;
    bool bHasBox = false;
    Pt corner1, corner2;
    std::vector<CCell> cells;
    std::vector<CCommand> commands;
};

// Boxes start inside out, minima at kBig and maxima at -kBig, so a path without points leaves its
// cell's box unchanged. The difference of the two, 2000000000, still fits an int.
constexpr int kBig = 1000000000;

// Reads numbers from one buffer; every read past its end sets the shared error flag.
class Reader {
public:
    Reader(const BYTE* p, size_t n, bool& error) : m_p(p), m_n(n), m_error(error) {}
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_n - m_pos; }
    // Clamping keeps m_pos at or below m_n, so Left cannot wrap around.
    void Skip(size_t k) { m_pos += std::min(k, Left()); }
    // Not checked against the end, and neither is Float: the caller has to test Left first.
    BYTE Byte() { return m_p[m_pos++]; }

    // Little-endian base-128, at most 28 bits.
    uint32_t Unsigned() {
        // The bytes AC 02 give 44 + (2 << 7) = 300, provided another byte follows them. A fourth
        // byte ends the number even when its high bit is set.
        if (m_pos >= m_n) {
            m_error = true;
            return 0;
        }
        BYTE c = m_p[m_pos++];
        uint32_t v = c & 0x7F;
        if (c < 0x80) return v;
        for (int shift = 7; shift <= 21; shift += 7) {
            if (m_pos >= m_n) return v;
            BYTE d = m_p[m_pos++];
            if (m_pos == m_n) {  // a continuation cannot be the buffer's last byte
                m_error = true;
                return v;
            }
            v += (uint32_t)(d & 0x7F) << shift;
            if (d < 0x80) return v;
        }
        return v;
    }

    // A 15-bit word with up to two 7-bit continuations, zigzag encoded.
    int Signed() {
        if (m_pos + 1 >= m_n) {
            m_error = true;
            return 0;
        }
        // The low byte comes first, and bit 15 only says that a continuation follows. The first
        // continuation must be present; a missing second one just ends the number.
        uint32_t w = m_p[m_pos] | ((uint32_t)m_p[m_pos + 1] << 8);
        m_pos += 2;
        uint32_t v = w & 0x7FFF;
        if (w & 0x8000) {
            if (m_pos >= m_n) {
                m_error = true;
            } else {
                for (int shift = 15; shift <= 22; shift += 7) {
                    if (m_pos >= m_n) break;
                    BYTE d = m_p[m_pos++];
                    v += (uint32_t)(d & 0x7F) << shift;
                    if (d < 0x80) break;
                }
            }
        }
        // The lowest bit carries the sign: 6 gives 3 and 5 gives -3. With at most 29 bits read,
        // the result always fits an int.
        return (int)((v >> 1) ^ (0u - (v & 1)));
    }

    float Float() {
        uint32_t u = 0;
        // Assembling the value by shifts makes the stream's low-byte-first order independent of
        // the machine's own.
        for (int i = 0; i < 4; ++i) u |= (uint32_t)m_p[m_pos + i] << (8 * i);
        m_pos += 4;
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }

private:
    const BYTE* m_p;
    size_t m_n;
    size_t m_pos = 0;
    bool& m_error;
};

// Decides how many coordinate pairs ReadPath takes after a kind byte, so a wrong count here would
// shift every later node of the path. Kinds above 7 take one.
int PointsOfKind(int kind) {
    switch (kind) {
    case 1: case 2: case 5: case 6: return 2;
    case 3: case 7: return 3;
    default: return 1;
    }
}

CPath ReadPath(const std::vector<BYTE>& payload, bool& error) {
    Reader r(payload.data(), payload.size(), error);
    CPath path;
    path.nValue = (int)r.Unsigned();
    uint32_t count = r.Unsigned();
    path.nNodeCount = (int)count;
    int lastKind = 0;
    uint32_t read = 0;
    // Running out of bytes between two nodes ends the loop without an error, while a node cut off
    // inside its points sets the flag through Signed. A count of 5 with two nodes present leaves
    // four entries in nodes and 5 in nNodeCount.
    for (; read < count && r.Left() > 0; ++read) {
        CJieDian node;
        node.nKind = lastKind = r.Byte();
        for (int i = PointsOfKind(node.nKind); i > 0; --i) {
            Pt p;
            p.x = r.Signed();
            p.y = r.Signed();
            node.points.push_back(p);
        }
        path.nodes.push_back(std::move(node));
    }
    // Nodes past the payload's end carry no points and the kind of the node before them. Two of
    // them stand for any longer run: the ways they form and their effect on closing are the
    // same, and node lookups use the declared count.
    for (uint32_t i = read; i < count && i < read + 2; ++i) {
        CJieDian node;
        node.nKind = lastKind;
        path.nodes.push_back(std::move(node));
    }
    return path;
}

void ReadStream(const std::vector<BYTE>& s, CCharTemplate& t, bool& error) {
    if (s.size() < 37) {  // the 36-byte head and the end byte
        error = true;
        return;
    }
    auto int32At = [&](size_t at) {
        return (int)(s[at] | (s[at + 1] << 8) | (s[at + 2] << 16) | ((uint32_t)s[at + 3] << 24));
    };
    t.nHeadA = int32At(24);
    t.nHeadB = int32At(32);
    Reader r(s.data(), s.size(), error);
    r.Skip(36);
    // The end byte is left out of the loop but stays in the reader's range, so a continued number
    // that ends just before it is not taken for a truncated one. The size check above keeps the
    // subtraction from wrapping.
    while (r.Pos() < s.size() - 1) {
        if (s[r.Pos()] == 0) {
            r.Skip(1);
            continue;
        }
        uint32_t h = r.Unsigned();
        CCommand cmd;
        // The low bit tells whether a payload is absent: 12 is command 6 with a payload, 13 is
        // command 6 without one. Code 0 has no second number.
        cmd.nCode = (int)(h >> 1);
        cmd.bNoPayload = (h & 1) != 0;
        if (cmd.nCode > 0) {
            uint32_t e = r.Unsigned();
            cmd.nNumber = e;
            if (!cmd.bNoPayload) {
                // The length sits above the two lowest bits, so 40 means 10 bytes. It is cut to
                // what is left, which keeps the copy inside the stream.
                size_t len = std::min<size_t>(e >> 2, r.Left());
                cmd.payload.assign(s.begin() + (ptrdiff_t)r.Pos(), s.begin() + (ptrdiff_t)(r.Pos() + len));
                r.Skip(len);
            }
        }
        t.commands.push_back(std::move(cmd));
    }
}

// Signed numbers while two payload bytes remain; fewer than four is a damaged command.
bool ReadFour(const std::vector<BYTE>& payload, int v[4], bool& error) {
    Reader r(payload.data(), payload.size(), error);
    int n = 0;
    while (r.Left() >= 2) {
        int x = r.Signed();
        // Numbers after the fourth are read and dropped, but a damaged one among them still sets
        // the flag.
        if (n < 4) v[n] = x;
        ++n;
    }
    if (n < 4) error = true;
    return n >= 4;
}

// A direction's node index: base plus the offset truncated toward zero; an offset that is not
// a finite number of sane size points at no node.
int NodeIndex(BYTE base, double offset) {
    // Written as a negated test so that NaN, which fails every comparison, is caught too. The
    // limit keeps the conversion to int defined. Base 4 with offset 2.7 gives 6, and with -2.7
    // gives 2.
    if (!(std::fabs(offset) < 1e9)) return -1;
    return base + (int)offset;
}

// Command 6 opens a cell, and commands 1 and 3 act on the latest one, so they are errors before
// the first 6. If 3 or 46 is repeated, the last valid one wins. Unknown codes and commands with an
// empty payload are passed over.
void Execute(CCharTemplate& t, bool& error) {
    for (const CCommand& cmd : t.commands) {
        const std::vector<BYTE>& pl = cmd.payload;
        if (pl.empty()) continue;
        switch (cmd.nCode) {
        case 6: {
            if (pl.size() < 2) {
                error = true;
                break;
            }
            Reader r(pl.data(), pl.size(), error);
            int count = r.Byte();
            count |= r.Byte() << 8;
            CCell cell;
            for (int i = 0; i < count; ++i) {
                // One direction takes 1 + 4 + 1 + 4 bytes. This test is what permits the unchecked
                // Byte and Float calls below; on failure the cell is still added with the
                // directions read so far.
                if (r.Left() < 10) {
                    error = true;
                    break;
                }
                CDirection d;
                d.base1 = r.Byte();
                d.offset1 = r.Float();
                d.base2 = r.Byte();
                d.offset2 = r.Float();
                cell.directions.push_back(d);
            }
            t.cells.push_back(std::move(cell));
            break;
        }
        case 1:
            if (t.cells.empty()) {
                error = true;
                break;
            }
            t.cells.back().paths.push_back(ReadPath(pl, error));
            break;
        case 3: {
            int v[4];
            if (!ReadFour(pl, v, error)) break;
            if (t.cells.empty()) {
                error = true;
                break;
            }
            CCell& c = t.cells.back();
            c.x1 = v[0]; c.y1 = v[1]; c.x2 = v[2]; c.y2 = v[3];
            break;
        }
        case 46: {
            int v[4];
            if (!ReadFour(pl, v, error)) break;
            t.corner1 = {v[0], v[1]};
            t.corner2 = {v[2], v[3]};
            t.bHasBox = true;
            break;
        }
        default:
            break;
        }
    }
}

// The first pair is an upper-left corner and the second a lower-right one, with y still pointing
// up. A single point is passed as both.
void Grow(int& minX, int& maxY, int& maxX, int& minY, int x1, int y1, int x2, int y2) {
    minX = std::min(minX, x1);
    maxY = std::max(maxY, y1);
    maxX = std::max(maxX, x2);
    minY = std::min(minY, y2);
}

// Overwrites the relative offsets with absolute positions, so it must run exactly once and before
// Move.
void Measure(CCharTemplate& t) {
    t.minX = t.minY = kBig;
    t.maxX = t.maxY = -kBig;
    for (CCell& cell : t.cells) {
        cell.minX = cell.minY = kBig;
        cell.maxX = cell.maxY = -kBig;
        for (CPath& path : cell.paths) {
            path.minX = path.minY = kBig;
            path.maxX = path.maxY = -kBig;
            bool first = true;
            // Starts afresh for each path, whose first point is therefore absolute. The chain then
            // runs on across nodes: (10, 20) followed by the offset (5, -3) gives (15, 17).
            Pt prev;
            for (CJieDian& node : path.nodes) {
                for (Pt& p : node.points) {
                    if (!first) {
                        p.x = Add(p.x, prev.x);
                        p.y = Add(p.y, prev.y);
                    }
                    first = false;
                    prev = p;
                    Grow(path.minX, path.maxY, path.maxX, path.minY, p.x, p.y, p.x, p.y);
                }
            }
            Grow(cell.minX, cell.maxY, cell.maxX, cell.minY, path.minX, path.maxY, path.maxX, path.minY);
        }
        Grow(t.minX, t.maxY, t.maxX, t.minY, cell.minX, cell.maxY, cell.maxX, cell.minY);
    }
    // The final box covers both the outlines and the character box, so an outline that sticks out
    // gets no negative coordinates from Move.
    if (t.bHasBox) {
        t.minX = std::min(t.minX, t.corner1.x);
        t.maxY = std::max(t.maxY, t.corner1.y);
        t.maxX = std::max(t.maxX, t.corner2.x);
        t.minY = std::min(t.minY, t.corner2.y);
    } else {
        // No character box in the stream: the box of the outlines stands for it.
        t.corner1 = {t.minX, t.maxY};
        t.corner2 = {t.maxX, t.minY};
    }
    // With corner1 at (0, 100), minX -5 and maxY 110, the corner becomes (5, 10). This is the same
    // mapping that Move applies to the points.
    t.corner1 = {Sub(t.corner1.x, t.minX), Sub(t.maxY, t.corner1.y)};
    t.corner2 = {Sub(t.corner2.x, t.minX), Sub(t.maxY, t.corner2.y)};
    t.nWidth = Sub(t.maxX, t.minX);
    t.nHeight = Sub(t.maxY, t.minY);
}

void Move(CCharTemplate& t) {
    for (CCell& cell : t.cells) {
        for (CPath& path : cell.paths)
            for (CJieDian& node : path.nodes)
                for (Pt& p : node.points) p = {Sub(p.x, t.minX), Sub(t.maxY, p.y)};
        cell.x1 = Sub(cell.x1, t.minX);
        cell.y1 = Sub(t.maxY, cell.y1);
        cell.x2 = Sub(cell.x2, t.minX);
        cell.y2 = Sub(t.maxY, cell.y2);
    }
}

// The point that stands for a node: the first for kinds 0 and 2 (mod 4), the second for 1 and 3.
Pt NodePoint(const CJieDian& node, bool& error) {
    if (node.points.empty()) {
        error = true;
        return {};
    }
    int k = node.nKind & 3;
    if (k == 0 || k == 2) return node.points[0];
    // A kind such as 9 gets here with one point: PointsOfKind gives it one, but its low two bits
    // are 1.
    if (node.points.size() < 2) {
        error = true;
        return node.points[0];
    }
    return node.points[1];
}

// Node i of a path: real nodes, then the stand-ins for nodes past the payload end.
const CJieDian* NodeAt(const CPath& path, int i) {
    // Static, so the returned pointer outlives the call. It has no points, so NodePoint reports an
    // error for it.
    static const CJieDian empty;
    if (i < 0 || i >= path.nNodeCount) return nullptr;
    return (size_t)i < path.nodes.size() ? &path.nodes[(size_t)i] : &empty;
}

// An index outside the path adds nothing, so dirPoints can hold fewer than two points per
// direction and cannot be paired up by position. A cell with one path uses it for both ends.
void FindDirectionPoints(CCell& cell, bool& error) {
    if (cell.paths.empty()) return;
    const CPath& first = cell.paths.front();
    const CPath& last = cell.paths.back();
    for (const CDirection& d : cell.directions) {
        if (const CJieDian* n = NodeAt(first, NodeIndex(d.base1, d.offset1))) cell.dirPoints.push_back(NodePoint(*n, error));
        if (const CJieDian* n = NodeAt(last, NodeIndex(d.base2, d.offset2))) cell.dirPoints.push_back(NodePoint(*n, error));
    }
}

// Each round takes at least one node, so the loop ends. A run started by kind 0 or 4 takes in
// nodes whose low two bits are 0; one started by 2, 3, 6 or 7 takes in odd kinds.
void BuildWays(CPath& path, bool& error) {
    const std::vector<CJieDian>& nodes = path.nodes;
    auto addAll = [](CCavasWay& w, const CJieDian& n) { w.points.insert(w.points.end(), n.points.begin(), n.points.end()); };
    size_t i = 0;
    while (i < nodes.size()) {
        const int k = nodes[i].nKind;
        CCavasWay way;
        if (k == 0 || k == 4) {
            way.nKind = 4;
            addAll(way, nodes[i++]);
            while (i < nodes.size() && (nodes[i].nKind & 3) == 0) addAll(way, nodes[i++]);
        } else if (k == 1 || k == 5) {
            way.nKind = 5;
            addAll(way, nodes[i++]);
        } else if (k == 2 || k == 6 || k == 3) {
            way.nKind = k == 3 ? 5 : 2;
            addAll(way, nodes[i++]);
            while (i < nodes.size() && (nodes[i].nKind & 1)) addAll(way, nodes[i++]);
        } else if (k == 7) {
            way.nKind = 4;
            // Only one point per node is kept here, unlike the other branches, which copy all of a
            // node's points.
            way.points.push_back(NodePoint(nodes[i++], error));
            while (i < nodes.size() && (nodes[i].nKind & 1)) way.points.push_back(NodePoint(nodes[i++], error));
        } else {
            error = true;
            break;
        }
        path.ways.push_back(std::move(way));
    }
    // A path that starts inside a curve closes over its first node.
    if (path.ways.size() >= 2 && path.ways.front().nKind == 5) {
        addAll(path.ways.back(), nodes.front());
        path.ways.erase(path.ways.begin());
    }
}

// Seven points of a kind 2 way get 0, 3, 3, 2, 3, 3, 0, and five points of a kind 5 way get 0, 2,
// 2, 3, 0. n must be at least 1.
BYTE PointKind(int wayKind, size_t i, size_t n, bool& error) {
    switch (wayKind) {
    case 4: return 0;
    case 2:
        if (i == 0 || i == n - 1) return 0;
        return i % 3 != 0 ? 3 : 2;
    case 5:
        if (i == 0 || i == n - 1) return 0;
        return i <= 2 ? 2 : 3;
    default:
        error = true;
        return 0;
    }
}

}  // namespace

int BuildCharCells(const std::vector<BYTE>& stream, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2,
                   bool& error) {
    CCharTemplate t;
    ReadStream(stream, t, error);
    Execute(t, error);
    Measure(t);
    Move(t);
    for (CCell& cell : t.cells) FindDirectionPoints(cell, error);
    for (CCell& cell : t.cells)
        for (CPath& path : cell.paths) BuildWays(path, error);

    int appended = 0;
    for (const CCell& cell : t.cells) {
        if (cell.paths.empty()) continue;
        CCharCell out;
        bool complete = true;
        for (const CPath& path : cell.paths) {
            CCharPath cp;
            for (const CCavasWay& way : path.ways) {
                const size_t n = way.points.size();
                for (size_t i = 0; i < n; ++i)
                    cp.m_listPoint.AddTail(CTPoint(way.points[i].x, way.points[i].y, PointKind(way.nKind, i, n, error)));
            }
            // One path without points drops its whole cell, but does not by itself set the error
            // flag.
            if (cp.m_listPoint.IsEmpty()) complete = false;
            out.m_listPath.AddTail(cp);
        }
        if (!complete) continue;
        // Indexes are written for every direction, even -1 or out of range, so this list always
        // has two entries per direction while the point list may be shorter.
        for (const CDirection& d : cell.directions) {
            out.m_listDirIndex.AddTail(NodeIndex(d.base1, d.offset1));
            out.m_listDirIndex.AddTail(NodeIndex(d.base2, d.offset2));
        }
        for (const Pt& p : cell.dirPoints) out.m_listDirPoint.AddTail(POINT{p.x, p.y});
        cells.AddTail(out);
        ++appended;
    }
    // Written even when no cell was appended or the error flag is set.
    p1 = CPoint(t.corner1.x, t.corner1.y);
    p2 = CPoint(t.corner2.x, t.corner2.y);
    return appended;
}
