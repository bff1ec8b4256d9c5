// Letters built in the centre-line mode: each outline of the glyph is the centre of a closed band as
// wide as the column. Where the glyph's strokes are narrower than that band (the stem of a "b", the
// notch between the bowls of a "B") the band's halves must meet in the middle: no stitch runs across
// the open middle of a counter and no needle point is struck again and again.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/letter.h"
#include "primitives/word.h"
#include "quorith/bezier.h"
#include "records/draw_para.h"

namespace {

struct Pt {
    double x, y;
};
typedef std::vector<Pt> Ring;

double SegDist(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = std::clamp(l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool Inside(const Ring& r, Pt p)
{
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].y > p.y) != (r[j].y > p.y) && p.x < (r[j].x - r[i].x) * (p.y - r[i].y) / (r[j].y - r[i].y) + r[i].x)
            in = !in;
    return in;
}

double EdgeDist(const Ring& r, Pt p)
{
    double d = 1e300;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) d = std::min(d, SegDist(p, r[j], r[i]));
    return d;
}

struct Built {
    std::vector<Ring> outlines;  // the glyph's outlines, the bands' centre lines
    std::vector<std::vector<Ring>> shapes;  // each band's outline rings, as the object draws them
    std::vector<CStitchPos> stitches;
    double halfWidth = 0;
};

Built Build(const wchar_t* text, int type = FILL_SATIN)
{
    QImage image(8, 8, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    DRAW_PARA dp;
    dp.pDC = &dc;
    CNrvStyle style;
    style.m_DefLetterPara.m_nFontType = 1;
    style.m_DefLetterPara.m_strFont = L"DejaVu Sans";
    style.m_DefLetterPara.m_nBaseline = LETTER_BASELINE_FIXED;
    style.m_DefLetterPara.m_nFillType = 1;  // centre lines
    style.m_DefLetterPara.m_nHeight = 1200;
    style.m_DefFillType.m_nStitchType = type;
    CList<CTPoint, CTPoint> baseline;
    baseline.AddTail(CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN, TPOINT_CORNER));
    baseline.AddTail(CTPoint(DESIGN_ORIGIN + 100000, DESIGN_ORIGIN, TPOINT_CORNER));
    auto* letter = new CNrvPLetter(&dp, &style, CString(text), baseline);
    RECT rc;
    style.InsertObject(&rc, letter, 0);
    if (!letter->GetStitchCount()) letter->GenerateStitchesForCommand();
    Built b;
    for (POSITION p = letter->GetFirstStitchPosition(); p;) {
        CStitchPos s;
        letter->GetNextStitch(s, p);
        b.stitches.push_back(s);
    }
    for (POSITION p = letter->GetCharacters().GetHeadPosition(); p;) {
        CNrvPWord* c = letter->GetCharacters().GetNext(p);
        for (POSITION q = c->GetParts().GetHeadPosition(); q;) {
            auto* band = dynamic_cast<CNrvPCentric*>(c->GetParts().GetNext(q));
            if (!band) continue;
            CList<CTPoint, CTPoint> centre = band->GetCentreLine(), flat;
            g_TBCurveToLine(centre, flat, 1);
            Ring r;
            for (POSITION k = flat.GetHeadPosition(); k;) {
                const CTPoint& t = flat.GetNext(k);
                r.push_back({(double)t.x, (double)t.y});
            }
            if (r.size() >= 3) b.outlines.push_back(r);
            CObList lines;
            band->GetOutlinePolylines(lines, 0, 0);
            std::vector<Ring> shape;
            while (!lines.IsEmpty()) {
                CObject* o = lines.RemoveHead();
                if (auto* line = dynamic_cast<CComplexline*>(o)) {
                    Ring ring;
                    for (POSITION k = line->m_listPoint.GetHeadPosition(); k;) {
                        const CTPoint& t = line->m_listPoint.GetNext(k);
                        ring.push_back({(double)t.x, (double)t.y});
                    }
                    if (ring.size() >= 3) shape.push_back(ring);
                }
                delete o;
            }
            b.shapes.push_back(shape);
            CStitchFillType fill;
            band->GetFillType(fill);
            b.halfWidth = fill.m_InputCenterC.m_nWidth * 10.0 / 2;
        }
    }
    return b;
}

bool Sewn(const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; }

// Sewn needle points with more than three others within 0.1 mm.
int Crowded(const std::vector<CStitchPos>& st)
{
    int crowded = 0;
    for (size_t i = 0; i < st.size(); ++i) {
        if (!Sewn(st[i])) continue;
        int near = 0;
        for (size_t k = 0; k < st.size(); ++k)
            if (k != i && Sewn(st[k]) && std::hypot(st[k].x - st[i].x, st[k].y - st[i].y) <= 100) ++near;
        crowded += near > 3;
    }
    return crowded;
}

}  // namespace

TEST(LetterCentreLine, NarrowStrokesKeepTheBandsHalvesApart)
{
    for (const wchar_t* text : {L"B", L"b"}) {
        const Built b = Build(text);
        SCOPED_TRACE(std::string(1, (char)*text));
        ASSERT_FALSE(b.stitches.empty());
        ASSERT_GT(b.halfWidth, 0);
        // The counters: outlines inside another. Their middle, farther from their outline than
        // half a band (and a little more), is left open by every band.
        std::vector<const Ring*> counters;
        for (const Ring& r : b.outlines)
            for (const Ring& other : b.outlines)
                if (&r != &other && Inside(other, r[0])) counters.push_back(&r);
        ASSERT_EQ(counters.size(), *text == L'B' ? 2u : 1u);
        const double open = b.halfWidth + 100;

        int across = 0, crowded = 0;
        double longest = 0;
        for (size_t i = 0; i < b.stitches.size(); ++i) {
            if (!Sewn(b.stitches[i])) continue;
            const Pt q{(double)b.stitches[i].x, (double)b.stitches[i].y};
            int near = 0;
            for (size_t k = 0; k < b.stitches.size(); ++k)
                if (k != i && Sewn(b.stitches[k]) && std::hypot(b.stitches[k].x - q.x, b.stitches[k].y - q.y) <= 100) ++near;
            crowded += near > 3;
            if (i == 0 || !Sewn(b.stitches[i - 1])) continue;
            const Pt p{(double)b.stitches[i - 1].x, (double)b.stitches[i - 1].y};
            const double len = std::hypot(q.x - p.x, q.y - p.y);
            longest = std::max(longest, len);
            const int steps = (int)std::ceil(len / 50);
            bool crosses = false;
            for (int k = 1; k < steps && !crosses; ++k) {
                const Pt s{p.x + (q.x - p.x) * k / steps, p.y + (q.y - p.y) * k / steps};
                for (const Ring* c : counters)
                    if (Inside(*c, s) && EdgeDist(*c, s) > open) crosses = true;
            }
            across += crosses;
        }
        EXPECT_EQ(across, 0);
        EXPECT_EQ(crowded, 0);
        // A row spans the band; across a corner's mitre about one and a half times that.
        EXPECT_LT(longest, 2 * b.halfWidth * 1.6);
    }
}

// Where a counter's inner side ends in a tight point (the tip of the "&" counter, the inner corners
// of the "b"), the rows fan out from that point; the kinds that sew each row's end there once or
// twice spread those ends along their rows rather than punch the point again and again.
TEST(LetterCentreLine, RowsFanningFromACountersTipSpreadTheirEnds)
{
    const struct {
        const wchar_t* text;
        int type;
    } cases[] = {{L"&", FILL_ECHAR}, {L"&", FILL_LINE}, {L"b", FILL_ECHAR}, {L"B", FILL_LINE}, {L"&", FILL_TEXTURE}};
    for (const auto& c : cases) {
        const Built b = Build(c.text, c.type);
        SCOPED_TRACE(std::string(1, (char)*c.text) + " type " + std::to_string(c.type));
        ASSERT_FALSE(b.stitches.empty());
        EXPECT_EQ(Crowded(b.stitches), 0);
    }
}

// A band's outline is the ground it covers: where the band narrows away along a stem thinner than
// itself, the middle of a counter wider than the band stays outside every band's outline.
TEST(LetterCentreLine, ABandsOutlineLeavesTheCounterItRunsRoundOpen)
{
    for (const wchar_t* text : {L"Bobo"}) {
        const Built b = Build(text);
        SCOPED_TRACE(std::string(text, text + std::wcslen(text)));
        ASSERT_EQ(b.shapes.size(), b.outlines.size());
        int counters = 0;
        for (const Ring& r : b.outlines) {
            bool nested = false;
            for (const Ring& other : b.outlines) nested = nested || (&r != &other && Inside(other, r[0]));
            if (!nested) continue;
            ++counters;
            // The counter's middle: its centroid, the round counters of these glyphs hold it.
            Pt mid{0, 0};
            for (const Pt& q : r) mid = {mid.x + q.x / r.size(), mid.y + q.y / r.size()};
            ASSERT_TRUE(Inside(r, mid));
            if (EdgeDist(r, mid) < b.halfWidth + 10) continue;  // the band's halves meet over it
            for (size_t k = 0; k < b.shapes.size(); ++k) {
                ASSERT_FALSE(b.shapes[k].empty()) << "band " << k;
                bool in = false;  // even-odd over the band's rings
                for (const Ring& ring : b.shapes[k]) in = in != Inside(ring, mid);
                EXPECT_FALSE(in) << "band " << k;
            }
        }
        EXPECT_GT(counters, 0);
        // And the ground the band does cover is inside: points 0.8 of the half-width to either side
        // of the line, in the middle of each of its segments.
        for (size_t k = 0; k < b.shapes.size(); ++k) {
            const Ring& line = b.outlines[k];
            int out = 0;
            for (size_t i = 0, j = line.size() - 1; i < line.size(); j = i++) {
                const double dx = line[i].x - line[j].x, dy = line[i].y - line[j].y, len = std::hypot(dx, dy);
                if (len < 1) continue;
                for (double side : {-0.8, 0.8}) {
                    const Pt q{(line[i].x + line[j].x) / 2 - dy / len * side * b.halfWidth,
                               (line[i].y + line[j].y) / 2 + dx / len * side * b.halfWidth};
                    bool in = false;
                    for (const Ring& ring : b.shapes[k]) in = in != Inside(ring, q);
                    out += !in;
                }
            }
            EXPECT_EQ(out, 0) << "band " << k;
        }
    }
}
