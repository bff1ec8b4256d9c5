// The design objects the view's copy puts on the clipboard and its paste takes back: one archive
// holding the object list, then the list of their IDs in stitch order.
#pragma once

#include <vector>

#include "afx.h"

class CNrvStyle;

inline constexpr const char* CLIPBOARD_OBJECTS_MIME = "application/x-norvanedraw-objects";

// The archive bytes of objects and ids; throws the archive exception when an object cannot be
// written.
std::vector<BYTE> WriteClipboardObjects(CObList& objects, CList<int, int>& ids);

// Any process may have written the bytes. true: objects and ids hold what was read (objects owned
// by the caller, owned by style's design once pasted). false: the bytes were refused whole and
// both lists are left empty; style is not touched.
bool ReadClipboardObjects(const std::vector<BYTE>& bytes, CNrvStyle* style, CObList& objects,
                          CList<int, int>& ids);
