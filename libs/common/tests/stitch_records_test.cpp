/*
 * Checks the small building blocks the stitch code relies on: conversion of stitches and points
 * between the engine's fractional units and whole design units, stitch code storage, the random
 * generators, the kernel guard and the empty or copied state of records. The conversion tests run
 * tables of input and wanted output, then compare the result with the other rounding functions
 * over a long sweep. The guard tests disturb the generator on purpose before a guarded call, so
 * their order of calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/kernelguard.h"
#include "common/stitchrec.h"

namespace {

TEST(StitchToStitchPos, RoundsHalfToEvenAndMapsBytes) {
    // The scale is 100, so 0.125 becomes 12.5 and goes to the even 12, while 0.375 becomes 37.5
    // and goes to 38. Values past the int range stop at INT_MAX or INT_MIN, and NaN gives 0
    // instead of an undefined cast.
    struct Case {
        double x;
        int want;
    } cases[] = {{0.125, 12},
                 {0.375, 38},
                 {-0.125, -12},
                 {1.0, 100},
                 {-0.375, -38},
                 {-0.004, 0},
                 {0.005, 0},
                 {0.015, 2},
                 {21474836.46, 2147483646},
                 {21474836.47, INT_MAX},
                 {21474836.4651, INT_MAX},
                 {-21474836.48, INT_MIN},
                 {-21474836.4749, -2147483647},
                 {1e12, INT_MAX},
                 {-1e12, INT_MIN},
                 {std::nan(""), 0}};
    for (const Case& c : cases) {
        STITCH_PT s(c.x, c.x);
        CStitchPos p;
        g_StitchToStitchPos(s, p);
        EXPECT_EQ(p.x, c.want) << c.x;
        EXPECT_EQ(p.y, c.want) << c.x;
    }
    // The conversion rounds as every other conversion to design units.
    for (int i = -200000; i <= 200000; ++i) {
        // x: exact halves of a unit on odd i; y: past the int range from about i = 20000.
        const double x = i % 2 ? (2.0 * i + 1) / 8.0 : i * 0.00125 + (i % 7) * 1e-9, y = i * 1073.7418245;
        // On odd i the scaled x ends in exactly one half, for example i = 1 gives 0.375 and 37.5,
        // so a different tie rule in either function shows up here.
        CStitchPos p;
        g_StitchToStitchPos(STITCH_PT(x, y), p);
        ASSERT_EQ(p.x, dPOINT::DesignUnit(x)) << x;
        ASSERT_EQ(p.y, dPOINT::DesignUnit(y)) << y;
        ASSERT_EQ(g_RoundDesignUnit(x), p.x) << x;
    }
}

TEST(StitchToStitchPos, ByteTable) {
    // The first five bytes are the source stitch, the last five the wanted record. Function codes
    // are renumbered (4 to 8, 8 to 9, 9 to 10), and a count of 3 gives needle 2, one less.
    struct Case {
        BYTE type, func, attr, mark, count;
        BYTE wantType, wantFunc, wantAttr, wantKind, wantNeedle;
    } cases[] = {
        {7, 0, 0, 1, 0, 0, 0, 0, 1, 0},       // type outside 1-6
        {6, 0, 0, 1, 0, 6, 0, 0, 1, 0},
        {1, 4, 5, 1, 0, 1, 8, 5, 1, 0},       // colour change, code byte kept
        {0, 8, 0, 1, 0, 0, 9, 0, 1, 0},
        {0, 9, 0, 1, 0, 0, 10, 0, 1, 0},
        {0, 3, 0, 1, 0, 0, 0, 0, 1, 0},
        {0, 0, 0, 20, 0, 0, 0, 0, 1, 0},      // motif marks leave as ordinary stitches
        {0, 0, 0, 2, 0, 0, 0, 0, 2, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 1, 1, 0, 0, 0, 1, 0},
        {0, 0, 0, 1, 3, 0, 0, 0, 1, 2},
        {0, 0, 0, 1, 200, 0, 0, 0, 1, 0},     // negative as a signed byte
    };
    for (const Case& c : cases) {
        STITCH_PT s(2.0, 3.0, c.type, c.mark);
        s.nFuncCode = c.func;
        s.nAttrCode = c.attr;
        s.nCount = c.count;
        s.nSpare = 9;
        s.nLevel = 9;
        CStitchPos p;
        // The target starts with dirty flags and a non-zero object number, so the zeros expected
        // below prove that the conversion overwrites a reused record.
        p.bFirst = p.bLast = p.bSelected = 1;
        p.nEmbedObject = 7;
        g_StitchToStitchPos(s, p);
        EXPECT_EQ(p.nStitchType, c.wantType);
        EXPECT_EQ(p.nFuncCode, c.wantFunc);
        EXPECT_EQ(p.nAttrCode, c.wantAttr);
        EXPECT_EQ(p.nStitchKind, c.wantKind);
        EXPECT_EQ(p.nNeedle, c.wantNeedle);
        EXPECT_EQ(p.nEmbedObject, 0);
        EXPECT_EQ(p.bSelected, 0);
        EXPECT_EQ(p.bFirst, 0);
        EXPECT_EQ(p.bLast, 0);
    }
}

TEST(StitchCode, KeptCodesAndTheOldCodeTwo) {
    struct Case {
        BYTE code, stored, read;
    } cases[] = {{0, 0, 0},   {3, 3, 3},   {5, 5, 5},   {6, 6, 6},   {12, 12, 12}, {13, 13, 13},
                 {30, 30, 30}, {55, 55, 55}, {56, 0, 0}, {70, 70, 70}, {80, 80, 80}, {2, 0, 12},
                 {1, 0, 0},   {29, 0, 0},  {255, 0, 0}};
    for (const Case& c : cases) {
        STITCH_PT s;
        g_SetStitchCode(s, c.code);
        EXPECT_EQ(s.nAttrCode, c.stored) << int(c.code);
        EXPECT_EQ(s.nFuncCode, 0);
        // Writing the raw byte bypasses the setter, so reading is tested alone: code 2 is stored
        // as 0 by the setter but read as 12 when a record already holds it.
        s.nAttrCode = c.code;
        EXPECT_EQ(g_GetStitchCode(s), c.read) << int(c.code);
    }
}

TEST(DPoint, DesignConversionKeepsBytes) {
    CTPoint c(1234, -5, TPOINT_CONTROL, 1);
    // The factor of 100 applies to the coordinates alone; the type and selection bytes must come
    // through both directions unchanged.
    dPOINT d = dPOINT::FromDesign(c);
    EXPECT_DOUBLE_EQ(d.x, 12.34);
    EXPECT_DOUBLE_EQ(d.y, -0.05);
    EXPECT_EQ(d.nType, TPOINT_CONTROL);
    EXPECT_EQ(d.bSelect, 1);
    CTPoint back = d.ToDesign();
    EXPECT_EQ(back.x, 1234);
    EXPECT_EQ(back.y, -5);
    EXPECT_EQ(back.nType, TPOINT_CONTROL);
    EXPECT_EQ(back.bSelect, 1);
}

std::vector<int> FirstDraws() {
    std::vector<int> v;
    // The draws happen inside the guarded call, because the seeding under test belongs to the
    // guard and not to the caller.
    g_KernelCallVoid([&] {
        for (int i = 0; i < 3; ++i) v.push_back(g_KernelRand());
    });
    return v;
}

TEST(KernelGuard, EveryCallDrawsFromSeedOne) {
    // These are the first three values the Microsoft C runtime's rand gives after seed 1.
    const std::vector<int> want = {41, 18467, 6334};
    g_KernelSrand(777);
    for (int i = 0; i < 5; ++i) g_KernelRand();
    EXPECT_EQ(FirstDraws(), want);
    EXPECT_EQ(FirstDraws(), want);  // whatever the previous call drew
    std::vector<int> inThread;
    std::thread t([&] {
        // The new thread seeds its own generator differently first, so the guard has to reset the
        // state on that thread too. The result is read after join, which orders the write before
        // the read.
        g_KernelSrand(99);
        inThread = FirstDraws();
    });
    t.join();
    EXPECT_EQ(inThread, want);
}

TEST(KernelGuard, ExceptionsBecomeTheFailureResult) {
    EXPECT_EQ(g_KernelCall(0, [] { return 1; }), 1);
    EXPECT_EQ(g_KernelCall(0, []() -> int { throw std::bad_alloc(); }), 0);
    // The first argument is the failure result, so -1 here shows that it is handed back as given
    // and not replaced by 0.
    EXPECT_EQ(g_KernelCall(-1, []() -> int { throw std::runtime_error("x"); }), -1);
    EXPECT_EQ(g_KernelCall(0, []() -> int { AfxThrowInvalidArgException(); }), 0);
    bool ran = false;
    g_KernelCallVoid([&] {
        ran = true;
        // An int is neither a standard nor an MFC exception, so this needs a catch for anything
        // thrown; ran shows that the body was really entered.
        throw 5;
    });
    EXPECT_TRUE(ran);
}

TEST(KernelGuard, Recurrence2053) {
    double x = 0.0;
    long long ref = 0;
    for (int i = 0; i < 100; ++i) {
        // From 0 the sequence starts 13849, then 13849 * 2053 + 13849 = 28445846, which leaves
        // 3222 modulo 65536. The products stay far below 2^53, so the double must match the
        // integer exactly.
        ref = (ref * 2053 + 13849) % 65536;
        EXPECT_EQ(g_NextRandom2053(x), (double)ref);
    }
    x = 0.11;  // the seed some passes use: the state stays fractional
    g_NextRandom2053(x);
    // The sum is 14074.83, below 65536, so no wrap takes place and the fraction must survive.
    EXPECT_DOUBLE_EQ(x, 0.11 * 2053 + 13849);
}

TEST(SplitSet, CopiesAreIndependent) {
    SPLIT_SET a;
    a.bOn = 1;
    a.lstPoints.AddTail(dPOINT(1, 2));
    GROUP_INDEX gi;
    gi.Last = 0;
    a.lstLines.AddTail(gi);
    SPLIT_SET b = a;
    // Emptying the copy's list must leave the source's point in place, which fails if the two
    // share nodes.
    b.lstPoints.RemoveAll();
    EXPECT_EQ(a.lstPoints.GetCount(), 1);
    EXPECT_EQ(b.lstLines.GetCount(), 1);
    EXPECT_EQ(b.bOn, 1);
}

TEST(FillRegion, ConstructedEmpty) {
    FILL_REGION r;
    EXPECT_EQ(r.bRegionType, 0);
    EXPECT_TRUE(r.lstContours.IsEmpty());
    for (const REGION_BLOCK& b : r.aBlock) {
        EXPECT_EQ(b.d1, 0.0);
        EXPECT_EQ(b.n1, 0);
        // n2 starts at 1, unlike its neighbours, so zeroing the whole block would be wrong.
        EXPECT_EQ(b.n2, 1);
    }
    EXPECT_EQ(r.ptStart, dPOINT());
    EXPECT_EQ(r.bClosed, 0);
    EXPECT_EQ(r.dTailRoundLen, 0.0);
    GROUP_INFO g;
    EXPECT_EQ(g.First, nullptr);
    EXPECT_EQ(g.nSpare[8], 0);
}

}  // namespace
