// The sequin and bead codes that stitches carry, and the texts the dialogs show for them:
//   30-33 feeders A-D, 34-44 sequins E-O, 45-55 several feeders at once ("AB" 45 ... "ABCD" 55),
//   56 the custom sequence of a sequin run, 70-84 beads A-O.
#pragma once

#include <QString>
#include <QStringList>

// The fifteen feeder combinations in the bit order of the feeders (A 1, B 2, C 4, D 8).
constexpr int kFeederCount = 15;
constexpr int kFeederCodes[kFeederCount] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51, 52, 53, 54, 55};
QStringList g_FeederTexts();
// The position of a code in that order; -1 when it is none of the fifteen.
int g_FeederIndexOfCode(int code);
// A feeder text's code; -1 for any other text.
int g_FeederCodeOfText(const QString& text);

// 30-55: "A" to "O", then "AB" to "ABCD"; empty for other codes.
QString g_SequinCodeText(int code);
// The 26 sequin items of the conversion lists, item i for code 30 + i.
QStringList g_SequinCodeTexts();
// 70-84: "A" to "O"; empty for other codes.
QString g_BeadCodeText(int code);
// The letters "A" onwards.
QStringList g_Letters(int count);

// Puts the sequin, bead and thread dialogs that openers below reach by class name into the
// dialog seam.
void g_RegisterSequinDialogs();
