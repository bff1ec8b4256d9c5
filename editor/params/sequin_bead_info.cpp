/*
 * Reads and writes the sequin and bead records, each led by its own version number, and their
 * tables as fifteen records back to back with no count or header. A version that is refused leaves
 * the archive just behind the number, so whatever is read next starts inside the refused record.
 */
#include "params/sequin_bead_info.h"

void CSequinInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nShape << m_nSize << m_nHoleSize << (int)m_clrColor << (int)m_clrColor2
           << m_nTransparency;
        return;
    }
    int version = 0;
    ar >> version;
    if (version < 0 || version > VERSION) return;  // unknown: keep every value, read nothing more
    int color = 0;
    ar >> m_nShape >> m_nSize >> m_nHoleSize >> color;
    m_clrColor = (COLORREF)color;
    // Version 0 ends after the first colour; the second colour and the transparency then keep the
    // values they had before the call.
    if (version >= 1) {
        int color2 = 0;
        ar >> color2 >> m_nTransparency;
        m_clrColor2 = (COLORREF)color2;
    }
}

void CSequinInfo::SetDefault() { *this = CSequinInfo(); }

void CBeadInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nLength << m_nWidth << m_nShape << (int)m_clrColor << m_nTransparency;
        return;
    }
    int version = 0;
    ar >> version;
    if (version != VERSION) return;
    int color = 0;
    ar >> m_nLength >> m_nWidth >> m_nShape >> color >> m_nTransparency;
    m_clrColor = (COLORREF)color;
}

void CBeadInfo::SetDefault() { *this = CBeadInfo(); }

void SerializeSequinTable(CArchive& ar, CSequinInfo* table)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) table[i].Serialize(ar);
}

void SerializeBeadTable(CArchive& ar, CBeadInfo* table)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) table[i].Serialize(ar);
}
