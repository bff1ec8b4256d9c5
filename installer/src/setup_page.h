// The installer's two-page wizard: page 1 takes the language and the install folder, page 2
// shows the install run.
#pragma once

#include <QImage>
#include <QWizard>
#include <QWizardPage>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class CInstallThread;
class CQuenloftApp;

class CFirstDlg : public QWizardPage {
    Q_OBJECT
public:
    explicit CFirstDlg(CQuenloftApp* app, QWidget* parent = nullptr);

    void initializePage() override;
    // The folder is checked only here, when the user presses Install.
    bool validatePage() override;

    QComboBox* LanguageList() const { return m_language; }
    QLineEdit* FolderField() const { return m_folder; }
    QPushButton* BrowseButton() const { return m_browse; }
    // The picture as painted: white is transparent.
    const QImage& Picture() const { return m_picture; }

    // Why a folder cannot take the install; empty when it can (it is created on the way).
    static QString ProblemOfInstallFolder(const QString& folder);

public Q_SLOTS:
    void OnSelchangeLanguage(int index);
    void OnBrowse();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CQuenloftApp* m_app;
    QComboBox* m_language;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QWidget* m_pictureBox;
    QImage m_picture;
};

class CSecondDlg : public QWizardPage {
    Q_OBJECT
public:
    explicit CSecondDlg(CQuenloftApp* app, QWidget* parent = nullptr);
    ~CSecondDlg() override;

    void initializePage() override;
    bool isComplete() const override { return m_bDone; }
    bool IsRunning() const { return m_run && !m_bDone; }
    bool Succeeded() const { return m_bSucceeded; }

    QProgressBar* ProgressBar() const { return m_progress; }
    QLabel* PercentText() const { return m_percent; }
    QLabel* Caption() const { return m_caption; }
    QListWidget* LogList() const { return m_log; }

public Q_SLOTS:
    void SetProgress(int percent);
    void AddLogLine(const QString& line);
    void OnRunEnded(bool succeeded);

private:
    CQuenloftApp* m_app;
    QLabel* m_caption;
    QLabel* m_percent;
    QProgressBar* m_progress;
    QListWidget* m_log;
    CInstallThread* m_run = nullptr;
    bool m_bDone = false;
    bool m_bSucceeded = false;
};

class CSetupPage : public QWizard {
    Q_OBJECT
public:
    explicit CSetupPage(CQuenloftApp* app, QWidget* parent = nullptr);

    CFirstDlg* FirstPage() const { return m_first; }
    CSecondDlg* SecondPage() const { return m_second; }

    // Closing is refused while the run works.
    void reject() override;

private:
    CFirstDlg* m_first;
    CSecondDlg* m_second;
};
