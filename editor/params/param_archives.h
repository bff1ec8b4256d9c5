// The parameter files of the program folder's "cfgpara" folder: "stitchpara.ini", the template
// that every new object starts from, and "sequinpara.ini" / "beadpara.ini", the program's sequin
// and bead tables. They are record archives, not text files.
//
// A load reads into copies and hands them over only after a whole read in known versions: a
// missing file or a damaged one leaves the targets as they were, and the caller reports damage.
// The editor never writes the sequin and bead files; it rewrites only the template.
#pragma once

#include <functional>

#include "afx.h"
#include "common/params/stitch_params.h"

// The seven records of "stitchpara.ini", in file order.
struct STITCH_DEFAULTS {
    CStitchConnectType m_ConnectType;
    CStitchOutlineType m_OutlineType;
    CStitchFillType m_FillType;
    CStitchEffect m_Effect;
    CLetterPara m_LetterPara;
    CVectorPara m_VectorPara;
    CImagePara m_ImagePara;
};

// Their flag twins, in the same order.
struct STITCH_DEFAULTS_DATA {
    CStitchConnectData m_ConnectType;
    CStitchOutlineData m_OutlineType;
    CStitchFillData m_FillType;
    CStitchEffectData m_Effect;
    CLetterParaData m_LetterPara;
    CVectorParaData m_VectorPara;
    CImageParaData m_ImagePara;

    void SetAll(int value);
};

enum class ParamFileLoad { Loaded, Missing, Damaged };
// Unreadable: a template is there but cannot be read whole (damaged, or of a newer version); it
// is left as it is.
enum class ParamFileSave { Written, Cancelled, NotWritten, Unreadable };

// The factory fill values of a new design, and of the template where there is no file: the
// records' own, with the satin's automatic split on, so that a wide satin is sewn in pieces and
// never as long floats.
void g_SetFactoryFillType(CStitchFillType& fill);

// The file to read: the user's own copy (config folder + "cfgpara/" + name) once one was saved,
// else the program folder's + "cfgpara/" + name.
CString g_GetParamFilePath(const CString& name);
// Where a save goes: the user's config folder + "cfgpara/" + name; empty when it cannot be made.
CString g_GetParamSavePath(const CString& name);

ParamFileLoad g_LoadStitchDefaults(STITCH_DEFAULTS& defaults);
ParamFileLoad g_LoadSequinTable(CSequinInfo* table);  // fifteen entries
ParamFileLoad g_LoadBeadTable(CBeadInfo* table);      // fifteen entries

// Rewrites the template. confirm asks the user, in the interface's words, whether to go on (true
// for OK).
// writeBack gets the records as the current file holds them (factory values where there is no
// file) and their twins all 0, and writes the edited values into them. The file is replaced only
// once all of it is written; a file that cannot be read whole is never replaced, and neither
// question nor writeBack come.
ParamFileSave g_SaveStitchDefaults(const std::function<bool()>& confirm,
                                   const std::function<void(STITCH_DEFAULTS&, STITCH_DEFAULTS_DATA&)>& writeBack);
