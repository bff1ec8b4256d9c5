// Operating-system services: the settings store, the program folder, message boxes and key states.
#pragma once

#include "afx.h"
#include "afxpath.h"
#include "afxmsgbox.h"
#include "afxsettings.h"
#include "afxkeystate.h"
