// NorvaneDraw: the embroidery design editor.
#include <QApplication>
#include <QStringList>

#include "app/nrvembapp.h"

// Runs the Qt event loop between theApp's InitInstance and ExitInstance; ExitInstance is called
// even when the start fails.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NorvaneDraw"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!theApp.InitInstance(args)) {
        // Read before ExitInstance runs, whose own result is dropped here.
        const int code = theApp.m_nExitCode;
        theApp.ExitInstance();
        return code;
    }
    // The loop's result is ignored; ExitInstance supplies the exit status.
    QApplication::exec();
    return theApp.ExitInstance();
}
