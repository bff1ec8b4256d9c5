// One running editor per user and desktop (X or Wayland display): the first start listens on a
// local socket under the instance name; a later start hands its requests to it and ends. A crashed
// first start leaves only a socket file nobody listens on, which the next start removes, so nothing
// stays locked.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

#include "afxsettings.h"

class QLocalServer;

// The editor's instance name: the editor listens under it, and the design browser hands designs
// to the running editor through it.
#define NRV_EDITOR_INSTANCE_NAME L"NORVANEDRAW_INSTANCE_SEMAPHORE_QUINDO"

class WIN_API CSingleInstance : public QObject {
    Q_OBJECT
public:
    // The name comes from NRV_INSTANCE_NAME when that is set (tests run their own instances),
    // else from defaultName, the user id and the display.
    explicit CSingleInstance(const QString& defaultName, QObject* parent = nullptr);
    ~CSingleInstance() override;

    QString name() const { return m_name; }

    // TRUE when another instance took the requests (each a line: an absolute path or "activate");
    // FALSE when none answers, and this process becomes the first one.
    BOOL SendToRunning(const QStringList& requests, int timeoutMs = 2000);
    // Starts listening; FALSE when the name cannot be taken.
    BOOL Listen();

    // Requests that arrive before Release are kept and handed out in order by Release.
    void Hold() { m_bHolding = true; }
    void Release();

Q_SIGNALS:
    void requestsReceived(const QStringList& requests);

private:
    void Deliver(const QStringList& requests);

    QString m_name;
    QLocalServer* m_server = nullptr;
    bool m_bHolding = false;
    QList<QStringList> m_held;
};
