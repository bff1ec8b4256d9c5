/*
 * Tests loading and saving of the parameter files against real files in a temporary folder.
 * Helpers build the expected bytes, either by hand with PutInt or through the records' own
 * Serialize, and the fixture writes them where a user's copy lives, bypassing the code under test.
 * Each test then calls a load or a save and compares values, or the whole file byte for byte. The
 * fixture must point the program folder override at its own folder before any such call, and must
 * unlock that folder before removing it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "params/param_archives.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// Appends v as four bytes, lowest first, as the archives hold an int: 400 is 0x190 and gives 90 01
// 00 00. The cast to DWORD keeps the shift of a negative value free of sign bits.
void PutInt(Bytes& b, int v)
{
    for (int i = 0; i < 4; ++i) b.push_back((BYTE)((DWORD)v >> (8 * i)));
}

// Runs the record's Serialize into memory. The archive buffers what it is given, so it is closed
// before the bytes are taken from the file; otherwise the tail could be missing.
template <class R>
Bytes Store(R& record)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    return f.Data();
}

// The bytes of a whole template: the records follow each other in file order without header or
// separator, so the order of this list is part of the format.
Bytes StoreAll(STITCH_DEFAULTS& d)
{
    Bytes out;
    for (const Bytes& part : {Store(d.m_ConnectType), Store(d.m_OutlineType), Store(d.m_FillType), Store(d.m_Effect),
                              Store(d.m_LetterPara), Store(d.m_VectorPara), Store(d.m_ImagePara)})
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A program folder of its own for every test.
class ParamArchives : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("NRV_TEST_OUTPUT");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/paramsXXXXXX";
        // mkdtemp writes the final name over the six X in place, so it needs the string's own
        // buffer; tmpl holds the real path afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_root = tmpl;
        AfxSetProgramFolderOverride(CString::FromUtf8(m_root.string()));
    }

    void TearDown() override
    {
        AfxSetProgramFolderOverride(CString());
        // An immutable or unwritable folder would make remove_all fail, so the flag goes first and
        // then the permissions are restored; chmod is itself refused while the flag is set.
        SetImmutable(false);
        if (fs::exists(Folder())) fs::permissions(Folder(), fs::perms::owner_all);
        fs::remove_all(m_root);
    }

    // The user's own copies, which saves write and loads prefer over the shipped ones.
    fs::path Folder() const { return m_root / "user/config/NorvaneDraw/cfgpara"; }

    void Write(const char* name, const Bytes& bytes)
    {
        fs::create_directories(Folder());
        std::ofstream(Folder() / name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }

    Bytes Read(const char* name) const
    {
        std::ifstream in(Folder() / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Makes the folder refuse new files, also to root. False when this file system cannot.
    bool LockFolder()
    {
        // Taking away the write permission stops an ordinary user but not root, so a probe file
        // shows whether it worked. If the probe could be created it is removed, since a test
        // counts the folder's entries, and the immutable flag is tried instead.
        fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
        fs::path probe = Folder() / "probe";
        if (!std::ofstream(probe)) return true;
        fs::remove(probe);
        return SetImmutable(true);
    }

    bool SetImmutable(bool on)
    {
        if (on == m_immutable && !on) return true;
        int fd = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        // The current flags are read first and written back with only the immutable bit changed;
        // when the read fails, nothing is written.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        m_immutable = on && ok;
        return ok;
    }

    fs::path m_root;
    bool m_immutable = false;
};

// Targets with values that no file here holds.
STITCH_DEFAULTS MarkedDefaults()
{
    STITCH_DEFAULTS d;
    d.m_ConnectType.m_LinkAfter.m_nStopCount = 9;
    d.m_OutlineType.m_nStitchType = 25;
    d.m_FillType.m_nStitchType = 13;
    d.m_Effect.m_Jump.m_nJumpLength = 345;
    d.m_LetterPara.m_strText = L"mark";
    d.m_VectorPara.m_nLineWidth = 7;
    d.m_ImagePara.m_nContrast = 11;
    return d;
}

// The file of the tests below: every record off its factory values.
STITCH_DEFAULTS StoredDefaults()
{
    STITCH_DEFAULTS d;
    d.m_ConnectType.m_LinkInside.m_dJumpLength = 5.5;
    d.m_OutlineType.m_nStitchType = 22;
    d.m_OutlineType.m_MotifRun.m_strMotif = L"motif007";
    d.m_FillType.m_nStitchType = 3;
    d.m_FillType.m_Tatami.m_nSpacing = 55;
    d.m_Effect.m_Underlay.m_Layer[0].m_bUse = 1;
    d.m_LetterPara.m_strFont = L"Script";
    d.m_VectorPara.m_clrFill = 0x00FF00;
    d.m_ImagePara.m_nBrightness = -20;
    return d;
}

}  // namespace

TEST_F(ParamArchives, TablesLoadFromTheProgramFolder)
{
    Bytes sequins, beads;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        PutInt(sequins, 1);
        // In a sequin record the shape is the one field stored as a single byte; the ints after it
        // are size, hole size, first colour, second colour and transparency.
        sequins.push_back((BYTE)(i % 4));
        for (int v : {400 + i, 120, 0x0000FF + i, 0xFF0000, 20}) PutInt(sequins, v);
        PutInt(beads, 0);
        for (int v : {250, 150 + i, 0, 0x00FF00, 10}) PutInt(beads, v);
    }
    // Fifteen records each: a sequin takes 4 + 1 + 5 * 4 = 25 bytes, a bead 4 + 5 * 4 = 24. The
    // damage test relies on the same sizes to find a record by its offset.
    ASSERT_EQ(sequins.size(), 375u);
    ASSERT_EQ(beads.size(), 360u);
    Write("sequinpara.ini", sequins);
    Write("beadpara.ini", beads);

    CSequinInfo sequin[SEQUIN_DEVICE_COUNT];
    CBeadInfo bead[SEQUIN_DEVICE_COUNT];
    SetDefaultSequinTable(sequin);
    SetDefaultBeadTable(bead);
    EXPECT_EQ(g_LoadSequinTable(sequin), ParamFileLoad::Loaded);
    EXPECT_EQ(g_LoadBeadTable(bead), ParamFileLoad::Loaded);
    EXPECT_EQ(sequin[0].m_nSize, 400);
    EXPECT_EQ(sequin[14].m_nShape, 2);
    EXPECT_EQ(sequin[14].m_clrColor, 0x0000FFu + 14);
    EXPECT_EQ(sequin[14].m_nTransparency, 20);
    EXPECT_EQ(bead[14].m_nWidth, 164);
    EXPECT_EQ(bead[3].m_clrColor, 0x00FF00u);
}

TEST_F(ParamArchives, MissingOrDamagedFilesLeaveTheTargets)
{
    // Loads all three files into fresh targets and expects the same result from each, with no
    // target changed. The expected sizes 300 and 200 are the default tables' values, while the
    // files written below hold 1, so even a partly delivered table would show.
    auto check = [](ParamFileLoad want, const char* what) {
        STITCH_DEFAULTS d = MarkedDefaults();
        CSequinInfo sequin[SEQUIN_DEVICE_COUNT];
        CBeadInfo bead[SEQUIN_DEVICE_COUNT];
        SetDefaultSequinTable(sequin);
        SetDefaultBeadTable(bead);
        EXPECT_EQ(g_LoadStitchDefaults(d), want) << what;
        EXPECT_EQ(g_LoadSequinTable(sequin), want) << what;
        EXPECT_EQ(g_LoadBeadTable(bead), want) << what;
        EXPECT_EQ(d.m_ConnectType.m_LinkAfter.m_nStopCount, 9) << what;
        EXPECT_EQ(d.m_FillType.m_nStitchType, 13) << what;
        EXPECT_EQ(d.m_LetterPara.m_strText, CString(L"mark")) << what;
        EXPECT_EQ(d.m_ImagePara.m_nContrast, 11) << what;
        EXPECT_EQ(sequin[0].m_nSize, 300) << what;
        EXPECT_EQ(sequin[14].m_nTransparency, 0) << what;
        EXPECT_EQ(bead[0].m_nLength, 200) << what;
    };
    check(ParamFileLoad::Missing, "no folder");

    // One byte short of whole files.
    STITCH_DEFAULTS stored = StoredDefaults();
    Bytes stitch = StoreAll(stored);
    CSequinInfo sequin[SEQUIN_DEVICE_COUNT];
    CBeadInfo bead[SEQUIN_DEVICE_COUNT];
    for (auto& s : sequin) s.m_nSize = 1;
    for (auto& b : bead) b.m_nLength = 1;
    CMemFile sf, bf;
    {
        CArchive sa(&sf, CArchive::store), ba(&bf, CArchive::store);
        SerializeSequinTable(sa, sequin);
        SerializeBeadTable(ba, bead);
    }
    Bytes sequins = sf.Data(), beads = bf.Data();
    // Only the last record of each file is incomplete; those before it can be read and still must
    // not reach the targets.
    Write("stitchpara.ini", Bytes(stitch.begin(), stitch.end() - 1));
    Write("sequinpara.ini", Bytes(sequins.begin(), sequins.end() - 1));
    Write("beadpara.ini", Bytes(beads.begin(), beads.end() - 1));
    check(ParamFileLoad::Damaged, "one byte short");

    // An unknown version would shift every later record: the whole file is refused.
    Bytes badVersion = stitch;
    // Byte 0 is the low byte of the first record's version. 25 * 14 = 350 is that of the last
    // sequin and 24 * 2 = 48 that of the third bead. The files have their full length, so only the
    // version can give them away.
    badVersion[0] = 7;
    sequins[25 * 14] = 9;
    beads[24 * 2] = 9;
    Write("stitchpara.ini", badVersion);
    Write("sequinpara.ini", sequins);
    Write("beadpara.ini", beads);
    check(ParamFileLoad::Damaged, "unknown version");
}

TEST_F(ParamArchives, StitchDefaultsLoadOverTheTargets)
{
    STITCH_DEFAULTS stored = StoredDefaults();
    Write("stitchpara.ini", StoreAll(stored));
    STITCH_DEFAULTS d = MarkedDefaults();
    d.m_Effect.m_nReseed = 4;
    ASSERT_EQ(g_LoadStitchDefaults(d), ParamFileLoad::Loaded);
    EXPECT_EQ(d.m_ConnectType.m_LinkInside.m_dJumpLength, 5.5);
    // 2 is the value the file holds, as StoredDefaults leaves this field alone; the target's 9 is
    // overwritten, so a load replaces stored fields whether or not they differ from the factory
    // values.
    EXPECT_EQ(d.m_ConnectType.m_LinkAfter.m_nStopCount, 2);
    EXPECT_EQ(d.m_OutlineType.m_MotifRun.m_strMotif, CString(L"motif007"));
    EXPECT_EQ(d.m_FillType.m_Tatami.m_nSpacing, 55);
    EXPECT_EQ(d.m_Effect.m_Underlay.m_Layer[0].m_bUse, 1);
    EXPECT_EQ(d.m_Effect.m_nReseed, 4);  // never stored
    EXPECT_EQ(d.m_LetterPara.m_strFont, CString(L"Script"));
    EXPECT_EQ(d.m_VectorPara.m_clrFill, 0x00FF00u);
    EXPECT_EQ(d.m_ImagePara.m_nBrightness, -20);
    EXPECT_EQ(StoreAll(d), StoreAll(stored));
}

TEST_F(ParamArchives, CancelLeavesTheTemplate)
{
    STITCH_DEFAULTS stored = StoredDefaults();
    const Bytes before = StoreAll(stored);
    Write("stitchpara.ini", before);
    int asked = 0;
    bool wroteBack = false;
    // The question is answered with no: it must come exactly once, writeBack must not follow, and
    // the file must keep its bytes.
    ParamFileSave result = g_SaveStitchDefaults(
        [&] {
            ++asked;
            return false;
        },
        [&](STITCH_DEFAULTS&, STITCH_DEFAULTS_DATA&) { wroteBack = true; });
    EXPECT_EQ(result, ParamFileSave::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(wroteBack);
    EXPECT_EQ(Read("stitchpara.ini"), before);
}

TEST_F(ParamArchives, FillPageSaveKeepsTheOtherRecords)
{
    STITCH_DEFAULTS stored = StoredDefaults();
    Write("stitchpara.ini", StoreAll(stored));

    STITCH_DEFAULTS edited;
    ParamFileSave result = g_SaveStitchDefaults([] { return true; },
                                                [&](STITCH_DEFAULTS& d, STITCH_DEFAULTS_DATA& flags) {
                                                    // The page sees the file's values and no flags.
                                                    EXPECT_EQ(d.m_FillType.m_Tatami.m_nSpacing, 55);
                                                    EXPECT_EQ(d.m_LetterPara.m_strFont, CString(L"Script"));
                                                    EXPECT_EQ(flags.m_FillType.IsAnySet(), 0);
                                                    EXPECT_EQ(flags.m_Effect.IsAnySet(), 0);
                                                    EXPECT_EQ(flags.m_LetterPara.IsAnySet(), 0);
                                                    d.m_FillType.m_nStitchType = 12;
                                                    d.m_FillType.m_Contour.m_nSpacing = 66;
                                                    d.m_Effect.m_Compensate.m_bUse = 1;
                                                    edited = d;
                                                });
    ASSERT_EQ(result, ParamFileSave::Written);

    Bytes want;
    // Fill and effect come from the edited copy, the other five records from the original, so a
    // save that touched one of those would differ here.
    for (const Bytes& part : {Store(stored.m_ConnectType), Store(stored.m_OutlineType), Store(edited.m_FillType),
                              Store(edited.m_Effect), Store(stored.m_LetterPara), Store(stored.m_VectorPara),
                              Store(stored.m_ImagePara)})
        want.insert(want.end(), part.begin(), part.end());
    EXPECT_EQ(Read("stitchpara.ini"), want);
    EXPECT_EQ(edited.m_FillType.m_Tatami.m_nSpacing, 55);
}

TEST_F(ParamArchives, OlderFillLoadsAndIsSavedInTheCurrentVersion)
{
    // A template whose fill record is version 5: no along-edge switch, no simple towel, no
    // sequin fill.
    STITCH_DEFAULTS stored = StoredDefaults();
    CStitchFillType& fill = stored.m_FillType;
    Bytes file = Store(stored.m_ConnectType);
    Bytes outline = Store(stored.m_OutlineType);
    file.insert(file.end(), outline.begin(), outline.end());
    // The version is followed by fifteen ints: the fill type, twelve centre-input values, and the
    // under-run length 150 and under-edge distance 75 that are checked after the load.
    PutInt(file, 5);
    const CInputCenterC& cc = fill.m_InputCenterC;
    for (int v : {fill.m_nStitchType, cc.m_nOffsetRatio, cc.m_nWidth, cc.m_bCornerRound, cc.m_bCornerRound2,
                  cc.m_nCornerAngle, cc.m_nCornerAngle2, cc.m_nFirstSideLength, cc.m_nSecondSideLength,
                  cc.m_bHeadRound, cc.m_nHeadRoundLength, cc.m_bTailRound, cc.m_nTailRoundLength, 150, 75})
        PutInt(file, v);
    for (const Bytes& part : {Store(fill.m_Satin), Store(fill.m_Sawtooth), Store(fill.m_Tatami), Store(fill.m_EChar),
                              Store(fill.m_Contour), Store(fill.m_Line), Store(fill.m_Grid), Store(fill.m_Motif),
                              Store(fill.m_Texture), Store(fill.m_Stippling), Store(fill.m_Zigzag),
                              Store(fill.m_Towel), Store(stored.m_Effect), Store(stored.m_LetterPara),
                              Store(stored.m_VectorPara), Store(stored.m_ImagePara)})
        file.insert(file.end(), part.begin(), part.end());
    Write("stitchpara.ini", file);

    STITCH_DEFAULTS loaded;
    ASSERT_EQ(g_LoadStitchDefaults(loaded), ParamFileLoad::Loaded);
    EXPECT_EQ(loaded.m_FillType.m_Tatami.m_nSpacing, 55);
    EXPECT_EQ(loaded.m_FillType.m_nUnderRunLength, 150);
    EXPECT_EQ(loaded.m_FillType.m_nUnderEdgeDist, 75);
    EXPECT_EQ(loaded.m_FillType.m_bUnderAlongEdge, 0);
    EXPECT_EQ(loaded.m_FillType.m_FillSequin.m_nSequinSpacing, 220);
    EXPECT_EQ(loaded.m_ImagePara.m_nBrightness, -20);

    // With no writeBack nothing is edited, yet the whole file is written anew, which brings the
    // fill record to the current version.
    ASSERT_EQ(g_SaveStitchDefaults([] { return true; }, nullptr), ParamFileSave::Written);
    Bytes saved = Read("stitchpara.ini");
    EXPECT_EQ(saved, StoreAll(loaded));
    // The fill record starts behind the first two; its first byte is the low byte of its version,
    // 8 by now where 5 was written.
    size_t at = outline.size() + Store(stored.m_ConnectType).size();
    ASSERT_GT(saved.size(), at + 4);
    EXPECT_EQ(saved[at], 8);
}

TEST_F(ParamArchives, ADamagedTemplateIsNeverReplaced)
{
    STITCH_DEFAULTS stored = StoredDefaults();
    Bytes bytes = StoreAll(stored);
    const Bytes cut(bytes.begin(), bytes.end() - 3);
    Write("stitchpara.ini", cut);
    int asked = 0, written = 0;
    EXPECT_EQ(g_SaveStitchDefaults([&] { return ++asked, true; },
                                   [&](STITCH_DEFAULTS&, STITCH_DEFAULTS_DATA&) { ++written; }),
              ParamFileSave::Unreadable);
    // The sum is 0 only if neither the question nor writeBack ran.
    EXPECT_EQ(asked + written, 0);
    EXPECT_EQ(Read("stitchpara.ini"), cut);
}

TEST_F(ParamArchives, UnwritableFolderKeepsTheOldTemplate)
{
    // No folder yet: the user's is made; the program folder is never written.
    EXPECT_EQ(g_SaveStitchDefaults([] { return true; }, nullptr), ParamFileSave::Written);
    EXPECT_TRUE(fs::exists(Folder() / "stitchpara.ini"));
    EXPECT_FALSE(fs::exists(m_root / "cfgpara"));

    STITCH_DEFAULTS stored = StoredDefaults();
    const Bytes before = StoreAll(stored);
    Write("stitchpara.ini", before);
    if (!LockFolder()) GTEST_SKIP() << "this file system lets every write through";
    EXPECT_EQ(g_SaveStitchDefaults([] { return true; },
                                   [](STITCH_DEFAULTS& d, STITCH_DEFAULTS_DATA&) { d.m_FillType.m_nStitchType = 2; }),
              ParamFileSave::NotWritten);
    EXPECT_EQ(Read("stitchpara.ini"), before);
    // The old template is the only entry, so the failed save left no partial file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}
