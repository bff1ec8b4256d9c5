#include "tools/arc_ellipse_tools.h"
#include "tools/box_shape_tools.h"
#include "tools/copy_tools.h"
#include "tools/group_polygon_tool.h"
#include "tools/manual_branch_tools.h"
#include "tools/mirror_tool.h"
#include "tools/nrvtool.h"
#include "tools/outline_input_tools.h"
#include "tools/sequin_bead_tools.h"
#include "tools/tool_image.h"
#include "tools/tool_select.h"
#include "tools/tool_select_figure.h"
#include "tools/tool_run.h"
#include "tools/tool_columns.h"
#include "tools/tool_cut_polygon.h"
#include "tools/tool_measure.h"
#include "tools/tool_motif.h"
#include "tools/tool_stitch.h"
#include "tools/tool_wreath.h"
#include "tools/tool_sequin.h"
#include "tools/tool_star_ring.h"
#include "tools/tool_vector_shapes.h"
#include "tools/tool_shape.h"
#include "tools/tool_idle.h"
#include "tools/tool_text.h"
#include "tools/tool_vector.h"

namespace {

using ToolFactory = CNrvTool* (*)(CNrvEmbView*);

template <class T> CNrvTool* Make(CNrvEmbView* view) { return new T(view); }

// One row per tool id, in id order.
constexpr ToolFactory kTools[65] = {
    Make<CNrvTSelRect>,  // 0 select by click or frame
    Make<CNrvTSelRgn>,  // 1 select with a polygon
    Make<CNrvTShape>,  // 2 reshape nodes
    Make<CNrvTStitch>,  // 3 edit single stitches
    Make<CNrvTOpposite>,  // 4 opposite-side column input
    Make<CNrvTTwain>,  // 5 two-side column input
    Make<CNrvTComplex>,  // 6 complex fill input
    Make<CNrvTLetter>,  // 7 text object
    Make<CNrvTCentric>,  // 8 centre fill input
    Make<CNrvTRun>,  // 9 run
    Make<CNrvTRun>,  // 10 triple run
    Make<CNrvTRun>,  // 11 motif run
    Make<CNrvTRun>,  // 12 back-and-forth run
    Make<CNrvTRun>,  // 13 rope
    Make<CNrvTManual>,  // 14 manual stitch
    Make<CNrvTManual>,  // 15 manual triple stitch
    Make<CNrvTStar>,  // 16 star fill input
    Make<CNrvTLine>,  // 17 line segment
    Make<CNrvTPolyline>,  // 18 polyline
    Make<CNrvTPolygon>,  // 19 polygon
    Make<CNrvTEllipse>,  // 20 ellipse
    Make<CNrvTRectangle>,  // 21 rectangle
    Make<CNrvT3PArc>,  // 22 three-point arc
    Make<CNrvTSpiral>,  // 23 spiral
    Make<CNrvTArcRect>,  // 24 rounded rectangle
    Make<CNrvTETriangle>,  // 25 isosceles triangle
    Make<CNrvTRTriangle>,  // 26 right triangle
    Make<CNrvTDiamond>,  // 27 diamond
    Make<CNrvTRePolygon>,  // 28 regular polygon
    Make<CNrvTFourStar>,  // 29 four-point star
    Make<CNrvTFiveStar>,  // 30 five-point star
    Make<CNrvTArrows>,  // 31 arrow
    Make<CNrvTHeart>,  // 32 heart
    Make<CNrvTSequin>,  // 33 automatic sequins
    Make<CNrvTYSequin>,  // 34 sequins along a run
    Make<CNrvTMSequin>,  // 35 manual sequins
    Make<CNrvTRuler>,  // 36 measure distance and angle
    Make<CNrvTEmbStartPoint>,  // 37 embroidery start point
    Make<CNrvTCircle>,  // 38 circle input
    Make<CNrvTRing>,  // 39 ring input
    Make<CNrvTCutImage>,  // 40 cut image with a rectangle
    Make<CNrvTArray>,  // 41 array copy
    Make<CNrvTAReflect>,  // 42 array copy with reflection
    Make<CNrvTWreath>,  // 43 wreath copy
    Make<CNrvTWReflect>,  // 44 wreath copy with reflection
    Make<CNrvTLinear>,  // 45 linear copy
    Make<CNrvTLReflect>,  // 46 linear copy with reflection
    Make<CNrvTSelLine>,  // 47 select objects crossed by a line
    Make<CNrvTMirror>,  // 48 mirror
    Make<CNrvTFillSequin>,  // 49 sequin fill input
    Make<CNrvTEditSequin>,  // 50 sequin editing
    Make<CNrvTRCutImage>,  // 51 cut image with a polygon
    Make<CNrvTNone>,  // 52 idle tool
    Make<CNrvTUseMotif>,  // 53 place a motif
    Make<CNrvTMoveWindow>,  // 54 drag the view
    Make<CNrvTBranch>,  // 55 branch run input
    Make<CNrvTMegerOpen>,  // 56 place a held point set
    Make<CNrvTStraw>,  // 57 colour pick
    Make<CNrvTGraphEdit>,  // 58 edit vector curve nodes
    Make<CNrvTGraphFont>,  // 59 vector text
    Make<CNrvTMagicWand>,  // 60 magic wand
    Make<CNrvTMagicTool>,  // 61 make an object from a clicked closed curve
    Make<CNrvTMagicKnife>,  // 62 split knife
    Make<CNrvTBead>,  // 63 automatic beads
    Make<CNrvTGroupPolygon>,  // 64 combined polygon
};

}  // namespace

CNrvTool* g_CreateViewTool(int id, CNrvEmbView* view)
{
    if (id < 0 || id >= 65) return nullptr;
    return kTools[id](view);
}
