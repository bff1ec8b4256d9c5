#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>
#include <vector>

#include "afxarchive.h"
#include "fendral/libraryfiles.h"
#include "afxinstance.h"
#include "afxpath.h"
#include "afxsettings.h"
#include "app/doc_template.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/tests/started_frame.h"
#include "records/hotkeys.h"
#include "app/nrvembdoc.h"
#include "globals/settings.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "model/style_sink.h"
#include "model/tests/style_test_support.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "view/nrvembview.h"

namespace {

using frametest::C;
using frametest::ProcessEventsFor;

// A started editor with its own program folder, settings file and instance name.
class FrameKeys : public frametest::StartedFrame {
protected:
    void Start()
    {
        ASSERT_TRUE(frametest::StartedFrame::Start());
        ProcessEventsFor(20);
    }
    // The command's route taken over by a spy that counts.
    void Spy(UINT id) { R()->SetHandler(CCommandRegistry::View, id, [this, id] { m_seen.push_back(id); }); }

    int Documents() const { return theApp.m_pDocTemplate ? (int)theApp.m_pDocTemplate->GetDocuments().size() : 0; }
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    std::vector<UINT> m_seen;
};

}  // namespace

TEST_F(FrameKeys, FreshStoreGivesModifierKeysAsAcceleratorsAndSingleKeysThroughTheView)
{
    Start();
    auto keys = [this](UINT id) { return R()->GetAction(id)->shortcuts(); };
    EXPECT_TRUE(keys(33216).contains(QKeySequence(QStringLiteral("Ctrl+E"))));
    EXPECT_TRUE(keys(57607).contains(QKeySequence(QStringLiteral("Ctrl+P"))));
    EXPECT_TRUE(keys(32964).contains(QKeySequence(QStringLiteral("Ctrl+D"))));
    EXPECT_TRUE(keys(32911).isEmpty());
    EXPECT_TRUE(keys(32870).isEmpty());
    // The fixed clipboard and undo keys, and Ctrl+N as it was.
    EXPECT_TRUE(keys(57643).contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
    EXPECT_TRUE(keys(57634).contains(QKeySequence(QStringLiteral("Ctrl+C"))));
    EXPECT_EQ(keys(57600), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+N"))});

    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    F()->show();
    F()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F()));
    view->setFocus();
    for (UINT id : {32911u, 32870u, 57643u}) Spy(id);
    QTest::keyClick(view->viewport(), Qt::Key_G);
    QTest::keyClick(view->viewport(), Qt::Key_F8);
    QTest::keyClick(view->viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_seen, (std::vector<UINT>{32911, 32870, 57643}));

    // A command that became enabled since its state was last asked still takes its key.
    auto ready = std::make_shared<bool>(false);
    R()->SetHandler(CCommandRegistry::View, 32964, [this] { m_seen.push_back(32964); },
                    [ready](CCmdUI& ui) { ui.Enable(*ready); });
    ASSERT_FALSE(R()->GetAction(32964)->isEnabled());
    *ready = true;
    QTest::keyClick(view->viewport(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_seen.back(), 32964u);

    // Rebuilding gives each key once.
    F()->BuildAcceleratorTable();
    EXPECT_EQ(keys(33216).size(), 1);
}

TEST_F(FrameKeys, F1OnTheDesignWindowOpensTheManual)
{
    Start();
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    F()->show();
    F()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F()));
    view->setFocus();
    // No manual in the program folder: the help command says so.
    QTest::keyClick(view->viewport(), Qt::Key_F1);
    EXPECT_EQ(g_DialogSeam().m_shownTexts, std::vector<CString>{g_LoadResString(50850)});
}

TEST_F(FrameKeys, TheUseMotifToolPlacesTheDefaultMotifBeforeAnyIsChosen)
{
    // The library's own first motif, and no motif chosen in this run yet.
    ASSERT_TRUE(QDir().mkpath(m_folder + QStringLiteral("theme")));
    ASSERT_TRUE(g_CreateMotifFolder(L"default"));
    CList<CStitchPos, CStitchPos> motif;
    for (int x : {0, 1000, 2000}) motif.AddTail(CStitchPos(x, 0));
    ASSERT_TRUE(g_CreateMotifFile(motif, L"default", L"motif001"));
    g_strCurMotifGroup.Empty();
    g_strCurMotifName.Empty();
    Start();
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(R()->TriggerCommand(33178));
    ASSERT_EQ(view->m_nCurToolId, 53);
    const QPoint at = view->viewport()->rect().center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QTest::keyClick(view->viewport(), Qt::Key_Return);
    EXPECT_EQ(view->GetStyle()->m_listObject.GetCount(), 1);
}

namespace {

// A style that notes the text of every menu item it draws.
class MenuTextRecorder : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p, const QWidget* w) const override
    {
        if (element == CE_MenuItem)
            if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) texts << item->text;
        QProxyStyle::drawControl(element, option, p, w);
    }
    mutable QStringList texts;
};

}  // namespace

// A menu item shows its command's key beside it, also a key the view takes without a modifier,
// and a key changed on the shortcut page at the next opening.
TEST_F(FrameKeys, MenusShowEachCommandsKeyAndAChangedKeyAtOnce)
{
    Start();
    F()->show();
    QAction* generate = R()->GetAction(32911);
    ASSERT_NE(generate, nullptr);
    auto* recorder = new MenuTextRecorder;
    auto shown = [&](QAction* a) {
        QMenu* menu = nullptr;
        for (QMenu* m : F()->menuBar()->findChildren<QMenu*>())
            if (m->actions().contains(a)) menu = m;
        if (!menu) return QStringLiteral("(no menu)");
        menu->setStyle(recorder);
        recorder->texts.clear();
        menu->popup(F()->mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(50);
        menu->repaint();
        QString text;
        for (const QString& t : recorder->texts)
            if (t.section(QLatin1Char('\t'), 0, 0) == a->text()) text = t;
        // The key fits beside the text.
        EXPECT_GE(menu->width(), menu->fontMetrics().horizontalAdvance(text) + 40) << text.toStdString();
        menu->hide();
        menu->setStyle(nullptr);
        return text.section(QLatin1Char('\t'), 1);
    };
    // The keys the design window takes itself, fixed ones too; Del is Delete's, not Stitch Points'.
    for (auto [command, key] : {std::pair{32874u, "F10"}, std::pair{32910u, "Esc"}, std::pair{33387u, "Tab"},
                                std::pair{32962u, "Z"}, std::pair{33388u, "Ctrl+Tab"}, std::pair{32984u, "Del"},
                                std::pair{32971u, ""}})
        EXPECT_EQ(shown(R()->GetAction(command)), QString::fromLatin1(key)) << command;
    EXPECT_EQ(shown(generate), QStringLiteral("G"));

    // G becomes Shift+F7 (an accelerator), then F7 alone (a key of the view), as the page sets them.
    HOTKEYITEM* item = nullptr;
    for (POSITION p = F()->m_SysHotKey.m_listSorts.GetHeadPosition(); p && !item;) {
        CHotKeySort* sort = F()->m_SysHotKey.m_listSorts.GetNext(p);
        for (POSITION q = sort->m_listItems.GetHeadPosition(); q && !item;) {
            HOTKEYITEM& i = sort->m_listItems.GetNext(q);
            if (i.nCmdID == 32911) item = &i;
        }
    }
    ASSERT_NE(item, nullptr);
    item->fuModifiers = 4;
    item->uVirtKey = 0x76;
    item->nFlags &= ~HOTKEY_INCOMPLETE;
    F()->BuildAcceleratorTable();
    EXPECT_EQ(shown(generate), QKeySequence(QStringLiteral("Shift+F7")).toString(QKeySequence::NativeText));
    item->fuModifiers = 0;
    item->nFlags |= HOTKEY_INCOMPLETE;
    F()->BuildAcceleratorTable();
    EXPECT_EQ(shown(generate), QStringLiteral("F7"));
    delete recorder;
}

TEST_F(FrameKeys, StoredSingleKeyOfTheMainEditorRunsUnlessAModifierOrTheMouseIsHeld)
{
    AfxGetSettingsStore().WriteProfileString(L"SHORTCUT_PARA", L"uVirtKey[3304]", L"74");
    AfxGetSettingsStore().WriteProfileString(L"SHORTCUT_PARA", L"fuModifiers[1201]", L"2");
    AfxGetSettingsStore().WriteProfileString(L"SHORTCUT_PARA", L"uVirtKey[1201]", L"0");
    Start();
    CNrvEmbView* view = F()->GetActiveEmbView();
    ASSERT_NE(view, nullptr);
    CString group;
    const HOTKEYITEM* half = F()->m_SysHotKey.FindItemByKey(2, 0, group);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->nID, 1201);
    EXPECT_TRUE(half->nFlags & HOTKEY_INCOMPLETE);
    // Ctrl alone is no accelerator.
    EXPECT_TRUE(R()->GetAction(32851)->shortcuts().isEmpty());

    // The view puts its own routes back when it is activated: the spies go in before each key.
    auto spies = [this] {
        Spy(33022);
        Spy(32911);
    };
    view->setFocus();
    spies();
    QTest::keyClick(view, Qt::Key_J);
    EXPECT_EQ(m_seen, (std::vector<UINT>{33022}));
    spies();
    EXPECT_EQ(F()->DispatchSingleKeyShortcut('J'), 1);
    EXPECT_EQ(F()->DispatchSingleKeyShortcut('G'), 0);  // G belongs to the drawing editor
    m_seen.clear();
    spies();
    QTest::keyClick(view, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(m_seen.empty());
    spies();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::keyClick(view, Qt::Key_J);
    QTest::keyClick(view, Qt::Key_G);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(m_seen.empty());
    spies();
    QTest::keyClick(view, Qt::Key_G);
    EXPECT_EQ(m_seen, (std::vector<UINT>{32911}));

    // The table goes back to the store when the frame closes.
    for (POSITION p = F()->m_SysHotKey.m_listSorts.GetHeadPosition(); p;) {
        CHotKeySort* s = F()->m_SysHotKey.m_listSorts.GetNext(p);
        for (POSITION q = s->m_listItems.GetHeadPosition(); q;) {
            HOTKEYITEM& it = s->m_listItems.GetNext(q);
            if (it.nID == 3302) it.uVirtKey = 'Y';
        }
    }
    Stop();
    EXPECT_EQ(AfxGetSettingsStore().GetProfileString(L"SHORTCUT_PARA", L"uVirtKey[3302]", L""), CString(L"89"));
}

namespace {

// A design of one stitched run saved as a native design and as DST.
void SaveRose(CNrvEmbDoc* doc, const QString& folder)
{
    modeltest::Append(*doc->GetStyle(), modeltest::Row(30, 6000000, 6000000), 14);
    doc->GetStyle()->CountAllStitches();
    ASSERT_TRUE(doc->OnSaveDocument(C(folder + QStringLiteral("rose.dst"))));
    // The native design holds a curve: the test's run is no class of the design file.
    CNrvStyle native;
    CList<CTPoint, CTPoint> box;
    for (CTPoint p : {CTPoint(6000000, 6000000), CTPoint(6010000, 6000000), CTPoint(6010000, 6010000)}) box.AddTail(p);
    auto* curve = new CNrvPCloseCurve(&native, box, 0);
    native.AddObject(curve);
    curve->RecalcBounds();
    ASSERT_TRUE(g_SaveDesignFile(&native, C(folder + QStringLiteral("rose.Nvd"))));
    QFile::copy(folder + QStringLiteral("rose.dst"), folder + QStringLiteral("rose.pes"));
}

}  // namespace

TEST_F(FrameKeys, BrowserHandsOverThroughTheSocketAndTheCaptionStaysTheProgramsName)
{
    WriteFile(m_folder + QStringLiteral("icon/main.txt"), "Rose Studio\n");
    Start();
    EXPECT_EQ(F()->m_strTitle, CString(L"Rose Studio\n"));
    SaveRose(F()->GetActiveEmbView()->GetDocument(), m_folder);
    const int before = Documents();
    CSingleInstance browser(QStringLiteral("unused"));
    // The request is read and the file opened as events come: a slow build may need more than a moment.
    auto hand = [&](const QString& name, int expected) {
        ASSERT_TRUE(browser.SendToRunning({QStringLiteral("settext:") + m_folder + name}));
        QElapsedTimer t;
        t.start();
        ProcessEventsFor(150);
        while (Documents() != expected && t.elapsed() < 20000) ProcessEventsFor(20);
    };
    hand(QStringLiteral("rose.pes"), before);
    EXPECT_EQ(Documents(), before);
    hand(QStringLiteral("rose.dst"), before + 1);
    EXPECT_EQ(Documents(), before + 1) << (g_DialogSeam().m_shownTexts.empty() ? "" : g_DialogSeam().m_shownTexts.back().ToUtf8());
    hand(QStringLiteral("rose.Nvd"), before + 2);
    EXPECT_EQ(Documents(), before + 2);
    EXPECT_EQ(F()->windowTitle(), QStringLiteral("NorvaneDraw"));
    // A title change of the window area is set back.
    F()->setWindowTitle(QStringLiteral("NorvaneDraw - [rose]"));
    EXPECT_EQ(F()->windowTitle(), QStringLiteral("NorvaneDraw"));
    // A text of any length is examined whole: a long path opens too.
    const QString part = QString(100, QLatin1Char('d')) + QStringLiteral("/");
    const QString deep = m_folder + part + part + part;
    QDir().mkpath(deep);
    QFile::copy(m_folder + QStringLiteral("rose.dst"), deep + QStringLiteral("rose.DST"));
    F()->OnSetText(C(deep + QStringLiteral("rose.DST")));
    EXPECT_EQ(Documents(), before + 3);
}

// A DST whose end record 00 00 F3 is followed by three bytes A1 00 00, as another program wrote
// it: handed over by the design browser, or named on a second start's command line, it opens.
TEST_F(FrameKeys, BrowserHandsOverADstWithBytesBehindItsEndRecord)
{
    Start();
    g_DialogSeam().m_shownTexts.clear();
    QByteArray dst(512, ' ');
    dst.replace(0, 3, "LA:");
    for (int i = 0; i < 20; ++i) dst += QByteArray("\x05\x00\x03", 3);
    dst += QByteArray("\x00\x00\xF3\xA1\x00\x00", 6);
    WriteFile(m_folder + QStringLiteral("tail.dst"), dst);
    WriteFile(m_folder + QStringLiteral("tail2.dst"), dst);
    const int before = Documents();
    CSingleInstance browser(QStringLiteral("unused"));
    for (const QString& request : {QStringLiteral("settext:") + m_folder + QStringLiteral("tail.dst"),
                                   m_folder + QStringLiteral("tail2.dst")}) {
        const int expected = Documents() + 1;
        ASSERT_TRUE(browser.SendToRunning({request}));
        QElapsedTimer t;
        t.start();
        ProcessEventsFor(150);
        while (Documents() != expected && t.elapsed() < 20000) ProcessEventsFor(20);
        EXPECT_EQ(Documents(), expected) << request.toStdString();
    }
    EXPECT_EQ(Documents(), before + 2);
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty())
        << (g_DialogSeam().m_shownTexts.empty() ? "" : g_DialogSeam().m_shownTexts.back().ToUtf8());
}

namespace {

// The archive bytes of one record, as its own serializer writes them.
template <class T>
QByteArray RecordBytes(T& record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    return QByteArray(reinterpret_cast<const char*>(file.Data().data()), (int)file.Data().size());
}

}  // namespace

TEST_F(FrameKeys, FavouriteSlotsComeOnlyFromWholeSlotFilesAndTheCommandsUseThem)
{
    // Slot 3: int32 0, then the four records in order.
    CFavoriteStyle three;
    three.m_OutlineType.m_nStitchType = 24;
    three.m_Effect.m_Degrade.m_nMinSpacing = 12;
    three.m_FillType.m_Motif.m_nWidth = 777;
    const QByteArray slot3 = QByteArray("\0\0\0\0", 4) + RecordBytes(three.m_ConnectType) +
                             RecordBytes(three.m_OutlineType) + RecordBytes(three.m_FillType) + RecordBytes(three.m_Effect);
    const QString cfg = m_folder + QStringLiteral("cfgpara/");
    WriteFile(cfg + QStringLiteral("style3.ini"), slot3);
    WriteFile(cfg + QStringLiteral("style1.ini"), QByteArray("\1\0\0\0", 4));
    WriteFile(cfg + QStringLiteral("style2.ini"), slot3.left(slot3.size() - 7));
    Start();
    const CFavoriteStyle defaults;
    for (int i = 0; i < 8; ++i) {
        const CFavoriteStyle& slot = F()->m_FavoriteStyle[i];
        EXPECT_EQ(slot.m_bEmpty, 0);
        EXPECT_EQ(slot.m_OutlineType.m_nStitchType, i == 2 ? 24 : defaults.m_OutlineType.m_nStitchType) << i;
        EXPECT_EQ(slot.m_Effect.m_Degrade.m_nMinSpacing, i == 2 ? 12 : defaults.m_Effect.m_Degrade.m_nMinSpacing) << i;
        EXPECT_EQ(slot.m_FillType.m_Motif.m_nWidth, i == 2 ? 777 : defaults.m_FillType.m_Motif.m_nWidth) << i;
    }

    // The design's sink reads the frame's slots: using slot 3 is one undo step.
    CNrvEmbView* view = F()->GetActiveEmbView();
    CNrvStyle* s = view->GetStyle();
    EXPECT_EQ(s->GetSink()->GetFavoriteStyle(3).m_Effect.m_Degrade.m_nMinSpacing, 12);
    auto* run = modeltest::Append(*s, modeltest::Row(20, 6000000, 6000000), 14);
    s->CountAllStitches();
    run->SetSelected(1);
    g_nWorkMode = 100;
    const INT_PTR steps = s->m_listUndo.GetCount();
    ASSERT_TRUE(R()->TriggerCommand(33204));
    EXPECT_EQ(s->m_listUndo.GetCount(), steps + 1);
    CStitchEffect effect;
    run->GetEffect(effect);
    EXPECT_EQ(effect.m_Degrade.m_nMinSpacing, 12);

    // Adding to slot 2 fills it for this run only.
    effect.m_Degrade.m_nMinSpacing = 33;
    run->SetEffect(effect);
    ASSERT_TRUE(R()->TriggerCommand(33502));
    EXPECT_EQ(F()->m_FavoriteStyle[1].m_Effect.m_Degrade.m_nMinSpacing, 33);
    EXPECT_FALSE(QFileInfo(cfg + QStringLiteral("style2.ini")).size() > slot3.size() - 7);
    Stop();
    Start();
    EXPECT_EQ(F()->m_FavoriteStyle[1].m_Effect.m_Degrade.m_nMinSpacing, defaults.m_Effect.m_Degrade.m_nMinSpacing);
}

TEST_F(FrameKeys, LanguageAndInchSwitchesStoreTheSettingAndClose)
{
    Start();
    g_DialogSeam().m_shownTexts.clear();
    ASSERT_EQ(g_nLanguange, 2);
    ASSERT_TRUE(R()->TriggerCommand(33332));  // the active language
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
    EXPECT_TRUE(F()->isVisible());
    EXPECT_TRUE(R()->GetAction(33332)->isChecked());

    // Arabic has no texts here: greyed, it neither stores nor closes.
    EXPECT_FALSE(R()->TriggerCommand(33340));
    EXPECT_TRUE(g_DialogSeam().m_shownTexts.empty());
    ASSERT_TRUE(R()->TriggerCommand(33330));
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50801));
    EXPECT_EQ(AfxGetSettingsStore().GetProfileString(L"LANGUAGE", L"g_nLanguange", L""), CString(L"0"));
    EXPECT_EQ(AfxGetSettingsStore().GetProfileString(L"Settings", L"MainFrameState", L"x"), CString(L""));
    ProcessEventsFor(50);
    EXPECT_FALSE(F()->isVisible());
    Stop();

    // Inches on: a wide grid spacing becomes 50, a narrow one stays; the program closes.
    theApp.SetSettingDefaults();
    AfxGetSettingsStore().WriteProfileString(L"LANGUAGE", L"g_nLanguange", L"2");
    Start();
    CNrvStyle* s = F()->GetActiveEmbView()->GetStyle();
    s->m_nGridSpaceX = 1000;
    s->m_nGridSpaceY = 150;
    ASSERT_TRUE(R()->TriggerCommand(33710));
    EXPECT_EQ(s->m_nGridSpaceX, 50);
    EXPECT_EQ(s->m_nGridSpaceY, 150);
    EXPECT_EQ(AfxGetSettingsStore().GetProfileString(L"SYSTEM_PARA", L"g_bUseInchSize", L""), CString(L"1"));
    ProcessEventsFor(50);
    EXPECT_FALSE(F()->isVisible());
    Stop();

    // Off again: the spacing stays, and the program closes all the same.
    Start();
    s = F()->GetActiveEmbView()->GetStyle();
    s->m_nGridSpaceX = 1000;
    ASSERT_TRUE(R()->TriggerCommand(33710));
    EXPECT_EQ(s->m_nGridSpaceX, 1000);
    EXPECT_EQ(g_bUseInchSize, 0);
    ProcessEventsFor(50);
    EXPECT_FALSE(F()->isVisible());
}
