/*
 * Registers CTwainline with MFC serialization, though Serialize transfers nothing, so an archive
 * receives no rail points.
 */
#include "cambrin/twainline.h"

IMPLEMENT_SERIAL(CTwainline, CObject, VERSIONABLE_SCHEMA | 0)

CTwainline::CTwainline() = default;

CTwainline::~CTwainline() {
    m_listRail1.RemoveAll();
    m_listRail2.RemoveAll();
    m_listDirection.RemoveAll();
    m_listReserved.RemoveAll();
}

void CTwainline::Serialize(CArchive&) {}
