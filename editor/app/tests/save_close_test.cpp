// Saving, closing and the panes in the running editor, through the menu commands and the close
// of a design window: the design keeps one file path, and the panes never hold a design that
// has gone or rows of objects that have gone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include "afxmsgbox.h"
#include "app/childfrm.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "app/tests/started_frame.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "panes/primitivelist_bar.h"
#include "panes/primitivelist_view.h"
#include "panes/stitchlist_bar.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AddCurve(CNrvStyle* s, int dx)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(DESIGN_ORIGIN + dx, DESIGN_ORIGIN));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + dx + 5000, DESIGN_ORIGIN + 2000));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + dx + 1000, DESIGN_ORIGIN + 7000));
    s->AddCurveFromPoints(pts, 1);
}

// The objects of a design file, -1 when it cannot be read.
int ObjectsIn(const QString& path)
{
    CNrvStyle s;
    if (g_LoadDesignFile(&s, C(path)) != DesignFileLoad::Read) return -1;
    return (int)s.m_listObject.GetCount();
}

class SaveAndClose : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        ASSERT_TRUE(Start());
        F()->show();
        QCoreApplication::processEvents();
        g_DialogSeam().m_fileAnswers.clear();
        g_DialogSeam().m_fileRequests.clear();
        g_DialogSeam().m_answers.clear();
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    CNrvEmbView* View() const { return F()->GetActiveEmbView(); }
    CNrvEmbDoc* Doc() const { return View() ? View()->GetDocument() : nullptr; }
    void AnswerFile(const QString& path) { g_DialogSeam().m_fileAnswers.push_back({TRUE, C(path), 1}); }
    // An edit of the active design, as the tools leave it.
    void Edit(int dx)
    {
        AddCurve(Doc()->GetStyle(), dx);
        Doc()->SetModifiedFlag(TRUE);
    }
    // Stitches for the machine files: a run of five 1 mm stitches, as an import adds them.
    void Stitch()
    {
        CList<CStitchPos, CStitchPos> run;
        for (int i = 0; i < 5; ++i) run.AddTail(CStitchPos(DESIGN_ORIGIN + 1000 * i, DESIGN_ORIGIN));
        Doc()->GetStyle()->AddImportedStitchesBySection(run, 0);
        Doc()->SetModifiedFlag(TRUE);
    }
    QString Caption() const
    {
        QMdiSubWindow* w = Doc() ? theApp.m_pDocTemplate->GetFrameOf(Doc()) : nullptr;
        return w ? w->windowTitle() : QString();
    }
    // The close box of the active design window.
    void CloseActive()
    {
        QMdiSubWindow* w = Doc() ? theApp.m_pDocTemplate->GetFrameOf(Doc()) : nullptr;
        ASSERT_NE(w, nullptr);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void OpenThroughMenu(const QString& path)
    {
        AnswerFile(path);
        ASSERT_TRUE(R()->TriggerCommand(57601));
    }
};

TEST_F(SaveAndClose, SaveAsThenCloseWritesTheNewFileAndLeavesTheOld)
{
    // a.nvd with one object, opened from the File menu.
    {
        CNrvStyle s;
        AddCurve(&s, 0);
        ASSERT_TRUE(g_SaveDesignFile(&s, C(Path("a.nvd"))));
    }
    OpenThroughMenu(Path("a.nvd"));
    ASSERT_EQ(Q(Doc()->GetTitle()), QStringLiteral("a"));
    const QByteArray a = ReadAll(Path("a.nvd"));

    Edit(10000);
    AnswerFile(Path("b.nvd"));
    ASSERT_TRUE(R()->TriggerCommand(57604));  // Save As
    EXPECT_EQ(ObjectsIn(Path("b.nvd")), 2);
    EXPECT_EQ(Caption(), QStringLiteral("b.nvd"));

    Edit(20000);
    g_DialogSeam().m_answers.push_back(IDYES);
    g_DialogSeam().m_shownTexts.clear();
    CloseActive();
    // The prompt names the design it asks about, in the interface language.
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    CString expected = g_LoadResString(52001);
    expected.Replace(L"%1", L"b");
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], expected);
    EXPECT_EQ(ObjectsIn(Path("b.nvd")), 3);
    EXPECT_EQ(ReadAll(Path("a.nvd")), a);
    EXPECT_TRUE(g_DialogSeam().m_fileRequests.size() == 2u);  // the open and the Save As, no more
}

TEST_F(SaveAndClose, FirstSaveOfANewDesignIsWhereTheCloseSaves)
{
    Edit(0);
    AnswerFile(Path("new.nvd"));
    ASSERT_TRUE(R()->TriggerCommand(57603));  // Ctrl+S asks for a name the first time
    EXPECT_EQ(ObjectsIn(Path("new.nvd")), 1);
    EXPECT_EQ(Caption(), QStringLiteral("new.nvd"));
    Edit(10000);
    g_DialogSeam().m_answers.push_back(IDYES);
    CloseActive();
    EXPECT_EQ(ObjectsIn(Path("new.nvd")), 2);
    EXPECT_EQ(g_DialogSeam().m_fileRequests.size(), 1u);
}

// Save as DST gives the design the machine file's name; a native design is never written into it
// afterwards: Ctrl+S and the close both ask for a native name.
TEST_F(SaveAndClose, AfterSaveAsDstTheNativeDesignAsksForItsOwnFile)
{
    Stitch();
    AnswerFile(Path("m.dst"));
    ASSERT_TRUE(R()->TriggerCommand(33691));
    const QByteArray dst = ReadAll(Path("m.dst"));
    ASSERT_FALSE(dst.isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("m.dst"));
    EXPECT_TRUE(Doc()->IsModified());  // an export saves no design

    g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
    ASSERT_TRUE(R()->TriggerCommand(57603));
    EXPECT_EQ(g_DialogSeam().m_fileRequests.size(), 2u);

    AnswerFile(Path("m.nvd"));
    g_DialogSeam().m_answers.push_back(IDYES);
    CloseActive();
    ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 3u);
    EXPECT_EQ(g_DialogSeam().m_fileRequests[2].strDefExt, CString(L"NVD"));
    EXPECT_EQ(ReadAll(Path("m.dst")), dst);
    EXPECT_EQ(ObjectsIn(Path("m.nvd")), 1);
}

// File > Save As, a type picked in "Files of type" and a name typed without an extension: the file
// is named after the type and written in it, as the platform's own save dialogs do; "All Files"
// keeps the native extension.
TEST_F(SaveAndClose, SaveAsNamesAFileAfterTheTypeChosenInTheDialog)
{
    Edit(0);
    Stitch();
    const int objects = (int)Doc()->GetStyle()->m_listObject.GetCount();
    g_strSaveFileNvdPath = C(Path("start.nvd"));  // the dialog opens in the test's folder
    g_DialogSeam().SetScripted(false);
    struct Row {
        int type;  // the entry of "Files of type": NVD, DST, DSB, DSZ, DXF, All Files
        const char* typed;
        const char* written;
        QByteArray start;
    };
    const Row rows[] = {
        {1, "one", "one.DST", QByteArray("LA:one")},
        {3, "two", "two.DSZ", QByteArray("LA:two")},
        {4, "three", "three.DXF", QByteArray("999")},
        {5, "four", "four.NVD", QByteArray()},
    };
    for (const Row& r : rows) {
        bool shown = false;
        QTimer::singleShot(300, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!types || !name || !buttons || types->count() != 6) {
                dialog->reject();
                return;
            }
            // The type picked with the arrow keys, as from the keyboard.
            for (int i = types->currentIndex(); i < r.type; ++i) QTest::keyClick(types, Qt::Key_Down);
            name->clear();
            QTest::keyClicks(name, QString::fromUtf8(r.typed));
            buttons->button(QDialogButtonBox::Save)->click();
        });
        R()->GetAction(57604)->trigger();
        ASSERT_TRUE(shown) << r.typed;
        const QByteArray bytes = ReadAll(Path(r.written));
        EXPECT_FALSE(bytes.isEmpty()) << r.written;
        EXPECT_TRUE(bytes.startsWith(r.start)) << r.written;
        if (r.start.isEmpty()) EXPECT_EQ(ObjectsIn(Path(r.written)), objects);
        EXPECT_EQ(Caption(), QString::fromUtf8(r.written));
    }
    g_DialogSeam().SetScripted(true);
    EXPECT_FALSE(QFile::exists(Path("one.NVD")));
    EXPECT_FALSE(QFile::exists(Path("two.NVD")));
    EXPECT_FALSE(QFile::exists(Path("three.NVD")));
}

// A design of vector shapes alone has nothing to sew: Other > Save as DST and File > Save As with
// DSB or DSZ say so and write nothing, a file already there stays as it was, and the design keeps
// its name. The production package and Send to Machine are not offered for it.
TEST_F(SaveAndClose, ADesignWithNothingToSewIsNotSavedAsAMachineFile)
{
    Edit(0);
    const QByteArray old("an older file");
    {
        QFile f(Path("kept.dst"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const QString caption = Caption();
    const struct {
        UINT command;
        const char* name;
    } saves[] = {{33691, "kept.dst"}, {33691, "new.dst"}, {57604, "new.dsb"}, {57604, "new.DSZ"}};
    for (const auto& save : saves) {
        g_DialogSeam().m_shownTexts.clear();
        AnswerFile(Path(save.name));
        R()->TriggerCommand(save.command);
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u) << save.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(52030)) << save.name;
        EXPECT_EQ(Caption(), caption) << save.name;
    }
    EXPECT_EQ(ReadAll(Path("kept.dst")), old);
    for (const char* name : {"new.dst", "new.dsb", "new.DSZ"}) EXPECT_FALSE(QFile::exists(Path(name))) << name;

    g_DialogSeam().m_shownTexts.clear();
    for (UINT command : {33212u, 33432u}) {
        ASSERT_NE(R()->GetAction(command), nullptr) << command;
        EXPECT_FALSE(R()->GetAction(command)->isEnabled()) << command;
        EXPECT_FALSE(R()->TriggerCommand(command)) << command;
    }
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
    EXPECT_TRUE(Doc()->IsModified());
}

// A machine file that cannot be written (its folder is missing) says so: the user is never left
// believing the stitches were saved.
TEST_F(SaveAndClose, AMachineFileThatCannotBeWrittenSaysSo)
{
    Stitch();
    const QString caption = Caption();
    const struct {
        UINT command;
        const char* name;
    } saves[] = {{33691, "missing/new.dst"}, {57604, "missing/new.dsb"}, {57604, "missing/new.DSZ"}};
    for (const auto& save : saves) {
        g_DialogSeam().m_shownTexts.clear();
        AnswerFile(Path(save.name));
        R()->TriggerCommand(save.command);
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u) << save.name;
        EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50855)) << save.name;
        EXPECT_EQ(Caption(), caption) << save.name;
        EXPECT_FALSE(QFile::exists(Path(save.name))) << save.name;
    }
    EXPECT_TRUE(Doc()->IsModified());
}

// A stitch file opened and saved as DST again keeps every stitch where it was, also when the
// design is an odd number of 0.1 mm steps wide and so has no whole step at its centre.
TEST_F(SaveAndClose, ADstOpenedAndSavedAgainKeepsEveryStitch)
{
    // Records by the format's rules (x: bit 2 of byte 0 is +9, bit 3 is -9; y: bit 5 is +9),
    // 2.7 mm wide and 0.9 mm high: a stitch at the start, three 0.9 mm to the right, one up, one
    // back to the left, the end record.
    const QByteArray records("\x00\x00\x03"
                             "\x04\x00\x03\x04\x00\x03\x04\x00\x03"
                             "\x20\x00\x03"
                             "\x08\x00\x03"
                             "\x00\x00\xF3\x1A",
                             22);
    QByteArray file(512, ' ');
    file.replace(0, 3, "LA:");
    file.append(records);
    QFile in(Path("odd.dst"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(file);
    in.close();
    OpenThroughMenu(Path("odd.dst"));
    ASSERT_EQ(Q(Doc()->GetTitle()), QStringLiteral("odd"));
    AnswerFile(Path("again.dst"));
    ASSERT_TRUE(R()->TriggerCommand(33691));  // Other > Save as DST
    const QByteArray again = ReadAll(Path("again.dst"));
    ASSERT_EQ(again.size(), 512 + records.size());
    EXPECT_EQ(again.mid(512).toHex(' ').toStdString(), records.toHex(' ').toStdString());
}

// A new user's first File > Open and Save opens in the home folder when it has no Documents
// folder (many desktops make none), not beside it; with one it opens there.
TEST_F(SaveAndClose, TheFirstOpenAndSaveStartAtHomeWithoutADocumentsFolder)
{
    struct HomeBack {
        QByteArray home = qgetenv("HOME");
        ~HomeBack() { qputenv("HOME", home); }
    } homeBack;
    const QString home = m_dir.filePath(QStringLiteral("anna"));
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    g_strOpenFileNvdPath = CString();
    g_strSaveFileNvdPath = CString();
    Edit(0);
    for (const bool documents : {false, true}) {
        if (documents) ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
        const QString expected = documents ? home + QStringLiteral("/Documents") : home;
        g_DialogSeam().m_fileRequests.clear();
        g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
        R()->GetAction(57601)->trigger();  // File > Open
        g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
        R()->GetAction(57603)->trigger();  // File > Save of a design never saved
        ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 2u);
        for (const NRV_FILE_DIALOG& r : g_DialogSeam().m_fileRequests)
            EXPECT_EQ(QDir::cleanPath(Q(r.strFolder)).toStdString(), expected.toStdString()) << documents;
    }
}

// File > Save of a design whose file ends in ".nvd" in small letters asks for the file, as for any
// file not named ".NVD"; the save dialogs start in the folder of the last Save As, else in the
// documents folder, not in the design's own folder. A cancel writes nothing and keeps the changes.
TEST_F(SaveAndClose, SaveOfASmallLetterNvdAsksAndTheDialogsStartWhereTheLastSaveWent)
{
    struct HomeBack {
        QByteArray home = qgetenv("HOME");
        ~HomeBack() { qputenv("HOME", home); }
    } homeBack;
    for (const char* folder : {"designs", "saved", "chosen", "anna/Documents"}) ASSERT_TRUE(QDir().mkpath(Path(folder)));
    {
        CNrvStyle s;
        AddCurve(&s, 0);
        ASSERT_TRUE(g_SaveDesignFile(&s, C(Path("designs/rose.nvd"))));
    }
    const QByteArray before = ReadAll(Path("designs/rose.nvd"));
    OpenThroughMenu(Path("designs/rose.nvd"));
    ASSERT_EQ(Caption(), QStringLiteral("rose.nvd"));
    g_strSaveFileNvdPath = C(Path("saved/last.nvd"));
    auto folderOfLastRequest = [] { return QDir::cleanPath(Q(g_DialogSeam().m_fileRequests.back().strFolder)).toStdString(); };

    Edit(10000);
    g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
    R()->GetAction(57603)->trigger();  // File > Save
    ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 2u);
    EXPECT_FALSE(g_DialogSeam().m_fileRequests[1].bOpen);
    EXPECT_EQ(g_DialogSeam().m_fileRequests[1].strFileName, CString(L"rose"));
    EXPECT_EQ(folderOfLastRequest(), Path("saved").toStdString());
    EXPECT_EQ(ReadAll(Path("designs/rose.nvd")), before);
    EXPECT_TRUE(Doc()->IsModified());

    // Saved where the user chose; from then on Save writes there without asking.
    AnswerFile(Path("chosen/rose.NVD"));
    R()->GetAction(57603)->trigger();
    EXPECT_EQ(ObjectsIn(Path("chosen/rose.NVD")), 2);
    EXPECT_EQ(Caption(), QStringLiteral("rose.NVD"));
    EXPECT_EQ(ReadAll(Path("designs/rose.nvd")), before);
    Edit(20000);
    R()->GetAction(57603)->trigger();
    EXPECT_EQ(ObjectsIn(Path("chosen/rose.NVD")), 3);
    EXPECT_EQ(g_DialogSeam().m_fileRequests.size(), 3u);

    // Save As starts in the last Save As folder, not in the design's; without one, in Documents.
    g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
    R()->GetAction(57604)->trigger();
    ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 4u);
    EXPECT_EQ(folderOfLastRequest(), Path("saved").toStdString());
    g_strSaveFileNvdPath = CString();
    qputenv("HOME", Path("anna").toUtf8());
    g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
    R()->GetAction(57604)->trigger();
    ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 5u);
    EXPECT_EQ(folderOfLastRequest(), Path("anna/Documents").toStdString());
}

// Save As and Save as DST remember the folder the user saved into: the next Save As opens there.
TEST_F(SaveAndClose, TheNextSaveAsOpensInTheFolderTheLastSaveAsWentTo)
{
    struct Case {
        UINT command;
        const char* what;
        const char* file;
    };
    const Case cases[] = {{57604, "Save As", "first/rose.nvd"}, {33691, "Save as DST", "second/rose.dst"}};
    ASSERT_TRUE(QDir().mkpath(Path("start")));
    g_strSaveFileNvdPath = C(Path("start/old.nvd"));
    Edit(0);
    Stitch();
    for (const Case& c : cases) {
        const QString file = Path(c.file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        AnswerFile(file);
        R()->GetAction(c.command)->trigger();
        ASSERT_TRUE(QFileInfo::exists(file)) << c.what;
        g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
        R()->GetAction(57604)->trigger();
        ASSERT_FALSE(g_DialogSeam().m_fileRequests.empty());
        EXPECT_EQ(QDir::cleanPath(Q(g_DialogSeam().m_fileRequests.back().strFolder)).toStdString(),
                  QFileInfo(file).absolutePath().toStdString())
            << "the Save As after " << c.what;
    }
}

// File > Open lists the native type first, then the machine and drawing types, then All Files, and
// starts on the native type; the type picked there is the one File > Open Backup File starts on.
TEST_F(SaveAndClose, OpenListsTheNativeTypeFirstAndTheBackupOpenStartsOnTheTypePicked)
{
    {
        CNrvStyle s;
        AddCurve(&s, 0);
        ASSERT_TRUE(g_SaveDesignFile(&s, C(Path("a.nvd"))));
    }
    g_strOpenFileNvdPath = C(Path("a.nvd"));  // the dialog opens in the test's folder
    theApp.m_nOpenFilterIndex = 1;
    // The mask each entry of "Files of type" begins with.
    auto masks = [](QComboBox* types) {
        QStringList out;
        const QRegularExpression first(QStringLiteral("^\\(\\*\\.([^)]*)\\)"));
        for (int i = 0; i < types->count(); ++i) {
            const QRegularExpressionMatch m = first.match(types->itemText(i));
            out << (m.hasMatch() ? m.captured(1) : types->itemText(i));
        }
        return out;
    };
    g_DialogSeam().SetScripted(false);
    QStringList listed;
    QString startedOn, backupStartedOn;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!types || !name || !buttons) {
            dialog->reject();
            return;
        }
        listed = masks(types);
        startedOn = masks(types).value(types->currentIndex());
        // The native type picked with the arrow keys, wherever the list started.
        const int native = (int)listed.indexOf(QStringLiteral("NVD"));
        while (native >= 0 && types->currentIndex() > native) QTest::keyClick(types, Qt::Key_Up);
        while (native >= 0 && types->currentIndex() < native) QTest::keyClick(types, Qt::Key_Down);
        name->clear();
        QTest::keyClicks(name, QStringLiteral("a.nvd"));
        buttons->button(QDialogButtonBox::Open)->click();
    });
    R()->GetAction(57601)->trigger();  // File > Open
    const QStringList expected = {QStringLiteral("NVD"), QStringLiteral("DST"), QStringLiteral("TBF"), QStringLiteral("DSB"),
                                  QStringLiteral("DSZ"), QStringLiteral("PES"), QStringLiteral("PEC"), QStringLiteral("EXP"),
                                  QStringLiteral("PCS"), QStringLiteral("SEW"), QStringLiteral("JEF"), QStringLiteral("XXX"),
                                  QStringLiteral("HUS"), QStringLiteral("VIP"), QStringLiteral("TAP"), QStringLiteral("10O"),
                                  QStringLiteral("PLT"), QStringLiteral("DXF"), QStringLiteral("SVG"), QStringLiteral("WMF"),
                                  QStringLiteral("EMF"), QStringLiteral("*")};
    EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(startedOn.toStdString(), "NVD");
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Caption(), QStringLiteral("a.nvd"));

    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            backupStartedOn = masks(types).value(types->currentIndex());
        dialog->reject();
    });
    R()->GetAction(32842)->trigger();  // File > Open Backup File
    g_DialogSeam().SetScripted(true);
    EXPECT_EQ(backupStartedOn.toStdString(), "NVD");
}

TEST_F(SaveAndClose, TheObjectListLetsGoOfAClosedDesign)
{
    CPrimitivelistBar* pane = F()->m_wndPrimitivelistBar;
    F()->show();
    Edit(0);
    // View > Object List until it is off, whatever the layout it started in.
    if (!pane->isHidden()) ASSERT_TRUE(R()->TriggerCommand(33005));
    ASSERT_TRUE(pane->isHidden());
    ASSERT_EQ(pane->m_pStyle, Doc()->GetStyle());
    g_DialogSeam().m_answers.push_back(IDNO);
    CloseActive();
    ASSERT_EQ(F()->GetActiveEmbView(), nullptr);
    EXPECT_EQ(pane->m_pStyle, nullptr);
    ASSERT_TRUE(R()->TriggerCommand(33005));  // and on again
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane->isHidden());
    EXPECT_EQ(pane->GetView()->GetStyle(), nullptr);
    EXPECT_EQ(pane->GetView()->m_listObjects.GetCount(), 0);
    pane->GetView()->RenderImage();
}

// Objects deleted and undone while the list is hidden: shown again, it lists what the design
// holds now.
TEST_F(SaveAndClose, TheObjectListBehindATabIsMadeAgainWhenShown)
{
    F()->resize(1200, 900);
    F()->show();
    QCoreApplication::processEvents();
    CPrimitivelistBar* pane = F()->m_wndPrimitivelistBar;
    CNrvStyle* style = Doc()->GetStyle();
    for (int i = 0; i < 3; ++i) Edit(i * 8000);
    View()->SetObjectListDesign();
    // View > Stitch List and View > Object List on: the two share one dock, a tab each.
    if (F()->m_wndStitchlistBar->isHidden()) ASSERT_TRUE(R()->TriggerCommand(33004));
    if (pane->isHidden()) ASSERT_TRUE(R()->TriggerCommand(33005));
    pane->raise();
    QCoreApplication::processEvents();
    ASSERT_TRUE(pane->isVisible());
    ASSERT_EQ(pane->GetView()->m_listObjects.GetCount(), 3);

    // Hidden (View > Object List off) while the design changes.
    ASSERT_TRUE(R()->TriggerCommand(33005));
    QCoreApplication::processEvents();
    ASSERT_FALSE(pane->isVisible());
    style->SelectAll();
    ASSERT_TRUE(R()->TriggerCommand(32984));  // Delete
    ASSERT_EQ(style->m_listObject.GetCount(), 0);
    ASSERT_TRUE(R()->TriggerCommand(33005));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->GetView()->m_listObjects.GetCount(), 0);
    pane->GetView()->RenderImage();

    ASSERT_TRUE(R()->TriggerCommand(33005));
    QCoreApplication::processEvents();
    ASSERT_TRUE(R()->TriggerCommand(57643));  // Undo
    ASSERT_EQ(style->m_listObject.GetCount(), 3);
    ASSERT_TRUE(R()->TriggerCommand(33005));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->GetView()->m_listObjects.GetCount(), 3);
    pane->GetView()->RenderImage();
}

// ---- what the window shows after a change ------------------------------------------------------

TEST_F(SaveAndClose, ClosingTheLastDesignEmptiesTheStatusBar)
{
    Edit(0);
    View()->RefreshStatusAndPanes();
    ASSERT_FALSE(F()->GetStatusText(0).IsEmpty());
    // Tool > Complex Fill: the status bar names the stitch type it makes.
    ASSERT_TRUE(R()->TriggerCommand(32864));
    QCoreApplication::processEvents();
    ASSERT_FALSE(F()->GetStatusText(4).IsEmpty());
    g_DialogSeam().m_answers.push_back(IDNO);
    CloseActive();
    ASSERT_EQ(F()->GetActiveEmbView(), nullptr);
    for (int element : {0, 2, 4, 6, 8}) EXPECT_TRUE(F()->GetStatusText(element).IsEmpty()) << element;
}

TEST_F(SaveAndClose, TheSizeBarFollowsAnUndo)
{
    CNrvStyle* style = Doc()->GetStyle();
    CList<CTPoint, CTPoint> pts;  // a long thin line: turning it changes its extent
    pts.AddTail(CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + 20000, DESIGN_ORIGIN + 10));
    style->AddCurveFromPoints(pts, 0);
    style->SelectAll();
    View()->SetSizeBarValid(0);
    auto shown = [this] {
        R()->UpdateCommand(4055);  // the idle update of the size bar
        SIZE_BAR_VALUES v;
        g_FrameServices().GetSizeBarValues(v);
        return std::make_pair(v.nWidth, v.nHeight);
    };
    const auto before = shown();
    ASSERT_TRUE(R()->TriggerCommand(33072));  // turn 45 degrees
    const auto turned = shown();
    ASSERT_NE(turned, before);
    ASSERT_TRUE(R()->TriggerCommand(57643));  // Undo
    ASSERT_TRUE(style->HasEditableSelection());
    EXPECT_EQ(shown(), before);
}

// A design handed over by the design browser shows its own stitch count once its window is up.
TEST_F(SaveAndClose, AHandedOverDesignShowsItsStitchCount)
{
    QByteArray dst(512, ' ');
    dst.replace(0, 3, "LA:");
    for (int i = 0; i < 5; ++i) dst.append("\x05\x00\x03", 3);
    dst.append("\x00\x00\xF3\x1A", 4);
    {
        QFile f(Path("handed.dst"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dst);
    }
    ASSERT_TRUE(R()->TriggerCommand(57600));  // a second design is open beside the first
    F()->OnSetText(C(Path("handed.dst")));
    ASSERT_EQ(Q(Doc()->GetTitle()), QStringLiteral("handed"));
    // Its tab comes after those already open, and is the current one.
    QTabBar* tabs = F()->m_pMdiArea->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    ASSERT_GE(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);
    EXPECT_EQ(tabs->tabText(tabs->count() - 1), QStringLiteral("handed.dst"));
    CNrvStyle* style = Doc()->GetStyle();
    ASSERT_GT(style->GetStitchCount(), 0);
    EXPECT_EQ(F()->GetStatusText(0), g_FormatStitchNumber(style->GetCursorStitchNumber(), style->GetStitchCount()));
}

}  // namespace
