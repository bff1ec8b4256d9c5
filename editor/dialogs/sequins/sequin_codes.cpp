/*
 * Translates between the numeric sequin and bead codes and the texts shown for them, and gives the
 * dialog seam a factory for each dialog class name. The feeder lookups walk kFeederCodes and
 * kFeederTexts side by side, so a position in one must name the same feeder combination in the
 * other. The code-to-text functions work by offset from the first code of a range and return an
 * empty string outside it.
 */
#include "dialogs/sequins/sequin_codes.h"

#include "dialogs/sequins/custom_sequin_dialog.h"
#include "dialogs/sequins/replace_set_dialogs.h"
#include "dialogs/sequins/sequin_bead_info_dialogs.h"
#include "dialogs/sequins/sequin_code_dialogs.h"
#include "globals/dialog_seam.h"

namespace {
// Position i stands for the feeder bits i + 1: position 4 is 5, A 1 plus C 4, so "AC", which pairs
// with code 46 in kFeederCodes.
const char* const kFeederTexts[kFeederCount] = {"A",  "B",  "AB",  "C",   "AC",  "BC",  "ABC", "D",
                                                "AD", "BD", "ABD", "CD",  "ACD", "BCD", "ABCD"};
// Codes 45 to 55 in code order.
const char* const kComboTexts[11] = {"AB", "AC", "BC", "ABC", "AD", "BD", "ABD", "CD", "ACD", "BCD", "ABCD"};
}  // namespace

QStringList g_FeederTexts()
{
    QStringList out;
    for (const char* t : kFeederTexts) out << QString::fromLatin1(t);
    return out;
}

int g_FeederIndexOfCode(int code)
{
    for (int i = 0; i < kFeederCount; ++i)
        if (kFeederCodes[i] == code) return i;
    return -1;
}

// Matches the whole text exactly, so "E", a sequin letter but no feeder, gives -1 like a blank
// does.
int g_FeederCodeOfText(const QString& text)
{
    for (int i = 0; i < kFeederCount; ++i)
        if (text == QLatin1String(kFeederTexts[i])) return kFeederCodes[i];
    return -1;
}

// Code 34 gives 'A' + 4, "E"; code 48 gives kComboTexts[3], "ABC"; 56 lies past both ranges and
// gives an empty string.
QString g_SequinCodeText(int code)
{
    if (code >= 30 && code <= 44) return QString(QChar(u'A' + (code - 30)));
    if (code >= 45 && code <= 55) return QString::fromLatin1(kComboTexts[code - 45]);
    return QString();
}

QStringList g_SequinCodeTexts()
{
    QStringList out;
    for (int code = 30; code <= 55; ++code) out << g_SequinCodeText(code);
    return out;
}

QString g_BeadCodeText(int code)
{
    if (code >= 70 && code <= 84) return QString(QChar(u'A' + (code - 70)));
    return QString();
}

QStringList g_Letters(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) out << QString(QChar(u'A' + i));
    return out;
}

void g_RegisterSequinDialogs()
{
    CDialogSeam::RegisterDialog("CSequinReplaceSetDlg", [](QWidget* p) { return new CSequinReplaceSetDlg(p); });
    CDialogSeam::RegisterDialog("CBeadReplaceSetDlg", [](QWidget* p) { return new CBeadReplaceSetDlg(p); });
    CDialogSeam::RegisterDialog("CCoustomSequinDlg", [](QWidget* p) { return new CCoustomSequinDlg(p); });
    CDialogSeam::RegisterDialog("CSelectBySequinDlg", [](QWidget* p) { return new CSelectBySequinDlg(p); });
    CDialogSeam::RegisterDialog("CObjectConverSequin", [](QWidget* p) { return new CObjectConverSequin(p); });
    CDialogSeam::RegisterDialog("CObjectMConverSequin", [](QWidget* p) { return new CObjectMConverSequin(p); });
    CDialogSeam::RegisterDialog("CSequinInfoDlg", [](QWidget* p) { return new CSequinInfoDlg(p); });
    CDialogSeam::RegisterDialog("CBeadInfoDlg", [](QWidget* p) { return new CBeadInfoDlg(p); });
}
