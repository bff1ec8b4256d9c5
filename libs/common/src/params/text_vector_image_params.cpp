/*
 * Saves and loads the versioned parameter records for lettering, vector shapes and images. Each
 * Serialize writes the current version and then its fields; on loading it refuses a version
 * outside 0 to VERSION before it changes a field.
 */
#include "common/params/text_vector_image_params.h"

#include "param_archive.h"

using namespace nrv_params;

bool CLetterPara::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nFontType << m_nAlign << m_nJoinType << m_nPosition << m_nFillType << m_nHeight
           << m_nWidth << m_nCharSpacing << m_nSlant << m_strFont << m_strText << m_nBaseline << m_bReverse;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nFontType >> m_nAlign >> m_nJoinType >> m_nPosition >> m_nFillType >> m_nHeight >> m_nWidth
       >> m_nCharSpacing >> m_nSlant >> m_strFont >> m_strText;
    // Newer fields come last, so an older record is a prefix of a newer one. A version 1 record
    // ends after m_nBaseline, and m_bReverse then keeps its value from before the load.
    if (version >= 1) ar >> m_nBaseline;
    if (version >= 2) ar >> m_bReverse;
    return true;
}

bool CVectorPara::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nLineStyle << m_nLineWidth << m_nFillType << (int)m_clrLine << (int)m_clrFill;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    // Colours are stored as int, so they are read into int and cast back.
    int line = 0, fill = 0;
    ar >> m_nLineStyle >> m_nLineWidth >> m_nFillType >> line >> fill;
    m_clrLine = (COLORREF)line;
    m_clrFill = (COLORREF)fill;
    return true;
}

bool CImagePara::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nBrightness << m_nContrast << m_nSpare3;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nBrightness >> m_nContrast >> m_nSpare3;
    return true;
}
