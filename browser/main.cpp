/*
 * Sets up Qt, shows the program's message boxes through QMessageBox and runs the event loop
 * between InitInstance and ExitInstance.
 */
#include <QApplication>
#include <QMessageBox>

#include "afxmsgbox.h"
#include "vistrelapp.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistrel"));
    AfxSetMessageBoxHandler([](const CString& text, UINT type) {
        const QString message = QString::fromStdString(text.ToUtf8());
        const QMessageBox::Icon icon = (type & 0xF0) == MB_ICONSTOP ? QMessageBox::Critical : QMessageBox::Information;
        QMessageBox box(icon, QStringLiteral("Vistrel"), message, QMessageBox::Ok);
        box.exec();
        return IDOK;
    });
    CVistrelApp theApp;
    // A failed start returns 1 without entering the event loop or calling ExitInstance.
    if (!theApp.InitInstance()) return 1;
    const int code = app.exec();
    theApp.ExitInstance();
    return code;
}
