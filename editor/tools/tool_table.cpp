#include "tools/copy_tools.h"
#include "tools/mirror_tool.h"
#include "tools/nrvtool.h"
#include "tools/tool_select.h"
#include "tools/tool_select_figure.h"
#include "tools/tool_shape.h"

namespace {

using ToolFactory = CNrvTool* (*)(CNrvEmbView*);

CNrvTool* Plain(CNrvEmbView* view) { return new CNrvTool(view); }
template <class T> CNrvTool* Make(CNrvEmbView* view) { return new T(view); }

// One row per tool id, in id order. A row whose tool class is built points at its own factory.
constexpr ToolFactory kTools[65] = {
    Make<CNrvTSelRect>,  // 0 select by click or frame
    Make<CNrvTSelRgn>,  // 1 select with a polygon
    Make<CNrvTShape>,  // 2 reshape nodes
    Plain,  // 3 edit single stitches
    Plain,  // 4 opposite-side column input
    Plain,  // 5 two-side column input
    Plain,  // 6 complex fill input
    Plain,  // 7 text object
    Plain,  // 8 centre fill input
    Plain,  // 9 run
    Plain,  // 10 triple run
    Plain,  // 11 motif run
    Plain,  // 12 back-and-forth run
    Plain,  // 13 rope
    Plain,  // 14 manual stitch
    Plain,  // 15 manual triple stitch
    Plain,  // 16 star fill input
    Plain,  // 17 line segment
    Plain,  // 18 polyline
    Plain,  // 19 polygon
    Plain,  // 20 ellipse
    Plain,  // 21 rectangle
    Plain,  // 22 three-point arc
    Plain,  // 23 spiral
    Plain,  // 24 rounded rectangle
    Plain,  // 25 isosceles triangle
    Plain,  // 26 right triangle
    Plain,  // 27 diamond
    Plain,  // 28 regular polygon
    Plain,  // 29 four-point star
    Plain,  // 30 five-point star
    Plain,  // 31 arrow
    Plain,  // 32 heart
    Plain,  // 33 automatic sequins
    Plain,  // 34 sequins along a run
    Plain,  // 35 manual sequins
    Plain,  // 36 measure distance and angle
    Plain,  // 37 embroidery start point
    Plain,  // 38 circle input
    Plain,  // 39 ring input
    Plain,  // 40 cut image with a rectangle
    Make<CNrvTArray>,  // 41 array copy
    Make<CNrvTAReflect>,  // 42 array copy with reflection
    Plain,  // 43 wreath copy
    Plain,  // 44 wreath copy with reflection
    Make<CNrvTLinear>,  // 45 linear copy
    Make<CNrvTLReflect>,  // 46 linear copy with reflection
    Make<CNrvTSelLine>,  // 47 select objects crossed by a line
    Make<CNrvTMirror>,  // 48 mirror
    Plain,  // 49 sequin fill input
    Plain,  // 50 sequin editing
    Plain,  // 51 cut image with a polygon
    Plain,  // 52 idle tool
    Plain,  // 53 place a motif
    Plain,  // 54 drag the view
    Plain,  // 55 branch run input
    Plain,  // 56 place a held point set
    Plain,  // 57 colour pick
    Plain,  // 58 edit vector curve nodes
    Plain,  // 59 vector text
    Plain,  // 60 magic wand
    Plain,  // 61 make an object from a clicked closed curve
    Plain,  // 62 split knife
    Plain,  // 63 automatic beads
    Plain,  // 64 combined polygon
};

}  // namespace

CNrvTool* g_CreateViewTool(int id, CNrvEmbView* view)
{
    if (id < 0 || id >= 65) return nullptr;
    return kTools[id](view);
}
