#include "globals/letter_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include "afxpath.h"

void g_ListLetterFontNames(CStringArray& names)
{
    names.RemoveAll();
    QStringList letters;
    const QDir folder(QString::fromStdString(AfxGetProgramFolder().ToUtf8()) + QStringLiteral("letter"));
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        letters << fi.completeBaseName();
    std::sort(letters.begin(), letters.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& l : letters) names.Add(CString::FromUtf8(l.toStdString()));
}
