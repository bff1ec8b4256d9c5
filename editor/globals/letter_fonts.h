// The letter fonts the program offers: the files of the "letter" folder beside the program, by
// name without suffix, sorted without regard to case.
#pragma once

#include "afxcoll.h"

void g_ListLetterFontNames(CStringArray& names);

class CLetterPara;

// With no letter font installed, a record in the letter-font mode is turned to the system-font
// mode with the interface's font, so that text comes out as letters rather than empty boxes.
// Returns whether the record changed.
bool g_UseSystemFontWithoutLetterFonts(CLetterPara& para);
