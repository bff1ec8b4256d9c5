// Operating-system services: the settings store and the program folder.
#pragma once

#include "afx.h"
#include "afxpath.h"
#include "afxsettings.h"
