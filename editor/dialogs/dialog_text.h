// A dialog's text from the text catalogue, in the language chosen.
#pragma once

#include <QString>

#include "globals/resources.h"

inline QString g_DialogText(int nId) { return QString::fromStdString(g_LoadResString(nId).ToUtf8()); }
