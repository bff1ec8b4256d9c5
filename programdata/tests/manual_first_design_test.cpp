// Chapter 3.1 of the user manual ("A first design"), step by step as a new user follows it in the
// editor started in English from the shipped program folder: the menus, clicks and keys the chapter
// names, and after each step what the chapter says the user sees. Whoever changes that chapter of
// docs/user-manual.md changes this test with it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>

#include "afxmsgbox.h"
#include "app/nrvembdoc.h"
#include "dialogs/sheet/fill_page.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "model/design_file.h"
#include "panes/color_palette_bar.h"
#include "panes/property_dialog_bar.h"
#include "panes/tab_ctrl_complex.h"
#include "primitives/letter.h"
#include "primitives/run_object.h"
#include "program_folder.h"
#include "tools/manual_branch_tools.h"
#include "tools/outline_input_tools.h"

namespace {

using programtest::O;

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

class ManualChapter : public programtest::ProgramFolder {
protected:
    void SetUp() override
    {
        programtest::ProgramFolder::SetUp();
        AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", NRV_LANG_ENGLISH);
        ASSERT_TRUE(Start());
        F()->resize(1280, 860);
        F()->show();
        frametest::ProcessEventsFor(50);
    }
    // "Choose **menu** > **item**": the item as the English menu bar shows it, opened and chosen.
    void Choose(const QString& menu, const QString& item)
    {
        auto name = [](const QAction* a) {
            QString t = a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
            while (t.endsWith(QLatin1Char('.'))) t.chop(1);
            return t.trimmed();
        };
        QMenu* top = nullptr;
        for (QAction* a : F()->menuBar()->actions())
            if (a->menu() && name(a) == menu) top = a->menu();
        ASSERT_NE(top, nullptr) << "no menu " << menu.toStdString();
        QAction* found = nullptr;
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            emit m->aboutToShow();
            for (QAction* a : m->actions()) {
                if (a->menu()) walk(a->menu());
                else if (!found && name(a) == item) found = a;
            }
        };
        walk(top);
        ASSERT_NE(found, nullptr) << menu.toStdString() << " > " << item.toStdString() << " is not in the menu";
        ASSERT_TRUE(found->isEnabled()) << menu.toStdString() << " > " << item.toStdString() << " is greyed";
        found->trigger();
        emit top->aboutToHide();
        frametest::ProcessEventsFor(5);
        m_view = F()->GetActiveEmbView();
    }
    void Press(Qt::Key key) { QTest::keyClick(m_view, key); }
    QString Prompt() const { return Q(F()->GetStatusText(8)); }
    static QString Text(int id) { return Q(g_LoadResString(id)); }
    QString TabText() const
    {
        QTabBar* tabs = F()->m_pMdiArea->findChild<QTabBar*>();
        return tabs ? tabs->tabText(tabs->currentIndex()) : QString();
    }
};

TEST_F(ManualChapter, AFirstDesignAsChapter3Point1TellsIt)
{
    // 1. File > New: an empty design opens.
    CNrvEmbView* first = F()->GetActiveEmbView();
    Choose(QStringLiteral("File"), QStringLiteral("New"));
    ASSERT_NE(m_view, nullptr);
    ASSERT_NE(m_view, first);
    EXPECT_TRUE(S().m_listObject.IsEmpty());

    // 2. Tool > Complex Fill: the status bar asks for the outline's points.
    Choose(QStringLiteral("Tool"), QStringLiteral("Complex Fill"));
    EXPECT_EQ(Prompt(), Text(52500));

    // 3. The corners of a 30 by 20 mm shape, Enter closes the outline; the bar asks for a hole.
    Click(O, O + 3000);
    Click(O + 30000, O + 3000);
    Click(O + 30000, O + 23000);
    Click(O, O + 23000);
    Press(Qt::Key_Return);
    EXPECT_EQ(Prompt(), Text(52501));

    // 4. Enter ends the holes, Enter again takes the default direction: the fill with its
    // stitches, and the tool waits for the next outline.
    Press(Qt::Key_Return);
    EXPECT_EQ(Prompt(), Text(52502));
    Press(Qt::Key_Return);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* fill = dynamic_cast<CNrvPComplex*>(Last());
    ASSERT_NE(fill, nullptr);
    ASSERT_TRUE(fill->IsGenerated());
    const int satinStitches = fill->GetStitchCount();
    EXPECT_GT(satinStitches, 100);
    EXPECT_EQ(Prompt(), Text(52500));
    // One Enter more hands over to the Manual Stitch tool; Enter there, before a click, comes back.
    Press(Qt::Key_Return);
    EXPECT_NE(dynamic_cast<CNrvTManual*>(m_view->m_pCurTool), nullptr);
    EXPECT_TRUE(Prompt().startsWith(QStringLiteral("Manual stitch"))) << Prompt().toStdString();
    Press(Qt::Key_Return);
    EXPECT_NE(dynamic_cast<CNrvTComplex*>(m_view->m_pCurTool), nullptr);
    EXPECT_EQ(Prompt(), Text(52500));
    EXPECT_EQ(S().m_listObject.GetCount(), 1);

    // 5. Tool > Run, the points of a line, Enter.
    Choose(QStringLiteral("Tool"), QStringLiteral("Run"));
    Click(O, O - 3000);
    Click(O + 10000, O - 6000);
    Click(O + 20000, O - 3000);
    Click(O + 30000, O - 6000);
    Press(Qt::Key_Return);
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    auto* run = dynamic_cast<CNrvPRun*>(Last());
    ASSERT_NE(run, nullptr);
    EXPECT_GT(run->GetStitchCount(), 10);

    // 6. Tool > Text, where the text starts and where its baseline ends, Enter, the text, OK.
    Choose(QStringLiteral("Tool"), QStringLiteral("Text"));
    Click(O, O + 35000);
    Click(O + 30000, O + 35000);
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strText"), QStringLiteral("Norvane")}}};
    Press(Qt::Key_Return);
    ASSERT_EQ(S().m_listObject.GetCount(), 3);
    auto* text = dynamic_cast<CNrvPLetter*>(Last());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetCharacters().GetCount(), 7);

    // 7. Tool > Select and a click on the fill: the pane shows its values, on the tab it showed
    // before (the text's Other tab); its third tab, Fill Stitch, shows the fill's stitch type.
    Choose(QStringLiteral("Tool"), QStringLiteral("Select"));
    Click(O + 15000, O + 13000);
    ASSERT_TRUE(fill->IsSelected());
    EXPECT_FALSE(run->IsSelected());
    CPropertyDialogBar* pane = F()->m_wndPropertyBar;
    EXPECT_EQ(pane->GetCurrentPage(), CPropertyDialogBar::PAGE_OTHER);
    QTabBar* tabs = pane->ParamStrip()->tabBar();
    ASSERT_GE(tabs->count(), 3);
    EXPECT_EQ(tabs->tabToolTip(2), QStringLiteral("Fill Stitch"));
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
    EXPECT_EQ(pane->GetCurrentPage(), CPropertyDialogBar::PAGE_FILL);
    CPropertyStitchFillDlg* page = pane->FillPage();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->ShownStitchType(), FILL_SATIN);

    // 8. Another stitch type, Tatami, and Apply: the fill is sewn again.
    QComboBox* type = page->Combo();
    ASSERT_NE(type, nullptr);
    type->setFocus();
    for (int i = 0; i < type->count() && page->ShownStitchType() != FILL_TATAMI; ++i) QTest::keyClick(type, Qt::Key_Down);
    ASSERT_EQ(type->currentText(), QStringLiteral("Tatami"));
    QPushButton* apply = pane->Button(CPropertyDialogBar::ID_APPLY);
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    frametest::ProcessEventsFor(20);
    CStitchFillType kind;
    fill->GetFillType(kind);
    EXPECT_EQ(kind.m_nStitchType, FILL_TATAMI);
    EXPECT_GT(fill->GetStitchCount(), 100);
    EXPECT_NE(fill->GetStitchCount(), satinStitches);

    // 9. A colour of the colour toolbar: the selected fill takes it.
    CColorPaletteBar* palette = F()->GetColorPaletteBar();
    ASSERT_NE(palette, nullptr);
    const int colour = 3;
    ASSERT_LT(colour, palette->GetCellsPerPage());
    ASSERT_EQ(palette->GetPage(), 0);
    QTest::mouseClick(palette->GetCellArea(), Qt::LeftButton, Qt::NoModifier, palette->GetCellRect(colour).center());
    EXPECT_EQ(fill->GetColorIndex(), colour);
    EXPECT_NE(run->GetColorIndex(), colour);

    // 10. File > Save, a name, Save: the design as an .nvd file, and the tab takes its name.
    const QString nvd = m_dir.filePath(QStringLiteral("first.nvd"));
    g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(nvd), 1});
    Choose(QStringLiteral("File"), QStringLiteral("Save"));
    {
        CNrvStyle saved;
        ASSERT_EQ(g_LoadDesignFile(&saved, frametest::C(nvd)), DesignFileLoad::Read);
        ASSERT_EQ(saved.m_listObject.GetCount(), 3);
        auto* back = dynamic_cast<CNrvPComplex*>(static_cast<CNrvPrimitive*>(saved.m_listObject.GetHead()));
        ASSERT_NE(back, nullptr);
        CStitchFillType savedKind;
        back->GetFillType(savedKind);
        EXPECT_EQ(savedKind.m_nStitchType, FILL_TATAMI);
        EXPECT_EQ(back->GetColorIndex(), colour);
    }
    EXPECT_EQ(TabText(), QStringLiteral("first.nvd"));
    EXPECT_FALSE(m_view->GetDocument()->IsModified());

    // 11. Other > Save as DST, a name, Save: the machine file, and the tab shows its name. File >
    // Save then asks for an .nvd name (cancelled here); after a change, Exit asks whether to save
    // (answered Cancel, so nothing closes).
    const QString dst = m_dir.filePath(QStringLiteral("machine.dst"));
    g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(dst), 1});
    Choose(QStringLiteral("Other"), QStringLiteral("Save as DST"));
    QFile machine(dst);
    ASSERT_TRUE(machine.open(QIODevice::ReadOnly));
    const QByteArray bytes = machine.readAll();
    EXPECT_TRUE(bytes.startsWith("LA:"));
    ASSERT_GT(bytes.size(), 512 + 3 * 100);
    EXPECT_EQ(bytes.mid(bytes.size() - 4, 3), QByteArray("\x00\x00\xF3", 3));
    EXPECT_EQ(TabText(), QStringLiteral("machine.dst"));
    g_DialogSeam().m_fileRequests.clear();
    g_DialogSeam().m_fileAnswers.push_back({FALSE, CString(), 1});
    Choose(QStringLiteral("File"), QStringLiteral("Save"));
    ASSERT_EQ(g_DialogSeam().m_fileRequests.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_fileRequests[0].strDefExt, CString(L"NVD"));
    EXPECT_EQ(machine.size(), bytes.size());

    QTest::mouseClick(palette->GetCellArea(), Qt::LeftButton, Qt::NoModifier, palette->GetCellRect(colour + 1).center());
    CNrvEmbDoc* doc = m_view->GetDocument();
    ASSERT_TRUE(doc->IsModified());
    g_DialogSeam().m_shownTexts.clear();
    g_DialogSeam().m_answers = {IDCANCEL};
    Choose(QStringLiteral("File"), QStringLiteral("Exit"));
    frametest::ProcessEventsFor(20);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    CString asked = g_LoadResString(52001);
    asked.Replace(L"%1", L"machine");
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], asked);
    EXPECT_EQ(F()->GetActiveEmbView(), m_view);
    EXPECT_TRUE(doc->IsModified());
    // The .nvd file of step 10 is as it was written.
    CNrvStyle still;
    ASSERT_EQ(g_LoadDesignFile(&still, frametest::C(nvd)), DesignFileLoad::Read);
    EXPECT_EQ(still.m_listObject.GetCount(), 3);
}

}  // namespace
