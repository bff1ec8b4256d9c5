// The offset exports: design lists, double lists and the settings form, any distance.
#include <cstdint>

#include "fuzz_support.h"
#include "zizodiviva/offset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // These four values are drawn in the order in which make_seeds.cpp writes them for this
    // target: form, closed, narrow, distance. Moving one would make the stored seeds mean
    // something else.
    const int form = in.ConsumeIntegralInRange<int>(0, 2);
    const int closed = in.ConsumeBool() ? 1 : 0;
    const bool narrow = in.ConsumeBool();
    const int distance = fuzzsupport::Coord(in, narrow);
    COffsetPara para;
    if (form == 2) {
        // A few rings, not thousands: the ring count multiplies the work only linearly.
        para.m_nSum = in.ConsumeIntegralInRange<int>(-1, 8);
        // The distance already drawn serves as the ring size here, so the three forms share one
        // input head.
        para.m_nSize = distance;
        para.m_nOffsetType = in.ConsumeIntegralInRange<int>(0, 2);
        para.m_bSprial = in.ConsumeBool();
        para.m_nStitchDir = in.ConsumeBool();
        para.m_nOpenTailType = in.ConsumeBool();
        for (int i = 0; i < 8; ++i) {
            para.m_bOffet[i] = in.ConsumeBool();
            para.m_nOffet[i] = fuzzsupport::Coord(in, narrow);
        }
    }
    CList<CTPoint, CTPoint> path;
    // The points come last, after the optional settings block, and are limited to 2000 to bound
    // the work of one run.
    fuzzsupport::PointList(in, narrow, 2000, path);

    if (form == 0) {
        CList<CTPoint, CTPoint> out;
        g_Offsetlist(path, closed, distance, out);
    } else if (form == 1) {
        CList<dPOINT, dPOINT> dpath, out;
        // Carries the same points and types over into the double list, so that forms 0 and 1
        // differ only in the coordinate type.
        for (POSITION p = path.GetHeadPosition(); p;) {
            const CTPoint& t = path.GetNext(p);
            dpath.AddTail(dPOINT(t.x, t.y, t.nType));
        }
        g_Offsetlist(dpath, closed, distance, out);
    } else {
        // The rings come back as heap objects which this function has to delete, or the leak check
        // would report them.
        CTypedPtrList<CObList, CComplexline*> out;
        g_OffsetPrimitive(path, closed, para, out);
        while (!out.IsEmpty()) delete out.RemoveHead();
    }
    return 0;
}
