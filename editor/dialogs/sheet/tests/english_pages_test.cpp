// The property pane and the property sheet in English: every page and every stitch type's panel
// shown as the user reaches it, with no Chinese left, no number in place of a word or picture,
// no label cut short and no two buttons on top of each other.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "dialogs/sheet/fill_page.h"
#include "dialogs/sheet/link_page.h"
#include "dialogs/sheet/outline_page.h"
#include "dialogs/sheet/property_sheet.h"
#include "dialogs/sheet/special_pages.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "panes/property_dialog_bar.h"
#include "panes/tab_ctrl_complex.h"
#include "panes/tests/pane_test_support.h"

namespace {

bool HasCjk(const QString& s)
{
    static const QRegularExpression cjk(QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"));
    return s.contains(cjk);
}

bool IsBareNumber(const QString& s)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[0-9]+\\s*$"));
    return number.match(s).hasMatch();
}

// The interface in English for one test, the previous language back afterwards.
struct English {
    int language = g_nLanguange;
    int table = g_GetStringTableLanguage();
    English()
    {
        g_nLanguange = NRV_LANG_ENGLISH;
        g_SelectStringTable(NRV_LANG_ENGLISH);
    }
    ~English()
    {
        g_nLanguange = language;
        g_SelectStringTable(table);
    }
};

// Everything wrong with what a window shows now, each fault with the state that showed it.
class Inspector {
public:
    explicit Inspector(QWidget* root) : m_root(root) {}

    void Check(const QString& where)
    {
        // Twice: a page shown by the first pass posts its layout requests.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ++m_states;
        std::vector<QAbstractButton*> buttons;
        for (QWidget* w : m_root->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const QString name = where + QStringLiteral(" / ") + w->metaObject()->className() + QLatin1Char('#') +
                                 w->objectName();
            Text(name + QStringLiteral(" tip"), w->toolTip(), false);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                if (label->text().isEmpty()) continue;
                // The short-stitch table's row heads are numbers by meaning.
                const bool rowNumber = w->objectName().toInt() >= 3582 && w->objectName().toInt() <= 3586;
                Text(name, label->text(), !rowNumber);
                if (!label->wordWrap()) Fits(name, w, label->text());
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                if (qobject_cast<QTabBar*>(w->parentWidget())) continue;  // the tab bar's own scroll buttons
                Text(name, button->text(), true);
                if (button->text().isEmpty() && button->icon().isNull())
                    Fault(name + QStringLiteral(": a button with neither text nor picture"));
                if (!button->text().isEmpty()) Fits(name, w, button->text());
                buttons.push_back(button);
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                Text(name, group->title(), true);
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // The font lists hold the names of fonts, whatever their script.
                if (w->objectName() == QLatin1String("3088") || w->objectName() == QLatin1String("3071")) continue;
                for (int i = 0; i < combo->count(); ++i) Text(name + QStringLiteral(" item"), combo->itemText(i), false);
            } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    Text(name + QStringLiteral(" tab"), tabs->tabText(i), true);
                    Text(name + QStringLiteral(" tab tip"), tabs->tabToolTip(i), true);
                }
            }
        }
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (Box(buttons[i]).intersects(Box(buttons[j])))
                    Fault(where + QStringLiteral(": buttons overlap: ") + Describe(buttons[i]) + QStringLiteral(" and ") +
                          Describe(buttons[j]));
    }

    const std::vector<std::string>& Faults() const { return m_faults; }
    int States() const { return m_states; }

private:
    void Text(const QString& where, const QString& text, bool word)
    {
        if (HasCjk(text)) Fault(where + QStringLiteral(": Chinese text \"") + text + QLatin1Char('"'));
        if (word && IsBareNumber(text)) Fault(where + QStringLiteral(": a number for a word \"") + text + QLatin1Char('"'));
    }
    void Fits(const QString& where, const QWidget* w, const QString& text)
    {
        // A push button's size hint holds Qt's minimum button width, not what its text needs.
        int need = w->sizeHint().width();
        if (qobject_cast<const QPushButton*>(w))
            need = w->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 8;
        if (need > w->width())
            Fault(where + QStringLiteral(": \"") + text + QStringLiteral("\" cut to ") + QString::number(w->width()) +
                  QStringLiteral(" of ") + QString::number(need) + QStringLiteral(" px"));
        else if (Box(w).right() > m_root->width() - 1)
            Fault(where + QStringLiteral(": \"") + text + QStringLiteral("\" runs past the window's edge"));
    }
    // What shows of the widget: its rectangle clipped by each parent's (a scrolled page shows part).
    QRect Box(const QWidget* w) const
    {
        QRect r(w->mapTo(m_root, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != m_root; p = p->parentWidget())
            r &= QRect(p->mapTo(m_root, QPoint(0, 0)), p->size());
        return r;
    }
    static QString Describe(const QAbstractButton* b)
    {
        return QLatin1Char('"') + (b->text().isEmpty() ? b->toolTip() : b->text()) + QStringLiteral("\"#") + b->objectName();
    }
    void Fault(const QString& text)
    {
        if (m_faults.size() < 60) m_faults.push_back(text.toStdString());
    }

    QWidget* m_root;
    std::vector<std::string> m_faults;
    int m_states = 0;
};

std::string Join(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

// Every item of a page's list chosen in turn, as the user picks it.
void EachItem(QComboBox* combo, Inspector& inspect, const QString& where)
{
    ASSERT_NE(combo, nullptr) << where.toStdString();
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        inspect.Check(where + QLatin1Char(' ') + combo->itemText(i));
    }
}

// Every tab of a tab widget, and in the fill, outline, special and link pages every item of the list.
void EachTab(QTabWidget* tabs, Inspector& inspect, const QString& where)
{
    for (int t = 0; t < tabs->count(); ++t) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(t).center());
        ASSERT_EQ(tabs->currentIndex(), t) << where.toStdString();
        const QString tab = where + QStringLiteral(" tab ") + QString::number(t);
        QWidget* page = tabs->currentWidget();
        if (auto* strip = qobject_cast<CTabCtrlComplex*>(tabs)) page = strip->Page(t);
        inspect.Check(tab);
        if (auto* fill = qobject_cast<CPropertyStitchFillDlg*>(page)) EachItem(fill->Combo(), inspect, tab);
        if (auto* outline = qobject_cast<CPropertyStitchOutlineDlg*>(page)) EachItem(outline->Combo(), inspect, tab);
        if (auto* special = qobject_cast<CPropertySpecialDlg*>(page)) EachItem(special->Combo(), inspect, tab);
        if (auto* link = qobject_cast<CPropertyLinkDlg*>(page)) EachItem(link->Combo(), inspect, tab);
    }
}

QString OutputFolder()
{
    const char* out = std::getenv("NRV_TEST_OUTPUT");
    return QString::fromLocal8Bit(out ? out : ".");
}

}  // namespace

TEST(EnglishPages, PropertyPaneShowsEveryPageAndPanelInEnglishUncut)
{
    panetest::EnsureApp();
    English english;
    CNrvEmbDoc doc;
    panetest::Services services;
    auto* view = new CNrvEmbView(&doc);
    services.view = view;
    g_SetFrameServices(&services);
    {
        CPropertyDialogBar bar(QStringLiteral("Object Properties"));
        // The width the main window gives the pane.
        bar.resize(270, 760);
        bar.show();
        bar.SetStyle(doc.GetStyle(), -1, 0);
        QCoreApplication::processEvents();
        Inspector inspect(&bar);
        EachTab(bar.ParamStrip(), inspect, QStringLiteral("parameters"));

        // The fill tab with the satin panel, as a new user first sees the pane.
        bar.ParamStrip()->setCurrentIndex(bar.ParamStrip()->PagePosition(bar.FillPage()));
        EachItem(bar.FillPage()->Combo(), inspect, QStringLiteral("fill again"));
        bar.FillPage()->Combo()->setCurrentIndex(0);
        emit bar.FillPage()->Combo()->activated(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(bar.grab().save(QDir(OutputFolder()).filePath(QStringLiteral("property_pane_english.png"))));

        QPushButton* effects = bar.Button(CPropertyDialogBar::ID_EFFECTS);
        ASSERT_TRUE(effects->isEnabled());
        QTest::mouseClick(effects, Qt::LeftButton);
        ASSERT_TRUE(bar.EffectStrip()->isVisible());
        EachTab(bar.EffectStrip(), inspect, QStringLiteral("effects"));
        EXPECT_TRUE(bar.grab().save(QDir(OutputFolder()).filePath(QStringLiteral("property_pane_effects_english.png"))));

        EXPECT_GT(inspect.States(), 30);
        EXPECT_TRUE(inspect.Faults().empty()) << Join(inspect.Faults());
    }
    g_SetFrameServices(nullptr);
    delete view;
}

TEST(EnglishPages, PropertySheetOfEachKindShowsItsPagesInEnglishUncut)
{
    panetest::EnsureApp();
    English english;
    for (int kind : {1, 2, 3, 4, 6}) {
        CNrvPropertySheet sheet(kind);
        sheet.show();
        QCoreApplication::processEvents();
        auto* tabs = sheet.findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        Inspector inspect(&sheet);
        inspect.Check(QStringLiteral("sheet %1").arg(kind));
        EachTab(tabs, inspect, QStringLiteral("sheet %1").arg(kind));
        if (kind == 6)
            EXPECT_TRUE(sheet.grab().save(QDir(OutputFolder()).filePath(QStringLiteral("property_sheet_fill_english.png"))));
        EXPECT_TRUE(inspect.Faults().empty()) << "kind " << kind << "\n" << Join(inspect.Faults());

        // The question before the template is rewritten is in English too; Cancel writes nothing.
        QTemporaryDir folder;
        AfxSetProgramFolderOverride(CString::FromUtf8(folder.path().toStdString() + "/"));
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_shownTexts.clear();
        g_DialogSeam().m_answers = {IDCANCEL};
        QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("33435")), Qt::LeftButton);
        const std::vector<CString> shown = g_DialogSeam().m_shownTexts;
        g_DialogSeam().SetScripted(false);
        AfxSetProgramFolderOverride(CString());
        ASSERT_EQ(shown.size(), 1u) << "kind " << kind;
        const QString asked = QString::fromStdString(shown[0].ToUtf8());
        EXPECT_FALSE(HasCjk(asked)) << "kind " << kind << ": " << asked.toStdString();
        EXPECT_EQ(shown[0], g_LoadResString(50821));
    }
}
