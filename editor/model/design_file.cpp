/*
 * Moves a whole design between a CFile and a CNrvStyle through one CArchive; loading and storing
 * run the same Serialize and name classes through the same registry. The path versions open the
 * file and hand it to the stream versions. Loading and saving by path turn archive, memory and
 * standard exceptions into a result, while g_WriteDesignTo lets them through to its caller.
 */
#include "model/design_file.h"

#include <exception>
#include <new>

#include "model/nrvstyle.h"

DesignFileLoad g_LoadDesignFrom(CNrvStyle* style, CFile& file)
{
    if (!style) return DesignFileLoad::Damaged;
    try {
        CArchive ar(&file, CArchive::load, &g_GetDesignClassRegistry(), 0);
        // Every object of a design has one owner: an object named twice, at whatever nesting
        // level, would be freed twice.
        ar.SetObjectsReadOnce(true);
        style->Serialize(ar);
        // Closed inside the try, so an error raised here also answers Damaged instead of escaping.
        ar.Close();
        return DesignFileLoad::Read;
    } catch (CException* e) {  // damaged, cut short or unreadable part-way
        e->Delete();
    } catch (const std::bad_alloc&) {
    } catch (const std::exception&) {
    }
    return DesignFileLoad::Damaged;
}

DesignFileLoad g_LoadDesignFile(CNrvStyle* style, const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return DesignFileLoad::Unreadable;
    return g_LoadDesignFrom(style, file);
}

void g_WriteDesignTo(CNrvStyle* style, CFile& file)
{
    CArchive ar(&file, CArchive::store, &g_GetDesignClassRegistry(), 0);
    style->Serialize(ar);
    ar.Close();
}

bool g_SaveDesignFile(CNrvStyle* style, const CString& path)
{
    if (!style) return false;
    CAtomicFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    try {
        g_WriteDesignTo(style, file);
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    } catch (const std::exception&) {
    }
    // Reached only after an exception, when Close has not completed the replacement.
    file.Abort();
    return false;
}
