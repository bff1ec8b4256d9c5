/*
 * Deleting a step takes its atoms with it; an atom's destructor reads nKind to decide on its
 * objects, so set the kind before an atom holding design objects dies.
 */
#include "model/undo_records.h"

#include "model/nrvstyle.h"
#include "model/primitive_info.h"
#include "primitives/nrvprimitive.h"

UNREDO_ATOM::UNREDO_ATOM()
{
    for (int i = 0; i < 256; ++i) g_FillDefaultPaletteEntry(Palette[i], i);
}

UNREDO_ATOM::~UNREDO_ATOM()
{
    while (!listInfo.IsEmpty()) delete static_cast<CPrimitiveInfo*>(listInfo.RemoveHead());
    if (nKind != UNDO_ATOM_ADDED)
        while (!listObject.IsEmpty()) delete static_cast<CNrvPrimitive*>(listObject.RemoveHead());
}

UNREDO_ITEM::~UNREDO_ITEM()
{
    while (!listAtom.IsEmpty()) delete listAtom.RemoveHead();
}
