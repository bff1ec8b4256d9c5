/*
 * Builds a fixed two-column table whose sequin types are picked from a combo box and whose counts
 * are set by a spin box. A delegate owned by the table makes the editors and carries values
 * between them and the cell items, which hold the data. The type choices are generated from the
 * bits of an index, and the destructor saves the header layout to the settings store.
 */
#include "panes/sequin_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include "afxsettings.h"
#include "globals/resources.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// Type from the list, count by the spin; the editors take no typed text.
class CSequinCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (index.column() == 0) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            combo->addItems(CCoustomSequinGridCtrl::TypeOptions());
            return combo;
        }
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, CCoustomSequinGridCtrl::kMaxCount);
        // Only the text field is locked; the arrows still step the value.
        if (auto* line = spin->findChild<QLineEdit*>()) line->setReadOnly(true);
        return spin;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // An empty type cell, as in the rows below the first, matches no option and gives -1,
            // so the editor opens on option 0, the single space.
            const int i = combo->findText(index.data().toString());
            combo->setCurrentIndex(i < 0 ? 0 : i);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // A blank count cell holds no number, and toInt turns that into 0.
            spin->setValue(index.data().toInt());
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText());
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            model->setData(index, spin->value());
    }
};

}  // namespace

CCoustomSequinGridCtrl::CCoustomSequinGridCtrl(QWidget* parent) : QTableWidget(kRows, 2, parent)
{
    setHorizontalHeaderLabels({Q(g_LoadResString(50548)), Q(g_LoadResString(50549))});
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    setColumnWidth(0, 80);
    setColumnWidth(1, 80);
    verticalHeader()->setVisible(true);  // line numbers
    verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize() + 2);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing starts no edit: the editors open by a double click or a click on a selected cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setItemDelegate(new CSequinCellDelegate(this));
    for (int r = 0; r < kRows; ++r) {
        setItem(r, 0, new QTableWidgetItem(r == 0 ? QStringLiteral("A") : QString()));
        auto* count = new QTableWidgetItem;
        // The other rows start with a blank count, but each still gets an item, so item(r, 1) is
        // not null.
        if (r == 0) count->setData(Qt::DisplayRole, 0);
        setItem(r, 1, count);
    }
}

CCoustomSequinGridCtrl::~CCoustomSequinGridCtrl()
{
    // The header still exists while this destructor body runs. Hex turns its binary state into
    // text that a string setting can hold.
    const QByteArray state = horizontalHeader()->saveState().toHex();
    AfxGetSettingsStore().WriteProfileString(L"CellTypesGrid", L"HeaderState",
                                             CString::FromUtf8(state.toStdString()));
}

QStringList CCoustomSequinGridCtrl::TypeOptions()
{
    QStringList options;
    for (int i = 0; i < 16; ++i) {
        QString s;
        // Index 5 has bits 0 and 2 set and gives "AC"; index 15 gives "ABCD".
        for (int bit = 0; bit < 4; ++bit)
            if (i & (1 << bit)) s += QChar(u'A' + bit);
        options << (s.isEmpty() ? QStringLiteral(" ") : s);
    }
    return options;
}
