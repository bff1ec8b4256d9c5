/*
 * Shows folders as tree items that are filled on demand. Each item stores its path and a flag
 * telling whether its children were listed, and FillTree is the one place that reads and sets that
 * flag. Expanding an item only fills it, while making it current fills it and then announces its
 * path through folderSelected. A right-click also makes the item current, so the grid follows
 * before the menu opens.
 */
#include "shelltree.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

#include "vistrelview.h"

namespace {

enum { ROLE_PATH = Qt::UserRole, ROLE_FILLED };

bool HasSubfolder(const QString& path)
{
    // Asks only for a first entry, so a large folder need not be listed in full to decide on its
    // arrow.
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    return it.hasNext();
}

}  // namespace

CShellTree::CShellTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemExpanded, this, &CShellTree::OnItemExpanding);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { OnSelChanged(current); });
}

QString CShellTree::ItemPath(const QTreeWidgetItem* item) { return item ? item->data(0, ROLE_PATH).toString() : QString(); }

QTreeWidgetItem* CShellTree::MakeItem(const QString& path, const QString& text)
{
    static QFileIconProvider icons;
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, ROLE_PATH, path);
    item->setData(0, ROLE_FILLED, false);
    item->setIcon(0, icons.icon(QFileIconProvider::Folder));
    // A new item has no children yet, so the arrow must be forced on for a folder with subfolders;
    // otherwise it could not be expanded and would not be filled that way.
    item->setChildIndicatorPolicy(HasSubfolder(path) ? QTreeWidgetItem::ShowIndicator
                                                     : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

void CShellTree::FillRoots()
{
    clear();
    addTopLevelItem(MakeItem(QStringLiteral("/"), QStringLiteral("/")));
    const QString home = QDir::homePath();
    // A home of "/" would repeat the first root. A home of "/home/user" is labelled "user".
    if (home != QLatin1String("/")) addTopLevelItem(MakeItem(home, QDir(home).dirName()));
    // Triggers OnSelChanged, which lists the root and emits folderSelected, so listeners must be
    // connected before this call.
    setCurrentItem(topLevelItem(0));
}

void CShellTree::FillTree(QTreeWidgetItem* item)
{
    if (!item || item->data(0, ROLE_FILLED).toBool()) return;
    // Set before the listing and whatever it finds, so an empty or unreadable folder is not tried
    // again.
    item->setData(0, ROLE_FILLED, true);
    const QDir dir(ItemPath(item));
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QList<QTreeWidgetItem*> children;
    for (const QString& name : names) children << MakeItem(dir.filePath(name), name);
    item->addChildren(children);
}

void CShellTree::OnItemExpanding(QTreeWidgetItem* item) { FillTree(item); }

void CShellTree::OnSelChanged(QTreeWidgetItem* current)
{
    // There may be no current item, for example after the tree is cleared.
    if (!current) return;
    const QString path = ItemPath(current);
    // The children are listed now, so a later expansion finds them there.
    FillTree(current);
    // The folder may have gone since its item was made; the item then stays selected but nothing
    // is announced.
    if (QFileInfo(path).isDir()) Q_EMIT folderSelected(path);
}

QRect CShellTree::IconAndLabelRect(QTreeWidgetItem* item) const
{
    if (!item) return QRect();
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualItemRect(item);
    opt.index = indexFromItem(item);
    opt.text = item->text(0);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    if (!item->icon(0).isNull()) {
        opt.icon = item->icon(0);
        opt.features |= QStyleOptionViewItem::HasDecoration;
    }
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, this) + 1;
    // The style's text area can reach far beyond the text, so it is cut to the text plus a margin
    // on both sides. With an area of 200, a text of 50 and a margin of 3 the label is 56 wide; a
    // longer text stays within the area.
    QRect label(text.left(), text.top(), std::min(text.width(), opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin),
                text.height());
    if (opt.features & QStyleOptionViewItem::HasDecoration)
        label = label.united(style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this));
    return label;
}

void CShellTree::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item) return;
    setCurrentItem(item);
    // The menu opens only on the item's icon or label; beside them the click only selects.
    if (!IconAndLabelRect(item).contains(event->pos())) return;
    QMenu* menu = CVistrelView::MakeContextMenu(ItemPath(item), true, this);
    // Returns only when the menu has closed, so it can be deleted right after.
    menu->exec(event->globalPos());
    delete menu;
}
