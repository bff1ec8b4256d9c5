// The point of every outline, curve and polyline, and the stitch libraries' double point.
#pragma once

#include <climits>
#include <cmath>

#include "afx.h"

// Node kinds of a CTPoint.
enum : BYTE {
    TPOINT_CORNER = 0,     // straight-line node
    TPOINT_CURVE = 1,      // curve node
    TPOINT_SMOOTH = 2,     // smooth curve node
    TPOINT_CONTROL = 3,    // cubic Bezier control point
    TPOINT_QCONTROL = 6,   // quadratic spline control point
};

// 12 bytes as stored: x, y, selection byte, node-kind byte, two padding bytes.
class CTPoint {
public:
    int x = 0;
    int y = 0;
    BYTE bSelect = 0;  // 1 while selected in an editor
    BYTE nType = 0;    // node kind (TPOINT_*)
    BYTE pad[2] = {0, 0};

    CTPoint() = default;
    CTPoint(int ix, int iy, BYTE type = 0, BYTE select = 0) : x(ix), y(iy), bSelect(select), nType(type) {}
    CTPoint(const POINT& p) : x(p.x), y(p.y) {}

    CTPoint(const CTPoint& o) : x(o.x), y(o.y), bSelect(o.bSelect), nType(o.nType) {}
    CTPoint& operator=(const CTPoint& o) {
        x = o.x; y = o.y; bSelect = o.bSelect; nType = o.nType;
        return *this;
    }

    // List searches compare position and kind; the selection byte is ignored.
    bool operator==(const CTPoint& o) const { return x == o.x && y == o.y && nType == o.nType; }
    bool operator!=(const CTPoint& o) const { return !(*this == o); }

    CPoint ToCPoint() const { return CPoint(x, y); }
    operator CPoint() const { return CPoint(x, y); }

    // Field by field, without padding: x, y, selection byte, node-kind byte (10 bytes).
    void Serialize(CArchive& ar) {
        if (ar.IsStoring())
            ar << x << y << bSelect << nType;
        else
            ar >> x >> y >> bSelect >> nType;
    }
};
static_assert(sizeof(CTPoint) == 12, "CTPoint is stored as 12 raw bytes");

// Raw 12-byte records in archives; the padding is written as zero and ignored on loading.
template <>
inline void SerializeElements<CTPoint>(CArchive& ar, CTPoint* pts, INT_PTR count) {
    for (INT_PTR i = 0; i < count; ++i) {
        if (ar.IsStoring()) {
            ar << pts[i].x << pts[i].y << pts[i].bSelect << pts[i].nType << (BYTE)0 << (BYTE)0;
        } else {
            BYTE pad0, pad1;
            ar >> pts[i].x >> pts[i].y >> pts[i].bSelect >> pts[i].nType >> pad0 >> pad1;
        }
    }
}
template <> constexpr size_t AfxMinStoredSize<CTPoint>() { return 12; }

typedef CList<CTPoint, CTPoint> CTPointList;

// The stitch libraries' point: doubles plus the two attribute bytes of CTPoint. Inside the stitch
// libraries x and y are tenths of a millimetre, a hundredth of the design unit.
struct dPOINT {
    double x = 0.0;
    double y = 0.0;
    BYTE bSelect = 0;  // marker byte: the CTPoint's selection byte on the way in
    BYTE nType = 0;    // node kind (TPOINT_*), later reused as a marker

    dPOINT() = default;
    dPOINT(double ix, double iy, BYTE type = 0, BYTE select = 0) : x(ix), y(iy), bSelect(select), nType(type) {}
    dPOINT(const dPOINT&) = default;
    dPOINT& operator=(const dPOINT&) = default;

    // A design point in stitch-library units; both bytes are kept.
    static dPOINT FromDesign(const CTPoint& p) {
        return dPOINT(p.x / 100.0, p.y / 100.0, p.nType, p.bSelect);
    }
    // Back to design units, rounded to the nearest unit (halves to the even neighbour).
    CTPoint ToDesign() const { return CTPoint(DesignUnit(x), DesignUnit(y), nType, bSelect); }

    bool operator==(const dPOINT& o) const {
        return x == o.x && y == o.y && bSelect == o.bSelect && nType == o.nType;
    }
    bool operator!=(const dPOINT& o) const { return !(*this == o); }

    // v x 100 rounded half to even; NaN gives 0 and values past int32 the nearest end.
    static int DesignUnit(double v) {
        double d = std::nearbyint(v * 100.0);
        if (std::isnan(d)) return 0;
        if (d >= 2147483647.0) return INT_MAX;
        if (d <= -2147483648.0) return INT_MIN;
        return (int)d;
    }
};
