// One favourite stitch style: the connection, outline, fill and effect records an embroidery
// object is stitched with. The main frame keeps eight.
#pragma once

#include "common/params/stitch_params.h"

constexpr int FAVORITE_STYLE_COUNT = 8;

class CFavoriteStyle {
public:
    int m_bEmpty = 0;
    CStitchConnectType m_ConnectType;
    CStitchOutlineType m_OutlineType;
    CStitchFillType m_FillType;
    CStitchEffect m_Effect;

    // Factory defaults for each record.
    CFavoriteStyle()
    {
        m_ConnectType.m_LinkInside.SetDefault();
        m_ConnectType.m_LinkAfter.SetDefault();
        m_OutlineType.SetDefault();
        m_FillType.SetDefault();
        m_Effect.SetDefault();
    }
    CFavoriteStyle(const CFavoriteStyle&) = default;
    // int32 m_bEmpty, then the connection, outline, fill and effect records. Loading stops after
    // a non-zero m_bEmpty, the records keeping their values. FALSE when a record's version was
    // unknown; a short file throws the archive's exception.
    BOOL Serialize(CArchive& ar);
    CFavoriteStyle& operator=(const CFavoriteStyle&) = default;
    virtual ~CFavoriteStyle() = default;
};
