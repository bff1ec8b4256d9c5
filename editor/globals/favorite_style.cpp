/*
 * Moves one style through the archive in a fixed record order; the archive's direction picks the
 * branch.
 */
#include "globals/favorite_style.h"

#include "afxarchive.h"

BOOL CFavoriteStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bEmpty;
        m_ConnectType.Serialize(ar);
        m_OutlineType.Serialize(ar);
        m_FillType.Serialize(ar);
        m_Effect.Serialize(ar);
        return TRUE;
    }
    ar >> m_bEmpty;
    if (m_bEmpty) return TRUE;
    bool known = m_ConnectType.Serialize(ar);
    // The call stands left of && so that an unknown version in an earlier record can't skip
    // reading this one.
    known = m_OutlineType.Serialize(ar) && known;
    known = m_FillType.Serialize(ar) && known;
    known = m_Effect.Serialize(ar) && known;
    return known ? TRUE : FALSE;
}
