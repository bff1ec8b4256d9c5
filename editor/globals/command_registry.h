// Commands by their numeric ids: one QAction each, and the route a command takes: the active
// view first, then the main frame, then the application. The first level with a handler runs
// it; its update handler (when it has one) enables and checks the item. A command nobody
// handles is disabled.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "afx.h"

class QAction;
class QObject;

// What an update handler sets.
struct CCmdUI {
    UINT m_nID = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bChecked = FALSE;
    void Enable(BOOL on = TRUE) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_bChecked = check != 0; }
};

class CCommandRegistry {
public:
    enum Level { View = 0, Frame = 1, App = 2 };
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    explicit CCommandRegistry(QObject* actionParent = nullptr);
    ~CCommandRegistry();
    CCommandRegistry(const CCommandRegistry&) = delete;
    CCommandRegistry& operator=(const CCommandRegistry&) = delete;

    // The action of the command, made on first use with the given text (the menu text with
    // its "&" accelerator and an optional "\t" shortcut part).
    QAction* AddCommand(UINT id, const CString& text);
    QAction* GetAction(UINT id) const;

    void SetHandler(Level level, UINT id, Handler handler, UpdateHandler update = nullptr);
    void RemoveHandlers(Level level);
    // Every command some level handles now, ascending.
    std::vector<UINT> GetHandledCommands() const;

    // Runs the update route; TRUE when the command is enabled.
    BOOL UpdateCommand(UINT id);
    void UpdateAll();
    // Runs the command's route as a menu pick would; FALSE when it is disabled.
    BOOL TriggerCommand(UINT id);
    // Called before a command is updated or run, so that the view level belongs to the design
    // window the user is looking at, whatever order the window system activated windows in.
    void SetRouteCheck(std::function<void()> check) { m_routeCheck = std::move(check); }
    void CheckRoute();
    // Called when the user chose a command through its action (a menu, a toolbar, a key), before
    // it runs.
    void SetChosenHook(std::function<void()> hook) { m_chosen = std::move(hook); }
    // Told of each command as it starts to run, whatever route it came by.
    void SetRunWatcher(std::function<void(UINT)> watcher) { m_runWatcher = std::move(watcher); }

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    const Entry* Route(UINT id) const;

    QObject* m_pParent;
    std::map<UINT, QAction*> m_actions;
    std::map<UINT, Entry> m_handlers[3];
    std::function<void()> m_routeCheck;
    std::function<void()> m_chosen;
    std::function<void(UINT)> m_runWatcher;
    bool m_bCheckingRoute = false;
};
