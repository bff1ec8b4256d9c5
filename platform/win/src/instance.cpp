#include "afxinstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

constexpr qint64 kMaxRequestBytes = 1 << 20;

QStringList SplitLines(const QByteArray& bytes)
{
    QStringList out;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString s = QString::fromUtf8(line).trimmed();
        if (!s.isEmpty()) out << s;
    }
    return out;
}

// The desktop this process shows its windows on: the X display without its screen number
// (":0" and ":0.1" are one desktop), else the Wayland display; empty when there is none.
QString DesktopName()
{
    QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    if (!display.isEmpty()) {
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = display.indexOf(QLatin1Char('.'), colon < 0 ? 0 : colon);
        if (colon >= 0 && dot > colon) display.truncate(dot);
    } else {
        display = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
    }
    QString safe;
    for (QChar c : display) safe += c.isLetterOrNumber() ? c : QLatin1Char('_');
    return safe.left(40);  // socket names have little room
}

}  // namespace

CSingleInstance::CSingleInstance(const QString& defaultName, QObject* parent) : QObject(parent)
{
    const QByteArray env = qgetenv("NRV_INSTANCE_NAME");
    // One editor per user and desktop: two users of one machine, or one user on two displays,
    // each get their own; a start on the same desktop hands over to the editor already there.
    if (!env.isEmpty()) {
        m_name = QString::fromUtf8(env);
        return;
    }
    m_name = defaultName + QStringLiteral("_%1").arg(getuid());
    const QString desktop = DesktopName();
    if (!desktop.isEmpty()) m_name += QLatin1Char('_') + desktop;
}

CSingleInstance::~CSingleInstance() = default;

BOOL CSingleInstance::SendToRunning(const QStringList& requests, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs)) return FALSE;
    QByteArray bytes;
    for (const QString& r : requests) bytes += r.toUtf8() + '\n';
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0) return FALSE;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return TRUE;
}

BOOL CSingleInstance::Listen()
{
    if (m_server) return TRUE;
    {
        // Someone answers: that one is the running instance.
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(500)) return FALSE;
    }
    // Nobody answers: whatever socket file is left there belongs to an instance that ended
    // without closing it.
    QLocalServer::removeServer(m_name);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        delete server;
        return FALSE;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->size() > kMaxRequestBytes) socket->abort();
            });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                socket->deleteLater();
                if (buffer->size() <= kMaxRequestBytes) Deliver(SplitLines(*buffer));
            });
        }
    });
    return TRUE;
}

void CSingleInstance::Deliver(const QStringList& requests)
{
    if (requests.isEmpty()) return;
    if (m_bHolding) {
        m_held << requests;
        return;
    }
    Q_EMIT requestsReceived(requests);
}

void CSingleInstance::Release()
{
    m_bHolding = false;
    const QList<QStringList> held = std::move(m_held);
    m_held.clear();
    for (const QStringList& r : held) Q_EMIT requestsReceived(r);
}
