/*
 * Holds the actions and handlers of commands and keeps the two in step: setting or removing
 * handlers updates the actions they concern. A triggered action calls the chosen hook and then
 * TriggerCommand, which checks the route, updates the command's state and runs the handler only if
 * the command is enabled. A direct call to TriggerCommand skips the chosen hook but not the run
 * watcher.
 */
#include "globals/command_registry.h"

#include <QAction>
#include <QString>

#include <set>

CCommandRegistry::CCommandRegistry(QObject* actionParent) : m_pParent(actionParent) {}

CCommandRegistry::~CCommandRegistry()
{
    // Actions with a parent go with it.
    for (auto& [id, action] : m_actions)
        if (!action->parent()) delete action;
}

// A known id returns its existing action and ignores the new text. "&Open\tCtrl+O" gives the text
// "&Open" and the shortcut Ctrl+O.
QAction* CCommandRegistry::AddCommand(UINT id, const CString& text)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end()) return it->second;
    QString full = QString::fromStdString(text.ToUtf8());
    const qsizetype tab = full.indexOf(QLatin1Char('\t'));
    auto* action = new QAction(tab >= 0 ? full.left(tab) : full, m_pParent);
    if (tab >= 0) action->setShortcut(QKeySequence(full.mid(tab + 1)));
    action->setData(id);
    QObject::connect(action, &QAction::triggered, [this, id] {
        if (m_chosen) m_chosen();
        TriggerCommand(id);
    });
    m_actions[id] = action;
    UpdateCommand(id);
    return action;
}

QAction* CCommandRegistry::GetAction(UINT id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CCommandRegistry::SetHandler(Level level, UINT id, Handler handler, UpdateHandler update)
{
    m_handlers[level][id] = Entry{std::move(handler), std::move(update)};
    UpdateCommand(id);
}

void CCommandRegistry::RemoveHandlers(Level level)
{
    m_handlers[level].clear();
    UpdateAll();
}

std::vector<UINT> CCommandRegistry::GetHandledCommands() const
{
    std::set<UINT> ids;
    for (const auto& level : m_handlers)
        for (const auto& [id, entry] : level)
            if (entry.handler) ids.insert(id);
    return std::vector<UINT>(ids.begin(), ids.end());
}

// An entry with an empty handler is passed over, so the search goes on to the next level.
const CCommandRegistry::Entry* CCommandRegistry::Route(UINT id) const
{
    for (const auto& level : m_handlers) {
        auto it = level.find(id);
        if (it != level.end() && it->second.handler) return &it->second;
    }
    return nullptr;
}

void CCommandRegistry::CheckRoute()
{
    // The check may bind the view level anew, which updates every command again.
    if (!m_routeCheck || m_bCheckingRoute) return;
    m_bCheckingRoute = true;
    m_routeCheck();
    m_bCheckingRoute = false;
}

BOOL CCommandRegistry::UpdateCommand(UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    const Entry* e = Route(id);
    if (!e)
        ui.m_bEnabled = FALSE;
    else if (e->update)
        e->update(ui);
    if (QAction* a = GetAction(id)) {
        a->setEnabled(ui.m_bEnabled);
        // Once checkable, the action stays so, and a later update without the check clears its
        // mark.
        if (ui.m_bChecked) a->setCheckable(true);
        if (a->isCheckable()) a->setChecked(ui.m_bChecked);
    }
    return ui.m_bEnabled;
}

void CCommandRegistry::UpdateAll()
{
    CheckRoute();
    for (auto& [id, action] : m_actions) UpdateCommand(id);
}

BOOL CCommandRegistry::TriggerCommand(UINT id)
{
    CheckRoute();
    // With no handler at any level this returns FALSE, which is why the entry fetched next is used
    // without a null test.
    if (!UpdateCommand(id)) return FALSE;
    const Entry* e = Route(id);
    Handler h = e->handler;  // the handler may change the routes
    if (m_runWatcher) m_runWatcher(id);
    h();
    return TRUE;
}
