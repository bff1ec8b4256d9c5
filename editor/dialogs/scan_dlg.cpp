/*
 * Runs one scan through CTwain: the buttons choose a source and start it, and the picture arrives
 * in ReceiveImage, which saves it and ends the dialog. The first showing installs two hooks, one
 * bringing the source's messages to this dialog and one asking the user for a device. A message
 * goes from its hook through Qt's event queue to event, then PreTranslateMessage and
 * FilterMessage. The destructor puts the former hooks back, so scan dialogs that overlap have to
 * be destroyed in the reverse order of their first showing.
 */
#include "dialogs/scan_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "dialogs/dialog_text.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "image/dib.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// A message of the scan source, queued to the dialog it was posted to.
class CScanSourceEvent : public QEvent {
public:
    // Keeps its own copy of the message, since the event is handled after the poster has returned.
    explicit CScanSourceEvent(const WINMSG& msg) : QEvent(Type()), m_msg(msg) {}
    static QEvent::Type Type()
    {
        // Registered once and kept: a second registerEventType call would give another number, and
        // event would no longer recognise the posted messages.
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    WINMSG m_msg;
};

// The source selection: the devices in a list, the current one first chosen.
int ChooseDevice(QWidget* parent, const std::vector<CString>& devices)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(g_DialogText(53052));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (const CString& d : devices) list->addItem(Q(d));
    // With no devices there is no row to select, so currentRow stays -1 and OK returns the same
    // value as Cancel. Otherwise the row is the index into devices, as the items were added in
    // that order.
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setText(g_DialogText(53005));
    box->button(QDialogButtonBox::Cancel)->setText(g_DialogText(53006));
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(box);
    if (g_DialogSeam().DoModal(&dialog) != IDOK) return -1;
    return list->currentRow();
}

}  // namespace

CScanDlg::CScanDlg(QWidget* parent) : QDialog(parent), CTwain(nullptr)
{
    setWindowTitle(g_DialogText(53053));
    // Made directly, not through the seam: it keeps its title whole itself.
    g_KeepTitleWhole(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(54, 20, 54, 20);
    auto* settings = new QPushButton(g_DialogText(53052), this);
    settings->setObjectName(QStringLiteral("4580"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    settings->setAutoDefault(false);
    auto* start = new QPushButton(g_DialogText(53054), this);
    start->setObjectName(QStringLiteral("4581"));
    start->setAutoDefault(false);
    layout->addWidget(settings);
    layout->addWidget(start);
    connect(settings, &QPushButton::clicked, this, [this] { OnScanSettings(); });
    connect(start, &QPushButton::clicked, this, [this] { OnStartScan(); });
}

CScanDlg::~CScanDlg()
{
    // The connection goes before the queue it posts to.
    UnloadSourceManager();
    // A dialog that was never shown has saved no hooks, and putting its default-constructed
    // members back would overwrite the ones in use.
    if (m_bPosterInstalled) {
        g_SetWindowMessagePoster(std::move(m_oldPoster));
        g_SetScanDeviceChooser(std::move(m_oldChooser));
    }
}

BOOL CScanDlg::OnInitDialog()
{
    if (m_bInitDone) return TRUE;
    m_bInitDone = 1;
    if (!m_bPosterInstalled) {
        m_bPosterInstalled = 1;
        // The hooks hold a guarded pointer, which turns null when the dialog is destroyed, so a
        // late message is dropped instead of being posted to a dead object.
        QPointer<CScanDlg> self(this);
        m_oldPoster = g_SetWindowMessagePoster([self](const WINMSG& msg) {
            if (self && msg.hwnd == static_cast<HWND>(self.data()))
                QCoreApplication::postEvent(self.data(), new CScanSourceEvent(msg));
        });
        m_oldChooser = g_SetScanDeviceChooser([self](const std::vector<CString>& devices) {
            return ChooseDevice(self.data(), devices);
        });
    }
    // Without a scanner back end this fails quietly: both buttons then do nothing visible.
    LoadSourceManager(static_cast<HWND>(this));
    m_bAcquired = 0;
    return TRUE;
}

void CScanDlg::OnScanSettings() { ChooseDataSource(); }

void CScanDlg::OnStartScan() { StartAcquisition(-1); }

BOOL CScanDlg::PreTranslateMessage(WINMSG* pMsg)
{
    if (m_bSourceEnabled && FilterMessage(pMsg)) return TRUE;
    return FALSE;
}

void CScanDlg::ReceiveImage(HGLOBAL hImage, TW_IMAGEINFO&)
{
    // Only the first picture is kept: the connection goes with it.
    if (m_bAcquired) return;
    // The user's: the program folder may be read-only.
    const CString folder = AfxGetUserFolder(AFX_USER_STATE);
    // The name is fixed, so a later scan writes to the same file.
    const CString path = folder + L"ScanTempImage.bmp";
    int saved = 0;
    {
        CDib dib(hImage);
        // Without a folder the bare file name would point into the current directory, so nothing
        // is written and saved stays 0, which leads to the error message below.
        if (!folder.IsEmpty()) saved = dib.SaveToPath(path);
    }
    UnloadSourceManager();
    if (saved) {
        m_strImagePath = path;
        m_bAcquired = 1;
    } else {
        // Never hand on a picture that is not on disk.
        AfxMessageBox(g_LoadResString(50855), MB_ICONEXCLAMATION);
    }
    // Reached after a failed save too; m_bAcquired is then still 0 and m_strImagePath unchanged.
    reject();
}

void CScanDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

bool CScanDlg::event(QEvent* event)
{
    if (event->type() == CScanSourceEvent::Type()) {
        // The result is not needed, because an event of this type belongs to the dialog whether or
        // not the source manager took the message.
        PreTranslateMessage(&static_cast<CScanSourceEvent*>(event)->m_msg);
        return true;
    }
    return QDialog::event(event);
}

void CScanDlg::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // QDialog ignores the close event if the dialog stays open, so the main window is brought
    // forward only after a real close.
    if (event->isAccepted()) OnClose();
}

void CScanDlg::OnClose()
{
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a parent, the first QMainWindow among the top-level widgets stands in.
    if (!main)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w)) {
                main = w;
                break;
            }
    if (!main) return;
    if (main->isHidden()) main->show();
    if (main->isMinimized()) main->showNormal();
    QWidget* popup = QApplication::activeModalWidget();
    // Another open modal dialog is preferred to the main window, which it blocks: raising the main
    // window over it could hide the one window that takes input.
    QWidget* front = popup && popup != this ? popup : main;
    front->raise();
    front->activateWindow();
}
