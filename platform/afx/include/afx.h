// The core of the platform layer: types, strings, objects, archives, files and collections.
#pragma once

#include "afxtypes.h"
#include "afxexcept.h"
#include "afxstr.h"
#include "afxobj.h"
#include "afxfile.h"
#include "afxarchive.h"
#include "afxcoll.h"
#include "afxrand.h"
#include "afxpath.h"
