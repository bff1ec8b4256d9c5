// Every public function of the library is bound by name from the shared library's dynamic
// symbol table, overloads each as its own export.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>

#include "quorith/numbers.h"

namespace {
// Name and number of overloads.
const std::pair<const char*, int> kExports[] = {
    {"g_AddPtOnArc", 2}, {"g_AddPtOnQBezier", 1}, {"g_AddPtOnTBezier", 3}, {"g_Arc3ToLine", 2},
    {"g_ArcCurveToTBezier", 1}, {"g_ArcToTBezier", 2}, {"g_ArcToTBeziers", 2}, {"g_AveDivLine", 1},
    {"g_CalCirPara", 3}, {"g_CalcuAngle", 2}, {"g_CalcuCubicEquation", 1}, {"g_CalcuQuadEquation", 1},
    {"g_Cetrd1", 1}, {"g_Cetrd2", 1}, {"g_ClockWiseOflist", 1}, {"g_CounterClockWiseOflist", 1}, {"g_CubeF", 1},
    {"g_CurveToLine", 1}, {"g_CurveToLineC", 1}, {"g_DistOfPointToLine", 3}, {"g_DistOfTwoPoint", 6},
    {"g_DrawArrowLine", 1}, {"g_DrawArrowhead", 1}, {"g_EQUAL_0", 1}, {"g_EQUAL_1", 1}, {"g_EQUAL_ABS1", 1},
    {"g_EQUAL_NEG1", 1}, {"g_EllipseToTBezier", 1}, {"g_ExtrendLine", 3}, {"g_FindCenter", 1},
    {"g_FixPointAtPolyline", 5}, {"g_FixPointAtline", 3}, {"g_FloatToInt", 1}, {"g_Get3PointAngle", 2},
    {"g_GetAngle", 2}, {"g_GetAngle2", 2}, {"g_GetAngleAt", 1}, {"g_GetAngleToX", 1}, {"g_GetArcMidPt", 1},
    {"g_GetAreaOfPolygon", 1}, {"g_GetArrowPolyLine", 2}, {"g_GetCosPoint", 1}, {"g_GetCrossAngle", 3},
    {"g_GetCrossPtOfTwoLine", 2}, {"g_GetCrossPtOfTwoLine2", 2}, {"g_GetDirection", 2},
    {"g_GetDirectionOfPolygon", 1}, {"g_GetDisOfPointToPolyline", 1}, {"g_GetIntersectSet", 1},
    {"g_GetLineAngle", 1}, {"g_GetLineExtendPoint", 2}, {"g_GetLineInnerPoint", 2}, {"g_GetListBoundRect", 2},
    {"g_GetMiddlePoint", 1}, {"g_GetMinDistPointOnLine", 1}, {"g_GetMinDistVerticalPt", 1},
    {"g_GetMinMaxDistFromPointToLine", 1}, {"g_GetMinMaxDistPointOnLine", 1}, {"g_GetNearestPtOfTwoLine", 1},
    {"g_GetPointAt", 2}, {"g_GetPointAt2", 2}, {"g_GetPointOfPolyline", 1}, {"g_GetPointToPolylineOfDis", 1},
    {"g_GetPolylineLength", 2}, {"g_GetRandom", 1}, {"g_GetRandom2", 1}, {"g_GetRegion", 1}, {"g_GetRegion2", 1},
    {"g_GetTBCtrlPointList", 1}, {"g_GetTBezierBoundRect", 2}, {"g_GetTBezierCtrlPoint", 1},
    {"g_GetTBezierExtermum", 1}, {"g_GetTBezierList", 1}, {"g_GetTwoPolylineOfMinDis", 1},
    {"g_GetVerticalPoint", 2}, {"g_GreenOfPolyline", 1}, {"g_IdCurveCtrlPoint", 1},
    {"g_IdCurveCtrlPointBezier", 1}, {"g_IdCurveCtrlPointBezierDS", 1}, {"g_IdCurveCtrlPointOfArc", 1},
    {"g_InSideOfLine", 2}, {"g_IntLineOfPolyline", 2}, {"g_IntLineOfPolyline2", 1}, {"g_IntOfTwoPolyline", 2},
    {"g_InvMatrix", 1}, {"g_InvertedOrderPolyline", 1}, {"g_IsCurvelistClose", 1}, {"g_IsOnTBezier", 1},
    {"g_IsPointAtCircle", 1}, {"g_IsPointInPolygon", 3}, {"g_IsPolylineInPolyline", 1}, {"g_IsPtOnLine", 1},
    {"g_IsPtOnLine2", 1}, {"g_IsPtOnLineEx", 1}, {"g_IsRectInRect", 1}, {"g_IsRectIntersect", 2},
    {"g_IsTwoPolylineOfInt", 1}, {"g_NormalizeAngle", 1}, {"g_NormalizeAngle2", 1}, {"g_OnSideOfLine", 1},
    {"g_ProcessCtrlPoint", 1}, {"g_QBezierToLine", 2}, {"g_QBezierToTBezier", 2}, {"g_ReGetTBCtrlPointList", 1},
    {"g_RectOfPoint", 1}, {"g_RectPtBound", 1}, {"g_RemoveTrivialPoint", 1}, {"g_ResetCurPointTo15", 1},
    {"g_ResetCurPointTo45", 1}, {"g_ResetCurPointTo90", 1}, {"g_ReverselistPoint", 1}, {"g_RotatePoint", 1},
    {"g_RotatePointAt", 2}, {"g_RotationPoint", 1}, {"g_SegBezierTo2Bezier", 1}, {"g_Set2DMirrorTM", 1},
    {"g_Set2DMirrorXTM", 1}, {"g_Set2DMirrorYTM", 1}, {"g_Set2DRotateTM", 2}, {"g_Sign", 1},
    {"g_SpiralToLine", 1}, {"g_SpiralToTBezier", 1}, {"g_SplineToLine", 1}, {"g_SubHeadDisOflistPoint", 1},
    {"g_SubHeadDisOflistPoint2", 1}, {"g_SubTailDisOflistPoint", 1}, {"g_SubTailDisOflistPoint2", 1},
    {"g_TBCurveToLine", 1}, {"g_TBCurveToSimilarLine", 1}, {"g_TBezierHitTest", 1}, {"g_TBezierToLine", 1},
    {"g_TransPOINT", 4}, {"g_UnionTwoRect", 1}, {"g_WidenLine", 1}, {"g_bEqualOfFloat", 2},
};

// Runs nm on the library (no shell) and returns its output.
std::string DynamicSymbols(const std::string& lib) {
    int fd[2];
    // An empty result makes the caller's check for empty output fail, so a failed pipe is not
    // taken for a library without exports.
    if (pipe(fd) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output becomes the write end; both original descriptors can then
        // go, since descriptor 1 keeps the pipe open.
        dup2(fd[1], 1);
        close(fd[0]);
        close(fd[1]);
        // -D lists the dynamic table, -C restores parameter lists so overloads can be told apart,
        // and --defined-only drops imported names. The path is passed as one argument, so spaces
        // in it do not split it. The cast matters because a variadic call needs a char pointer as
        // terminator.
        execlp("nm", "nm", "-D", "-C", "--defined-only", lib.c_str(), (char*)nullptr);
        // Reached only when nm cannot be started. _exit leaves without running the test program's
        // exit handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    // The parent must drop its write end, or read would never report the end of the data and the
    // loop below would hang.
    close(fd[1]);
    std::string out;
    char buf[4096];
    // Chunks may be shorter than the buffer and carry no terminator, so just the n bytes read are
    // appended. 0 at the end or a negative error stops the loop.
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, (size_t)n);
    close(fd[0]);
    int status = 0;
    // Waiting comes after reading: a child with more output than the pipe holds would block, and
    // so would the parent waiting for it.
    waitpid(pid, &status, 0);
    return out;
}
}  // namespace

TEST(QuorithExports, EveryFunctionIsExported) {
    Dl_info info{};
    // The address of a library function leads to the file it was loaded from. The cast fixes the
    // exact signature, so a change of it stops the build.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<LONG (*)(const double&)>(&g_FloatToInt)), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    std::string syms = DynamicSymbols(info.dli_fname);
    ASSERT_FALSE(syms.empty()) << "nm gave nothing for " << info.dli_fname;

    // Demangled text function exports: "<addr> T name(args)".
    std::map<std::string, std::set<std::string>> overloads;
    size_t start = 0;
    while (start < syms.size()) {
        size_t end = syms.find('\n', start);
        // A last line without a newline still counts.
        if (end == std::string::npos) end = syms.size();
        std::string line = syms.substr(start, end - start);
        start = end + 1;
        size_t t = line.find(" T ");
        // Weak definitions, such as inline functions, are exports too.
        if (t == std::string::npos) t = line.find(" W ");
        if (t == std::string::npos) continue;
        // For example, "0010 T f(int)" yields the signature f(int) and the name f; symbols without
        // a parameter list are passed over.
        std::string sig = line.substr(t + 3);
        size_t paren = sig.find('(');
        if (paren == std::string::npos) continue;
        // The set holds whole signatures, so its size is the number of distinct overloads.
        overloads[sig.substr(0, paren)].insert(sig);
    }
    for (const auto& [name, count] : kExports) {
        auto it = overloads.find(name);
        int have = it == overloads.end() ? 0 : (int)it->second.size();
        // Extra overloads are allowed, and a missing name counts as 0. EXPECT keeps going, so one
        // run names all gaps.
        EXPECT_GE(have, count) << name;
    }
}
