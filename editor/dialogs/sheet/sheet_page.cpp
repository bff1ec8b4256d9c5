/*
 * Gives the pages their one-time build, their link to a host and their focus handling. Showing a
 * page runs OnInitDialog, which calls the derived InitControls with the live flag off, and then
 * queues OnFocusFirst. Edits and Enter go to the nearest CParaHost among the parent widgets;
 * without a host the notices do nothing.
 */
#include "dialogs/sheet/sheet_page.h"
#include "controls/focus_rules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/general_edit.h"
#include "globals/resources.h"
#include "panels/panel_mechanics.h"

QString g_SheetText(int id) { return QString::fromStdString(g_LoadResString(id).ToUtf8()); }

CSheetPage::CSheetPage(QWidget* parent) : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(6, 6, 6, 6);
}

void CSheetPage::OnInitDialog()
{
    if (m_bCreated) return;
    // Set before InitControls so that a nested call cannot build the controls twice.
    m_bCreated = 1;
    m_bLive = 0;
    InitControls();
    m_bLive = 1;
}

void CSheetPage::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QWidget::showEvent(event);
    // Queued so that focus is set after the show has been handled; the call is dropped if the page
    // is deleted first.
    QTimer::singleShot(0, this, [this] { OnFocusFirst(); });
}

CParaHost* CSheetPage::FindHost() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* host = dynamic_cast<CParaHost*>(w)) return host;
    return nullptr;
}

void CSheetPage::SendParaChanged()
{
    if (CParaHost* host = FindHost()) host->OnParaChanged();
}

void CSheetPage::PostParaApply()
{
    CParaHost* host = FindHost();
    if (!host) return;
    // Runs after the key event has returned, and is dropped if the host is deleted before then.
    QTimer::singleShot(0, dynamic_cast<QWidget*>(host), [host] { host->OnParaApply(); });
}

void CSheetPage::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FindHost()) {
        PostParaApply();
        event->accept();
        return;
    }
    // Without a host, Enter travels on to the dialog, where it presses the default button.
    QWidget::keyPressEvent(event);
}

void CSheetPage::FocusFirstEdit(QWidget* panel)
{
    // Accepts null, which is what a page passes when no panel is showing.
    if (!panel || panel->isHidden() || !g_PageMayTakeFocus(panel)) return;
    for (CGeneralEdit* edit : panel->findChildren<CGeneralEdit*>()) {
        if (edit->isHidden() || !edit->isEnabled()) continue;
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return;
    }
}

QComboBox* CSheetPage::AddTopCombo(const QString& label, int labelId, int comboId)
{
    auto* row = new QHBoxLayout;
    if (!label.isEmpty()) {
        auto* text = new QLabel(label, this);
        text->setObjectName(QString::number(labelId));
        row->addWidget(text);
    }
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(comboId));
    row->addWidget(combo, 1);
    m_pLayout->addLayout(row);
    return combo;
}
