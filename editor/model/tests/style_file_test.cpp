/*
 * Checks that a design survives being written and read, that the bytes have the expected layout,
 * and that damaged input is refused. Writer and NewDesignFile build the expected file by hand;
 * Save and Load run the real code over memory files, and one test goes to disk through
 * g_SaveDesignFile and g_LoadDesignFile. The refusal tests patch, cut or extend good bytes, mostly
 * at offsets derived from the layout constants. The round-trip tests build a design, load its
 * bytes into a second CNrvStyle and compare order, ids, links or the bytes of a second save.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "afxsettings.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "primitives/tests/letter_test_support.h"
#include "primitives/group.h"
#include "afxgdi.h"
#include "primitives/guide_line.h"
#include "primitives/image.h"
#include "primitives/manual_run.h"
#include "records/unit_conversions.h"
#include "primitives/open_curve.h"

// An object that cannot be written.
class FailingObject : public CNrvPrimitive {
    DECLARE_SERIAL(FailingObject)
public:
    FailingObject() = default;
    explicit FailingObject(CNrvStyle* s) : CNrvPrimitive(s, 15, PRIM_KIND_VECTOR) {}
    // Throws whenever it is asked to store, so a save breaks off when it reaches the object list
    // and not before.
    void Serialize(CArchive&) override { AfxThrowArchiveException(CArchiveException::genericException); }
};
IMPLEMENT_SERIAL(FailingObject, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

namespace {

typedef std::vector<BYTE> Bytes;

// Little-endian values and archive strings, written out by hand.
struct Writer {
    Bytes b;
    // The shift is done on the unsigned value, so a negative number gives its two's complement
    // bytes: 110 becomes 6E 00 00 00 and -1 becomes FF FF FF FF.
    Writer& I32(int v)
    {
        for (int i = 0; i < 4; ++i) b.push_back((BYTE)((unsigned)v >> (8 * i)));
        return *this;
    }
    Writer& W16(int v)
    {
        b.push_back((BYTE)v);
        b.push_back((BYTE)(v >> 8));
        return *this;
    }
    Writer& F64(double d)
    {
        BYTE raw[8];
        std::memcpy(raw, &d, 8);
        b.insert(b.end(), raw, raw + 8);
        return *this;
    }
    // An archive string of 16-bit characters is marked by FF FE FF and a length byte, so this form
    // serves up to 254 characters. NVD becomes FF FE FF 03 4E 00 56 00 44 00, the ten bytes
    // counted in kPrologue.
    Writer& Str(const char* ascii)
    {
        const size_t n = std::strlen(ascii);
        b.insert(b.end(), {0xFF, 0xFE, 0xFF, (BYTE)n});
        for (size_t i = 0; i < n; ++i) b.insert(b.end(), {(BYTE)ascii[i], 0});
        return *this;
    }
    Writer& Raw(const void* p, size_t n)
    {
        b.insert(b.end(), (const BYTE*)p, (const BYTE*)p + n);
        return *this;
    }
    Writer& Raw(const Bytes& more) { return Raw(more.data(), more.size()); }
};

template <class F>
Bytes Stored(F write)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        // The archive buffers what it is given; closing it moves the rest into f, which must
        // happen before Data is read.
        ar.Close();
    }
    return f.Data();
}

// Where two files first differ; the length of the shorter when one is the other's prefix.
size_t FirstDiff(const Bytes& a, const Bytes& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

Bytes Save(CNrvStyle& s)
{
    CMemFile f;
    g_WriteDesignTo(&s, f);
    return f.Data();
}

DesignFileLoad Load(CNrvStyle& s, const Bytes& bytes)
{
    CMemFile f(bytes.data(), (UINT)bytes.size());
    return g_LoadDesignFrom(&s, f);
}


// Points the settings file and the program folder at a temporary folder of the test's own, so that
// the results do not depend on the settings of whoever runs it.
class DesignFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AfxSetSettingsFileOverride(CString::FromUtf8(m_dir.filePath("settings.ini").toStdString()));
        AfxSetProgramFolderOverride(CString::FromUtf8(m_dir.path().toStdString()));
    }
    void TearDown() override
    {
        AfxSetSettingsFileOverride(CString());
        AfxSetProgramFolderOverride(CString());
    }
    CString Path(const char* name) const { return CString::FromUtf8(m_dir.filePath(name).toStdString()); }
    QTemporaryDir m_dir;
};

// Offsets into the file of a new design, from the layout of its sections.
constexpr size_t kPrologue = 4 + 10;
constexpr size_t kHeaderStrings = 4 + 4 + (4 + 8) + (4 + 12);
constexpr size_t kHeaderNumbers = 6 * 4 + 2 * 8 + 3 * 4 + 4 * 4 + 10 * 4;
constexpr size_t kThumbBytes = 220 * 220 * 4;
// The 12 stands for the thumbnail's byte count, width and height. The sum is 14 + 36 + 108 + 12 +
// 193600 = 193770, where the settings version begins.
constexpr size_t kSettings = kPrologue + kHeaderStrings + kHeaderNumbers + 12 + kThumbBytes;

// The file of a new design: every section from the format's tables.
Bytes NewDesignFile()
{
    CNrvStyle fresh;
    Writer w;
    w.I32(110).Str("NVD");
    w.I32(101).Str("").Str("1.00").Str("Tajima");
    for (size_t i = 0; i < kHeaderNumbers; ++i) w.b.push_back(0);  // statistics of nothing
    w.I32(220 * 220 * 4).I32(220).I32(220);
    for (size_t i = 0; i < 220 * 220; ++i) w.b.insert(w.b.end(), {0xFF, 0xFF, 0xFF, 0x00});

    w.I32(6).I32(0).I32(0);           // version, last object ID, start/end active
    w.I32(0).I32(0).I32(0).I32(0);    // start and end points
    w.I32(14).I32(700).I32(300);      // start/end dialog values
    w.I32(0).I32(13).I32(13);         // different positions, start and end modes
    w.I32(0).I32(0).I32(0).I32(0);    // offsets
    w.I32(64).Raw(fresh.m_Palette, 64 * sizeof(COLORWAY_PARA));
    w.I32(0).F64(1.0).I32(0).I32(0);  // current colour, zoom, scroll
    w.I32(0).I32(150).I32(300).I32(0).I32(0x008000);
    w.W16(0).I32(0);                  // photo-stitch split line and its switch
    // These records write themselves, so the expected file fixes their order and their place but
    // not their inner layout.
    w.Raw(Stored([&](CArchive& ar) {
        fresh.m_DefConnectType.Serialize(ar);
        fresh.m_DefOutlineType.Serialize(ar);
        fresh.m_DefFillType.Serialize(ar);
        fresh.m_DefEffect.Serialize(ar);
        fresh.m_DefLetterPara.Serialize(ar);
        fresh.m_vpCurrent.Serialize(ar);
        fresh.m_DefImagePara.Serialize(ar);
    }));
    // The design's default sequin table: version 1, round, inner diameter 100, 30% transparent.
    const int sequins[15][3] = {
        {300, 0x009900, 0xff0000}, {500, 0x0000ff, 0x00ffff}, {700, 0xffff00, 0xff00ff}, {900, 0x00ff00, 0x990000},
        {300, 0x000099, 0x3399ff}, {500, 0xcc0099, 0x336699}, {700, 0xff00ff, 0x000000}, {900, 0xcc7eff, 0x7eccff},
        {900, 0xccff66, 0x666666}, {300, 0x669999, 0xff7e7e}, {500, 0x00009f, 0x009fdf}, {700, 0x9fcd00, 0xdf009f},
        {900, 0x9fc691, 0xd80601}, {300, 0x454d40, 0x0000ca}, {500, 0x00b300, 0x4a5fbd},
    };
    for (const auto& e : sequins) {
        w.I32(1);
        // The shape takes one byte here and four in the bead table, so a sequin entry is 25 bytes
        // and a bead entry 24.
        w.b.push_back(0);
        w.I32(e[0]).I32(100).I32(e[1]).I32(e[2]).I32(30);
    }
    // The bead table: version 0, height, width, shape 0, colour, transparency 0.
    const int beads[15][3] = {
        {200, 200, 0x4a5fbd}, {300, 200, 0x00b300}, {400, 200, 0x0000ca}, {400, 300, 0x454d40},
        {200, 200, 0xd80601}, {300, 200, 0x9fc691}, {400, 200, 0xdf009f}, {400, 300, 0x9fcd00},
        {200, 200, 0x009fdf}, {300, 200, 0x00009f}, {400, 200, 0xff7e7e}, {400, 300, 0x669999},
        {200, 200, 0x666666}, {300, 200, 0xccff66}, {400, 200, 0x7eccff},
    };
    for (const auto& e : beads) w.I32(0).I32(e[0]).I32(e[1]).I32(0).I32(e[2]).I32(0);
    w.W16(0).W16(0);                  // default split lines, split line points
    w.I32(0).I32(0).I32(1).I32(1).I32(100).I32(100).I32(0);
    w.W16(0);                         // no objects
    return w.b;
}

TEST_F(DesignFile, NewDesignIsWrittenAsTheFormatLaysItOutAndReadsBackToTheSameBytes)
{
    CNrvStyle s;
    const Bytes expected = NewDesignFile();
    const Bytes saved = Save(s);
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(saved, expected);

    CNrvStyle back;
    ASSERT_EQ(Load(back, saved), DesignFileLoad::Read);
    EXPECT_EQ(back.GetFileVersion(), 110);
    EXPECT_EQ(Save(back), saved);
}

TEST_F(DesignFile, EveryCutShortFileIsRefused)
{
    const Bytes full = NewDesignFile();
    // Every cut inside the small sections; samples through the thumbnail and the palette.
    auto every = [&](size_t n) { return n < 200 || (n >= kSettings - 8 && n < kSettings + 200) || n + 1500 >= full.size(); };
    // The step is 61 in the large areas; being odd, it lands on each of the four byte positions of
    // a pixel in turn. The complete file is left out, since n stays below its size.
    for (size_t n = 0; n < full.size(); n += every(n) ? 1 : 61) {
        CNrvStyle s;
        EXPECT_EQ(Load(s, Bytes(full.begin(), full.begin() + (long)n)), DesignFileLoad::Damaged) << n;
    }
}

// Overwrites four bytes in place, low byte first, so that the length and all later offsets stay as
// they were. The caller keeps at + 3 inside the vector.
void PutI32(Bytes& b, size_t at, int v)
{
    for (int i = 0; i < 4; ++i) b[at + (size_t)i] = (BYTE)((unsigned)v >> (8 * i));
}

// Seventeen 4-byte values stand before the used colour count: version, last id and start/end
// switch, two points, three dialog values, the position switch and two modes, and two offsets, 3 +
// 4 + 3 + 3 + 4.
constexpr size_t kUsedCount = kSettings + 4 * 17;

TEST_F(DesignFile, UnknownVersionsAndImpossibleCountsAreRefused)
{
    // Each row changes a single number in a good file, so the refusal can only come from that
    // number. Settings version 7 is one above the 6 of a new file.
    struct Case {
        const char* what;
        size_t at;
        int value;
    } cases[] = {
        {"header version 2", kPrologue, 2},
        {"header version 102", kPrologue, 102},
        {"thumbnail size -1", kPrologue + kHeaderStrings + kHeaderNumbers, -1},
        {"thumbnail beyond the file", kPrologue + kHeaderStrings + kHeaderNumbers, 0x7FFFFFFF},
        {"settings version 7", kSettings, 7},
        {"settings version -1", kSettings, -1},
        {"used count 257", kUsedCount, 257},
        {"used count -1", kUsedCount, -1},
    };
    const Bytes good = NewDesignFile();
    for (const Case& c : cases) {
        Bytes b = good;
        PutI32(b, c.at, c.value);
        CNrvStyle s;
        EXPECT_EQ(Load(s, b), DesignFileLoad::Damaged) << c.what;
    }
    // The stitch repeat record's version stands 8 bytes before its end and the object count.
    Bytes b = good;
    // The file ends with seven 4-byte values and a 2-byte object count, so the record's version
    // starts 30 bytes before the end.
    PutI32(b, b.size() - 2 - 7 * 4, 1);
    CNrvStyle s;
    EXPECT_EQ(Load(s, b), DesignFileLoad::Damaged) << "stitch repeat version 1";
}

TEST_F(DesignFile, ForeignClassesAndOverlongListsAreRefused)
{
    const Bytes good = NewDesignFile();
    Bytes body(good.begin(), good.end() - 2);  // without the object count
    auto withObjects = [&](const Bytes& tail) {
        Bytes b = body;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    auto classTag = [](const char* name) {
        Writer w;
        // One object, then MFC's mark for a class not met before: FFFF, the schema 0, the length
        // of the name and the name in single bytes. No object data follows the name.
        w.W16(1).W16(0xFFFF).W16(0).W16((int)std::strlen(name)).Raw(name, std::strlen(name));
        return w.b;
    };
    // A zero tag is a null pointer in an MFC archive. A count word of FFFF means that a 32-bit
    // count follows, here 0x7FFFFFFF with no objects behind it.
    struct Case {
        const char* what;
        Bytes tail;
    } cases[] = {
        {"unknown class", classTag("CNrvPNothing")},
        {"a record where an object belongs", classTag("CDefinedSplit")},
        {"the object base", classTag("CNrvPrimitive")},
        {"a null object", Writer().W16(1).W16(0).b},
        {"more objects than bytes", Writer().W16(0xFFFF).I32(0x7FFFFFFF).b},
    };
    for (const Case& c : cases) {
        CNrvStyle s;
        EXPECT_EQ(Load(s, withObjects(c.tail)), DesignFileLoad::Damaged) << c.what;
    }
    // A photo-stitch split line longer than the file.
    Bytes b = good;
    // Skips the used count, the 64 palette entries, the current colour, the zoom, the two scroll
    // values and the five hoop values, which leads to the 2-byte point count.
    const size_t photo = kUsedCount + 4 + 64 * sizeof(COLORWAY_PARA) + 4 + 8 + 8 + 20;
    // Low byte first, FF 7F reads as 32767 points; staying below FFFF keeps it an ordinary 16-bit
    // count.
    b[photo] = 0xFF;
    b[photo + 1] = 0x7F;
    CNrvStyle s;
    EXPECT_EQ(Load(s, b), DesignFileLoad::Damaged) << "point count beyond the file";
}

TEST_F(DesignFile, OlderSettingsVersionsFillWhatTheyLack)
{
    // Version 0: no end point (it becomes the start point) and always 100 palette entries.
    CNrvStyle fresh;
    const Bytes header(NewDesignFile());
    // Everything before the settings is alike in all versions tested here, so each case appends
    // its own settings to these bytes.
    const Bytes b(header.begin(), header.begin() + (long)kSettings);
    Writer w;
    w.b = b;
    w.I32(0).I32(5).I32(1).I32(DESIGN_ORIGIN + 10).I32(DESIGN_ORIGIN - 20);
    w.I32(3);  // used count: ignored for the palette of this version
    COLORWAY_PARA entries[100];
    for (int i = 0; i < 100; ++i) {
        g_FillDefaultPaletteEntry(entries[i], i);
        // A grey that differs for each entry, such as 0x636363 for entry 99, shows which entry
        // landed where.
        entries[i].Color = (COLORREF)(0x010101 * i);
    }
    w.Raw(entries, sizeof entries);
    w.I32(7).F64(-2.0).I32(1).I32(2);  // a zoom that is not positive loads as 1
    // The first 0 is the version; the values 1 to 6 differ, so a shifted read shows up as a wrong
    // count or offset.
    w.I32(0).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6);  // stitch repeat record
    w.W16(0);
    CNrvStyle s;
    ASSERT_EQ(Load(s, w.b), DesignFileLoad::Read);
    EXPECT_EQ(s.m_nLastObjectId, 5);
    EXPECT_EQ(s.m_ptEnd, CPoint(DESIGN_ORIGIN + 10, DESIGN_ORIGIN - 20));
    EXPECT_EQ(s.m_nUsedColorCount, 3);
    EXPECT_EQ(s.m_Palette[99].Color, (COLORREF)(0x010101 * 99));
    // The file reaches as far as entry 99; from 100 on the palette keeps what a new design has.
    EXPECT_EQ(s.m_Palette[100].Color, fresh.m_Palette[100].Color);
    EXPECT_EQ(s.m_nCurColorIndex, 7);
    EXPECT_EQ(s.m_dZoom, 1.0);
    EXPECT_EQ(s.m_nRepeatCountX, 2);
    EXPECT_EQ(s.m_nRepeatColorOffset, 6);
    EXPECT_EQ(s.m_nHoopWidth, fresh.m_nHoopWidth);

    // Versions 2 and 3 add the hoop and the photo-stitch split line. Version 2 still carries 100
    // palette entries whatever the used count says, version 3 as many as it says.
    for (int version : {2, 3}) {
        Writer v;
        v.b = b;
        v.I32(version).I32(0).I32(1).I32(1).I32(2);
        // The used count is 3 in both versions, but in version 2 it is followed by 100 entries. A
        // reader that went by the count there would take palette bytes for the current colour and
        // zoom.
        v.I32(3).Raw(entries, (version == 2 ? 100 : 3) * sizeof(COLORWAY_PARA));
        v.I32(2).F64(1.5).I32(0).I32(0);
        v.I32(1).I32(100).I32(100).I32(2).I32(0xFF);
        v.W16(0).I32(1);  // no split points, split switch on
        v.I32(0).I32(0).I32(1).I32(1).I32(100).I32(100).I32(0).W16(0);
        CNrvStyle sv;
        ASSERT_EQ(Load(sv, v.b), DesignFileLoad::Read) << version;
        EXPECT_EQ(sv.m_nUsedColorCount, 3) << version;
        EXPECT_EQ(sv.m_Palette[2].Color, entries[2].Color) << version;
        // Entry 99 tells the versions apart: version 2 stores it, version 3 leaves the default.
        EXPECT_EQ(sv.m_Palette[99].Color, version == 2 ? entries[99].Color : fresh.m_Palette[99].Color) << version;
        EXPECT_EQ(sv.m_nCurColorIndex, 2) << version;
        EXPECT_EQ(sv.m_dZoom, 1.5) << version;
        EXPECT_EQ(sv.m_nHoopKind, 2) << version;
        EXPECT_EQ(sv.m_bUsePhotoSplit, 1) << version;
        EXPECT_EQ(sv.m_ptEnd, CPoint(1, 2)) << version;
    }

    // Version 4: the start/end values, but no records, tables or split lines.
    Writer v4;
    v4.b = b;
    v4.I32(4).I32(0).I32(1).I32(1).I32(2).I32(3).I32(4);
    v4.I32(15).I32(500).I32(200).I32(1).I32(2).I32(3).I32(10).I32(11).I32(12).I32(13);
    v4.I32(2).Raw(entries, 2 * sizeof(COLORWAY_PARA));
    v4.I32(0).F64(2.5).I32(0).I32(0);
    v4.I32(1).I32(100).I32(100).I32(1).I32(0xFF);
    v4.W16(1).I32(7).I32(8).I32(0).I32(0);  // one photo-stitch split point
    v4.I32(0).I32(0).I32(1).I32(1).I32(100).I32(100).I32(0).W16(0);
    CNrvStyle s4;
    ASSERT_EQ(Load(s4, v4.b), DesignFileLoad::Read);
    EXPECT_EQ(s4.m_ptEnd, CPoint(3, 4));
    EXPECT_EQ(s4.m_nStartLinkType, 15);
    EXPECT_EQ(s4.m_nEndMode, 3);
    EXPECT_EQ(s4.m_ptEndOffset, CPoint(12, 13));
    EXPECT_EQ(s4.m_dZoom, 2.5);
    EXPECT_EQ(s4.m_nHoopKind, 1);
    EXPECT_EQ(s4.m_listPhotoSplit.GetCount(), 1);
    EXPECT_EQ(s4.m_DefFillType.m_nStitchType, fresh.m_DefFillType.m_nStitchType);
}

TEST_F(DesignFile, AHoopSizeNoDialogCouldGiveLoadsWithinTheHoopRange)
{
    // A version 3 settings block whose hoop is 2,000,000,000 mm wide and -5 mm high: the hoop
    // comes in at the sizes the hoop dialog allows, and its rectangle is centred on the origin.
    const Bytes header(NewDesignFile());
    Writer w;
    w.b = Bytes(header.begin(), header.begin() + (long)kSettings);
    COLORWAY_PARA entry;
    g_FillDefaultPaletteEntry(entry, 0);
    w.I32(3).I32(0).I32(1).I32(1).I32(2);
    w.I32(1).Raw(&entry, sizeof entry);
    w.I32(0).F64(1.0).I32(0).I32(0);
    // A millimetre is 1000 design units, so the width would not fit a 32-bit coordinate unless it
    // is limited before the rectangle is worked out.
    w.I32(1).I32(2000000000).I32(-5).I32(0).I32(0xFF);
    w.W16(0).I32(0);
    w.I32(0).I32(0).I32(1).I32(1).I32(100).I32(100).I32(0).W16(0);
    CNrvStyle s;
    ASSERT_EQ(Load(s, w.b), DesignFileLoad::Read);
    EXPECT_EQ(s.m_nHoopWidth, HOOP_MAX_MM);
    EXPECT_EQ(s.m_nHoopHeight, HOOP_MIN_MM);
    EXPECT_EQ(s.m_rcHoop.CenterPoint(), CPoint(DESIGN_ORIGIN, DESIGN_ORIGIN));
    EXPECT_EQ(s.m_rcHoop.Width(), (int)g_LengthToCoord(HOOP_MAX_MM));
    EXPECT_EQ(s.m_rcHoop.Height(), (int)g_LengthToCoord(HOOP_MIN_MM));
}

Bytes ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

TEST_F(DesignFile, AFailedSaveLeavesTheOldFile)
{
    CNrvStyle s;
    const CString path = Path("design.nvd");
    ASSERT_TRUE(g_SaveDesignFile(&s, path));
    const Bytes good = ReadFile(m_dir.filePath("design.nvd"));
    ASSERT_EQ(good, NewDesignFile());

    // The object list fails to write after the header and settings went out.
    s.m_nLastObjectId = 99;
    // By the time the object list is reached, the changed last id 99 has been written. Had that
    // gone straight to the path, the old file would differ from good.
    s.m_listObject.AddTail(new FailingObject(&s));
    EXPECT_FALSE(g_SaveDesignFile(&s, path));
    EXPECT_EQ(ReadFile(m_dir.filePath("design.nvd")), good);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"design.nvd"}) << "no temporary left";

    CNrvStyle none;
    EXPECT_EQ(g_LoadDesignFile(&none, Path("absent.nvd")), DesignFileLoad::Unreadable);
}

using namespace modeltest;

// A stitched run added at the end of the chain, as the user would add it.
CNrvPrimitive* AddRun(CNrvStyle& s, int y, int n = 4, int colour = 1)
{
    CList<CStitchPos, CStitchPos> st;
    for (int i = 0; i < n; ++i) st.AddTail(CStitchPos(O + 200 * i, O + y));
    CNrvPrimitive* o = CNrvPManualRun::ConstructFromStitches(&s, st, colour);
    // InsertObject works at the cursor, so the cursor first goes to the link after the last
    // object. An empty design has no such link, and the first run goes in where the new cursor
    // stands.
    if (CNrvPrimitive* head = s.GetChainHead())
        CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, o, 0);
    o->SetSelected(0);
    return o;
}

// Puts the curve into the object list directly, without InsertObject, so the bounds and the next
// id have to be set here. It is no part of the sewing chain, and StitchOrder does not list it.
CNrvPrimitive* AddCurve(CNrvStyle& s, int x)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(O + x, O));
    pts.AddTail(CTPoint(O + x + 500, O + 700));
    auto* c = new CNrvPOpenCurve(&s, pts, 55);
    c->RecalcBounds();
    c->SetNumber(++s.m_nLastObjectId);
    s.m_listObject.AddTail(c);
    return c;
}

TEST_F(DesignFile, ADesignComesBackWithItsChainGroupsAndIds)
{
    CNrvStyle s;
    CNrvPrimitive* a = AddRun(s, 0);
    CNrvPrimitive* b = AddRun(s, 500, 5, 2);
    CNrvPrimitive* c = AddRun(s, 900);
    // A side chain sewn at a middle stitch of b.
    CList<CStitchPos, CStitchPos> inside;
    for (int i = 0; i < 3; ++i) inside.AddTail(CStitchPos(O + 300 * i, O + 1500));
    CNrvPrimitive* e = CNrvPManualRun::ConstructFromStitches(&s, inside, 4);
    // Index 2 is b's third stitch. With the cursor on a stitch instead of on a link, InsertObject
    // embeds the new object at that stitch.
    CursorOnStitch(s, b, 2);
    RECT placed;
    s.InsertObject(&placed, e, 0);
    e->SetSelected(0);
    ASSERT_EQ(e->IsEmbedded(), 1);
    CNrvPrimitive* v = AddCurve(s, 100);
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 30, 60));
    CBitmap bitmap;
    bitmap.CreateFromImage(picture);
    auto* image = new CNrvPImage(&s, (HBITMAP)bitmap);
    image->RecalcBounds();
    image->SetNumber(++s.m_nLastObjectId);
    s.m_listObject.AddTail(image);
    image->SetSelected(0);
    CObList members;
    members.AddTail(c);
    members.AddTail(v);
    auto* g = new CNrvPGroup(&s, members);
    g->SetNumber(++s.m_nLastObjectId);
    s.m_listObject.AddTail(g);
    g->SetMembersTopLevel(0);  // as grouping leaves them
    g->SetSelected(0);         // loading deselects everything
    g->RecalcBounds();
    s.m_nUsedColorCount = 3;
    s.m_bShowHoop = 1;
    s.m_nHoopKind = 2;
    s.m_dZoom = 0.75;
    s.CountAllStitches();
    const std::vector<int> order = StitchOrder(s);
    // The side chain is sewn from inside b, so e comes after b and before c although it was the
    // last of the four to be added.
    ASSERT_EQ(order, (std::vector<int>{a->GetNumber(), b->GetNumber(), e->GetNumber(), c->GetNumber()}));

    const Bytes saved = Save(s);
    CNrvStyle back;
    ASSERT_EQ(Load(back, saved), DesignFileLoad::Read);
    EXPECT_EQ(StitchOrder(back), order);
    EXPECT_TRUE(LinksConsistent(back));
    EXPECT_EQ(back.GetStitchCount(), s.GetStitchCount());
    EXPECT_EQ(back.m_nLastObjectId, s.m_nLastObjectId);
    CNrvPrimitive* e2 = back.FindObject(e->GetNumber());
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e2->IsEmbedded(), 1);
    EXPECT_EQ(e2->GetHostNumber(), b->GetNumber());
    auto* g2 = dynamic_cast<CNrvPGroup*>(back.FindObject(g->GetNumber()));
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->GetMemberCount(), 2);
    EXPECT_FALSE(back.FindObject(v->GetNumber())->IsTopLevel());
    EXPECT_EQ(back.m_dZoom, 0.75);
    EXPECT_EQ(back.HasImageObject(), 1);
    // The picture draws from its stored JPEG once loaded, so only the thumbnail may differ from the
    // first save; from then on the file is stable byte for byte.
    const Bytes again = Save(back);
    ASSERT_EQ(again.size(), saved.size());
    Bytes x = again, y = saved;
    // The thumbnail fills the kThumbBytes before the settings; zeroing it in both copies leaves
    // the rest to be compared exactly.
    std::fill(x.begin() + (long)(kSettings - kThumbBytes), x.begin() + (long)kSettings, 0);
    std::fill(y.begin() + (long)(kSettings - kThumbBytes), y.begin() + (long)kSettings, 0);
    EXPECT_EQ(FirstDiff(x, y), y.size());
    CNrvStyle third;
    ASSERT_EQ(Load(third, again), DesignFileLoad::Read);
    // The second generation already drew its picture from the stored JPEG, so here the thumbnail
    // must match as well.
    const Bytes last = Save(third);
    EXPECT_EQ(FirstDiff(last, again), again.size());
}

TEST_F(DesignFile, ChainedObjectsWithoutStitchesAndEmptyGroupsAreDroppedOnLoad)
{
    CNrvStyle s;
    CNrvPrimitive* a = AddRun(s, 0);
    CNrvPrimitive* b = AddRun(s, 500);
    CNrvPrimitive* c = AddRun(s, 900);
    CNrvPrimitive* v = AddCurve(s, 0);
    CObList members;
    members.AddTail(v);
    auto* g = new CNrvPGroup(&s, members);
    g->SetNumber(++s.m_nLastObjectId);
    s.m_listObject.AddTail(g);
    // The real member is replaced by 999 and the group's own number. Neither can serve as a
    // member, so the group ends up empty on load.
    g->GetMemberNumbers().RemoveAll();
    g->GetMemberNumbers().AddTail(999);            // names nothing
    g->GetMemberNumbers().AddTail(g->GetNumber());  // names itself
    b->RemoveAllStitches();
    const Bytes saved = Save(s);

    CNrvStyle back;
    ASSERT_EQ(Load(back, saved), DesignFileLoad::Read);
    EXPECT_EQ(back.FindObject(b->GetNumber()), nullptr);
    EXPECT_EQ(back.FindObject(g->GetNumber()), nullptr);
    EXPECT_EQ(StitchOrder(back), (std::vector<int>{a->GetNumber(), c->GetNumber()}));
    EXPECT_TRUE(LinksConsistent(back));
    // Of five objects, the run without stitches and the group are gone; a, c and the curve stay.
    EXPECT_EQ(back.m_listObject.GetCount(), 3);
}

TEST_F(DesignFile, ManyObjectsUseTheLongObjectTagsAndComeBackEqual)
{
    CNrvStyle s;
    for (int i = 0; i < 40000; ++i) {
        auto* l = new CNrvPGuideLine(&s, i % 2, O + i, O - i);
        l->SetNumber(++s.m_nLastObjectId);
        s.m_listObject.AddTail(l);
    }
    // MFC's short object tags have 15 bits for an index, and 40,000 objects go past the 32,767
    // that fit.
    const Bytes saved = Save(s);
    CNrvStyle back;
    ASSERT_EQ(Load(back, saved), DesignFileLoad::Read);
    ASSERT_EQ(back.m_listObject.GetCount(), 40000);
    EXPECT_EQ(Obj(back.m_listObject.GetTail())->GetNumber(), 40000);
    EXPECT_EQ(Save(back), saved);
}

TEST_F(DesignFile, ObjectsWithoutIdsAreNumberedAfterTheLastId)
{
    CNrvStyle s;
    // An id of 0 means none given. Object 3 keeps its number, and the others take 7 + 1 = 8 and 7
    // + 2 = 9.
    s.m_nLastObjectId = 7;
    for (int n : {3, 0, 0}) {
        auto* l = new CNrvPGuideLine(&s, 0, O, O);
        l->SetNumber(n);
        s.m_listObject.AddTail(l);
    }
    const Bytes saved = Save(s);
    CNrvStyle back;
    ASSERT_EQ(Load(back, saved), DesignFileLoad::Read);
    std::vector<int> ids;
    for (POSITION p = back.m_listObject.GetHeadPosition(); p;) ids.push_back(Obj(back.m_listObject.GetNext(p))->GetNumber());
    EXPECT_EQ(ids, (std::vector<int>{3, 8, 9}));
}

}  // namespace

TEST_F(DesignFile, ATextObjectComesBackWithItsCharactersInTheChain)
{
    using namespace lettertest;
    CNrvStyle s;
    CNrvPrimitive* a = AddRun(s, 0);
    auto baseline = Points({CTPoint(O, O + 3000, 0), CTPoint(O + 5000, O + 3000, 2, 1)});
    auto text = std::make_unique<CNrvPLetter>(&s, L"H ", baseline,
                                              Strokes(&s,
                                                      {{CTPoint(O, O + 2000), CTPoint(O + 1000, O + 2000)},
                                                       {CTPoint(O, O + 2500), CTPoint(O + 1000, O + 2900)}},
                                                      'H'));
    // Strokes covers only the H, so the space gets a character without strokes and the text has
    // two.
    text->GetCharacters().AddTail(Blank());
    text->GenerateStitches();
    // A chained object without stitches would be dropped on load, and the checks below would have
    // nothing to find.
    ASSERT_GT(text->GetStitchCount(), 0);
    CursorOnLink(s, CNrvPrimitive::GetLastOfChain(s.GetChainHead())->GetOutLink());
    RECT rc;
    CNrvPLetter* t = text.release();
    s.InsertObject(&rc, t, 0);
    t->SetSelected(0);
    s.CountAllStitches();
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order, (std::vector<int>{a->GetNumber(), t->GetNumber()}));

    const Bytes saved = Save(s);
    CNrvStyle back;
    ASSERT_EQ(Load(back, saved), DesignFileLoad::Read);
    EXPECT_EQ(StitchOrder(back), order);
    EXPECT_TRUE(LinksConsistent(back));
    EXPECT_EQ(back.GetStitchCount(), s.GetStitchCount());
    auto* t2 = dynamic_cast<CNrvPLetter*>(back.FindObject(t->GetNumber()));
    ASSERT_NE(t2, nullptr);
    ASSERT_EQ(t2->GetCharacters().GetCount(), 2);
    EXPECT_EQ(t2->GetCharacters().GetHead()->GetCharCode(), 'H');
    EXPECT_EQ(t2->GetCharacters().GetHead()->GetPartCount(), 2);
    EXPECT_EQ(Xy(t2->GetBaseline()), Xy(t->GetBaseline()));
    EXPECT_EQ(FirstDiff(Save(back), saved), saved.size());
}

TEST_F(DesignFile, AnObjectNamedTwiceAcrossNestingLevelsIsRefused)
{
    using namespace lettertest;
    CNrvStyle s;
    auto baseline = Points({CTPoint(O, O + 3000, 0), CTPoint(O + 5000, O + 3000, 2, 1)});
    auto text = std::make_unique<CNrvPLetter>(
        &s, L"H", baseline, Strokes(&s, {{CTPoint(O, O + 2000), CTPoint(O + 1000, O + 2000)}}, 'H'));
    text->GenerateStitches();
    RECT rc;
    s.InsertObject(&rc, text.release(), 0);
    const Bytes saved = Save(s);
    // The object count stands where it stands in a new design's file; the text object follows.
    const size_t countAt = NewDesignFile().size() - 2;
    // A count of 1, low byte first, confirms that the offset is right before any byte is changed.
    ASSERT_EQ(saved[countAt], 1);
    ASSERT_EQ(saved[countAt + 1], 0);
    {
        CNrvStyle back;
        ASSERT_EQ(Load(back, saved), DesignFileLoad::Read);
    }
    // A second top-level entry that is a reference tag to an object already read. The archive
    // numbers classes and objects together: 1 the text's class, 2 the text, 3 the character's
    // class, 4 the character, 5 the stroke's class, 6 the stroke inside the character.
    struct Case {
        const char* what;
        int index;
    } cases[] = {{"the stroke inside a character", 6}, {"the text object itself", 2}};
    for (const Case& c : cases) {
        Bytes b = saved;
        // The count rises to 2 and the second entry is a 2-byte tag, for example 06 00. With the
        // top bit clear it refers to an object already read instead of starting a new one.
        b[countAt] = 2;
        b.push_back((BYTE)c.index);
        b.push_back(0);
        CNrvStyle back;
        // Accepting the tag would put one object in two places, with two owners.
        EXPECT_EQ(Load(back, b), DesignFileLoad::Damaged) << c.what;
    }
}
