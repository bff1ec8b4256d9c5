/*
 * Holds the choices and payloads that the wizard and the install share, and opens the wizard under
 * a single-instance lock. LoadPayload must succeed before InitInstance, because the second wizard
 * page hands both payloads to the install run. The pages write the chosen language and folder back
 * into the members here.
 */
#include "quenloft_app.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include "setup_hooks.h"
#include "setup_page.h"

// The table follows the order of the wizard's language list, so the two must change together:
// index 3 gives 6, while -1 or 12 gives 2.
int LanguageOfListIndex(int index) {
    static const int values[] = {2, 0, 1, 6, 8, 10, 7, 11, 12, 13, 9, 14};
    if (index < 1 || index > 11)
        return 2;
    return values[index];
}

CQuenloftApp::CQuenloftApp() {
    m_strMainName = QStringLiteral("Norvane-Studio Quindo");
    // A per-user install: nothing needs administrator rights.
    m_strInstallPath = QDir::homePath() + QStringLiteral("/.local/opt/");
}

// Defined here because the unique_ptr needs the complete QLockFile type to destroy it.
CQuenloftApp::~CQuenloftApp() = default;

bool CQuenloftApp::TakeInstanceLock() {
    // A second QLockFile on the same path would fail against the lock this process already holds.
    if (m_lock)
        return true;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/Norvane-Studio_INSTANCE_SEMAPHORE.lock"));
    // Held for as long as the installer runs, however long; one left by a crashed installer
    // is taken over, since its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        SetupShowMessage(nullptr, QStringLiteral("Norvane-Studio Quindo Setup is already running."));
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool CQuenloftApp::LoadPayload() {
    QFile tree(QStringLiteral(":/payload/tree.zip"));
    QFile editor(QStringLiteral(":/payload/NorvaneDraw"));
    if (!tree.open(QIODevice::ReadOnly) || !editor.open(QIODevice::ReadOnly)) {
        SetupShowMessage(nullptr, QStringLiteral("This setup program is damaged: it carries nothing to install."));
        return false;
    }
    m_payloadTree = tree.readAll();
    m_payloadEditor = editor.readAll();
    return true;
}

bool CQuenloftApp::InitInstance() {
    if (!TakeInstanceLock())
        return false;
    CSetupPage sheet(this);
    sheet.exec();
    return false;
}
