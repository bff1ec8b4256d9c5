/*
 * Builds the wizard and joins its two pages through the application object. Page 1 writes the
 * language and folder there and lets the wizard go on only when the folder can be created and
 * written. Entering page 2 copies those choices and the payloads into the options and starts the
 * install thread at once. The thread's signals then drive the bar and the log, and its end signal
 * makes the page complete. Until then the wizard refuses to close.
 */
#include "setup_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "install_run.h"
#include "quenloft_app.h"
#include "setup_hooks.h"

namespace {
// The order is tied to the table in LanguageOfListIndex, which turns a list position into the
// stored language value.
const char* const kLanguageNames[] = {"English", "Simplified Chinese", "Traditional Chinese", "Spain",
                                      "French",  "Portugal",           "Thailand",            "Russian",
                                      "Italian", "German",             "Arab",                "Poland"};

// Turns pure white pixels fully transparent. If the picture cannot be loaded the image is null
// with height 0, so the loop does nothing.
QImage LoadPicture() {
    QImage image = QImage(QStringLiteral(":/quenloft/setup_picture.png")).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask leaves out the alpha byte, so white matches whatever its opacity.
            if ((line[x] & 0xffffff) == 0xffffff)
                line[x] = 0;
        }
    }
    return image;
}
} // namespace

CFirstDlg::CFirstDlg(CQuenloftApp* app, QWidget* parent) : QWizardPage(parent), m_app(app) {
    auto* welcome = new QLabel(QStringLiteral("Welcome use Setup Wizard!"), this);
    welcome->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Quindo Edition ") + QStringLiteral("Version\uff1a2.0.2026.6.3"), this);
    version->setAlignment(Qt::AlignCenter);
    m_pictureBox = new QWidget(this);
    m_pictureBox->setMinimumSize(383, 126);
    auto* languageLabel = new QLabel(QStringLiteral("Select Language:"), this);
    m_language = new QComboBox(this);
    for (int i = 0; i < 12; ++i)
        m_language->insertItem(i, QString::fromUtf8(kLanguageNames[i]));
    auto* folderLabel = new QLabel(QStringLiteral("Select the path to install:"), this);
    m_folder = new QLineEdit(this);
    m_browse = new QPushButton(QStringLiteral("Browse"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(welcome, 0, 0, 1, 2);
    layout->addWidget(version, 1, 0, 1, 2);
    layout->addWidget(m_pictureBox, 2, 0, 1, 2);
    layout->addWidget(languageLabel, 3, 0, 1, 2);
    layout->addWidget(m_language, 4, 0);
    layout->addWidget(folderLabel, 5, 0, 1, 2);
    layout->addWidget(m_folder, 6, 0);
    layout->addWidget(m_browse, 6, 1);
    layout->setRowStretch(2, 1);

    m_picture = LoadPicture();
    setWindowTitle(QStringLiteral("NorvaneDraw Quindo Setup"));
    // Connected after the list is filled: inserting the first item already changes the current
    // index, and that should not reach the slot.
    connect(m_language, &QComboBox::currentIndexChanged, this, &CFirstDlg::OnSelchangeLanguage);
    connect(m_browse, &QPushButton::clicked, this, &CFirstDlg::OnBrowse);
}

void CFirstDlg::initializePage() {
    m_language->setCurrentIndex(0);
    m_folder->setText(m_app->m_strInstallPath);
    // The folder changes only through Browse.
    m_folder->setEnabled(false);
    m_browse->setFocus();
    // Set directly, because setCurrentIndex emits nothing when the index is already 0.
    m_app->m_nLanguage = LanguageOfListIndex(m_language->currentIndex());
}

void CFirstDlg::OnSelchangeLanguage(int index) { m_app->m_nLanguage = LanguageOfListIndex(index); }

// Keeps the rule that the install path ends in exactly one slash. A cancelled picker leaves both
// the field and the stored path as they were.
void CFirstDlg::OnBrowse() {
    QString start = m_app->m_strInstallPath;
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    QString folder = SetupPickFolder(this, QStringLiteral("Please select the path to install:"), start);
    if (folder.isEmpty())
        return;
    // "/home/u/apps//" becomes "/home/u/apps/". The root "/" is stripped to nothing and comes back
    // as "/", which ProblemOfInstallFolder then refuses.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    folder += QLatin1Char('/');
    m_folder->setText(folder);
    m_app->m_strInstallPath = folder;
}

// The checks on the text come first, because mkpath changes the disk. A folder made here stays
// even when the write probe then fails.
QString CFirstDlg::ProblemOfInstallFolder(const QString& folder) {
    if (folder.trimmed().isEmpty())
        return QStringLiteral("Please choose the folder to install to.");
    if (QDir::isRelativePath(folder))
        return QStringLiteral("Please choose the folder to install to by its full path.");
    // cleanPath resolves "..", so "/home/.." is refused as well as "/".
    if (QDir::cleanPath(folder) == QLatin1String("/"))
        return QStringLiteral("The root folder cannot take the installation. Please choose another folder.");
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder \"%1\" cannot be created. Please choose another folder.").arg(folder);
    // Really creating a file tests the write access; QTemporaryFile removes the probe when it goes
    // out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("quenloft-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("The folder \"%1\" cannot be written. Please choose another folder.").arg(folder);
    return QString();
}

// Returning false keeps the wizard on this page, so the install run, which starts when page 2 is
// entered, cannot begin with a bad folder.
bool CFirstDlg::validatePage() {
    const QString problem = ProblemOfInstallFolder(m_app->m_strInstallPath);
    if (problem.isEmpty())
        return true;
    SetupShowMessage(this, problem);
    return false;
}

// Paints on the page itself, below the empty child widget that only reserves the place. The
// picture is stretched to that widget's size, since its row takes the spare height, hence the
// smooth scaling.
void CFirstDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(m_pictureBox->geometry(), m_picture);
}

CSecondDlg::CSecondDlg(CQuenloftApp* app, QWidget* parent) : QWizardPage(parent), m_app(app) {
    m_caption = new QLabel(QStringLiteral("Setup Progress"), this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_log = new QListWidget(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_caption, 0, 0, 1, 2);
    layout->addWidget(m_progress, 1, 0);
    layout->addWidget(m_percent, 1, 1);
    layout->addWidget(m_log, 2, 0, 1, 2);
}

// The thread is a child of this page and is deleted by the base destructor; a QThread must have
// finished before it is destroyed.
CSecondDlg::~CSecondDlg() {
    if (m_run)
        m_run->wait();
}

void CSecondDlg::initializePage() {
    if (m_run)
        return; // one run only
    wizard()->button(QWizard::CancelButton)->setEnabled(false);
    m_progress->setValue(0);
    m_caption->setText(QStringLiteral("Setup Progress"));

    CInstallOptions options;
    options.installFolder = m_app->m_strInstallPath;
    options.mainName = m_app->m_strMainName;
    options.language = m_app->m_nLanguage;
    options.tree = m_app->m_payloadTree;
    options.editor = m_app->m_payloadEditor;
    options.stepPauseMs = m_app->m_nStepPauseMs;
    options.finalPauseMs = m_app->m_nFinalPauseMs;
    options.ResolveFolders();
    // The signals are connected before start, so none is lost. The page lives in the GUI thread,
    // so what run() emits arrives through the event queue and the slots may touch widgets.
    m_run = new CInstallThread(options, this);
    connect(m_run, &CInstallThread::logLine, this, &CSecondDlg::AddLogLine);
    connect(m_run, &CInstallThread::progressChanged, this, &CSecondDlg::SetProgress);
    connect(m_run, &CInstallThread::runEnded, this, &CSecondDlg::OnRunEnded);
    m_run->start();
}

// QProgressBar ignores a value outside 0 to 100. Reading the value back keeps the label equal to
// the bar: after 40, a call with 120 leaves both at 40.
void CSecondDlg::SetProgress(int percent) {
    m_progress->setValue(percent);
    m_percent->setText(QString::asprintf("%d%%", m_progress->value()));
}

void CSecondDlg::AddLogLine(const QString& line) {
    m_log->addItem(line);
    m_log->scrollToBottom();
}

// A failed run also counts as done, so the user can finish the wizard either way; only the caption
// and m_bSucceeded tell the difference.
void CSecondDlg::OnRunEnded(bool succeeded) {
    m_bDone = true;
    m_bSucceeded = succeeded;
    if (!succeeded)
        m_caption->setText(QStringLiteral("Setup failed"));
    // Makes the wizard ask isComplete again, which enables the Finish button.
    emit completeChanged();
}

CSetupPage::CSetupPage(CQuenloftApp* app, QWidget* parent) : QWizard(parent) {
    m_first = new CFirstDlg(app, this);
    m_second = new CSecondDlg(app, this);
    addPage(m_first);
    addPage(m_second);
    setOption(QWizard::HaveHelpButton, false);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    // Without a Back button on page 2 the folder and language cannot be changed once the run has
    // started.
    setOption(QWizard::NoBackButtonOnLastPage, true);
    setWindowTitle(QStringLiteral("Norvane-Studio Quindo Setup"));
    setButtonText(QWizard::NextButton, QStringLiteral("Install"));
}

// Escape and the window's close button also end up here, so disabling the Cancel button alone
// would not be enough.
void CSetupPage::reject() {
    if (m_second->IsRunning())
        return;
    QWizard::reject();
}
