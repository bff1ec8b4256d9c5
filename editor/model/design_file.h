// The document's way into the native design file: load a path into a freshly constructed design
// model, save a design model to a path. A file that cannot be taken whole is refused; a save
// that fails part-way leaves the old file as it was.
#pragma once

#include "afx.h"
#include "params/param_archives.h"

class CNrvStyle;

enum class DesignFileLoad {
    Read,        // the whole file was read into the model
    Damaged,     // opened, but not a design file this program can take whole
    Unreadable,  // could not be opened
};

// style must be freshly constructed. On anything but Read the model holds part of the file:
// the caller deletes it.
DesignFileLoad g_LoadDesignFile(CNrvStyle* style, const CString& path);
// The same from an open file (or memory), read from its current position.
DesignFileLoad g_LoadDesignFrom(CNrvStyle* style, CFile& file);
// Writes through a temporary beside the target; false when nothing was replaced.
bool g_SaveDesignFile(CNrvStyle* style, const CString& path);
// Writes the whole design; throws the archive or file exception when it cannot.
void g_WriteDesignTo(CNrvStyle* style, CFile& file);

// The classes a design or clipboard archive may name: the design objects and the records they
// carry. Any other class name refuses the archive.
CClassRegistry& g_GetDesignClassRegistry();
// 1 for a class that may stand in a design's object list.
int g_IsDesignObjectClass(const CRuntimeClass* c);
