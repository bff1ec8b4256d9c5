/*
 * Exercises file access on real files in a fresh temporary directory per test: seeking and partial
 * reads, how a failed open is reported, a file whose target changes only on commit, and a list
 * stored through an archive and loaded again. The atomic test reads its target through a separate
 * standard stream, so it sees what is on disk while the file object is still open.
 */
#include <gtest/gtest.h>

#include "afx.h"
#include "afx_throws.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
std::string TempDir() {
    // mkdtemp rewrites the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/afxfileXXXXXX";
    return mkdtemp(tmpl);
}
std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(File, ReadWriteSeek) {
    std::string dir = TempDir();
    CString path = CString::FromUtf8(dir + "/a.bin");
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    f.Write("hello", 5);
    EXPECT_EQ(f.GetLength(), 5u);
    f.Seek(1, CFile::begin);
    char buf[8] = {};
    // Four of the five bytes remain after offset 1; the zeroed buffer supplies the terminator for
    // the comparison below.
    EXPECT_EQ(f.Read(buf, 8), 4u);
    EXPECT_STREQ(buf, "ello");
    f.Close();

    CFileException e;
    CFile missing;
    EXPECT_FALSE(missing.Open(CString::FromUtf8(dir + "/none"), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    // A constructor has no result to return, so the failed open arrives as an exception.
    EXPECT_TRUE(AfxThrows<CFileException>([&] {
        CFile(CString::FromUtf8(dir + "/none/x"), CFile::modeRead);
    }));
}

TEST(File, AtomicFileKeepsOldContentUntilCommit) {
    std::string dir = TempDir();
    std::string p = dir + "/design.nvd";
    { std::ofstream(p) << "good"; }
    {
        CAtomicFile f;
        ASSERT_TRUE(f.Open(CString::FromUtf8(p), CFile::modeCreate | CFile::modeWrite));
        f.Write("half", 4);
        EXPECT_EQ(Slurp(p), "good");
        f.Abort();
    }
    EXPECT_EQ(Slurp(p), "good");
    {
        CAtomicFile f;
        ASSERT_TRUE(f.Open(CString::FromUtf8(p), CFile::modeCreate | CFile::modeWrite));
        f.Write("new!", 4);
        // Destroyed without Close: dropped.
    }
    EXPECT_EQ(Slurp(p), "good");
    {
        CAtomicFile f;
        ASSERT_TRUE(f.Open(CString::FromUtf8(p), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        ar << (int)7;
        // The archive closes first, so its data reaches the file before Close commits.
        ar.Close();
        f.Close();
    }
    // The explicit length keeps the three zero bytes; the int is stored low byte first.
    EXPECT_EQ(Slurp(p), std::string("\x07\0\0\0", 4));
}

TEST(File, ArchiveOverRealFile) {
    std::string dir = TempDir();
    CString path = CString::FromUtf8(dir + "/list.bin");
    CList<int, int> l;
    for (int i = 0; i < 100000; ++i) l.AddTail(i * 3);
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        // Declared after the file, the archive is destroyed first, while the file is still open.
        CArchive ar(&f, CArchive::store);
        l.Serialize(ar);
    }
    CList<int, int> back;
    {
        CFile f(path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        back.Serialize(ar);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
    ASSERT_EQ(back.GetCount(), 100000);
    // The last value added is 99999 * 3.
    EXPECT_EQ(back.GetTail(), 299997);
}
