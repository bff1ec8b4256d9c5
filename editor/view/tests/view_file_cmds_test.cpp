#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "afxmsgbox.h"
#include "formats/preview/design_head.h"
#include "formats/tests/machine_file_reading.h"
#include "tools/tool_image.h"
#include "view/tests/output_route.h"
#include "view/view_file_cmds.h"

using namespace outputtest;

namespace {

std::vector<CStitchPos> ToVector(const CList<CStitchPos, CStitchPos>& l)
{
    std::vector<CStitchPos> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// A sender that writes the count and the arguments it was given beside itself.
void WriteStubSender(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nd=\"$(dirname \"$0\")\"\nprintf '%s\\n' \"$#\" \"$@\" > \"$d/args.tmp\"\nmv \"$d/args.tmp\" \"$d/args.txt\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::vector<BYTE> FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::vector<BYTE>(b.begin(), b.end());
}

QString WaitAndRead(const QString& path)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path) && t.elapsed() < 10000) QThread::msleep(20);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

}  // namespace

TEST_F(OutputRoute, ExportMakesTheProductionFolderAndNamesTheChosenFile)
{
    Stitched();
    // The package holds copies: the design keeps its own file and name.
    const CString path = doc.m_strFilePath, title = doc.GetTitle();
    QDir().mkpath(Path(QStringLiteral("my designs")));
    const QString chosen = Path(QStringLiteral("my designs/rose.nvd"));
    AnswerFile(chosen);
    ASSERT_TRUE(Run(33212));
    ASSERT_EQ(Seam().m_fileRequests.size(), 1u);
    EXPECT_FALSE(Seam().m_fileRequests[0].bOpen);
    EXPECT_EQ(Seam().m_fileRequests[0].strTitle, g_LoadResString(50452));
    EXPECT_EQ(Seam().m_fileRequests[0].strDefExt, CString(L"NVD"));
    for (const char* f : {"rose/rose.nvd", "rose/rose.dst", "rose/rose Print.txt"})
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("my designs/") + QString::fromLatin1(f)))) << f;
    EXPECT_EQ(doc.m_strFilePath, path);
    EXPECT_EQ(doc.GetTitle(), title);
    // The export ends by saying where the package is.
    CString done = g_LoadResString(52020);
    done.Replace(L"%1", C(QDir::toNativeSeparators(Path(QStringLiteral("my designs/rose")))));
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], done);
}

TEST_F(OutputRoute, ExportAndSendNeedStitches)
{
    EXPECT_FALSE(Enabled(33212));
    EXPECT_FALSE(Enabled(33432));
    Stitched();
    EXPECT_TRUE(Enabled(33212));
    EXPECT_TRUE(Enabled(33432));
}

TEST_F(OutputRoute, SaveAsksForAForeignFileAndLeavesAnUnchangedNativeDesign)
{
    Stitched();
    // Opened from a stitch file: the dialog comes, and cancelling it writes nothing.
    doc.m_strFilePath = C(Path(QStringLiteral("old.dst")));
    Seam().m_fileAnswers.push_back({FALSE, CString(), 1});
    ASSERT_TRUE(Run(57603));
    EXPECT_EQ(Seam().m_fileRequests.size(), 1u);
    EXPECT_TRUE(docFrame.saves.empty());

    // A native design named in capitals is saved in place when changed, and not at all otherwise.
    const QString native = Path(QStringLiteral("kept.NVD"));
    doc.m_strFilePath = C(native);
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(Run(57603));
    EXPECT_EQ(Seam().m_fileRequests.size(), 1u);
    EXPECT_TRUE(docFrame.saves.empty());
    EXPECT_FALSE(QFile::exists(native));
    doc.SetModifiedFlag(TRUE);
    ASSERT_TRUE(Run(57603));
    EXPECT_EQ(Seam().m_fileRequests.size(), 1u);
    ASSERT_EQ(docFrame.saves.size(), 1u);
    EXPECT_TRUE(QFile::exists(native));

    // Named in small letters, changed or not, it asks: the extension is compared letter for letter.
    const QString small = Path(QStringLiteral("small.nvd"));
    doc.m_strFilePath = C(small);
    for (const BOOL modified : {FALSE, TRUE}) {
        doc.SetModifiedFlag(modified);
        Seam().m_fileAnswers.push_back({FALSE, CString(), 1});
        ASSERT_TRUE(Run(57603));
    }
    EXPECT_EQ(Seam().m_fileRequests.size(), 3u);
    EXPECT_EQ(docFrame.saves.size(), 1u);
    EXPECT_FALSE(QFile::exists(small));
    EXPECT_EQ(doc.m_strFilePath, C(small));

    // Save as DST takes the new name as the design's path and title.
    const QString dst = Path(QStringLiteral("copy.dst"));
    AnswerFile(dst);
    ASSERT_TRUE(Run(33691));
    EXPECT_EQ(doc.m_strFilePath, C(dst));
    EXPECT_EQ(doc.GetTitle(), CString(L"copy"));
    EXPECT_EQ(g_strSaveFileNvdPath, C(dst));
    EXPECT_TRUE(QFile::exists(dst));
}

TEST_F(OutputRoute, SenderGetsTheDesignFileAsOneArgumentThroughAFolderWithABlank)
{
    const QString folder = Path(QStringLiteral("program dir/"));
    QDir().mkpath(folder);
    AfxSetProgramFolderOverride(C(folder));
    Stitched();
    // No sender installed: the file is still written, and the user is told where and that nothing went.
    ASSERT_TRUE(Run(33432));
    // The file to send is the user's, in the state folder beside the program folder of the test.
    const QString sent = folder + QStringLiteral("user/state/NorvaneDraw/Design/Send.dst");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Design/Send.dst")));
    EXPECT_TRUE(QFile::exists(sent));
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_NE(Seam().m_shownTexts[0].Find(C(sent)), -1);

    WriteStubSender(folder + QStringLiteral("Feedara/Feedara"));
    ASSERT_TRUE(Run(33432));
    EXPECT_EQ(WaitAndRead(folder + QStringLiteral("Feedara/args.txt")), QStringLiteral("1\n") + sent + QStringLiteral("\n"));
    EXPECT_EQ(Seam().m_shownTexts.size(), 1u);
}

TEST_F(OutputRoute, ManualMissingIsReportedAndAnUnreadableLibraryChangesNothing)
{
    ASSERT_TRUE(Run(33146));
    ASSERT_EQ(Seam().m_shownTexts.size(), 1u);
    EXPECT_EQ(Seam().m_shownTexts[0], g_LoadResString(50850));

    QFile junk(Path(QStringLiteral("junk.SLB")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    AnswerFile(junk.fileName());
    const int tool = view->m_nCurToolId;
    ASSERT_TRUE(Run(33509));
    ASSERT_EQ(Seam().m_fileRequests.size(), 1u);
    EXPECT_TRUE(Seam().m_fileRequests[0].bOpen);
    EXPECT_EQ(Seam().m_fileRequests[0].strFilter, CString(L"(*.SLB) SLB|*.SLB||"));
    EXPECT_EQ(Seam().m_fileRequests[0].strFolder, C(Path(QStringLiteral("Design Library"))));
    EXPECT_EQ(view->m_nCurToolId, tool);
    EXPECT_EQ(Seam().m_shownTexts.size(), 1u);
}

// Stands in for the desktop's opener: it takes every file it is asked to open and reports success,
// as a detached xdg-open does before it finds out whether anything can show the file.
class StubOpener : public QObject {
    Q_OBJECT
public:
    StubOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~StubOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// Help > Help with the manual there: with no program for PDF files the opener would start and
// find nothing, so the user is told that no viewer could be started and where the manual is; with
// one, the opener gets the manual and nothing is said.
TEST_F(OutputRoute, ManualWithoutAPdfViewerSaysWhereItIs)
{
    const QString folder = Path(QStringLiteral("program/"));
    QDir().mkpath(folder);
    AfxSetProgramFolderOverride(C(folder));
    const QString manual = folder + QStringLiteral("NorvaneDraw UserManual.pdf");
    QFile pdf(manual);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    CString text = g_LoadResString(52011);
    text.Replace(L"%1", C(manual));
    const QString bin = Path(QStringLiteral("bin/"));
    QDir().mkpath(bin);
    // The search path and the program folder go back however the test ends.
    struct Restore {
        QByteArray path = qgetenv("PATH");
        ~Restore()
        {
            qputenv("PATH", path);
            AfxSetProgramFolderOverride(CString());
        }
    } restore;
    qputenv("PATH", bin.toUtf8() + ":" + restore.path);
    struct Case {
        const char* defaultViewer;  // what the desktop names for PDF files
        bool told;
    };
    for (const Case& c : {Case{"", true}, Case{"viewer.desktop", false}}) {
        SCOPED_TRACE(c.defaultViewer);
        QFile f(bin + QStringLiteral("xdg-mime"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\necho ") + c.defaultViewer + "\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Seam().m_shownTexts.clear();
        StubOpener opener;
        ASSERT_TRUE(Run(33146));
        EXPECT_EQ(Seam().m_shownTexts, c.told ? std::vector<CString>{text} : std::vector<CString>{});
        EXPECT_EQ(opener.opened, c.told ? QList<QUrl>{} : QList<QUrl>{QUrl::fromLocalFile(manual)});
    }
}

// File > Import Stitch Library with a library of two blocks, threads 1 and 5, written out by hand:
// a 12-bit jump (0x90), a stitch, a 12-bit stitch of 7 mm without a flag (a wide satin column), a
// 12-bit trim (0xA0), a stitch, the colour change, two stitches. The drop tool holds them as the
// file import reads them: the long stitch sewn with no jumps before it, the trim a jump with the
// trim code, the colour change after the first block's last stitch, at its place.
TEST_F(OutputRoute, LibraryImportReadsTheJumpAndTrimBits)
{
    QByteArray section(532, ' ');
    section[48] = 1;
    section[49] = 1;
    section[50] = 5;
    section.replace(528, 4, QByteArray("\x90\x00\x90\x00", 4));  // the move to the start
    for (int b : {0x90, 0x0A, 0x00, 0x0A, 0x00, 0x80, 0x46, 0x00, 0xA0, 0x50, 0x00, 0x0A, 0x00, 0xFE, 0xB0, 0x00,
                  0x05, 0x00, 0x05, 0x00, 0xFF, 0x00})
        section.append((char)b);
    QByteArray file("#PES0001");
    file.append("\x10\0\0\0", 4);
    file.resize(16, '\0');
    const QString path = Path(QStringLiteral("satin.SLB"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file + section);
    f.close();
    AnswerFile(path);
    ASSERT_TRUE(Run(33509));
    auto* drop = ToolAs<CNrvTMegerOpen>();
    ASSERT_NE(drop, nullptr);
    const std::vector<CStitchPos> s = ToVector(drop->GetHeldStitches());
    struct Want {
        int x, kind, attr, func, needle;
    } want[] = {
        {1000, 2, 0, 0, 0},  {2000, 1, 0, 0, 0},  {9000, 1, 0, 0, 0},  {17000, 2, 25, 0, 0},
        {18000, 1, 0, 0, 0}, {18000, 1, 0, 8, 1}, {18500, 1, 0, 0, 0}, {19000, 1, 0, 0, 0},
    };
    ASSERT_EQ(s.size(), std::size(want));
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].x, want[i].x) << i;
        EXPECT_EQ(s[i].nStitchKind, want[i].kind) << i;
        EXPECT_EQ(s[i].nAttrCode, want[i].attr) << i;
        EXPECT_EQ(s[i].nFuncCode, want[i].func) << i;
        EXPECT_EQ(s[i].nNeedle, want[i].needle) << i;
    }
    const std::vector<unsigned long> colours = [&] {
        std::vector<unsigned long> v;
        for (POSITION p = drop->GetHeldColours().GetHeadPosition(); p;) v.push_back(drop->GetHeldColours().GetNext(p));
        return v;
    }();
    EXPECT_EQ(colours, (std::vector<unsigned long>{RGB(14, 31, 124), RGB(237, 23, 31)}));
}

// Libraries dropped into the design, each written out by hand after the move to the start:
// - two blocks, the first ended by a trim right before its colour change (three jumps that cancel
//   out, or one move with the trim bit 0xA0): the first block's last stitch keeps the trim before
//   the change, as a machine file opens, and the second block takes the next colour;
// - two blocks of five stitches, the first ending in one move (0x90): the change after the move
//   is still a change, so the second block takes the next colour;
// - one block that starts with a satin 12.5 mm wide, each of its stitches but the first split at
//   its middle by a jump (0x90): all ten needle points are sewn;
// - ten stitches, two jumps, ten stitches: two jumps are no trim, so the drop is one part.
TEST_F(OutputRoute, ADroppedTrimBeforeAColourChangeStaysBeforeIt)
{
    const std::vector<int> four = {0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00};
    const std::vector<int> change = {0xFE, 0xB0, 0x00};
    std::vector<int> ten;
    for (int k = 0; k < 10; ++k) ten.insert(ten.end(), {0x0A, 0x00});
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> v;
        for (const std::vector<int>& p : parts) v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    std::vector<int> satin = {0x02, 0x00};
    for (int k = 0; k < 9; ++k) {
        // Up 6.2 mm as a jump then 6.3 mm sewn, or down the same.
        if (k % 2 == 0) satin.insert(satin.end(), {0x01, 0x90, 0x3E, 0x01, 0x3F});
        else satin.insert(satin.end(), {0x01, 0x9F, 0xC2, 0x01, 0x41});
    }
    struct Row {
        const char* name;
        std::vector<int> records;
        int points;
        int changes;
        bool trimBeforeChange;
        size_t parts;  // the objects the drop makes; 0 where not counted
    } rows[] = {
        {"three jumps", join({four, {0x90, 0x0A, 0x00, 0x90, 0x0A, 0x00, 0x9F, 0xEC, 0x00}, change, {0x05, 0x00, 0x05, 0x00, 0x05, 0x00}}),
         7, 1, true, 0},
        {"trim bit", join({four, {0xA0, 0x0A, 0x00}, change, {0x05, 0x00, 0x05, 0x00, 0x05, 0x00}}), 7, 1, true, 0},
        {"one move", join({four, {0x0A, 0x00, 0x90, 0x0A, 0x00}, change, four, {0x0A, 0x00}}), 10, 1, false, 2},
        {"satin split by jumps", satin, 10, 0, false, 1},
        // Two jumps stay inside the part, as when the same stitches are opened.
        {"two jumps", join({ten, {0x90, 0x0A, 0x00, 0x90, 0x0A, 0x00}, ten}), 20, 0, false, 1},
    };
    for (const Row& r : rows) {
        const char* name = r.name;
        QByteArray section(532, ' ');
        section[48] = 1;
        section[49] = 1;
        section[50] = 5;
        section.replace(528, 4, QByteArray("\x90\x00\x90\x00", 4));  // the move to the start
        for (int b : r.records) section.append((char)b);
        section.append("\xFF\x00", 2);
        QByteArray file("#PES0001");
        file.append("\x10\0\0\0", 4);
        file.resize(16, '\0');
        const QString path = Path(QStringLiteral("library.SLB"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file + section);
        f.close();
        const INT_PTR before = S().m_listObject.GetCount();
        AnswerFile(path);
        ASSERT_TRUE(Run(33509)) << name;
        auto* drop = ToolAs<CNrvTMegerOpen>();
        ASSERT_NE(drop, nullptr) << name;
        {
            Context c(view);
            c.dp.pt = CTPoint(O, O);
            drop->OnLButtonDown(&c.dp);
        }
        std::vector<CNrvPrimitive*> merged;
        int k = 0;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p; ++k) {
            auto* o = static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p));
            if (k >= before) merged.push_back(o);
        }
        ASSERT_GE(merged.size(), 1u) << name;
        if (r.parts) EXPECT_EQ(merged.size(), r.parts) << name;
        // A change gives the part after it the next colour.
        EXPECT_EQ(merged.front()->GetColorIndex() != merged.back()->GetColorIndex(), r.changes > 0) << name;
        std::vector<CStitchPos> all;
        for (CNrvPrimitive* o : merged)
            for (const CStitchPos& st : modeltest::Stitches(o)) all.push_back(st);
        const CStitchPos* lastSewn = nullptr;
        int changes = 0, points = 0;
        for (const CStitchPos& st : all) {
            if (st.nFuncCode == 8) {
                ++changes;
                ASSERT_NE(lastSewn, nullptr) << name;
                // The last stitch sewn before the change carries the trim.
                EXPECT_EQ(lastSewn->nAttrCode == 25, r.trimBeforeChange) << name;
            } else if (st.nStitchKind == 1) {
                ++points;
                if (!changes) lastSewn = &st;
            }
        }
        EXPECT_EQ(changes, r.changes) << name;
        EXPECT_EQ(points, r.points) << name;
    }
}

TEST_F(OutputRoute, DroppedStitchesAreCentredOnTheClickAndTheirColoursFollowTheObjects)
{
    view->SetZoom(4, 0);
    CList<CStitchPos, CStitchPos> stitches;
    // Width 301 (odd): the centre is rounded toward zero by the halving.
    for (int x : {0, 100, 301}) stitches.AddTail(CStitchPos(x, 0));
    stitches.AddTail(CStitchPos(301, 200));
    CList<unsigned long, unsigned long> colours;
    colours.AddTail(RGB(1, 2, 3));
    {
        Context c(view);
        view->m_nPrevToolId = view->m_nCurToolId;
        view->m_pCurTool->Deactivate(&c.dp);
        view->m_nCurToolId = 56;
        view->m_pCurTool = view->m_pTools[56];
        view->m_pCurTool->Activate(&c.dp);
    }
    auto* drop = ToolAs<CNrvTMegerOpen>();
    ASSERT_NE(drop, nullptr);
    drop->HoldStitches(stitches);
    drop->HoldColours(colours);
    EXPECT_EQ(drop->GetLastCentre().x, 150);
    EXPECT_EQ(drop->GetFrame().GetCount(), 4);
    {
        Context c(view);
        c.dp.pt = CTPoint(O, O);
        drop->OnLButtonDown(&c.dp);
    }
    ASSERT_FALSE(S().m_listObject.IsEmpty());
    auto* made = static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    const std::vector<CStitchPos> s = modeltest::Stitches(made);
    ASSERT_FALSE(s.empty());
    int minX = INT_MAX, maxX = INT_MIN;
    for (const CStitchPos& p : s) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    EXPECT_EQ(minX, O - 150);
    EXPECT_EQ(maxX, O + 151);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_FALSE(drop->IsHolding());
    ASSERT_GT(S().m_nUsedColorCount, 0);
    EXPECT_EQ(S().GetPaletteColor(S().m_nUsedColorCount - 1), (COLORREF)RGB(1, 2, 3));
}

// A drop onto a design sewn in the order 3 1 2 sews the dropped stitches after it, leaves that
// order as it is, and is one undo step that takes them away again.
TEST_F(OutputRoute, ADropSewsAfterTheDesignAsItIsSewnAndUndoesInOneStep)
{
    CNrvPrimitive* a = modeltest::Append(S(), modeltest::Row(3));
    CNrvPrimitive* b = modeltest::Append(S(), modeltest::Row(3, O, O + 1000));
    modeltest::CursorOnLink(S(), a->GetInLink());
    auto* c = new modeltest::KeptRun(&S(), modeltest::Row(3, O, O + 2000), 15);
    RECT rc;
    S().InsertObject(&rc, c, 0);
    c->SetSelected(0);
    const std::vector<int> before = modeltest::StitchOrder(S());
    ASSERT_EQ(before, (std::vector<int>{c->GetNumber(), a->GetNumber(), b->GetNumber()}));
    const int steps = Steps();

    CList<CStitchPos, CStitchPos> stitches;
    for (int x : {0, 100, 200, 300}) stitches.AddTail(CStitchPos(x, 0));
    CList<unsigned long, unsigned long> colours;
    colours.AddTail(RGB(1, 2, 3));
    {
        Context ctx(view);
        view->m_nPrevToolId = view->m_nCurToolId;
        view->m_pCurTool->Deactivate(&ctx.dp);
        view->m_nCurToolId = 56;
        view->m_pCurTool = view->m_pTools[56];
        view->m_pCurTool->Activate(&ctx.dp);
    }
    auto* drop = ToolAs<CNrvTMegerOpen>();
    ASSERT_NE(drop, nullptr);
    drop->HoldStitches(stitches);
    drop->HoldColours(colours);
    {
        Context ctx(view);
        ctx.dp.pt = CTPoint(O + 5000, O + 5000);
        drop->OnLButtonDown(&ctx.dp);
    }
    const std::vector<int> after = modeltest::StitchOrder(S());
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 3), before);
    EXPECT_EQ(S().m_listObject.GetCount(), 4);
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastOp(), 106);
    Run(57643);
    EXPECT_EQ(modeltest::StitchOrder(S()), before);
    EXPECT_EQ(S().m_listObject.GetCount(), 3);
}

// Stitch > Insert Function Between Stitches with Trim on a run of 1 mm stitches: every trim the
// design shows reaches Save as DST, the production package, the file sent to the machine and the
// DSB and DSZ of Save As, each as a run of jumps, and no move between the run's stitches is sewn.
TEST_F(OutputRoute, TrimsBetweenStitchesReachEveryMachineFile)
{
    std::vector<CPoint> run;
    for (int i = 0; i < 23; ++i) run.emplace_back(O + 1000 * i, O);
    modeltest::Append(S(), run, 14)->SetSelected(1);
    Seam().m_answers.push_back(IDOK);
    Seam().m_valueAnswers.push_back({{QStringLiteral("m_nFunction"), 25}});
    ASSERT_TRUE(Run(33445));
    CDesignInfo info;
    CList<int, int> colours;
    S().GetDesignStatistics(info, colours);
    ASSERT_EQ(info.m_nTrims, 22);

    AnswerFile(Path(QStringLiteral("trims.dst")));
    ASSERT_TRUE(Run(33691));
    AnswerFile(Path(QStringLiteral("trims.dsb")));
    ASSERT_TRUE(Run(57604));
    AnswerFile(Path(QStringLiteral("trims.dsz")));
    ASSERT_TRUE(Run(57604));
    AnswerFile(Path(QStringLiteral("package.nvd")));
    ASSERT_TRUE(Run(33212));
    ASSERT_TRUE(Run(33432));
    const struct {
        QString file;
        const char* ext;
    } written[] = {
        {Path(QStringLiteral("trims.dst")), "dst"},
        {Path(QStringLiteral("trims.dsb")), "dsb"},
        {Path(QStringLiteral("trims.dsz")), "dsz"},
        {Path(QStringLiteral("package/package.dst")), "dst"},
        {Path(QStringLiteral("user/state/NorvaneDraw/Design/Send.dst")), "dst"},
    };
    for (const auto& w : written) {
        const machinetest::MachineReading m = machinetest::ReadMachineFile(FileBytes(w.file), w.ext);
        EXPECT_TRUE(m.ended) << w.file.toStdString();
        EXPECT_EQ(m.trims, info.m_nTrims) << w.file.toStdString();
        EXPECT_LE(m.longest, 5.0) << w.file.toStdString();
    }
}

#include "view_file_cmds_test.moc"
