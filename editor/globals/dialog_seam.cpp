/*
 * Stands between the program and its modal windows: registered dialogs, popup menus, message
 * boxes, file dialogs and the save prompt. In scripted mode no window opens: replies come from
 * queues, and a fallback stands in when a queue is empty. Otherwise the Qt window runs and its
 * result becomes an ID code, a menu id or a path. SetScripted switches the mode and empties the
 * queues and records. Two event filters, owned by the windows they watch, keep titles and file
 * columns readable.
 */
#include "globals/dialog_seam.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>

#include "afxmsgbox.h"
#include "globals/dialog_seam_names.h"
#include "globals/resources.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }
CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// Widens its window to the title's need as it shows and as its title changes.
class TitleKeeper : public QObject {
public:
    // The window is the parent, so the keeper is deleted with it and needs no other owner.
    explicit TitleKeeper(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    // Returning false lets the event go on to the window, which still has to handle it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
            Fit(static_cast<QWidget*>(watched));
        return false;
    }
    static void Fit(QWidget* w)
    {
        if (!w->isWindow()) return;
        const int need = g_TitleWidthNeeded(w);
        // The maximum goes up first, because Qt would hold the resize below it. A window fixed at
        // 300 that needs 420 gets both limits set to 420 and so stays fixed.
        if (w->maximumWidth() < need) {
            const bool fixed = w->minimumWidth() == w->maximumWidth();
            w->setMaximumWidth(need);
            if (fixed) w->setMinimumWidth(need);
        }
        if (w->width() < need) w->resize(need, w->height());
    }
};

// Keeps a file dialog's names whole: the name, size and date columns take the width their texts
// need, the type column what is left (a registered type's long description gives way first), and
// the dialog widens, as far as the screen allows, until every column has room; when the screen
// holds no wider dialog, the places beside the list give up room, and then the type column stays
// out until there is room for it. The list fills after the dialog shows and its sizes and dates
// come later still, so it is fitted again whenever a folder's entries arrive or a column grows to
// its texts.
class FileColumnsKeeper : public QObject {
public:
    explicit FileColumnsKeeper(QFileDialog* dialog) : QObject(dialog), m_pDialog(dialog)
    {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            // The dialog's layout has placed the list by now.
            GiveListRoom();
            return false;
        }
        if (event->type() != QEvent::Show) return false;
        // The dialog makes its list when it first shows.
        if (!m_bFollowing)
            if (auto* model = m_pDialog->findChild<QFileSystemModel*>()) {
                // Set only once the model is found, so the signals are connected once and a show
                // without a model leaves the next one to try again.
                m_bFollowing = true;
                connect(model, &QFileSystemModel::directoryLoaded, this, [this] { FitLater(); });
                if (auto* tree = m_pDialog->findChild<QTreeView*>(); tree && tree->header())
                    connect(tree->header(), &QHeaderView::sectionResized, this, [this](int column) {
                        // The type column stretches, so it changes as a result of the fit itself;
                        // following it would ask for another fit each time.
                        if (column != kType) FitLater();
                    });
            }
        Fit();
        return false;
    }

private:
    static constexpr int kType = 2;

    // Gathers a burst of signals into one fit, run when control returns to the event loop. The
    // flag drops before Fit, so changes that Fit causes can ask for a new one.
    void FitLater()
    {
        if (m_bFitPending) return;
        m_bFitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_bFitPending = false;
            if (m_pDialog->isVisible()) Fit();
        });
    }
    // Measures the columns, widens the dialog by what is missing and lets GiveListRoom deal with
    // the rest. With 700 needed, a viewport of 500, and a dialog 800 wide on a 900 screen, 200 is
    // missing but only 100 is added.
    void Fit()
    {
        auto* tree = m_pDialog->findChild<QTreeView*>();
        if (!tree || !tree->header()) return;
        QHeaderView* header = tree->header();
        // need: every column whole; required: the type column at its narrowest.
        int need = 0, required = 0;
        for (int c = 0; c < header->count(); ++c) {
            // The type column counts even while it is out for want of room.
            if (c != kType && header->isSectionHidden(c)) continue;
            header->setSectionResizeMode(c, c == kType ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
            const int width =
                std::max(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(c));
            need += width;
            required += c == kType ? header->minimumSectionSize() : width;
        }
        // Otherwise the last column would stretch too and take width that belongs to the type
        // column.
        header->setStretchLastSection(false);
        // Kept for GiveListRoom, which also runs on a plain resize, when nothing is measured
        // again.
        m_nRequired = required;
        int missing = need - tree->viewport()->width();
        if (const QScreen* screen = m_pDialog->screen())
            missing = std::min(missing, screen->availableGeometry().width() - m_pDialog->frameGeometry().width());
        // missing is negative when the list has width to spare or the dialog is wider than the
        // screen; the dialog is never narrowed here.
        if (missing > 0) m_pDialog->resize(m_pDialog->width() + missing, m_pDialog->height());
        // Called directly as well, since without a change of size no resize event would bring it
        // about.
        GiveListRoom();
    }
    // Works from the width the last Fit stored. Before the first Fit that is 0, so there is no
    // shortfall and the type column stays in.
    void GiveListRoom()
    {
        auto* tree = m_pDialog->findChild<QTreeView*>();
        if (!tree || !tree->header() || !tree->isVisible()) return;
        int shortfall = m_nRequired - tree->viewport()->width();
        auto* splitter = m_pDialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        if (shortfall > 0 && splitter && splitter->count() == 2) {
            QList<int> sizes = splitter->sizes();
            constexpr int kPlacesLeft = 60;
            // The places keep at least 60 pixels. With a shortfall of 80 and panes of 120 and 400,
            // 60 moves over, giving 60 and 460, and the type column then goes out for the 20 still
            // missing.
            const int give = std::min(shortfall, sizes[0] - kPlacesLeft);
            if (give > 0) {
                sizes[0] -= give;
                sizes[1] += give;
                splitter->setSizes(sizes);
                // Measured anew, because the splitter may not grant exactly the sizes asked for.
                shortfall = m_nRequired - tree->viewport()->width();
            }
        }
        // Still short: the type column, the one least needed, stays out until there is room.
        QHeaderView* header = tree->header();
        const bool hide = shortfall > 0;
        // Touched only on a real change, as hiding or showing a section sends signals and lays the
        // list out again.
        if (header->isSectionHidden(kType) != hide) header->setSectionHidden(kType, hide);
    }

    QFileDialog* m_pDialog;
    bool m_bFollowing = false;
    bool m_bFitPending = false;
    int m_nRequired = 0;
};

}  // namespace

CString g_FileDialogTitle(const NRV_FILE_DIALOG& request)
{
    if (!request.strTitle.IsEmpty()) return request.strTitle;
    return g_LoadToolTipText(request.bOpen ? 57601 : 57604);
}

// The property marks a dialog that already has its keeper, so repeated calls add no second one.
// Call it before the dialog shows: the first fit waits for the Show event.
void g_KeepFileColumnsWhole(QFileDialog* dialog)
{
    if (!dialog || dialog->property("nrvColumnsKept").toBool()) return;
    dialog->setProperty("nrvColumnsKept", true);
    new FileColumnsKeeper(dialog);
}

// Keeps a save dialog's default suffix in step with the chosen filter, so a name typed without an
// extension gets that of the type. Open dialogs are left alone, and a filter without a plain mask,
// such as "(*.*)", falls back to defExt.
void g_NameAfterChosenType(QFileDialog* dialog, const CString& defExt)
{
    if (!dialog || dialog->acceptMode() != QFileDialog::AcceptSave) return;
    const QString fallback = Q(defExt);
    // "(*.DST) Tajima (*.DST *.dst)": the first plain "*.ext" of the patterns in the last brackets.
    auto follow = [dialog, fallback](const QString& filter) {
        QString suffix = fallback;
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
        if (open >= 0 && close > open) {
            static const QRegularExpression plain(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
            const QString masks = filter.mid(open + 1, close - open - 1);
            for (const QString& mask : masks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QRegularExpressionMatch m = plain.match(mask);
                if (m.hasMatch()) {
                    suffix = m.captured(1);
                    break;
                }
            }
        }
        dialog->setDefaultSuffix(suffix);
    };
    // The dialog is also the connection's context, so the link ends with it.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, follow);
    // The signal reports later choices only, so the filter already selected is applied by hand;
    // the filters must therefore be set before this call.
    follow(dialog->selectedNameFilter());
}

// A title 200 pixels wide in the bold font needs 320. A blank title needs 0, which makes
// TitleKeeper::Fit leave the window as it is.
int g_TitleWidthNeeded(const QWidget* window)
{
    const QString title = window->windowTitle();
    if (title.trimmed().isEmpty()) return 0;
    // Title bars write in a bold face; the frame's icon and its three buttons take the rest.
    QFont font = QApplication::font();
    font.setBold(true);
    constexpr int kIconAndButtons = 120;
    return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtons;
}

void g_KeepTitleWhole(QWidget* window)
{
    if (!window || window->property("nrvTitleKept").toBool()) return;
    window->setProperty("nrvTitleKept", true);
    new TitleKeeper(window);
    // A window already on screen has had its Show event, so it is fitted now.
    if (window->isVisible()) TitleKeeper::Fit(window);
}

// The first call also installs the message box handler; until then AfxMessageBox does not reach
// the seam. The handler calls back into this function only when a message is shown, after both
// statics are built.
CDialogSeam& g_DialogSeam()
{
    static CDialogSeam seam;
    static const bool installed = [] {
        // Message boxes of the whole program come through the seam.
        AfxSetMessageBoxHandler([](const CString& text, UINT type) { return g_DialogSeam().MessageBox(text, type); });
        return true;
    }();
    (void)installed;
    return seam;
}

// Built on first use, so a dialog can be registered even while other static objects are still
// being constructed.
std::map<std::string, CDialogSeam::DialogMaker>& CDialogSeam::Makers()
{
    static std::map<std::string, DialogMaker> makers;
    return makers;
}

namespace {

// The registered names, kept beside the makers (which only the seam itself reads).
std::vector<std::string>& RegisteredNames()
{
    static std::vector<std::string> names;
    return names;
}

}  // namespace

std::vector<std::string> g_RegisteredDialogNames()
{
    std::vector<std::string> names = RegisteredNames();
    std::sort(names.begin(), names.end());
    return names;
}

// Registering a name again replaces its maker but lists the name once; the count must be taken
// before the assignment creates the entry.
void CDialogSeam::RegisterDialog(const char* className, DialogMaker maker)
{
    if (!Makers().count(className)) RegisteredNames().push_back(className);
    Makers()[className] = std::move(maker);
}

// Gives null for an unknown name, which g_KeepTitleWhole accepts. The caller owns the dialog.
QDialog* CDialogSeam::CreateDialog(const char* className, QWidget* parent)
{
    const auto it = Makers().find(className);
    QDialog* dialog = it == Makers().end() ? nullptr : it->second(parent);
    g_KeepTitleWhole(dialog);
    return dialog;
}

// Passes values in and out as dialog properties named by their keys. Only the keys the caller put
// in are read back, and a cancelled dialog leaves values as they were.
int CDialogSeam::DoModal(const char* className, QVariantMap& values, QWidget* parent)
{
    if (m_bScripted) {
        // Recorded before any scripted values are merged in, so the request shows what the caller
        // passed.
        m_dialogRequests.push_back(DialogRequest{className, values});
        const int answer = NextAnswer(IDCANCEL);
        // A value answer is used up only by an IDOK; after a cancel it waits for the next accepted
        // dialog. Its keys overwrite or add to values, and the others stay.
        if (answer == IDOK && !m_valueAnswers.empty()) {
            const QVariantMap back = m_valueAnswers.front();
            m_valueAnswers.pop_front();
            for (auto it = back.cbegin(); it != back.cend(); ++it) values[it.key()] = it.value();
        }
        return answer;
    }
    std::unique_ptr<QDialog> dialog(CreateDialog(className, parent ? parent : m_pParent));
    if (!dialog) return IDCANCEL;
    for (auto it = values.cbegin(); it != values.cend(); ++it) dialog->setProperty(it.key().toUtf8().constData(), it.value());
    if (dialog->exec() != QDialog::Accepted) return IDCANCEL;
    for (auto it = values.begin(); it != values.end(); ++it) it.value() = dialog->property(it.key().toUtf8().constData());
    return IDOK;
}

namespace {

// Flattens the menu in display order. A submenu contributes its items but not its own entry.
void CollectEnabledItems(const QMenu* menu, std::vector<UINT>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) CollectEnabledItems(a->menu(), out);
        else if (!a->isSeparator() && a->isEnabled()) out.push_back(a->data().toUInt());
    }
}

}  // namespace

// Returns the id held in the chosen action's data, or 0 when nothing was chosen.
UINT CDialogSeam::TrackPopupMenu(QMenu* menu, const QPoint& at)
{
    if (m_bScripted) {
        std::vector<UINT> items;
        CollectEnabledItems(menu, items);
        m_menusShown.push_back(items);
        if (m_menuAnswers.empty()) return 0;
        const UINT id = m_menuAnswers.front();
        m_menuAnswers.pop_front();
        // A disabled item cannot be chosen.
        return std::find(items.begin(), items.end(), id) == items.end() ? 0 : id;
    }
    QAction* chosen = menu->exec(at);
    return chosen ? chosen->data().toUInt() : 0;
}

// Clears everything in either direction, so answers must be queued after this call and records
// read before the next one.
void CDialogSeam::SetScripted(bool scripted)
{
    m_bScripted = scripted;
    m_answers.clear();
    m_fileAnswers.clear();
    m_shownTexts.clear();
    m_fileRequests.clear();
    m_valueAnswers.clear();
    m_dialogRequests.clear();
    m_menuAnswers.clear();
    m_menusShown.clear();
}

// One queue serves message boxes, modal dialogs and the save prompt, so answers must be queued in
// the order these come up.
int CDialogSeam::NextAnswer(int fallback)
{
    if (m_answers.empty()) return fallback;
    const int a = m_answers.front();
    m_answers.pop_front();
    return a;
}

int CDialogSeam::MessageBox(const CString& text, UINT type)
{
    // The low four bits of type hold the button set and the next four the icon. The fallback
    // declines where the box offers a choice.
    const UINT buttons = type & 0x0F;
    const int fallback = buttons == MB_YESNO ? IDNO : (buttons == MB_OKCANCEL ? IDCANCEL : IDOK);
    if (m_bScripted) {
        m_shownTexts.push_back(text);
        return NextAnswer(fallback);
    }
    QMessageBox box(m_pParent);
    box.setWindowTitle(QStringLiteral("NorvaneDraw"));
    box.setText(Q(text));
    switch (type & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if (buttons == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Closing the box without a choice counts as No.
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    if (buttons == MB_OKCANCEL) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

// Turns "label|mask|label|mask||" into Qt filters, adding a lower-case twin to a mask with
// capitals: "Stitches|*.DST;*.EXP||" becomes "Stitches (*.DST *.dst *.EXP *.exp)". The loop steps
// by pairs and ignores a label left without a mask.
std::vector<CString> g_FilterToNameFilters(const CString& filter)
{
    std::vector<CString> out;
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        const QString mask = parts[i + 1];
        // The closing "||" splits into an empty pair, which ends the list.
        if (text.isEmpty() && mask.isEmpty()) break;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QStringList masks;
        for (const QString& m : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            masks << m;
            if (m != QLatin1String("*.*") && m.toLower() != m) masks << m.toLower();
        }
        // The masks go into the last brackets, where g_NameAfterChosenType looks for them even if
        // the label has brackets of its own.
        out.push_back(C(text.simplified() + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')')));
    }
    return out;
}

// On TRUE path and filterIndex are set; on FALSE from a script or the plain dialog both keep their
// old values. Filter indexes count from 1, as in the request.
BOOL CDialogSeam::FileDialog(const NRV_FILE_DIALOG& request, CString& path, int& filterIndex)
{
    if (m_bScripted) {
        m_fileRequests.push_back(request);
        if (m_fileAnswers.empty()) return FALSE;
        const FileAnswer a = m_fileAnswers.front();
        m_fileAnswers.pop_front();
        if (!a.bOk) return FALSE;
        path = a.strPath;
        filterIndex = a.nFilterIndex;
        return TRUE;
    }
    if (request.nPreviewMode != NRV_PREVIEW_NONE && m_fileDialogFactory)
        return m_fileDialogFactory(request, m_pParent, path, filterIndex);
    QFileDialog dialog(m_pParent, Q(g_FileDialogTitle(request)), Q(request.strFolder));
    g_KeepFileColumnsWhole(&dialog);
    dialog.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Q(request.strDefExt));
    QStringList filters;
    for (const CString& f : g_FilterToNameFilters(request.strFilter)) filters << Q(f);
    dialog.setNameFilters(filters);
    if (request.nFilterIndex >= 1 && request.nFilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.nFilterIndex - 1]);
    // Comes after the filter is selected, because it reads that filter at once and may replace the
    // default suffix set above.
    g_NameAfterChosenType(&dialog, request.strDefExt);
    if (!request.strFileName.IsEmpty()) dialog.selectFile(Q(request.strFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return FALSE;
    path = C(dialog.selectedFiles().first());
    // The third filter has list position 2 and gives 3. A filter that is not found gives -1 + 1 =
    // 0, which is raised to 1.
    filterIndex = (int)filters.indexOf(dialog.selectedNameFilter()) + 1;
    if (filterIndex < 1) filterIndex = 1;
    return TRUE;
}

BOOL CDialogSeam::FileDialogMany(const NRV_FILE_DIALOG& request, std::vector<CString>& paths, int& filterIndex)
{
    paths.clear();
    if (m_bScripted) {
        // A script gives several files as one answer with line breaks between them: "a.dst\nb.dst"
        // becomes two paths.
        CString joined;
        if (!FileDialog(request, joined, filterIndex)) return FALSE;
        for (const QString& line : Q(joined).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) paths.push_back(C(line));
        return !paths.empty();
    }
    // The copy is marked as an open request so that the title falls back to the one for opening.
    NRV_FILE_DIALOG open = request;
    open.bOpen = TRUE;
    QFileDialog dialog(m_pParent, Q(g_FileDialogTitle(open)), Q(request.strFolder));
    g_KeepFileColumnsWhole(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList filters;
    for (const CString& f : g_FilterToNameFilters(request.strFilter)) filters << Q(f);
    dialog.setNameFilters(filters);
    if (request.nFilterIndex >= 1 && request.nFilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.nFilterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted) return FALSE;
    for (const QString& f : dialog.selectedFiles()) paths.push_back(C(f));
    filterIndex = std::max(1, (int)filters.indexOf(dialog.selectedNameFilter()) + 1);
    return !paths.empty();
}

// For a dialog the caller made and still owns. In scripted mode it is neither shown nor recorded;
// it just takes the next answer.
int CDialogSeam::DoModal(QDialog* dialog)
{
    if (m_bScripted) return NextAnswer(IDCANCEL);
    g_KeepTitleWhole(dialog);
    return dialog->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Closing the prompt, or running out of scripted answers, counts as Cancel, so neither is taken as
// leave to discard changes.
int CDialogSeam::SaveChangesPrompt(const CString& title)
{
    CString text = g_LoadResString(52001);
    text.Replace(L"%1", title);
    if (m_bScripted) {
        m_shownTexts.push_back(text);
        return NextAnswer(IDCANCEL);
    }
    const auto b = QMessageBox::question(m_pParent, QStringLiteral("NorvaneDraw"), Q(text),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return b == QMessageBox::Yes ? IDYES : (b == QMessageBox::No ? IDNO : IDCANCEL);
}
