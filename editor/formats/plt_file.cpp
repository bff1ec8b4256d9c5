/*
 * Turns plotter text in two dialects, HPGL and DMPL, into a list of polylines and can draw them as
 * a small bitmap. LoadFile fetches the bytes; LoadBytes evens out the line ends, chooses the
 * dialect from the first characters and runs one of the two parsers. Each parser cuts the text
 * into commands and keeps pen, mode and position in a local STATE, while AppendPosition grows the
 * open polyline and FlushPolyline moves it to m_listPolyline. m_bBad is the shared stop signal:
 * once a drawn point is out of range the loops end and LoadBytes throws the whole drawing away.
 */
#include "formats/plt_file.h"

#include <climits>
#include <memory>

#include "formats/vector_common.h"
#include "quorith/arrows.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (IsBlank(s[a]) || s[a] == '\n' || s[a] == '\r')) ++a;
    while (b > a && (IsBlank(s[b - 1]) || s[b - 1] == '\n' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// Runs of separators yield no empty parts, so a result above 0 guarantees that parts[0] exists and
// has a character; both parsers rely on that.
int Split(const std::string& text, bool semicolons, std::vector<std::string>& parts)
{
    parts.clear();
    const std::string t = Trim(text);
    std::string cur;
    auto flush = [&]() {
        if (!cur.empty()) parts.push_back(cur);
        cur.clear();
    };
    for (char c : t) {
        if (IsBlank(c) || c == ',' || (semicolons && c == ';')) {
            flush();
            continue;
        }
        // A command written against its first number: PA100 is PA and 100.
        if (parts.empty() && !cur.empty() && IsLetter(cur[0]) && (IsDigit(c) || c == '+' || c == '-' || c == '.'))
            flush();
        cur += c;
    }
    // The last part has no separator after it, so it has to be flushed here.
    flush();
    return (int)parts.size();
}

bool IsCoordinatePart(const std::string& p)
{
    for (char c : p)
        if (!IsDigit(c) && c != '+' && c != '-') return false;
    return true;
}

}  // namespace

// Reads a sign and the digits after it and stops at anything else, so "12.7" gives 12 and a part
// without digits gives 0. Values outside int are clamped: "99999999999" gives 2147483647, and with
// a minus sign -2147483648.
long long g_PlotterNumber(const std::string& part)
{
    size_t i = 0;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
    long long v = 0;
    for (; i < part.size() && IsDigit(part[i]); ++i) {
        v = v * 10 + (part[i] - '0');
        // Capping at every digit keeps v * 10 from overflowing however long the number is. The cap
        // is INT_MAX + 1 so that the lowest int can still be reached once the sign is applied.
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return v;
}

CReadPlt::~CReadPlt() { Reset(); }

// The list holds untyped pointers and owns the polylines, so they are deleted through a cast to
// their real type. Clearing m_bBad matters as well, since a leftover mark would stop the next
// parse before its first command.
void CReadPlt::Reset()
{
    while (!m_listPolyline.IsEmpty()) delete static_cast<CPolyLine*>(m_listPolyline.RemoveHead());
    m_bBad = 0;
}

int CReadPlt::SplitHpglInstruction(const std::string& instruction, std::vector<std::string>& parts)
{
    return Split(instruction, true, parts);
}

int CReadPlt::SplitDmplToken(const std::string& token, std::vector<std::string>& parts)
{
    return Split(token, false, parts);
}

// Closes the open polyline, if there is one, and hands its ownership to the list. The next point
// drawn then starts a new polyline.
void CReadPlt::FlushPolyline(STATE& s)
{
    if (!s.building) return;
    if (s.building->m_listPoint.IsEmpty()) delete s.building;
    else m_listPolyline.AddTail(s.building);
    s.building = nullptr;
}

// Adds the current position to the open polyline, creating it when needed. The range test comes
// before the casts to int. It sees drawn points only, so a pen-up move may go beyond the limit as
// long as no line starts or ends there.
void CReadPlt::AppendPosition(STATE& s)
{
    // Beyond this the design units of the point would leave the design's range.
    const long long limit = (long long)(VECTOR_COORD_LIMIT / 100.0) * 4 + 3;
    if (s.x > limit || s.x < -limit || s.y > limit || s.y < -limit) {
        m_bBad = 1;
        return;
    }
    if (!s.building) s.building = new CPolyLine;
    // The y axis is flipped here, once for both dialects; STATE keeps the plotter's own direction.
    s.building->m_listPoint.AddTail(CPoint((int)s.x, (int)-s.y));
}

// Commands end at a semicolon or line feed. For example, "PU;PA0,0;PD100,0;PA100,100" gives one
// polyline (0,0), (100,0), (100,-100): the pen-up PA only moves, PD adds the start and its target,
// and the last PA extends the same line.
int CReadPlt::ParseHpgl(const std::string& text)
{
    if (text.empty()) return 0;
    STATE s;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < text.size() && !m_bBad) {
        size_t end = i;
        while (end < text.size() && text[end] != ';' && text[end] != '\n') ++end;
        const std::string instruction = text.substr(i, end - i);
        i = end + 1;
        if (!SplitHpglInstruction(instruction, parts)) continue;
        const std::string& cmd = parts[0];
        // A number left over without a partner is ignored.
        const size_t pairs = (parts.size() - 1) / 2;
        const bool drawing = cmd == "PD" || ((cmd == "PA" || cmd == "PR") && pairs > 0);
        // This must run before the command changes penDown, as it asks whether the pen was already
        // down. Commands other than a continued drawing, including unknown ones and a PA or PR
        // without coordinates, end the polyline.
        if (!(s.penDown && drawing)) FlushPolyline(s);
        auto pair = [&](size_t k, long long& x, long long& y) {
            x = g_PlotterNumber(parts[1 + 2 * k]);
            y = g_PlotterNumber(parts[2 + 2 * k]);
        };
        long long x = 0, y = 0;
        if (cmd == "PA" || cmd == "PR") {
            s.absolute = cmd == "PA";
            for (size_t k = 0; k < pairs && !m_bBad; ++k) {
                // With the pen down and no open polyline, the position before the move is the
                // line's first point. A PD without coordinates therefore adds nothing until a move
                // follows.
                if (s.penDown && !s.building) AppendPosition(s);
                pair(k, x, y);
                if (s.absolute) s.x = x, s.y = y;
                else s.x += x, s.y += y;
                if (s.penDown) AppendPosition(s);
            }
        } else if (cmd == "PU" || cmd == "PD") {
            s.penDown = cmd == "PD";
            for (size_t k = 0; k < pairs && !m_bBad; ++k) {
                if (s.penDown && !s.building) AppendPosition(s);
                pair(k, x, y);
                if (s.absolute) s.x = x, s.y = y;
                else s.x += x, s.y += y;
                if (s.penDown) AppendPosition(s);
            }
        }
    }
    // Also needed after m_bBad has ended the loop: the open polyline goes to the list, where Reset
    // can free it.
    FlushPolyline(s);
    return 1;
}

// Works in two passes: the text is cut into tokens whose extent depends on their first character,
// then the tokens are run like HPGL commands. Tokens of blanks or commas alone split into no parts
// and are skipped without ending a line.
int CReadPlt::ParseDmpl(const std::string& text)
{
    if (text.empty()) return 0;
    // Tokens first, by the first character of each.
    std::vector<std::string> tokens;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++i;
            continue;
        }
        std::string token(1, c);
        ++i;
        if (c == ' ' || c == ',' || c == 'A' || c == 'H' || c == 'O' || c == 'R') {
        } else if (c == ';' && i < n && text[i] == ':') {
            token += text[i++];
        } else if (c == 'E' && i < n && text[i] == 'C') {
            token += text[i++];
            if (i < n && text[i] != '\n') token += text[i++];
        } else if (c == 'L') {
            while (i < n && text[i] != '\n') {
                token += text[i++];
                if (token.back() == ',') break;
            }
        } else if (c == 'D' || c == 'F') {
            while (i < n && text[i] != '\n' && !IsLetter(text[i])) token += text[i++];
        } else if (c == 'U') {
            while (i < n && text[i] != '\n') {
                if (IsLetter(text[i])) {
                    if (text.compare(i, 6, "S(S10)") != 0) break;
                    // An embedded "S(S10)" block runs to the next code 4 and is dropped.
                    token += text[i++];
                    while (i < n && text[i] != '\x04') ++i;
                    if (i < n) ++i;
                    continue;
                }
                token += text[i++];
            }
        } else {
            while (i < n && text[i] != '\n' && text[i] != 'U' && text[i] != 'D') token += text[i++];
        }
        tokens.push_back(std::move(token));
    }

    STATE s;
    std::vector<std::string> parts;
    for (const std::string& token : tokens) {
        if (m_bBad) break;
        if (!SplitDmplToken(token, parts)) continue;
        bool continuation = true;
        for (const std::string& p : parts)
            if (!IsCoordinatePart(p)) continuation = false;
        // Bare coordinates repeat the last pen command, or U before there was one. After "D10,20",
        // a line "30,40" runs as D 30 40 and extends the same polyline.
        if (continuation) parts.insert(parts.begin(), std::string(1, s.lastPen ? s.lastPen : 'U'));
        // Taken only after the insertion above, which may move the strings and would leave an
        // earlier reference dangling.
        const std::string& cmd = parts[0];
        if (!(s.penDown && cmd == "D")) FlushPolyline(s);
        const size_t pairs = (parts.size() - 1) / 2;
        if (cmd == "A") {
            s.absolute = true;
        } else if (cmd == "R") {
            s.absolute = false;
        } else if (cmd == "U" || cmd == "D") {
            s.penDown = cmd == "D";
            s.lastPen = cmd[0];
            for (size_t k = 0; k < pairs && !m_bBad; ++k) {
                if (s.penDown && !s.building) AppendPosition(s);
                const long long x = g_PlotterNumber(parts[1 + 2 * k]), y = g_PlotterNumber(parts[2 + 2 * k]);
                // The offset built up by F applies to absolute x only. Relative moves start from
                // s.x, which F has already shifted.
                if (s.absolute) s.x = x + s.xOffset, s.y = y;
                else s.x += x, s.y += y;
                if (s.penDown) AppendPosition(s);
            }
        } else if (cmd == "F") {
            for (size_t k = 1; k < parts.size(); ++k) {
                s.xOffset += g_PlotterNumber(parts[k]);
                s.x += s.xOffset;
            }
        }
    }
    FlushPolyline(s);
    return 1;
}

// Starts from an empty list, so a failed load leaves no polylines, not even earlier ones. Text
// without a drawing command still counts as loaded, with an empty list.
int CReadPlt::LoadBytes(const char* data, size_t size)
{
    Reset();
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r') {
            text += '\n';
            // A CR LF pair becomes one line feed, and a lone CR becomes one too, so the parsers
            // need to know a single line end.
            if (i + 1 < size && data[i + 1] == '\n') ++i;
        } else {
            text += data[i];
        }
    }
    if (text.empty()) return 0;
    // The dialect by the first three characters that are not blanks or line feeds.
    std::string prefix;
    int seen = 0;
    for (size_t i = 0; i < text.size() && seen < 3; ++i) {
        const char c = text[i];
        if (c == '\n' || (IsBlank(c) && prefix.empty())) continue;
        prefix += c;
        if (!IsBlank(c)) ++seen;
    }
    prefix = Trim(prefix);
    int r = 0;
    try {
        // Only a leading ";:" selects DMPL; all other text is tried as HPGL.
        r = prefix.size() >= 2 && prefix.compare(0, 2, ";:") == 0 ? ParseDmpl(text) : ParseHpgl(text);
    } catch (const std::bad_alloc&) {
        r = 0;
    }
    if (!r || m_bBad) {
        Reset();
        return 0;
    }
    return 1;
}

int CReadPlt::LoadFile(const CString& path)
{
    std::vector<char> bytes;
    // An unreadable file returns before LoadBytes resets anything, so polylines from an earlier
    // load stay in place.
    if (!g_ReadVectorFile(path, bytes)) return 0;
    return LoadBytes(bytes.data(), bytes.size());
}

CBitmap* CReadPlt::CreatePreviewBitmap(CDC* dc, CRect rect)
{
    const int width = rect.Width(), height = rect.Height();
    if (m_listPolyline.IsEmpty() || width <= 0 || height <= 0) return nullptr;
    CRect frame;
    bool any = false;
    for (POSITION p = m_listPolyline.GetHeadPosition(); p;) {
        const CRect r = g_GetListBoundRect(static_cast<CPolyLine*>(m_listPolyline.GetNext(p))->m_listPoint);
        // The first rectangle is taken as it is, so that the initial value of frame does not enter
        // the union.
        if (!any) frame = r;
        else frame.UnionRect(frame, r);
        any = true;
    }
    auto bitmap = std::make_unique<CBitmap>();
    CDC mem;
    if (!bitmap->CreateCompatibleBitmap(dc, width, height) || !mem.CreateCompatibleDC(dc)) return nullptr;
    CBitmap* oldBitmap = mem.SelectObject(bitmap.get());
    mem.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = mem.SelectObject(&pen);
    for (POSITION p = m_listPolyline.GetHeadPosition(); p;) {
        CList<CPoint, CPoint> pts;
        // The fit works on a copy, leaving the loaded points in plotter units. All polylines are
        // fitted with the same frame, which keeps their positions relative to each other.
        pts.AddTail(&static_cast<CPolyLine*>(m_listPolyline.GetNext(p))->m_listPoint);
        // The fit reaches the box's far edges: one pixel less keeps them on the picture.
        g_FitPointsToBox(width - 1, height - 1, frame, pts);
        g_DrawPointPolyline(&mem, &pts);
    }
    // The old pen and bitmap go back first, because GDI objects should not be deleted, or passed
    // on to the caller, while still selected into a device context.
    mem.SelectObject(oldPen);
    mem.SelectObject(oldBitmap);
    mem.DeleteDC();
    return bitmap.release();
}
