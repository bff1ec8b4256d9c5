// The installer's application: the choices of the wizard, the payload it installs and the lock
// that keeps a second installer from running alongside.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QLockFile;

class CQuenloftApp {
public:
    CQuenloftApp();
    ~CQuenloftApp();

    // Shows the wizard and returns when it closes; FALSE always, the program then ends.
    bool InitInstance();
    // Takes the lock of the running installer; false (with a message) when another one holds it.
    bool TakeInstanceLock();
    // The two payloads carried in the program's resources; false when they are missing.
    bool LoadPayload();

    int m_nLanguage = 2;
    QString m_strInstallPath; // ends in "/"
    QString m_strMainName;
    QByteArray m_payloadTree;
    QByteArray m_payloadEditor;
    int m_nStepPauseMs = 20;
    int m_nFinalPauseMs = 500;

private:
    std::unique_ptr<QLockFile> m_lock;
};

// The language value of an entry of the wizard's list; any other index gives English's.
int LanguageOfListIndex(int index);
