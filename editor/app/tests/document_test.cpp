#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "globals/dialog_seam.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "app/nrvembdoc.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "params/param_archives.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
using frametest::C;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Where two byte strings first differ, -1 when they are equal.
qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? -1 : std::min(a.size(), b.size());
}

// Little-endian 32-bit values, as the parameter archives hold them.
QByteArray Ints(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        for (int i = 0; i < 4; ++i) b.append((char)((unsigned)v >> (8 * i)));
    return b;
}

void AddCurve(CNrvStyle* s, int dx = 0)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(DESIGN_ORIGIN + dx, DESIGN_ORIGIN));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + dx + 5000, DESIGN_ORIGIN + 2000));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + dx + 1000, DESIGN_ORIGIN + 7000));
    s->AddCurveFromPoints(pts, 1);
    s->DeselectAll();      // a design comes back from its file with nothing selected
    s->m_bShowVector = 1;  // as an open of the file sets it
}

// A document that notes which importer or exporter the extension chose.
class RoadDoc : public CNrvEmbDoc {
public:
    static inline std::vector<std::string> s_calls;
    int ImportDst(const CString&) override { return Note("ImportDst"); }
    int ImportPes(const CString&) override { return Note("ImportPes"); }
    int ImportMetafile(const CString&) override { return Note("ImportMetafile"); }
    int ExportDst(const CString&) override { return Note("ExportDst"); }
    int ExportDxf(const CString&) override { return (s_calls.push_back("ExportDxf"), 0); }

private:
    int Note(const char* what)
    {
        s_calls.push_back(what + std::string(" ") + std::to_string(m_nLoadKind));
        return 1;
    }
};

// A program folder with its cfgpara files, a settings file and the scripted seam; a document
// template without windows unless the test starts the application.
class Document : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        QDir().mkpath(m_folder + QStringLiteral("cfgpara"));
        RoadDoc::s_calls.clear();
    }
    void StartApp() { ASSERT_TRUE(Start()); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
};

}  // namespace

TEST_F(Document, ExtensionChoosesTheRoadWhateverItsCase)
{
    struct Case {
        const char* file;
        BOOL opened;
        const char* call;  // "" when no importer may run
        bool message;      // the invalid-format message
    };
    const Case cases[] = {
        {"a.dst", TRUE, "ImportDst 101", false},
        {"A.DST", TRUE, "ImportDst 101", false},
        {"x.Pes", TRUE, "ImportPes 101", false},
        {"m.emf", TRUE, "ImportMetafile 100", false},  // vector files set their own kind
        {"a.abc", FALSE, "", true},
        {"noext", FALSE, "", true},
        {"p.eps", FALSE, "", false},
    };
    for (const Case& c : cases) {
        RoadDoc::s_calls.clear();
        g_DialogSeam().m_shownTexts.clear();
        RoadDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(C(Path(c.file))), c.opened) << c.file;
        if (*c.call) {
            EXPECT_EQ(RoadDoc::s_calls, std::vector<std::string>{c.call}) << c.file;
        } else {
            EXPECT_TRUE(RoadDoc::s_calls.empty()) << c.file;
        }
        EXPECT_EQ(g_DialogSeam().m_shownTexts.size(), c.message ? 1u : 0u) << c.file;
        if (c.message) EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50834));
    }
}

TEST_F(Document, SavingWhereNoWriterExistsIsRefusedAndExportsPassTheirResultOn)
{
    RoadDoc doc;
    doc.SetTitle(L"rose");
    doc.SetModifiedFlag(TRUE);
    for (const char* name : {"b.pes", "b.tbf", "b.svg", "b.plt", "b.xyz"}) {
        g_DialogSeam().m_shownTexts.clear();
        EXPECT_FALSE(doc.OnSaveDocument(C(Path(name)))) << name;
        EXPECT_FALSE(QFile::exists(Path(name))) << name;
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u) << name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], CString(L"Failed to save document."));
    }
    EXPECT_TRUE(doc.OnSaveDocument(C(Path("b.DST"))));
    EXPECT_FALSE(doc.OnSaveDocument(C(Path("b.dxf"))));
    EXPECT_EQ(RoadDoc::s_calls, (std::vector<std::string>{"ExportDst 100", "ExportDxf"}));
    EXPECT_EQ(doc.GetTitle(), CString(L"rose"));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Document, NativeDesignOpensAndSavesUnderAnotherNameByteForByte)
{
    {
        CNrvStyle s;
        AddCurve(&s);
        ASSERT_TRUE(g_SaveDesignFile(&s, C(Path("rose.nvd"))));
    }
    CNrvDocTemplate tmpl;
    CNrvEmbDoc* doc = tmpl.OpenDocumentFile(C(Path("rose.nvd")));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_nLoadKind, CNrvEmbDoc::LOAD_NATIVE);
    EXPECT_EQ(doc->GetStyle()->m_listObject.GetCount(), 1);
    EXPECT_EQ(doc->GetStyle()->m_bShowVector, 1);  // the design holds a vector object
    EXPECT_EQ(tmpl.OpenDocumentFile(C(Path("rose.nvd"))), doc);  // the open one, not a second

    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc->OnSaveDocument(C(Path("copy.NVD"))));
    EXPECT_EQ(doc->GetTitle(), CString(L"copy"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(FirstDifference(ReadAll(Path("copy.NVD")), ReadAll(Path("rose.nvd"))), -1);

    // A damaged file is refused with a message and leaves no document behind.
    WriteBytes(Path("bad.nvd"), ReadAll(Path("rose.nvd")).left(40));
    EXPECT_EQ(tmpl.OpenDocumentFile(C(Path("bad.nvd"))), nullptr);
    EXPECT_EQ(g_DialogSeam().m_shownTexts.back(), CString(L"Unexpected file format."));
    EXPECT_EQ(tmpl.GetDocuments().size(), 1u);
}

TEST_F(Document, NewDesignReadsAllSixParameterFilesANativeOpenTheFirstThree)
{
    {
        CNrvStyle s;
        ASSERT_TRUE(g_SaveDesignFile(&s, C(Path("plain.nvd"))));
    }
    // Non-default grid and machine files, written out from their layout, and a template whose
    // run length differs.
    WriteBytes(m_folder + QStringLiteral("cfgpara/gridpara.ini"), Ints({0, 1234, 567}));
    WriteBytes(m_folder + QStringLiteral("cfgpara/machpara.ini"), Ints({0, 0, 5, 0, 999, 11, 444}));
    ASSERT_EQ(g_SaveStitchDefaults([] { return true; },
                                   [](STITCH_DEFAULTS& d, STITCH_DEFAULTS_DATA&) {
                                       d.m_ConnectType.m_LinkAfter.m_dRunLength = 4.5;
                                   }),
              ParamFileSave::Written);

    CNrvDocTemplate tmpl;
    CNrvEmbDoc* fresh = tmpl.OpenDocumentFile(CString());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetTitle(), CString(L"Design1"));
    EXPECT_EQ(fresh->GetStyle()->m_nGridSpaceX, 1234);
    EXPECT_EQ(fresh->GetStyle()->m_nMachMaxStitch, 999);
    EXPECT_DOUBLE_EQ(fresh->GetStyle()->m_DefConnectType.m_LinkAfter.m_dRunLength, 4.5);

    CNrvEmbDoc* native = tmpl.OpenDocumentFile(C(Path("plain.nvd")));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetStyle()->m_nGridSpaceY, 567);
    EXPECT_EQ(native->GetStyle()->m_nMachJumpTrim, 5);
    EXPECT_DOUBLE_EQ(native->GetStyle()->m_DefConnectType.m_LinkAfter.m_dRunLength, 3.0);  // the file's own
}

TEST_F(Document, BackupWritesOneFilePerOpenDesignAndKeepsItWhenEmptied)
{
    StartApp();
    CMainFrame::SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); });
    CNrvDocTemplate* tmpl = theApp.m_pDocTemplate;
    CNrvEmbDoc* first = tmpl->GetDocuments()[0];  // Design1, empty
    for (const char* dir : {"one", "two"}) {
        QDir().mkpath(Path(dir));
        CNrvStyle s;
        AddCurve(&s);
        ASSERT_TRUE(g_SaveDesignFile(&s, C(Path(dir) + QStringLiteral("/rose.nvd"))));
        ASSERT_NE(theApp.OpenDocumentFile(C(Path(dir) + QStringLiteral("/rose.nvd"))), nullptr);
    }
    ASSERT_EQ(tmpl->GetDocuments().size(), 3u);
    EXPECT_EQ(tmpl->GetDocuments()[1]->GetTitle(), CString(L"rose"));

    // Backups are the user's, in the state folder, one for every open design with objects, changed
    // or not: neither rose has changed since it was opened.
    const QString backup = m_folder + QStringLiteral("user/state/NorvaneDraw/backup/");
    for (CNrvEmbDoc* doc : tmpl->GetDocuments()) ASSERT_FALSE(doc->IsModified());
    theApp.GetMainFrame()->OnTimer(CMainFrame::ID_TIMER_BACKUP);  // makes the missing folder
    QStringList files = QDir(backup).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("20261213rose (2).nvd"), QStringLiteral("20261213rose.nvd")}));
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("20261213Design1.nvd")));
    EXPECT_FALSE(QDir(m_folder + QStringLiteral("backup")).exists());
    for (CNrvEmbDoc* doc : tmpl->GetDocuments()) EXPECT_FALSE(doc->IsModified());
    // The backup is the design as it stands, view state included, which the window set when it opened.
    ASSERT_TRUE(g_SaveDesignFile(tmpl->GetDocuments()[1]->GetStyle(), C(Path("one/now.nvd"))));
    EXPECT_EQ(FirstDifference(ReadAll(backup + QStringLiteral("20261213rose.nvd")), ReadAll(Path("one/now.nvd"))), -1);
    EXPECT_TRUE(theApp.GetMainFrame()->IsBackupTimerActive());

    // Emptied, the design keeps its last backup; its own path and flag never change.
    CNrvEmbDoc* rose = tmpl->GetDocuments()[1];
    rose->GetStyle()->DeleteAllObjects();
    const QByteArray before = ReadAll(backup + QStringLiteral("20261213rose.nvd"));
    theApp.GetMainFrame()->AutoBackup();
    EXPECT_EQ(ReadAll(backup + QStringLiteral("20261213rose.nvd")), before);
    EXPECT_EQ(Q(rose->GetPathName()), Path("one/rose.nvd"));
    EXPECT_EQ(first->GetTitle(), CString(L"Design1"));
}
