// The machine's folders as a tree, rooted at "/" and the home folder. A level is listed when
// its parent is first expanded or selected and is never listed again; selecting a folder shows
// its designs in the grid.
#pragma once

#include <QTreeWidget>

class CShellTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CShellTree(QWidget* parent = nullptr);

    // The roots, the first one selected.
    void FillRoots();
    // Lists the folders in `item`'s folder as its children, sorted by name.
    void FillTree(QTreeWidgetItem* item);
    static QString ItemPath(const QTreeWidgetItem* item);
    // Where an item's icon and label are drawn, in viewport coordinates: a right-click there
    // opens the folder's menu.
    QRect IconAndLabelRect(QTreeWidgetItem* item) const;

Q_SIGNALS:
    void folderSelected(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnItemExpanding(QTreeWidgetItem* item);
    void OnSelChanged(QTreeWidgetItem* current);
    QTreeWidgetItem* MakeItem(const QString& path, const QString& text);
};
