// The letter fonts the program offers: the files of the "letter" folder beside the program, by
// name without suffix, sorted without regard to case.
#pragma once

#include "afxcoll.h"

void g_ListLetterFontNames(CStringArray& names);
