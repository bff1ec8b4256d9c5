// The design of one open document. Every object and tool reaches the design through it: the
// object list, the thread palette, the machine, display and grid settings, the start and end
// points, the repeat display and the stitch cursor.
#pragma once

#include "afx.h"
#include "model/colorway.h"
#include "common/params/stitch_params.h"
#include "common/params/text_vector_image_params.h"
#include "model/stitch_cursor.h"

class CNrvPrimitive;

constexpr int PALETTE_SIZE = 256;

class CNrvStyle : public CObject {
public:
    CNrvStyle();
    ~CNrvStyle() override;
    CNrvStyle(const CNrvStyle&) = delete;
    CNrvStyle& operator=(const CNrvStyle&) = delete;

    // Colour of palette entry n, the index wrapped into 0-255.
    COLORREF GetPaletteColor(int n) const;

    // The first object of the list with this number, or null.
    CNrvPrimitive* FindObject(int number) const;
    int HasObjectId(int number) const { return FindObject(number) ? 1 : 0; }
    // The first embroidery object of the list flagged as the head of the stitch order, or null.
    CNrvPrimitive* GetChainHead() const;

    int m_nLastObjectId = 0;  // a new object gets this plus 1
    CObList m_listObject;     // every object (CNrvPrimitive), in the order added (draw order); owned

    // Display options the view copies into its drawing context.
    int m_bShowGrid = 1;
    int m_bShowOutline = 1;
    int m_bShowStitchLine = 1;
    int m_bShowStitchPoint = 1;
    int m_bShowLinkLine = 1;
    int m_bShowFunCode = 1;
    int m_bShow3DView = 0;
    // While 0, vector objects are neither drawn nor found.
    int m_bShowVector = 0;
    // While 0, pictures are not drawn.
    int m_bShowPicture = 1;
    // While 1, machine function codes are carried over a regeneration of an object.
    int m_bKeepFunction = 1;

    // Hundredths of the display unit; 50 (half an inch) while inch units are on.
    int m_nGridSpaceX = 1000;
    int m_nGridSpaceY = 1000;

    // Machine settings; lengths in hundredths of a millimetre.
    int m_bMachOutputTrim = 1;
    int m_nMachJumpTrim = 3;   // consecutive jumps the machine takes as a trim
    int m_bMachReturnStart = 1;
    int m_nMachMaxStitch = 1210;
    int m_nMachMinStitch = 50;
    int m_nMachMaxJump = 700;

    // The drawing attributes new vector objects take.
    CVectorPara m_vpCurrent;

    // The stitch parameters and sequin and bead tables new embroidery objects take.
    CStitchConnectType m_DefConnectType;
    CStitchOutlineType m_DefOutlineType;
    CStitchFillType m_DefFillType;
    CStitchEffect m_DefEffect;
    CSequinInfo m_DefSequinInfo[SEQUIN_DEVICE_COUNT];
    CBeadInfo m_DefBeadInfo[SEQUIN_DEVICE_COUNT];

    // Stitch repeat display: distances in hundredths of a millimetre, the offset added to palette
    // indexes of the copies.
    int m_bShowRepeat = 0;
    int m_nRepeatCountX = 1;
    int m_nRepeatCountY = 1;
    int m_nRepeatSpaceX = 100;
    int m_nRepeatSpaceY = 100;
    int m_nRepeatColorOffset = 0;

    STITCH_CURSOR m_StitchCursor;

    // Design start and end points, valid while the design has a stitch chain.
    int m_bStartEndActive = 0;
    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    int m_nStartLinkType = 14;      // 15 run stitches, anything else jumps
    int m_nStartJumpLength = 700;   // hundredths of a millimetre
    int m_nStartRunLength = 300;

    COLORWAY_PARA m_Palette[PALETTE_SIZE];
    int m_nCurColorIndex = 0;   // palette index new objects receive
    int m_nUsedColorCount = 64;
};

// The built-in colour of palette entry n (0 to 255) of a new design.
COLORREF g_GetDefaultThreadColor(int n);
