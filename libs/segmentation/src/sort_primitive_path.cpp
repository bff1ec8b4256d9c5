/*
 * Registers a CObject class for MFC serialization and zeroes its two values.
 */
#include "ostrel/sort_primitive_path.h"

IMPLEMENT_SERIAL(CSortPrimitivePath, CObject, VERSIONABLE_SCHEMA | 0)

CSortPrimitivePath::CSortPrimitivePath() : m_nValue1(0), m_nValue2(0) {}
CSortPrimitivePath::~CSortPrimitivePath() = default;
