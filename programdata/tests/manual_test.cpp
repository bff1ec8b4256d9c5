// The user manual against the editor it describes: a section for every menu of the menu bar with
// every item of the menu named in bold, the shortcut table the build puts in made from the editor's
// default keys, and the manual's pictures drawn by the editor itself.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>

#include <functional>

#include "../manual_shortcuts.h"
#include "afxmsgbox.h"
#include "app/tests/started_frame.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "panes/color_palette_bar.h"
#include "panes/property_dialog_bar.h"
#include "panes/tab_ctrl_complex.h"
#include "primitives/nrvprimitive.h"
#include "program_folder.h"
#include "records/hotkeys.h"

namespace {

using programtest::O;

QString ManualSource()
{
    QFile f(QStringLiteral(NRV_MANUAL_SOURCE));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// A menu's or item's name as the manual writes it: what the menu shows, without the mnemonic mark
// and the dots that say a dialog follows.
QString Plain(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text.trimmed();
}

// The manual's section of a menu: from its heading (a line of #s naming the menu in bold and the
// word "menu") to the next heading of the same or a higher level. Empty when there is none.
QString MenuSection(const QString& manual, const QString& menu)
{
    const QStringList lines = manual.split(QLatin1Char('\n'));
    const QRegularExpression heading(QStringLiteral("^(#+) .*\\*\\*%1\\*\\* menu\\s*$")
                                         .arg(QRegularExpression::escape(menu)));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = heading.match(lines[i]);
        if (!m.hasMatch()) continue;
        const int level = (int)m.capturedLength(1);
        QString section;
        for (int j = i + 1; j < lines.size(); ++j) {
            const qsizetype hashes = lines[j].indexOf(QLatin1Char(' '));
            if (lines[j].startsWith(QLatin1Char('#')) && hashes > 0 && hashes <= level &&
                lines[j].left(hashes) == QString(hashes, QLatin1Char('#')))
                break;
            section += lines[j] + QLatin1Char('\n');
        }
        return section;
    }
    return QString();
}

class Manual : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", NRV_LANG_ENGLISH);
        ASSERT_TRUE(Start());
        ASSERT_EQ(g_GetStringTableLanguage(), NRV_LANG_ENGLISH);
    }
};

// The menus as the English menu bar shows them; each has its section, and each item (those of
// submenus too) is named in bold in its menu's section, with the "..." it has in the menu.
TEST_F(Manual, EveryMenuOfTheMenuBarHasASectionNamingItsItems)
{
    const QString manual = ManualSource();
    ASSERT_FALSE(manual.isEmpty()) << NRV_MANUAL_SOURCE;
    int menus = 0;
    for (QAction* top : F()->menuBar()->actions()) {
        if (!top->menu()) continue;
        ++menus;
        const QString name = Plain(top->text());
        const QString section = MenuSection(manual, name);
        EXPECT_FALSE(section.trimmed().isEmpty()) << "no section for the menu " << name.toStdString();
        if (section.isEmpty()) continue;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible()) continue;
                // As the menu shows it, its "..." included: the manual and the menu agree on
                // which items open a dialog.
                QString item = a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).trimmed();
                EXPECT_TRUE(section.contains(QStringLiteral("**%1**").arg(item)))
                    << name.toStdString() << " > " << item.toStdString() << " is not in its menu's section";
                if (a->menu()) walk(a->menu());
            }
        };
        walk(top->menu());
    }
    EXPECT_EQ(menus, HOTKEY_SORT_COUNT);
}

// The manual leaves its shortcut table to the build, which makes it from the default table: every
// record that has a key, by its menu and its command as the English menus name them, each key once,
// under the command the design window runs with it.
TEST(ManualShortcuts, TheTableIsMadeFromTheDefaultRecords)
{
    EXPECT_TRUE(ManualSource().contains(QString::fromLatin1(kShortcutTableMarker)));
    const int language = g_GetStringTableLanguage();
    const QString table = g_DefaultShortcutTableMarkdown();
    for (const char* row : {"| File | **Save** | Ctrl+S |", "| Edit | **Undo** | Ctrl+Z |",
                            "| Edit | **Select Previous Object** | Shift+Tab |", "| Tool | **Complex Fill** | F3 |",
                            "| Stitch | **Run 1 Stitch** | Left Arrow |", "| Edit | **Delete** | Del |",
                            "| Edit | **Select Next Object** | Tab |", "| View | **Zoom In** | Z |",
                            "| Edit | **Cancel** | Esc |", "| Tool | **Motif Run** | F10 |"})
        EXPECT_TRUE(table.contains(QString::fromLatin1(row))) << row << "\n" << table.toStdString();
    // Del runs Edit > Delete; Show > Stitch Points keeps its key only on the shortcut page.
    EXPECT_FALSE(table.contains(QStringLiteral("**Stitch Points**"))) << table.toStdString();
    QStringList keys;
    for (const QString& line : table.split(QLatin1Char('\n')).mid(2))
        if (!line.isEmpty()) keys << line.section(QLatin1Char('|'), 3, 3).trimmed();
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << table.toStdString();
    int keyed = 0;
    for (int sort = 0; sort < HOTKEY_SORT_COUNT; ++sort) {
        const CHotKeySort group(sort);
        for (POSITION p = group.m_listItems.GetHeadPosition(); p;)
            if (group.m_listItems.GetNext(p).uVirtKey) ++keyed;
    }
    EXPECT_EQ(keys.size(), keyed - 1);  // all but Stitch Points
    // The table leaves the catalogue as it found it.
    EXPECT_EQ(g_GetStringTableLanguage(), language);
}

// The manual's pictures: the editor in English with real designs drawn with its tools, and what each
// stitch type and effect sews. With NRV_TEST_OUTPUT set they are written to its "manual" folder, which
// scripts/readme-picture.sh copies into docs/manual/.
class ManualPictures : public programtest::ProgramFolder {
protected:
    void SetUp() override
    {
        programtest::ProgramFolder::SetUp();
        AfxGetSettingsStore().WriteProfileInt(L"LANGUAGE", L"g_nLanguange", NRV_LANG_ENGLISH);
        ASSERT_TRUE(Start());
        m_view = F()->GetActiveEmbView();
        ASSERT_NE(m_view, nullptr);
        F()->resize(1280, 860);
        F()->show();
        frametest::ProcessEventsFor(50);
        m_out = QString::fromLocal8Bit(qgetenv("NRV_TEST_OUTPUT"));
        if (!m_out.isEmpty()) {
            m_out += QStringLiteral("/manual/");
            QDir().mkpath(m_out);
        }
    }
    void Command(UINT id)
    {
        ASSERT_TRUE(R()->TriggerCommand(id)) << id;
        frametest::ProcessEventsFor(5);
    }
    void Clear()
    {
        Command(32850);  // Select
        Command(32982);  // Select All
        if (!S().m_listObject.IsEmpty()) Command(32984);  // Delete
    }
    void Clicks(std::initializer_list<QPoint> points)
    {
        for (const QPoint& p : points) Click(p.x(), p.y());
    }
    // The design alone, zoomed to all objects, with nothing selected.
    QImage Design()
    {
        Command(32850);
        S().DeselectAll();
        Command(32980);  // View > All Objects
        frametest::ProcessEventsFor(20);
        return m_view->viewport()->grab().toImage();
    }
    // A small picture of what the design sews, for a table row.
    QImage Sample(const char* name)
    {
        QImage image = Design().scaledToWidth(360, Qt::SmoothTransformation);
        if (!m_out.isEmpty()) image.save(m_out + QLatin1String(name) + QStringLiteral(".png"));
        return image;
    }
    void SaveWindow(const char* name)
    {
        frametest::ProcessEventsFor(20);
        if (!m_out.isEmpty()) F()->grab().save(m_out + QLatin1String(name) + QStringLiteral(".png"));
    }
    // The design saved as a user saves it, by File > Save As or File > Save as DST, into the folder
    // of designs that the browser's picture shows (browser_tests' ManualPictures reads it there).
    void SaveDesign(const char* name)
    {
        const QString folder = (m_out.isEmpty() ? m_dir.path() + QLatin1Char('/') : m_out) + QStringLiteral("designs/");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QLatin1String(name);
        g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(path), 1});
        Command(path.endsWith(QLatin1String(".dst")) ? 33691 : 57604);  // Save as DST, Save As
        EXPECT_GT(QFileInfo(path).size(), 512) << name;
    }
    int Stitches()
    {
        S().CountAllStitches();
        return S().GetStitchCount();
    }
    QString m_out;
};

TEST_F(ManualPictures, TheEditorDrawsWhatEachStitchTypeAndEffectSews)
{
    // Lines, each drawn with its tool as a zigzag of four clicks.
    const struct {
        UINT tool;
        const char* name;
    } lines[] = {{32870, "stitch_run"}, {32872, "stitch_triple_run"}, {32874, "stitch_motif_run"},
                 {32876, "stitch_return"}, {32878, "stitch_rope"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        Clear();
        Command(l.tool);
        Clicks({{O, O}, {O + 5000, O + 6000}, {O + 10000, O}, {O + 15000, O + 6000}});
        Key(VK_RETURN);
        EXPECT_EQ(S().m_listObject.GetCount(), 1);
        EXPECT_GT(Stitches(), 4);
        Sample(l.name);
        if (l.tool == 32878) SaveDesign("Rope.dst");
    }
    // A column clicked rail against rail.
    Clear();
    Command(32860);
    Clicks({{O, O}, {O, O + 4000}, {O + 7000, O + 1500}, {O + 7000, O + 5500}, {O + 14000, O}, {O + 14000, O + 4000}});
    Key(VK_RETURN);
    EXPECT_GT(Stitches(), 10);
    Sample("stitch_column");
    SaveDesign("Column.nvd");
    // Sequins along a line.
    Clear();
    Command(33291);
    Clicks({{O, O}, {O + 8000, O + 5000}, {O + 16000, O}});
    Key(VK_RETURN);
    EXPECT_GT(Stitches(), 4);
    Sample("sequin_run");

    // One fill of 45 by 30 mm, given each fill type in turn from the Stitch menu.
    Clear();
    ASSERT_NE(DrawFill(O, 45000, 30000), nullptr);
    const struct {
        UINT command;
        const char* name;
    } fills[] = {{32920, "fill_tatami"},  {32918, "fill_satin"}, {32922, "fill_zigzag"},
                 {32924, "fill_e_stitch"}, {32930, "fill_pattern"}, {32928, "fill_motif"},
                 {32934, "fill_grid"},    {32994, "fill_cloud"}, {32992, "fill_toothbrush"}};
    QImage previous;
    for (const auto& f : fills) {
        SCOPED_TRACE(f.name);
        Command(32850);
        Command(32982);
        Command(f.command);
        EXPECT_GT(Stitches(), 10);
        const QImage picture = Sample(f.name);
        if (f.command == 32918) SaveDesign("Satin fill.dst");
        if (f.command == 32920) SaveDesign("Tatami fill.nvd");
        // Each type sews something of its own.
        EXPECT_NE(picture, previous);
        previous = picture;
    }
    // The effects, each on the tatami fill and off again.
    Command(32850);
    Command(32982);
    Command(32920);
    const struct {
        UINT command;
        const char* name;
    } effects[] = {{32942, "effect_underlay"}, {32946, "effect_sawtooth"}, {32948, "effect_gradient"}};
    const QImage plain = Design();
    for (const auto& e : effects) {
        SCOPED_TRACE(e.name);
        Command(32982);
        Command(e.command);
        EXPECT_NE(Sample(e.name), plain.scaledToWidth(360, Qt::SmoothTransformation));
        Command(32982);
        Command(e.command);
    }
}

TEST_F(ManualPictures, TheEditorWithAFirstDesignASequinRunAndAPicture)
{
    // A first design: a fill, a run under it and a text above it, drawn with their tools; the fill
    // sewn in tatami, as the manual's first design has it.
    ASSERT_NE(DrawFill(O), nullptr);
    Command(32850);
    Command(32982);
    Command(32920);
    Command(32870);
    Clicks({{O, O}, {O + 5000, O - 3000}, {O + 10000, O}, {O + 15000, O - 3000}});
    Key(VK_RETURN);
    Command(32866);
    Clicks({{O, O + 28000}, {O + 15000, O + 28000}});
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strText"), QStringLiteral("Norvane")}}};
    Key(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 3);
    for (POSITION p = S().m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p));
        if (!o->IsGenerated()) {
            S().DeselectAll();
            o->SetSelected(1);
            Command(32911);
        }
        EXPECT_GT(o->GetStitchCount(), 0);
    }
    // Coloured as a user colours them: the select tool, the object selected, a click on a colour of
    // the palette bar.
    Command(32850);
    CColorPaletteBar* palette = F()->GetColorPaletteBar();
    ASSERT_NE(palette, nullptr);
    int colour = 0;
    for (POSITION p = S().m_listObject.GetHeadPosition(); p; ++colour) {
        auto* o = static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p));
        S().DeselectAll();
        o->SetSelected(1);
        const QPoint cell = palette->GetCellRect(colour - palette->GetPage() * palette->GetCellsPerPage()).center();
        ASSERT_EQ(palette->HitCell(cell), colour);
        QTest::mouseClick(palette->GetCellArea(), Qt::LeftButton, Qt::NoModifier, cell);
        EXPECT_EQ(o->GetColorIndex(), colour);
    }
    if (!m_out.isEmpty()) Design().save(m_out + QStringLiteral("first_design.png"));
    // Saved as a machine file and as a design: the window takes the design's name.
    SaveDesign("Norvane.dst");
    SaveDesign("Norvane.nvd");
    // The window with the fill selected: its values on the property pane's Fill Stitch tab.
    Command(32850);
    S().DeselectAll();
    static_cast<CNrvPrimitive*>(S().m_listObject.GetHead())->SetSelected(1);
    m_view->UpdatePropertyPages();
    m_view->UpdatePropertyBar(-1);
    QTabBar* tabs = F()->m_wndPropertyBar->ParamStrip()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
    EXPECT_EQ(F()->m_wndPropertyBar->GetCurrentPage(), CPropertyDialogBar::PAGE_FILL);
    m_view->UpdateDesignStatus();
    m_view->viewport()->update();
    SaveWindow("window");
    // The design shown as thread.
    Command(32968);
    if (!m_out.isEmpty()) Design().save(m_out + QStringLiteral("simulate.png"));
    Command(32968);

    // Sequins along a line beside the design.
    Command(33291);
    Clicks({{O + 20000, O}, {O + 26000, O + 8000}, {O + 32000, O}});
    Key(VK_RETURN);
    EXPECT_EQ(S().m_listObject.GetCount(), 4);
    Command(32980);
    SaveWindow("sequins");

    // A picture placed behind the design.
    QImage flower(400, 300, QImage::Format_RGB32);
    flower.fill(Qt::white);
    {
        QPainter painter(&flower);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(40, 140, 60));
        painter.drawRect(190, 150, 20, 140);
        painter.setBrush(QColor(220, 60, 80));
        for (int i = 0; i < 6; ++i) {
            painter.save();
            painter.translate(200, 110);
            painter.rotate(60 * i);
            painter.drawEllipse(QPoint(0, -45), 28, 45);
            painter.restore();
        }
        painter.setBrush(QColor(250, 200, 40));
        painter.drawEllipse(QPoint(200, 110), 26, 26);
    }
    const QString file = m_dir.filePath(QStringLiteral("flower.png"));
    ASSERT_TRUE(flower.save(file));
    Clear();
    g_DialogSeam().m_fileAnswers.push_back({TRUE, frametest::C(file), 1});
    Command(33003);
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
    Command(32980);
    SaveWindow("picture");
}

}  // namespace
