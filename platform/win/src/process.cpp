/*
 * Starts a program detached once its path proves to be a file; a relative path is checked against
 * the current directory.
 */
#include "afxprocess.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

BOOL AfxStartDetached(const CString& program, const std::vector<CString>& arguments)
{
    const QString exe = QString::fromStdString(program.ToUtf8());
    if (!QFileInfo(exe).isFile()) return FALSE;
    QStringList args;
    for (const CString& a : arguments) args << QString::fromStdString(a.ToUtf8());
    return QProcess::startDetached(exe, args) ? TRUE : FALSE;
}
