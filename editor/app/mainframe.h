// The editor's main window: the tabbed area of the open designs, the menus of the commands it
// has so far, the backup timer and the orderly close.
#pragma once

#include <QDateTime>
#include <QMainWindow>

#include <functional>

#include "afx.h"

class QMdiArea;
class CNrvEmbView;
class CNrvDocTemplate;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    enum { ID_TIMER_BACKUP = 1 };

    CMainFrame();
    ~CMainFrame() override;

    // The view of the active design window, or null.
    CNrvEmbView* GetActiveEmbView() const;

    // Timer 1: the period is the setting's hundredths of a minute.
    static unsigned BackupPeriodMs();
    void StartBackupTimer();
    void KillBackupTimer();
    bool IsBackupTimerActive() const { return m_nBackupTimer != 0; }
    void OnTimer(int id);
    // Copies every open, non-empty design into the backup folder.
    void AutoBackup();
    // The backup's clock; tests pin it.
    static void SetClock(std::function<QDateTime()> clock);

    // Settings, window state and display settings written, then the designs closed; FALSE
    // when the user kept a design open.
    BOOL OnClose();

    QMdiArea* m_pMdiArea = nullptr;
    int m_nViewCount = 0;
    // The machine-file import options of the recognition dialog.
    int m_nRecognizeA = 0;
    int m_nRecognizeB = 0;
    int m_nRecognizeC = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();

    int m_nBackupTimer = 0;  // Qt's id of timer 1, 0 while stopped
};
