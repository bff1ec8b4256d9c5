/*
 * Lists the letter folder's files as font names, and falls back on a system font when that list is
 * empty. The list is read from disk at each call, so files added or removed while the program runs
 * are noticed.
 */
#include "globals/letter_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

#include "afxpath.h"
#include "common/params/stitch_params.h"

void g_ListLetterFontNames(CStringArray& names)
{
    names.RemoveAll();
    QStringList letters;
    // Joined without a separator: the program folder must end in one.
    const QDir folder(QString::fromStdString(AfxGetProgramFolder().ToUtf8()) + QStringLiteral("letter"));
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        letters << fi.completeBaseName();
    // Only the last suffix was cut, so "a.b.x" sorts as "a.b".
    std::sort(letters.begin(), letters.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& l : letters) names.Add(CString::FromUtf8(l.toStdString()));
}

bool g_UseSystemFontWithoutLetterFonts(CLetterPara& para)
{
    if (para.m_nFontType != 0) return false;
    // The interface's font is known only to a program with a screen.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    CStringArray letters;
    g_ListLetterFontNames(letters);
    if (letters.GetSize() > 0) return false;
    // The face the interface's font resolves to, so that the system-font list finds it.
    const QString face = QFontInfo(QGuiApplication::font()).family();
    // Nothing has been written to the record yet, so each false return leaves it untouched.
    if (face.isEmpty()) return false;
    para.m_nFontType = 1;
    para.m_strFont = CString::FromUtf8(face.toStdString());
    return true;
}
