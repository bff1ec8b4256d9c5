/*
 * Builds a panel's grid from numbered controls, moves values between members and controls, and
 * reports the user's changes to the nearest CParaHost ancestor. Edits and choices pass through
 * EditChanged or ChoiceChanged, which do nothing until OnInitDialog has run InitControls and set
 * m_bLive. Enter goes another way, through HandleEnter to a queued OnParaApply. The free functions
 * blank a control whose load flag is 0 and return the held value for a blank edit.
 */
#include "panels/panel_mechanics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

#include "controls/general_edit.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "quorith/numbers.h"

namespace {

QString IdName(int id) { return QString::number(id); }

// The lookup runs before the naming, or findChild could return an edit already inside the dialog.
// Without a placeholder the edit gets only its name, no place.
void ReplaceControl(QWidget* dialog, int id, CGeneralEdit* edit)
{
    if (!dialog || !edit) return;
    QWidget* placeholder = dialog->findChild<QWidget*>(IdName(id));
    edit->setObjectName(IdName(id));
    if (!placeholder || placeholder == edit) return;
    QWidget* parent = placeholder->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    QLayoutItem* old = layout ? layout->replaceWidget(placeholder, edit, Qt::FindChildrenRecursively) : nullptr;
    // replaceWidget hands back the placeholder's layout item, which the caller must delete; the
    // placeholder widget survives that. Null means the layout did not hold it.
    if (old) {
        delete old;
    } else {
        // A placeholder outside any layout: same place and size.
        edit->setParent(parent);
        edit->setGeometry(placeholder->geometry());
    }
    edit->setEnabled(placeholder->isEnabled());
    // isHidden, not isVisible: no child of an unshown panel is visible, yet the edit must appear
    // with it.
    if (!placeholder->isHidden()) edit->show();
    delete placeholder;
}

double Clamp(const CGeneralEdit* edit, double value)
{
    if (edit->m_bCheckMin && value < edit->m_dMin) value = edit->m_dMin;
    if (edit->m_bCheckMax && value > edit->m_dMax) value = edit->m_dMax;
    return value;
}

}  // namespace

void g_ReplaceControlWithEdit(QWidget* dialog, int id, CGeneralEdit* edit) { ReplaceControl(dialog, id, edit); }

void g_ReplaceControlWithScrollEdit(QWidget* dialog, int id, CGeneralEdit* edit)
{
    ReplaceControl(dialog, id, edit);
}

// Only the returned number is clamped: with limits 1 to 10, a typed 12 returns 10 while the edit
// still shows 12. A null edit returns held but, unlike a blank one, leaves changeFlag alone.
double g_ReadEditValue(const CGeneralEdit* edit, double held, int& changeFlag)
{
    if (!edit) return held;
    if (edit->text().trimmed().isEmpty()) {
        changeFlag = 0;
        return held;
    }
    return Clamp(edit, edit->GetValue());
}

int g_ReadEditInt(const CGeneralEdit* edit, int held, int& changeFlag)
{
    if (!edit) return held;
    const double v = g_ReadEditValue(edit, held, changeFlag);
    return (int)g_FloatToInt(v);
}

QString g_ResText(int id) { return QString::fromStdString(g_LoadResString(id).ToUtf8()); }

// In double, 0.29 * 100.0 is 28.999999999999996, which a bare cast would cut to 28, so the product
// goes through g_FloatToInt first.
int g_MmToRecord(double mm) { return (int)g_FloatToInt(mm * 100.0); }

int g_IndexOfValue(const int* values, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (values[i] == value) return i;
    return -1;
}

void g_SelectComboValue(QComboBox* combo, const int* values, int count, int value, int loadFlag)
{
    if (!combo) return;
    combo->setCurrentIndex(loadFlag ? g_IndexOfValue(values, count, value) : -1);
}

void g_ShowEditValue(CGeneralEdit* edit, double& value, int loadFlag)
{
    if (!edit) return;
    edit->SetValue(value);
    // Blanking comes last, since SetValue would fill the edit again.
    if (!loadFlag) edit->SetNoValue();
}

void g_ShowEditIntValue(CGeneralEdit* edit, int& value, int loadFlag)
{
    if (!edit) return;
    edit->SetIntValue(value);
    if (!loadFlag) edit->SetNoValue();
}

// ---- CParaPanel ---------------------------------------------------------------------------------

CParaPanel::CParaPanel(QWidget* parent) : QDialog(parent, Qt::Widget)
{
    // A child without frame inside its page.
    setWindowFlags(Qt::Widget);
    m_pGrid = new QGridLayout(this);
}

void CParaPanel::OnInitDialog()
{
    if (m_bCreated) return;
    // Set before InitControls, so a nested call returns at once instead of building twice. m_bLive
    // stays 0 meanwhile, so filling the controls raises no flag or notice.
    m_bCreated = 1;
    m_bLive = 0;
    InitControls();
    m_bLive = 1;
}

void CParaPanel::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

CParaHost* CParaPanel::FindHost() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* host = dynamic_cast<CParaHost*>(w)) return host;
    return nullptr;
}

void CParaPanel::EditChanged(int& changeFlag)
{
    if (!m_bLive) return;
    // The flag is kept even when the notice below is held back; a choice, unlike typing, sends its
    // notice in both cases.
    changeFlag = 1;
    if (!g_bPropertyChangeEffective) SendParaChanged();
}

void CParaPanel::ChoiceChanged(int& changeFlag)
{
    if (!m_bLive) return;
    changeFlag = 1;
    SendParaChanged();
}

void CParaPanel::SendParaChanged()
{
    if (CParaHost* host = FindHost()) host->OnParaChanged();
}

void CParaPanel::PostParaApply()
{
    CParaHost* host = FindHost();
    if (!host) return;
    // Queued on the host's widget, so a host destroyed meanwhile receives nothing.
    QTimer::singleShot(0, dynamic_cast<QWidget*>(host), [host] { host->OnParaApply(); });
}

bool CParaPanel::HandleEnter(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    // With no host the key stays unhandled and goes on to the edit or to QDialog.
    if (!FindHost()) return false;
    PostParaApply();
    event->accept();
    return true;
}

bool CParaPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleEnter(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void CParaPanel::keyPressEvent(QKeyEvent* event)
{
    if (HandleEnter(event)) return;
    // Inside a sheet or a pane, Escape belongs to the window around the panel: a panel that
    // closed itself would leave its host empty.
    if (event->key() == Qt::Key_Escape && !isWindow()) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

QLabel* CParaPanel::AddLabel(int row, int col, const QString& text, int id)
{
    auto* label = new QLabel(text, this);
    if (id != -1) label->setObjectName(IdName(id));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pGrid->addWidget(label, row, col);
    return label;
}

QLabel* CParaPanel::AddUnit(int row, int col, const QString& text)
{
    auto* label = new QLabel(text, this);
    m_pGrid->addWidget(label, row, col);
    return label;
}

// The lambda keeps a reference to changeFlag, so the flag must live as long as the panel; a local
// variable would dangle. Connecting last means that setting up the edit reports nothing, whatever
// m_bLive is.
CGeneralEdit* CParaPanel::AddEdit(int row, int col, int id, double min, double max, double step, int precision,
                                  int& changeFlag)
{
    auto* placeholder = new QLineEdit(this);
    placeholder->setObjectName(IdName(id));
    m_pGrid->addWidget(placeholder, row, col);
    auto* edit = new CGeneralEdit();
    g_ReplaceControlWithEdit(this, id, edit);
    edit->m_dMin = min;
    edit->m_bCheckMin = 1;
    edit->m_dMax = max;
    edit->m_bCheckMax = 1;
    edit->m_dStep = step;
    edit->m_nPrecision = precision;
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, &changeFlag] { EditChanged(changeFlag); });
    return edit;
}

CGeneralEdit* CParaPanel::AddEditRow(int row, const SParaEditRow& r, int& changeFlag, int labelId)
{
    AddLabel(row, 0, g_ResText(r.text), labelId);
    CGeneralEdit* edit = AddEdit(row, 1, r.id, r.min, r.max, r.step, r.decimals, changeFlag);
    if (r.unit) AddUnit(row, 2, g_ResText(r.unit));
    return edit;
}

QComboBox* CParaPanel::AddCombo(int row, int col, int id, const QStringList& items)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(IdName(id));
    combo->addItems(items);
    // addItems into an empty combo selects the first item; -1 takes that back. No change signal is
    // connected here, unlike in AddEdit; that is left to the caller.
    combo->setCurrentIndex(-1);
    combo->installEventFilter(this);
    m_pGrid->addWidget(combo, row, col);
    return combo;
}

QCheckBox* CParaPanel::AddCheck(int row, int col, int id, const QString& text, int colSpan)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(IdName(id));
    check->installEventFilter(this);
    m_pGrid->addWidget(check, row, col, 1, colSpan);
    return check;
}

void CParaPanel::FinishGrid()
{
    // The counts are one past the last row and column, so the stretch goes to an empty row and
    // column that take the spare space. Call this after the last cell is added.
    m_pGrid->setRowStretch(m_pGrid->rowCount(), 1);
    m_pGrid->setColumnStretch(m_pGrid->columnCount(), 1);
}
