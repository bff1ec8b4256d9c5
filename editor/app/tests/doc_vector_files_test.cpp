#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <locale>
#include <set>
#include <string>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "afxpath.h"
#include "app/nrvembdoc.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/group_curve.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "formats/tests/random_bytes.h"
#include "app/tests/started_frame.h"

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class VectorFiles : public frametest::DesignFileTest {};

std::vector<CNrvPrimitive*> Objects(CNrvStyle* s)
{
    std::vector<CNrvPrimitive*> v;
    for (POSITION p = s->m_listObject.GetHeadPosition(); p;) v.push_back(static_cast<CNrvPrimitive*>(s->m_listObject.GetNext(p)));
    return v;
}

CRect Bounds(CNrvStyle* s)
{
    CRect all(0, 0, 0, 0);
    bool any = false;
    for (CNrvPrimitive* o : Objects(s)) {
        CRect r;
        o->GetBounds(r);
        if (!any) all = r;
        else all.UnionRect(all, r);
        any = true;
    }
    return all;
}

void ExpectCentred(CNrvStyle* s)
{
    const CRect b = Bounds(s);
    EXPECT_NEAR((b.left + b.right) / 2.0, 6000000.0, 1.0);
    EXPECT_NEAR((b.top + b.bottom) / 2.0, 6000000.0, 1.0);
    for (CNrvPrimitive* o : Objects(s)) EXPECT_FALSE(o->IsSelected());
}

const char kDxf[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n2\n"
    "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"
    "0\nCIRCLE\n10\n5\n20\n5\n40\n2\n"
    "0\nELLIPSE\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n"
    "0\nARC\n10\n0\n20\n0\n40\n1\n50\n350\n51\n10\n"
    "0\nENDSEC\n0\nEOF\n";

// Little-endian values, as metafiles store them.
struct Le {
    QByteArray b;
    Le& u16(unsigned v)
    {
        for (int k = 0; k < 2; ++k) b.append((char)(v >> (8 * k)));
        return *this;
    }
    Le& u32(unsigned v)
    {
        for (int k = 0; k < 4; ++k) b.append((char)(v >> (8 * k)));
        return *this;
    }
};

// An enhanced metafile: the 88-byte header (type 1, its size, the " EMF" signature at 40, the
// file's size at 48 and the records it promises at 52), a pen of 0x0000FF, a brush of 0x00FF00,
// a polygon and a polyline, and the end-of-file record (type 14) unless left out.
QByteArray Emf(unsigned promised = 6, bool end = true)
{
    Le e;
    e.u32(1).u32(88);
    for (int k = 0; k < 8; ++k) e.u32(0);
    e.u32(0x464D4520).u32(0x10000).u32(88 + 28 + 24 + 40 + 44 + 20).u32(promised);
    for (int k = 0; k < 8; ++k) e.u32(0);
    e.u32(38).u32(28).u32(1).u32(0).u32(1).u32(0).u32(0x0000FF);
    e.u32(39).u32(24).u32(2).u32(0).u32(0x00FF00).u32(0);
    e.u32(86).u32(40).u32(0).u32(0).u32(0).u32(0).u32(3).u32(0).u32(10).u32(10 << 16 | 10);
    e.u32(90).u32(44).u32(0).u32(0).u32(0).u32(0).u32(1).u32(2).u32(2).u32(5 << 16).u32(5 << 16 | 10);
    if (end) e.u32(14).u32(20).u32(0).u32(16).u32(20);
    return e.b;
}

// A placeable metafile: its 22-byte head (key, box 0,0-2000,1000), the 18-byte file head, one
// triangle (record size in words, function 0x0324) and the end record (3 words, function 0)
// unless left out.
QByteArray Wmf(bool end = true)
{
    Le w;
    w.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(2000).u16(1000).u16(1440).u32(0).u16(0);
    w.u16(1).u16(9).u16(0x300).u32(0).u16(2).u32(0).u16(0);
    w.u32(4 + 2 * 3).u16(0x0324).u16(3).u16(0).u16(0).u16(40).u16(0).u16(40).u16(40);
    if (end) w.u32(3).u16(0);
    return w.b;
}

// A five-pointed star (16-bit polygon), a square polyline that comes back to its start (16-bit
// polyline) and a line (move to, line to), drawn after a pen and a brush: as an enhanced metafile
// and as a placeable one.
const std::pair<int, int> kStar[] = {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91},
                                     {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}};
const std::pair<int, int> kSquare[] = {{0, 100}, {40, 100}, {40, 140}, {0, 140}, {0, 100}};

QByteArray StarSquareLineEmf()
{
    Le r;
    r.u32(38).u32(28).u32(0).u32(1).u32(0).u32(0).u32(0x000080);  // pen
    r.u32(39).u32(24).u32(1).u32(0).u32(0x00FFFF).u32(0);  // brush
    r.u32(86).u32(28 + 4 * 10);
    for (int k = 0; k < 4; ++k) r.u32(0);
    r.u32(10);
    for (auto p : kStar) r.u16(p.first).u16(p.second);
    r.u32(87).u32(28 + 4 * 5);
    for (int k = 0; k < 4; ++k) r.u32(0);
    r.u32(5);
    for (auto p : kSquare) r.u16(p.first).u16(p.second);
    r.u32(27).u32(16).u32(60).u32(100);  // move to
    r.u32(54).u32(16).u32(120).u32(140);  // line to
    Le e;
    e.u32(1).u32(88);
    for (int k = 0; k < 8; ++k) e.u32(0);
    e.u32(0x464D4520).u32(0x10000).u32(88 + r.b.size() + 20).u32(8);
    for (int k = 0; k < 8; ++k) e.u32(0);
    e.b += r.b;
    e.u32(14).u32(20).u32(0).u32(16).u32(20);
    return e.b;
}

QByteArray StarSquareLineWmf()
{
    Le w;
    w.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(200).u16(200).u16(1440).u32(0).u16(0);
    w.u16(1).u16(9).u16(0x300).u32(0).u16(2).u32(0).u16(0);
    w.u32(8).u16(0x02FA).u16(0).u16(1).u16(0).u32(0x000080);  // pen: style, width, colour
    w.u32(7).u16(0x02FC).u16(0).u32(0x00FFFF).u16(0);          // brush: style, colour, hatch
    w.u32(4 + 2 * 10).u16(0x0324).u16(10);                      // polygon
    for (auto p : kStar) w.u16(p.first).u16(p.second);
    w.u32(4 + 2 * 5).u16(0x0325).u16(5);                        // polyline
    for (auto p : kSquare) w.u16(p.first).u16(p.second);
    w.u32(5).u16(0x0214).u16(100).u16(60);   // move to: y, x
    w.u32(5).u16(0x0213).u16(140).u16(120);  // line to: y, x
    w.u32(3).u16(0);
    return w.b;
}

// A drawing of n lines, each "0 LINE" group followed by its end points, after the groups given.
QByteArray ManyLines(int n, const QByteArray& before = QByteArray())
{
    QByteArray d("0\nSECTION\n2\nENTITIES\n" + before);
    for (int i = 0; i < n; ++i)
        d += "0\nLINE\n8\n0\n10\n" + QByteArray::number(i) + "\n20\n0\n11\n" + QByteArray::number(i) + "\n21\n5\n";
    return d + "0\nENDSEC\n0\nEOF\n";
}

// Everything a DXF drawing holds that the tests look at.
struct DxfSeen : DL_CreationAdapter {
    std::set<std::string> layers, blocks, linetypes;
    std::vector<DL_LineData> lines;
    std::vector<std::string> lineLayers;
    void addLayer(const DL_LayerData& d) override { layers.insert(d.name); }
    void addBlock(const DL_BlockData& d) override { blocks.insert(d.name); }
    void addLinetype(const DL_LinetypeData& d) override { linetypes.insert(d.name); }
    void addLine(const DL_LineData& d) override
    {
        lines.push_back(d);
        lineLayers.push_back(getAttributes().getLayer());
    }
};

}  // namespace

TEST_F(VectorFiles, DxfOpensThroughTheDispatchCentredWithVectorsShown)
{
    g_bShapeOperateMode = 0;
    CNrvEmbDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("drawing.DXF", kDxf)));
    EXPECT_EQ(Messages(), 0u);
    EXPECT_EQ(doc.m_nLoadKind, CNrvEmbDoc::LOAD_VECTOR_FILE);
    CNrvStyle* s = doc.GetStyle();
    EXPECT_EQ(s->m_bShowVector, 1);
    const std::vector<CNrvPrimitive*> objs = Objects(s);
    ASSERT_EQ(objs.size(), 5u);
    const bool closed[] = {false, true, true, true, false};
    for (size_t k = 0; k < objs.size(); ++k) {
        EXPECT_EQ(DYNAMIC_DOWNCAST(CNrvPCloseCurve, objs[k]) != nullptr, closed[k]) << k;
        EXPECT_EQ(DYNAMIC_DOWNCAST(CNrvPOpenCurve, objs[k]) != nullptr, !closed[k]) << k;
    }
    ExpectCentred(s);
}

TEST_F(VectorFiles, DxfExportHoldsTheFrameAndEveryVectorObjectsLines)
{
    CNrvEmbDoc doc;
    CNrvStyle* s = doc.GetStyle();
    CList<CTPoint, CTPoint> square, path;
    for (CTPoint p : {CTPoint(0, 0), CTPoint(4000, 0), CTPoint(4000, 4000), CTPoint(0, 4000)}) square.AddTail(p);
    for (CTPoint p : {CTPoint(1500, 2500), CTPoint(2500, 2750), CTPoint(3000, 3500)}) path.AddTail(p);
    s->AddCurveFromPoints(square, 1);
    s->AddCurveFromPoints(path, 0);

    ASSERT_TRUE(doc.OnSaveDocument(C(Path("out.dxf"))));
    DxfSeen seen;
    DL_Dxf dxf;
    ASSERT_TRUE(dxf.in(Path("out.dxf").toStdString(), &seen));
    EXPECT_EQ(seen.layers, (std::set<std::string>{"0", "mainlayer", "anotherlayer"}));
    for (const char* b : {"*Model_Space", "*Paper_Space", "*Paper_Space0", "myblock1", "myblock2"})
        EXPECT_TRUE(seen.blocks.count(b)) << b;
    EXPECT_TRUE(seen.linetypes.count("CONTINUOUS"));
    // Four sides of the square and two segments of the path, in drawing units.
    ASSERT_EQ(seen.lines.size(), 6u);
    for (const std::string& l : seen.lineLayers) EXPECT_EQ(l, "mainlayer");
    EXPECT_DOUBLE_EQ(seen.lines[0].x1, 0.0);
    EXPECT_DOUBLE_EQ(seen.lines[0].x2, 4.0);
    EXPECT_DOUBLE_EQ(seen.lines[4].x1, 1.5);
    EXPECT_DOUBLE_EQ(seen.lines[4].y1, 2.5);
    EXPECT_DOUBLE_EQ(seen.lines[5].x2, 3.0);
    const QByteArray text = ReadAll(Path("out.dxf"));
    for (const char* part : {"BYBLOCK", "BYLAYER", "CONTINUOUS", "HEADER", "TABLES", "VPORT", "STYLE", "APPID", "DIMSTYLE", "BLOCK_RECORD", "BLOCKS",
                             "ENTITIES", "OBJECTS", "AC1015"})
        EXPECT_TRUE(text.contains(part)) << part;
    EXPECT_TRUE(text.trimmed().endsWith("EOF"));

    // A write that fails keeps what was there.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("keep.dxf/inner")));
    EXPECT_FALSE(doc.OnSaveDocument(C(Path("keep.dxf"))));
    EXPECT_TRUE(QDir(Path("keep.dxf/inner")).exists());
    EXPECT_FALSE(doc.OnSaveDocument(C(Path("no/such/folder/x.dxf"))));
}

TEST_F(VectorFiles, DxfUnderACommaDecimalLocaleStaysWithPointsAndReadsBackEqual)
{
    CNrvEmbDoc doc;
    CList<CTPoint, CTPoint> path;
    for (CTPoint p : {CTPoint(6000250, 6000500), CTPoint(6001125, 5999875), CTPoint(6003333, 6000001)})
        path.AddTail(p);
    doc.GetStyle()->AddCurveFromPoints(path, 0);

    const std::locale old = std::locale();
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    bool german = true;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        german = false;
    }
    ASSERT_TRUE(german) << "the de_DE.UTF-8 locale is missing (locales-all)";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    EXPECT_STREQ(buffer, "1,5");  // the locale really writes commas

    const bool saved = doc.OnSaveDocument(C(Path("comma.dxf")));
    CNrvEmbDoc back;
    const BOOL opened = back.OnOpenDocument(C(Path("comma.dxf")));
    std::locale::global(old);
    std::setlocale(LC_ALL, oldC.c_str());

    ASSERT_TRUE(saved);
    ASSERT_TRUE(opened);
    const QByteArray text = ReadAll(Path("comma.dxf"));
    EXPECT_FALSE(text.contains(',')) << "a decimal comma in the file";
    CNrvEmbDoc plain;
    ASSERT_TRUE(plain.OnOpenDocument(C(Path("comma.dxf"))));
    const auto a = Objects(back.GetStyle()), b = Objects(plain.GetStyle());
    ASSERT_EQ(a.size(), 2u);  // the two segments come back as lines
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        CList<CTPoint, CTPoint> pa, pb;
        int ca = 0, cb = 0;
        a[k]->GetControlPoints(pa, ca);
        b[k]->GetControlPoints(pb, cb);
        ASSERT_EQ(pa.GetCount(), pb.GetCount());
        for (POSITION p = pa.GetHeadPosition(), q = pb.GetHeadPosition(); p;) EXPECT_EQ(pa.GetNext(p), pb.GetNext(q));
    }
}

TEST_F(VectorFiles, PltAndMetafilesOpenThroughTheDispatch)
{
    {
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write("a.plt", "IN;SP1;PU100,100;PD200,100,200,200;PU0,0;PD40,0,40,40,0,40,0,0;")));
        EXPECT_EQ(doc.m_nLoadKind, CNrvEmbDoc::LOAD_VECTOR_FILE);
        const auto objs = Objects(doc.GetStyle());
        ASSERT_EQ(objs.size(), 2u);
        EXPECT_TRUE(DYNAMIC_DOWNCAST(CNrvPOpenCurve, objs[0]));
        // The square repeats its start: closed, four corners.
        ASSERT_TRUE(DYNAMIC_DOWNCAST(CNrvPCloseCurve, objs[1]));
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        objs[1]->GetControlPoints(pts, closed);
        EXPECT_EQ(pts.GetCount(), 4);
        // 100 plotter units are 2500 design units.
        CList<CTPoint, CTPoint> run;
        objs[0]->GetControlPoints(run, closed);
        ASSERT_EQ(run.GetCount(), 3);
        EXPECT_EQ(run.GetTail().x - run.GetHead().x, 2500);
        EXPECT_EQ(run.GetTail().y - run.GetHead().y, -2500);
        ExpectCentred(doc.GetStyle());
        EXPECT_EQ(Messages(), 0u);
    }
    {
        CNrvEmbDoc doc;
        doc.GetStyle()->m_vpCurrent.m_nLineWidth = 7;
        ASSERT_TRUE(doc.OnOpenDocument(Write("m.emf", Emf())));
        EXPECT_EQ(doc.m_nLoadKind, CNrvEmbDoc::LOAD_VECTOR_FILE);
        const auto objs = Objects(doc.GetStyle());
        ASSERT_EQ(objs.size(), 2u);
        ASSERT_TRUE(DYNAMIC_DOWNCAST(CNrvPCloseCurve, objs[0]));
        CVectorPara para;
        objs[0]->GetVectorPara(para);
        EXPECT_EQ(para.m_nFillType, 1);
        EXPECT_EQ(para.m_clrLine, 0x0000FFu);
        EXPECT_EQ(para.m_clrFill, 0x00FF00u);
        EXPECT_EQ(para.m_nLineWidth, 7);
        // The polyline keeps the design's vector parameters, not the pen.
        ASSERT_TRUE(DYNAMIC_DOWNCAST(CNrvPOpenCurve, objs[1]));
        objs[1]->GetVectorPara(para);
        EXPECT_EQ(para.m_clrLine, doc.GetStyle()->m_vpCurrent.m_clrLine);
        ExpectCentred(doc.GetStyle());
        EXPECT_EQ(Messages(), 0u);
    }
}

// Every shape of a metafile arrives: the star filled in its colours, the square polyline and
// the line as open curves, in drawing order.
TEST_F(VectorFiles, MetafilePolygonsPolylinesAndLinesAllOpen)
{
    for (const auto& [name, bytes] : {std::pair<const char*, QByteArray>{"shapes.emf", StarSquareLineEmf()},
                                      std::pair<const char*, QByteArray>{"shapes.wmf", StarSquareLineWmf()}}) {
        SCOPED_TRACE(name);
        CNrvEmbDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Write(name, bytes)));
        EXPECT_EQ(Messages(), 0u);
        const auto objs = Objects(doc.GetStyle());
        ASSERT_EQ(objs.size(), 3u);
        ASSERT_TRUE(DYNAMIC_DOWNCAST(CNrvPCloseCurve, objs[0]));
        CVectorPara para;
        objs[0]->GetVectorPara(para);
        EXPECT_EQ(para.m_clrLine, 0x000080u);
        EXPECT_EQ(para.m_clrFill, 0x00FFFFu);
        const int counts[] = {10, 5, 2};
        for (size_t k = 0; k < objs.size(); ++k) {
            if (k > 0) EXPECT_TRUE(DYNAMIC_DOWNCAST(CNrvPOpenCurve, objs[k])) << k;
            CList<CTPoint, CTPoint> pts;
            int closed = 0;
            objs[k]->GetControlPoints(pts, closed);
            EXPECT_EQ(pts.GetCount(), counts[k]) << k;
        }
        // The line runs 60 by 40 logical units, 100 design units each.
        CList<CTPoint, CTPoint> line;
        int closed = 0;
        objs[2]->GetControlPoints(line, closed);
        ASSERT_EQ(line.GetCount(), 2);
        EXPECT_EQ(line.GetTail().x - line.GetHead().x, 6000);
        EXPECT_EQ(line.GetTail().y - line.GetHead().y, 4000);
        ExpectCentred(doc.GetStyle());
    }
}

TEST_F(VectorFiles, RefusedFilesSayItOnceAndAddNothing)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"far.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n5000000\n21\n0\n0\nENDSEC\n0\nEOF\n"},
        {"empty.plt", ""},
        {"far.plt", "PD0,0,99999999,0;"},
        {"plain.wmf", QByteArray(64, '\0')},
        {"bad.emf", QByteArray("not a metafile at all, not even close to one; really not a metafile")},
        {"missing.dxf", QByteArray()},
        // dxflib's group loop never ended on these: random bytes, a line longer than it reads, a
        // group code that is no number.
        {"random.dxf", RandomBytes(8000)},
        {"long.dxf", "0\nSECTION\n2\nENTITIES\n999\n" + QByteArray(2000, 'x') + "\n0\nENDSEC\n0\nEOF\n"},
        {"crlong.dxf", QByteArray("0\rSECTION\r2\rENTITIES\r").repeated(80)},
        {"code.dxf", "0\nSECTION\n2\nENTITIES\nten\nLINE\n0\nENDSEC\n0\nEOF\n"},
        // The shortest comment lines the library cannot read: 1,024 characters, or 1,023 and a
        // carriage return before the line feed.
        {"long1024.dxf", ManyLines(1, "999\n" + QByteArray(1024, 'x') + "\n")},
        {"crlong1023.dxf", ManyLines(1, "999\n" + QByteArray(1023, 'x') + "\n").replace("\n", "\r\n")},
        // Drawings that end before their end marker, or whose records run past the file.
        {"empty.dxf", QByteArray()},
        {"cut40.dxf", ManyLines(1000).left(ManyLines(1000).size() * 4 / 10)},
        {"cut20000.dxf", ManyLines(1000).left(20000)},
        {"inline.dxf", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n")},
        {"cut.emf", Emf(6, false)},
        {"promised.emf", Emf(9)},
        {"promised1.emf", Emf(7)},  // one record fewer than the header promises
        {"cut.wmf", Wmf(false)},
        {"random.plt", RandomBytes(8000)},
    };
    for (const auto& c : cases) {
        g_DialogSeam().m_shownTexts.clear();
        CNrvEmbDoc doc;
        const CString path = std::string(c.name) == "missing.dxf" ? C(Path("none/missing.dxf")) : Write(c.name, c.bytes);
        EXPECT_FALSE(doc.OnOpenDocument(path)) << c.name;
        EXPECT_TRUE(doc.GetStyle()->m_listObject.IsEmpty()) << c.name;
        ASSERT_EQ(Messages(), 1u) << c.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834)) << c.name;
    }
}

// The drawings of the cases above made whole open without a word: comment lines just short of
// the bound, text after the end marker, the metafiles with their end records.
TEST_F(VectorFiles, WholeDrawingsNearTheRefusedOnesOpen)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int objects;
    } cases[] = {
        {"long1022.dxf", ManyLines(1, "999\n" + QByteArray(1022, 'x') + "\n"), 1},
        {"long1023.dxf", ManyLines(1, "999\n" + QByteArray(1023, 'x') + "\n"), 1},
        {"crlong1022.dxf", ManyLines(1, "999\n" + QByteArray(1022, 'x') + "\n").replace("\n", "\r\n"), 1},
        {"after.dxf", ManyLines(3) + "\nwritten by a program after the end\n", 3},
        {"many.dxf", ManyLines(1000), 1000},
        {"whole.emf", Emf(), 2},
        {"whole.wmf", Wmf(), 1},
    };
    for (const auto& c : cases) {
        g_DialogSeam().m_shownTexts.clear();
        CNrvEmbDoc doc;
        EXPECT_TRUE(doc.OnOpenDocument(Write(c.name, c.bytes))) << c.name;
        EXPECT_EQ(doc.GetStyle()->m_listObject.GetCount(), c.objects) << c.name;
        EXPECT_EQ(Messages(), 0u) << c.name;
    }
}

namespace {

QByteArray SvgFile(const char* body, const char* root = "width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"")
{
    return QByteArray("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" ") + root + ">" + body +
           "</svg>";
}

}  // namespace

TEST_F(VectorFiles, SvgSquareOfTenMillimetresIsOneCentredGroupCurve)
{
    g_bShapeOperateMode = 1;
    CNrvEmbDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(
        Write("square.SVG", SvgFile("<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"#ff0000\" stroke=\"#0000ff\"/>"))));
    // The drawing's own curves are kept: the automatic curve mode is off after the import.
    EXPECT_EQ(g_bShapeOperateMode, 0);
    EXPECT_EQ(doc.m_nLoadKind, CNrvEmbDoc::LOAD_VECTOR_FILE);
    EXPECT_EQ(doc.GetStyle()->m_bShowVector, 1);
    const auto objs = Objects(doc.GetStyle());
    ASSERT_EQ(objs.size(), 1u);
    ASSERT_TRUE(DYNAMIC_DOWNCAST(CNrvPGroupCurve, objs[0]));
    const CRect b = Bounds(doc.GetStyle());
    EXPECT_EQ(b.Width(), 10000);
    EXPECT_EQ(b.Height(), 10000);
    ExpectCentred(doc.GetStyle());
    CVectorPara para;
    objs[0]->GetVectorPara(para);
    EXPECT_EQ(para.m_nFillType, 1);
    EXPECT_EQ(para.m_clrFill, 0xFF0000FFu);
    EXPECT_EQ(para.m_clrLine, 0xFFFF0000u);
    EXPECT_EQ(Messages(), 0u);
}

TEST_F(VectorFiles, SvgOpenPathEndingOnItsStartJoinsTheGroup)
{
    CNrvEmbDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write(
        "paths.svg", SvgFile("<path d=\"M0,0 L10,0 L10,10 L0,0 M0,20 L10,20 M20,0 L30,0 L30,10 Z\" fill=\"#00ff00\"/>"
                             "<path d=\"M0,40 L10,40\" fill=\"none\" stroke=\"#ff0000\"/>"))));
    const auto objs = Objects(doc.GetStyle());
    ASSERT_EQ(objs.size(), 3u);
    // The shape's open line first, then its group of the two closed ones.
    ASSERT_TRUE(DYNAMIC_DOWNCAST(CNrvPOpenCurve, objs[0]));
    auto* group = DYNAMIC_DOWNCAST(CNrvPGroupCurve, objs[1]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetLines().GetCount(), 2);
    CVectorPara para;
    objs[0]->GetVectorPara(para);
    EXPECT_EQ(para.m_nFillType, 0);
    EXPECT_EQ(para.m_clrLine, 0u);  // no stroke
    objs[1]->GetVectorPara(para);
    EXPECT_EQ(para.m_nFillType, 1);
    EXPECT_EQ(para.m_clrFill, 0xFF00FF00u);
    // Without a fill the fill colour is the stroke's.
    ASSERT_TRUE(DYNAMIC_DOWNCAST(CNrvPOpenCurve, objs[2]));
    objs[2]->GetVectorPara(para);
    EXPECT_EQ(para.m_nFillType, 0);
    EXPECT_EQ(para.m_clrLine, 0xFF0000FFu);
    EXPECT_EQ(para.m_clrFill, 0xFF0000FFu);
}

TEST_F(VectorFiles, SvgExternalEntityIsNotRead)
{
    const CString secret = Write("secret.xml", "<rect width=\"10\" height=\"10\"/>");
    const QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY e SYSTEM \"file://" +
                            QByteArray(secret.ToUtf8().c_str()) +
                            "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10mm\" height=\"10mm\">&e;</svg>";
    // A drawing without a path, and a refused file, leave the automatic curve mode alone.
    g_bShapeOperateMode = 1;
    CNrvEmbDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Write("entity.svg", text)));
    EXPECT_TRUE(doc.GetStyle()->m_listObject.IsEmpty());
    // Not an SVG document at all: refused once.
    CNrvEmbDoc other;
    EXPECT_FALSE(other.OnOpenDocument(Write("bad.svg", "<html><body/></html>")));
    EXPECT_EQ(Messages(), 1u);
    EXPECT_EQ(g_bShapeOperateMode, 1);
    g_bShapeOperateMode = 0;
}
