// Operating-system services: the settings store, the program folder and message boxes.
#pragma once

#include "afx.h"
#include "afxpath.h"
#include "afxmsgbox.h"
#include "afxsettings.h"
