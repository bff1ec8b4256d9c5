// A temporary program folder with the four library folders, hand-made library files, and the
// dialog seam scripted for the test's life.
#pragma once

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "globals/dialog_seam.h"

namespace libtest {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

inline void PutW(Bytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
inline void PutD(Bytes& b, int v)
{
    for (int i = 0; i < 4; ++i) b.push_back((unsigned char)((unsigned)v >> (8 * i)));
}
inline void PutS(Bytes& b, const char* s) { while (*s) b.push_back((unsigned char)*s++); }

// A motif file: version 0, the stitch count, then each stitch as its 20 raw bytes.
struct Stitch {
    int x, y;
    unsigned char attr;
};
inline Bytes MotifBytes(std::initializer_list<Stitch> stitches)
{
    Bytes b;
    PutD(b, 0);
    PutW(b, (unsigned)stitches.size());
    for (const Stitch& s : stitches) {
        PutD(b, s.x);
        PutD(b, s.y);
        PutW(b, 0);
        // type, selected, function code, attribute, kind, needle, first, last, two padding bytes
        for (unsigned char v : {0, 0, 0, (int)s.attr, 1, 0, 0, 0, 0, 0}) b.push_back(v);
    }
    return b;
}

// A pattern (or frame) file: version 0, the line count, then each line as a split-line object.
struct Line {
    int kind;
    std::vector<std::pair<int, int>> points;
};
inline Bytes PatternBytes(const std::vector<Line>& lines)
{
    Bytes b;
    PutD(b, 0);
    PutW(b, (unsigned)lines.size());
    bool first = true;
    for (const Line& l : lines) {
        if (first) {
            PutW(b, 0xFFFF);
            PutW(b, 0);
            PutW(b, 13);
            PutS(b, "CDefinedSplit");
            first = false;
        } else {
            PutW(b, 0x8001);  // the class stored first
        }
        PutD(b, 0);
        PutD(b, l.kind);
        PutW(b, (unsigned)l.points.size());
        for (auto& p : l.points) {
            PutD(b, p.first);
            PutD(b, p.second);
            for (int i = 0; i < 4; ++i) b.push_back(0);
        }
    }
    return b;
}

// A tatami file: version 1, the period, 24 offsets.
inline Bytes TatamiBytes(int period, std::initializer_list<int> offsets)
{
    Bytes b;
    PutD(b, 1);
    PutD(b, period);
    int n = 0;
    for (int v : offsets) PutD(b, v), ++n;
    for (; n < 24; ++n) PutD(b, 0);
    return b;
}

class Library {
public:
    Library()
    {
        EnsureApp();
        const char* out = std::getenv("NRV_TEST_OUTPUT");
        const fs::path base = out ? fs::path(out) : fs::temp_directory_path();
        fs::create_directories(base);
        std::string tmpl = (base / "library-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) root = tmpl;
        for (const char* d : {"theme", "pattern", "Frame", "Tatami"}) fs::create_directory(root / d);
        AfxSetProgramFolderOverride(CString::FromUtf8(root.string()));
        g_DialogSeam().SetScripted(true);
    }
    ~Library()
    {
        g_DialogSeam().SetScripted(false);
        AfxSetProgramFolderOverride(CString());
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const fs::path& rel, const Bytes& b) const
    {
        fs::create_directories((root / rel).parent_path());
        std::ofstream out(root / rel, std::ios::binary | std::ios::trunc);
        out.write((const char*)b.data(), (std::streamsize)b.size());
    }
    Bytes Read(const fs::path& rel) const
    {
        std::ifstream in(root / rel, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The picture folder in the build tree's test output.
    static QString PictureFolder()
    {
        const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
        if (out.isEmpty()) return QString();
        const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
        QDir().mkpath(dir);
        return dir;
    }
    fs::path root;
};

inline std::vector<std::string> Texts()
{
    std::vector<std::string> out;
    for (const CString& s : g_DialogSeam().m_shownTexts) out.push_back(s.ToUtf8());
    return out;
}

}  // namespace libtest
