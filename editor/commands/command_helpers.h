// Small pieces the command sources share: bounds gathering, library constructors under guard and
// the tatami fill the automatic conversions give complex fills.
#pragma once

#include <stdexcept>

#include "afxexcept.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "model/selection_params_helpers.h"

class CNrvPrimitive;

namespace cmdhelp {

using selparams::UniteFullBounds;

// A constructor the libraries refuse (an empty side, an empty point list) makes nothing.
template <class F>
CNrvPrimitive* Guarded(F make)
{
    try {
        return make();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    return nullptr;
}

// Tatami with return stitches, edge-run underlay and a little pull compensation.
inline void SetTatami(CStitchFillType& fill, CStitchEffect& effect)
{
    fill.m_nStitchType = FILL_TATAMI;
    fill.m_Tatami.m_nReturnKind = 1;
    fill.m_Tatami.m_nSpacing = 40;
    fill.m_Tatami.m_nMinStitch = 100;
    effect.m_Jump.m_bUse = 1;
    effect.m_Compensate.m_bUse = 1;
    effect.m_Compensate.m_nSide = 0;
    effect.m_Compensate.m_nAmount = 20;
    effect.m_Underlay.m_Layer[0].m_bUse = 1;
    effect.m_Underlay.m_Layer[0].m_nType = 0;
    effect.m_Underlay.m_Layer[0].m_nEdgeDist1 = 50;
}

}  // namespace cmdhelp
