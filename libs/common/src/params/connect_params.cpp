/*
 * Saves and restores stitch link settings as versioned blocks, with the version number first and
 * then the fields in a fixed order. The connect type nests two links, inside before after, and
 * each link checks its own version. A refused version ends that block's load with false before its
 * fields are touched.
 */
#include "common/params/connect_params.h"

#include "param_archive.h"

using namespace nrv_params;

bool CStitchLink::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nLinkType << m_dRunLength << m_dJumpLength << m_nTrimMode << m_dTrimLength
           << m_nLockMode << m_bLockAfterTrim << m_bLockIfPrevLonger << m_dLockPrevLength << m_nLockCount
           << m_nLockLength << m_nLockSpare << m_nStopMode << m_nStopMethod << m_bStopBeforeTrim << m_bStopLastObject
           << m_bStopIfNextLonger << m_dStopNextLength << m_nStopCount << m_nStopLength << m_nStopSpare;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nLinkType >> m_dRunLength >> m_dJumpLength >> m_nTrimMode >> m_dTrimLength >> m_nLockMode
       >> m_bLockAfterTrim >> m_bLockIfPrevLonger >> m_dLockPrevLength;
    // These three close the lock group from version 1 on. A version 0 block goes straight on to
    // the stop fields, so reading them unconditionally would shift everything after them.
    if (version >= 1) ar >> m_nLockCount >> m_nLockLength >> m_nLockSpare;
    ar >> m_nStopMode >> m_nStopMethod >> m_bStopBeforeTrim >> m_bStopLastObject >> m_bStopIfNextLonger
       >> m_dStopNextLength;
    if (version >= 1) ar >> m_nStopCount >> m_nStopLength >> m_nStopSpare;
    return true;
}

bool CStitchConnectType::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION;
        m_LinkInside.Serialize(ar);
        m_LinkAfter.Serialize(ar);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    bool known = m_LinkInside.Serialize(ar);
    return m_LinkAfter.Serialize(ar) && known;
}
