// Every dialog the seam can make, and the ones commands open directly, read in English: each
// text a user sees (titles, labels, buttons, group boxes, combo and list entries, headers, tips)
// comes from the catalogue, fits its widget and shows no Chinese; in the built-in language none
// of them falls back to the English line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/nrvembapp.h"
#include "dialogs/cross_edit_dlg.h"
#include "dialogs/design_capture_dlg.h"
#include "dialogs/library/motif_library_dialogs.h"
#include "dialogs/machine/function_dialogs.h"
#include "dialogs/options/config_color_dlg.h"
#include "dialogs/options/config_sheet.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/options/shortcut_page.h"
#include "dialogs/preview_file_dialog.h"
#include "dialogs/reduce_color_dlg.h"
#include "dialogs/repeat_display_dlg.h"
#include "dialogs/sequins/sequin_codes.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/shell_dialogs.h"
#include "dialogs/slow_show_dlg.h"
#include "dialogs/text/input_font_dialog.h"
#include "dialogs/threads/color_thread_dlg.h"
#include "dialogs/threads/thread_colour_dialogs.h"
#include "dialogs/toothbrush_dlg.h"
#include "dialogs/tsp_art_dlg.h"
#include "dialogs/values/offset_outline_dialogs.h"
#include "dialogs/values/select_order_dialogs.h"
#include "dialogs/values/start_end_point_dialog.h"
#include "dialogs/values/transform_dialogs.h"
#include "globals/dialog_seam.h"
#include "globals/dialog_seam_names.h"
#include "globals/resources.h"
#include "globals/settings.h"

// dialog_texts_scan.cpp
QDialog* g_MakeScanDialogForTextWalk();

namespace {

// Walked elsewhere: the object property sheet's pages have their own walk in the property sheet
// tests, and the simulation window's texts belong to the simulation window's tests.
const QSet<QString> kWalkedElsewhere = {QStringLiteral("CNrvPropertySheet"), QStringLiteral("CSimulationDlg")};

// The dialogs whose pictures go to the test output.
const QSet<QString> kScreenshots = {
    QStringLiteral("CAboutDlg"),         QStringLiteral("CNrvConfigSheet"),  QStringLiteral("CInputFontDlg"),
    QStringLiteral("CReduceColorDlg"),   QStringLiteral("CImageToTspArtDlg"), QStringLiteral("COffsetDlg"),
    QStringLiteral("CSetEmbStartEndPointDlg"), QStringLiteral("CSequinInfoDlg"), QStringLiteral("CColorThreadDlg"),
    QStringLiteral("CMotifLibDlg"),      QStringLiteral("CPreviewFileDialog")};

bool HasCjk(const QString& text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{2E80}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
    return cjk.match(text).hasMatch();
}

bool IsBareNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+\\s*$"));
    return number.match(text).hasMatch();
}

// Qt's own parts of a widget (the arrows of a tab bar, a spin box's buttons, a file dialog's
// tool bar): not our texts.
bool IsQtPart(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->objectName().startsWith(QLatin1String("qt_"))) return true;
        if (p != w && (qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
                       qobject_cast<const QAbstractItemView*>(p)))
            return true;
    }
    return false;
}

// A mark placed by hand over a picture (the anchors of the start and end point boxes): it has no
// text of its own.
bool IsMarkOnPicture(const QAbstractButton* b)
{
    const QWidget* parent = b->parentWidget();
    return b->text().isEmpty() && (qobject_cast<const QRadioButton*>(b) || qobject_cast<const QCheckBox*>(b)) && parent &&
           (!parent->layout() || parent->layout()->indexOf(const_cast<QAbstractButton*>(b)) < 0);
}

// Qt's own dialogs (the colour picker, the file dialog's list and fields) speak Qt's language, not
// the catalogue's: in the built-in language only our own parts count.
bool IsOurs(const QWidget* w, const QWidget* top)
{
    if (qobject_cast<const QColorDialog*>(top)) return false;
    if (!qobject_cast<const QFileDialog*>(top)) return true;
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        if (p->objectName() == QLatin1String("390")) return true;
    return false;
}

bool Showing(const QWidget* w, const QWidget* top) { return w->isVisibleTo(top) && w->isVisible(); }

struct Text {
    QString where;
    QString text;
};

// The texts a user sees in the dialog as it stands (only the current page of each tab widget).
std::vector<Text> Texts(QWidget* top, bool ownOnly = false)
{
    std::vector<Text> out;
    auto add = [&](const QWidget* w, const QString& what, const QString& text) {
        out.push_back({QStringLiteral("%1 '%2' %3").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), what), text});
    };
    if (!ownOnly || IsOurs(top, top)) add(top, QStringLiteral("title"), top->windowTitle());
    const auto children = top->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!Showing(w, top) || (ownOnly && !IsOurs(w, top))) continue;
        if (!w->toolTip().isEmpty()) add(w, QStringLiteral("tip"), w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(w, QStringLiteral("label"), l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, QStringLiteral("button"), b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, QStringLiteral("group"), g->title());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) add(w, QStringLiteral("item %1").arg(i), c->itemText(i));
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) add(w, QStringLiteral("tab %1").arg(i), t->tabText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            QAbstractItemModel* m = v->model();
            for (int r = 0; r < std::min(m->rowCount(), 200); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    add(w, QStringLiteral("item %1,%2").arg(r).arg(c), m->data(m->index(r, c)).toString());
            if (qobject_cast<QTableView*>(w) || qobject_cast<QTreeView*>(w))
                for (int c = 0; c < m->columnCount(); ++c)
                    add(w, QStringLiteral("header %1").arg(c), m->headerData(c, Qt::Horizontal).toString());
        }
    }
    return out;
}

// The faults of the English walk: Chinese, a missing word, a bare number for a word, a clipped
// label, two buttons over each other.
std::vector<std::string> EnglishFaults(QWidget* top, const QString& name)
{
    std::vector<std::string> faults;
    auto fault = [&](const QString& what) { faults.push_back((name + QStringLiteral(": ") + what).toStdString()); };
    for (const Text& t : Texts(top))
        if (HasCjk(t.text)) fault(t.where + QStringLiteral(" is Chinese: ") + t.text);
    if (top->windowTitle().trimmed().isEmpty()) fault(QStringLiteral("no title"));
    else if (top->width() < g_TitleWidthNeeded(top))
        fault(QStringLiteral("title '%1' is cut: %2 wide for %3").arg(top->windowTitle()).arg(top->width()).arg(g_TitleWidthNeeded(top)));

    std::vector<QAbstractButton*> buttons;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!Showing(w, top) || IsQtPart(w)) continue;
        const QString where = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" '") + w->objectName() +
                              QStringLiteral("'");
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            buttons.push_back(b);
            const bool pictured = !b->icon().isNull() || qobject_cast<QToolButton*>(b);
            if (!pictured && b->text().trimmed().isEmpty() && !IsMarkOnPicture(b)) fault(where + QStringLiteral(" has no text"));
            if (IsBareNumber(b->text())) fault(where + QStringLiteral(" shows a bare number: ") + b->text());
            if (qobject_cast<QToolButton*>(b) && b->toolTip().isEmpty() && b->icon().isNull())
                fault(where + QStringLiteral(" (a picture button) has no tip"));
            // A push button's hint carries the style's least width; what must fit is its text.
            const int need = qobject_cast<QPushButton*>(b)
                                 ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 8 +
                                       (b->icon().isNull() ? 0 : b->iconSize().width() + 4)
                                 : b->sizeHint().width();
            if (!qobject_cast<QToolButton*>(b) && !b->text().isEmpty() && need > b->width())
                fault(QStringLiteral("%1 '%2' is cut: %3 wide for %4").arg(where, b->text()).arg(b->width()).arg(need));
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap() && l->pixmap().isNull()) {
            if (l->sizeHint().width() > l->width())
                fault(QStringLiteral("%1 '%2' is cut: %3 wide for %4").arg(where, l->text()).arg(l->width()).arg(l->sizeHint().width()));
        }
        if (auto* g = qobject_cast<QGroupBox*>(w); g && IsBareNumber(g->title()))
            fault(where + QStringLiteral(" titled with a bare number"));
        if (!w->toolTip().isEmpty() && IsBareNumber(w->toolTip())) fault(where + QStringLiteral(" tip is a bare number"));
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const QRect a(buttons[i]->mapTo(top, QPoint(0, 0)), buttons[i]->size());
            const QRect b(buttons[j]->mapTo(top, QPoint(0, 0)), buttons[j]->size());
            if (a.intersects(b))
                fault(QStringLiteral("buttons '%1' and '%2' overlap").arg(buttons[i]->text(), buttons[j]->text()));
        }
    return faults;
}

// The English lines of the catalogue whose built-in line is Chinese: none may show in Chinese mode.
QSet<QString> EnglishLinesOfChineseTexts()
{
    const NRV_STRING_ENTRY* builtin = nullptr;
    const NRV_STRING_ENTRY* english = nullptr;
    const size_t nb = g_GetStringTable(NRV_LANG_BUILTIN, &builtin);
    const size_t ne = g_GetStringTable(NRV_LANG_ENGLISH, &english);
    QSet<int> chinese;
    for (size_t i = 0; i < nb; ++i)
        if (builtin[i].pszText && HasCjk(QString::fromUtf8(builtin[i].pszText))) chinese.insert(builtin[i].nId);
    QSet<QString> lines;
    for (size_t i = 0; i < ne; ++i) {
        const QString text = QString::fromUtf8(english[i].pszText ? english[i].pszText : "").trimmed();
        if (chinese.contains(english[i].nId) && text.size() >= 4 && text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
            lines.insert(text);
    }
    return lines;
}

std::vector<std::string> ChineseFaults(QWidget* top, const QString& name, const QSet<QString>& englishLines)
{
    std::vector<std::string> faults;
    for (const Text& t : Texts(top, true))
        if (englishLines.contains(t.text.trimmed()))
            faults.push_back((name + QStringLiteral(": ") + t.where + QStringLiteral(" is English: ") + t.text).toStdString());
    return faults;
}

// Every page of each tab widget in turn, the dialog on screen and laid out.
void ForEachPage(QWidget* top, const std::function<void()>& walk)
{
    auto settle = [top] {
        if (top->layout()) top->layout()->activate();
        QApplication::processEvents();
    };
    settle();
    walk();
    for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current) continue;
            tabs->setCurrentIndex(i);
            settle();
            walk();
        }
        tabs->setCurrentIndex(current);
    }
}

void SaveShot(QWidget* top, const QString& name)
{
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    if (!dir) return;
    const QString folder = QString::fromLocal8Bit(dir) + QStringLiteral("/dialogs_english");
    QDir().mkpath(folder);
    top->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct Made {
    QString name;
    std::function<QDialog*()> make;
};

// Every dialog: the seam's by class name, then those commands create themselves.
std::vector<Made> AllDialogs()
{
    std::vector<Made> all;
    for (const std::string& n : g_RegisteredDialogNames()) {
        const QString name = QString::fromStdString(n);
        if (kWalkedElsewhere.contains(name)) continue;
        all.push_back({name, [n] { return g_DialogSeam().CreateDialog(n.c_str(), nullptr); }});
    }
    all.push_back({QStringLiteral("CAboutDlg"), [] { return new CAboutDlg(); }});
    all.push_back({QStringLiteral("CScanDlg"), [] { return g_MakeScanDialogForTextWalk(); }});
    all.push_back({QStringLiteral("CSimulatorParaDlg"), [] { return new CSimulatorParaDlg(); }});
    all.push_back({QStringLiteral("COffsetListDlg"), [] { return new COffsetListDlg(); }});
    all.push_back({QStringLiteral("CZoomFactorDlg stitch"), [] {
                       auto* d = new CZoomFactorDlg();
                       d->m_nMode = CZoomFactorDlg::MODE_STITCH;
                       return d;
                   }});
    all.push_back({QStringLiteral("CZoomFactorDlg cell"), [] {
                       auto* d = new CZoomFactorDlg();
                       d->m_nMode = CZoomFactorDlg::MODE_CELL;
                       return d;
                   }});
    // The options sheet shows the shortcut page in the built-in language only; walked here on its own.
    all.push_back({QStringLiteral("CConfigShortCutDlg"), [] {
                       auto* d = new QDialog();
                       d->setWindowTitle(QString::fromStdString(g_LoadResString(53149).ToUtf8()));
                       (new QVBoxLayout(d))->addWidget(new CConfigShortCutDlg(d));
                       return d;
                   }});
    all.push_back({QStringLiteral("CPreviewFileDialog"), [] {
                       return new CPreviewFileDialog(TRUE, L"nrv", CString(), L"Designs (*.nrv)|*.nrv||");
                   }});
    return all;
}

class LanguageScope {
public:
    LanguageScope(int table, int setting) : m_table(g_GetStringTableLanguage()), m_setting(g_nLanguange)
    {
        g_SelectStringTable(table);
        g_nLanguange = setting;
    }
    ~LanguageScope()
    {
        g_SelectStringTable(m_table);
        g_nLanguange = m_setting;
    }

private:
    int m_table;
    int m_setting;
};

// Opens each dialog in the language, walks it, then closes it.
void WalkAll(const std::function<void(QDialog*, const QString&)>& walk)
{
    for (const Made& m : AllDialogs()) {
        std::unique_ptr<QDialog> dialog(m.make());
        ASSERT_TRUE(dialog) << m.name.toStdString();
        dialog->show();
        (void)QTest::qWaitForWindowExposed(dialog.get(), 1000);
        walk(dialog.get(), m.name);
        dialog->hide();
    }
}

TEST(DialogTexts, EveryDialogReadsInEnglishAndFits)
{
    EnsureApp();
    g_RegisterEditorDialogs();
    const LanguageScope english(NRV_LANG_ENGLISH, 2);
    std::vector<std::string> faults;
    int walked = 0;
    WalkAll([&](QDialog* dialog, const QString& name) {
        ++walked;
        ForEachPage(dialog, [&] {
            for (std::string& f : EnglishFaults(dialog, name)) faults.push_back(std::move(f));
        });
        if (kScreenshots.contains(name)) SaveShot(dialog, name);
    });
    EXPECT_GE(walked, 60);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST(DialogTexts, ChineseModeShowsNoEnglishLineOfAChineseText)
{
    EnsureApp();
    g_RegisterEditorDialogs();
    const QSet<QString> englishLines = EnglishLinesOfChineseTexts();
    ASSERT_GT(englishLines.size(), 300);
    const LanguageScope chinese(NRV_LANG_BUILTIN, 0);
    std::vector<std::string> faults;
    WalkAll([&](QDialog* dialog, const QString& name) {
        ForEachPage(dialog, [&] {
            for (std::string& f : ChineseFaults(dialog, name, englishLines)) faults.push_back(std::move(f));
        });
    });
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
