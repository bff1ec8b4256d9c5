#include "formats/dxf_file.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <locale>
#include <locale.h>
#include <memory>
#include <sstream>

#include <QTemporaryDir>

#include <dxflib/dl_dxf.h>

#include "formats/vector_common.h"
#include "model/nrvstyle.h"
#include "quorith/angles.h"
#include "quorith/arcbezier.h"
#include "quorith/arcfit.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/flatten.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/stitch_list_helpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kOrigin = 6000000.0;
// Splines of a higher degree than any drawing program writes would cost degree squared per sample.
constexpr int kMaxSplineDegree = 11;

// The longest ellipse run drawn as written: a hundred turns of whole degrees. The import refits
// the run's points onto the outline at a cost that grows faster than their count: a hundred turns
// open in a tenth of a second, ten thousand took minutes.
constexpr double kMaxEllipseRun = 360.0 * 100;

// Points in the run of whole degrees s to e (open ellipse): s to 359 and on from 0 when e passes a
// turn or lies before s.
double EllipseRunLength(double s, double e)
{
    if (e > 360) return std::max(0.0, 360 - s) + (e - 360);
    if (s < e) return e - s;
    if (e < s) return std::max(0.0, 360 - s) + std::max(0.0, e);
    return 0;
}

// Whether the run of degrees s to e is drawn as written.
bool EllipseRunDrawnAsWritten(double s, double e)
{
    return std::fabs(s) <= kMaxEllipseRun && std::fabs(e) <= kMaxEllipseRun &&
           EllipseRunLength(std::trunc(s), std::trunc(e)) <= kMaxEllipseRun;
}

// A run that goes round the whole ellipse either way and is not drawn as written is the whole
// ellipse, closed and drawn once: past the longest run drawn a run of a turn or more, and at any
// length a run written backwards over a turn or more (2 pi to 0, two turns to 0), which would
// otherwise leave nothing, or half of it for 100.5 turns.
bool WholeEllipseRun(double startRadians, double endRadians)
{
    const double s = startRadians * 180.0 / kPi, e = endRadians * 180.0 / kPi;
    if (!std::isfinite(s) || !std::isfinite(e)) return false;
    if (s - e >= 360 - 1e-9) return true;
    return !EllipseRunDrawnAsWritten(s, e) && e - s >= 360;
}

// A file point (design units, y up) in design orientation.
int ToDesign(double x, double y, CTPoint& out)
{
    int dx = 0, dy = 0;
    if (!g_VectorCoordToInt(kOrigin + x, dx) || !g_VectorCoordToInt(kOrigin - y, dy)) return 0;
    out = CTPoint(dx, dy);
    return 1;
}

int AddDesignPoint(CList<CTPoint, CTPoint>& out, double x, double y)
{
    CTPoint p;
    if (!ToDesign(x, y, p)) return 0;
    out.AddTail(p);
    return 1;
}

int AddPoints(const CList<CPoint, CPoint>& pts, CList<CTPoint, CTPoint>& out)
{
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CPoint& q = pts.GetNext(p);
        if (!AddDesignPoint(out, q.x, q.y)) return 0;
    }
    return 1;
}

// Numbers of the writer and reader stay "C" whatever the user's locale: a decimal comma would
// make the file unreadable elsewhere. dxflib converts through C calls and through streams of the
// global C++ locale, so both are "C" for the duration and restored afterwards.
class CNumericLocaleC {
public:
    CNumericLocaleC()
    {
        m_c = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
        if (m_c) m_old = uselocale(m_c);
        if (std::locale() != std::locale::classic()) {
            const char* c = std::setlocale(LC_ALL, nullptr);
            m_savedC = c ? c : "";
            m_savedCpp = std::make_unique<std::locale>(std::locale::global(std::locale::classic()));
        }
    }
    ~CNumericLocaleC()
    {
        if (m_savedCpp) {
            std::locale::global(*m_savedCpp);
            if (!m_savedC.empty()) std::setlocale(LC_ALL, m_savedC.c_str());
        }
        if (!m_c) return;
        uselocale(m_old);
        freelocale(m_c);
    }
    CNumericLocaleC(const CNumericLocaleC&) = delete;
    CNumericLocaleC& operator=(const CNumericLocaleC&) = delete;

private:
    locale_t m_c = (locale_t)0;
    locale_t m_old = (locale_t)0;
    std::unique_ptr<std::locale> m_savedCpp;
    std::string m_savedC;
};

}  // namespace

// ---- Entities ------------------------------------------------------------------------------------

int CDxfLine::GetPoints(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    return AddDesignPoint(out, m_x1, m_y1) && AddDesignPoint(out, m_x2, m_y2);
}

int CDxfPolyline::GetPoints(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    return AddPoints(m_listPoint, out);
}

std::vector<CPoint> CDxfSpline::Ctrl() const
{
    std::vector<CPoint> v;
    v.reserve((size_t)m_listCtrl.GetCount());
    for (POSITION p = m_listCtrl.GetHeadPosition(); p;) v.push_back(m_listCtrl.GetNext(p));
    return v;
}

std::vector<double> CDxfSpline::Knots() const
{
    std::vector<double> v;
    v.reserve((size_t)m_listKnot.GetCount());
    for (POSITION p = m_listKnot.GetHeadPosition(); p;) v.push_back(m_listKnot.GetNext(p));
    return v;
}

int CDxfSpline::IsEvaluable() const
{
    const INT_PTR n = m_listCtrl.GetCount(), m = m_listKnot.GetCount();
    const int p = m_nDegree;
    // Any other knot vector reads past the arrays or never ends the sampling.
    if (p < 1 || p > kMaxSplineDegree || n < p + 1 || m != n + p + 1) return 0;
    const std::vector<double> u = Knots();
    for (size_t i = 0; i < u.size(); ++i) {
        if (!std::isfinite(u[i])) return 0;
        if (i && u[i] < u[i - 1]) return 0;
    }
    const double range = u.back() - u.front();
    return std::isfinite(range) && range > 0 ? 1 : 0;
}

namespace {

int EvaluateSpline(const std::vector<double>& U, const std::vector<CPoint>& P, int p, double u, double& x, double& y)
{
    const int n = (int)P.size();
    if (!(U[p] <= u && u < U[n]) || std::fabs(u - U[n + 1]) < 1e-6) return 0;
    int low = p, high = n;
    int i = (low + high) / 2;
    while (u < U[i] || u >= U[i + 1]) {
        if (u < U[i]) high = i;
        else low = i;
        i = (low + high) / 2;
    }
    std::vector<float> N(p + 1), left(p + 1), right(p + 1);
    N[0] = 1.0f;
    for (int j = 1; j <= p; ++j) {
        left[j] = (float)(u - U[i + 1 - j]);
        right[j] = (float)(U[i + j] - u);
        float saved = 0.0f;
        for (int r = 0; r < j; ++r) {
            const float denominator = right[r + 1] + left[j - r];
            const float temp = std::fabs(denominator) < 1e-6f ? 0.0f : N[r] / denominator;
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
    double S = 0, X = 0, Y = 0;
    for (int k = 0; k <= p; ++k) {
        const CPoint& c = P[i - p + k];
        S += N[k];
        X += N[k] * (double)c.x;
        Y += N[k] * (double)c.y;
    }
    if (S < 1e-15) return 0;
    x = X / S;
    y = Y / S;
    return 1;
}

}  // namespace

int CDxfSpline::EvaluateAt(double u, double& x, double& y) const
{
    if (!IsEvaluable()) return 0;
    return EvaluateSpline(Knots(), Ctrl(), m_nDegree, u, x, y);
}

void CDxfSpline::SampleCurve(CList<CTPoint, CTPoint>& out) const
{
    const std::vector<double> U = Knots();
    const std::vector<CPoint> P = Ctrl();
    const double first = U.front(), last = U.back();
    const double step = (last - first) / 1000.0;
    double u = first;
    // The count bounds the loop where the step is lost against the knot values.
    for (int k = 0; k <= 1001 && u <= last; ++k, u += step) {
        double x = 0, y = 0;
        if (EvaluateSpline(U, P, m_nDegree, u, x, y)) {
            CPoint q((int)g_FloatToInt(x), (int)g_FloatToInt(y));
            out.AddTail(CTPoint(q.x, q.y));
        }
    }
    out.AddTail(CTPoint(m_listCtrl.GetTail().x, m_listCtrl.GetTail().y));
}

int CDxfSpline::GetPoints(CList<CTPoint, CTPoint>& out, int* sampled) const
{
    out.RemoveAll();
    *sampled = 0;
    const bool sampledKind = m_nFlags == 1 || m_nFlags == 2 || m_nFlags == 4 || m_nFlags == 8;
    if (sampledKind && IsEvaluable()) {
        CList<CTPoint, CTPoint> file;
        SampleCurve(file);
        for (POSITION p = file.GetHeadPosition(); p;) {
            const CTPoint& q = file.GetNext(p);
            if (!AddDesignPoint(out, q.x, q.y)) return 0;
        }
        *sampled = 1;
        return 1;
    }
    return AddPoints(m_listCtrl, out);
}

int CDxfArc::GetThreePoints(CTPoint pts[3]) const
{
    const double pi = 2.0 * std::asin(1.0);
    const double middle = m_dStart < m_dEnd ? (m_dStart + m_dEnd) / 2.0 : (m_dStart + m_dEnd) / 2.0 + 180.0;
    const double angles[3] = {m_dStart, middle, m_dEnd};
    for (int k = 0; k < 3; ++k) {
        int x = 0, y = 0;
        if (!g_VectorCoordToInt(m_cx + m_dRadius * std::cos(angles[k] * pi / 180.0), x) ||
            !g_VectorCoordToInt(m_cy + m_dRadius * std::sin(angles[k] * pi / 180.0), y) || !ToDesign(x, y, pts[k]))
            return 0;
    }
    return 1;
}

int CDxfArc::GetBezier(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    CTPoint pts[3];
    if (!GetThreePoints(pts)) return 0;
    g_ArcToTBezier(pts, out);
    return 1;
}

int CDxfArc::GetPolyline(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    CTPoint pts[3];
    if (!GetThreePoints(pts)) return 0;
    g_Arc3ToLine(pts[0], pts[1], pts[2], 0.5, out);
    return 1;
}

int CDxfCircle::GetBezier(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    CTPoint a, b;
    if (!ToDesign(m_cx - m_dRadius, m_cy + m_dRadius, a) || !ToDesign(m_cx + m_dRadius, m_cy - m_dRadius, b)) return 0;
    g_EllipseToTBezier(a.x, a.y, b.x, b.y, out);
    return 1;
}

int CDxfCircle::GetPolyline(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    const double pi = 2.0 * std::asin(1.0);
    for (int a = 0; a < 360; ++a) {
        int x = 0, y = 0;
        if (!g_VectorCoordToInt(m_cx + m_dRadius * std::cos(a * pi / 180.0), x) ||
            !g_VectorCoordToInt(m_cy + m_dRadius * std::sin(a * pi / 180.0), y) || !AddDesignPoint(out, x, y))
            return 0;
    }
    return 1;
}

int CDxfEllipse::GetPoints(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    const double pi = 2.0 * std::asin(1.0);
    const double R = g_DistOfTwoPoint(m_cx, m_cy, m_xMajor, m_yMajor);
    const double r = m_dRatio * R;
    std::vector<int> degrees;
    if (m_bFull) {
        for (int d = 0; d < 360; ++d) degrees.push_back(d);
    } else {
        double s = m_dStart * 180.0 / pi, e = m_dEnd * 180.0 / pi;
        if (!std::isfinite(s) || !std::isfinite(e)) return 0;
        // Parameters of several turns are drawn as written. A run too long to draw, or a value
        // beyond it, is the whole ellipse (m_bFull) from a turn up and is otherwise taken within
        // one turn, which names the same points. So is a run written backwards (under a turn
        // here): it goes round from the start to where the end falls.
        const bool backwards = e < s;
        if (backwards || !EllipseRunDrawnAsWritten(s, e)) {
            s = std::fmod(std::fmod(s, 360.0) + 360.0, 360.0);
            e = std::fmod(std::fmod(e, 360.0) + 360.0, 360.0);
        }
        const int sd = (int)s, ed = (int)e;
        if (backwards && sd == ed) {
            // Backwards within one degree: all but a hair of the turn.
            for (int d = sd; d < 360; ++d) degrees.push_back(d);
            for (int d = 0; d < sd; ++d) degrees.push_back(d);
        } else if (ed > 360) {
            for (int d = sd; d < 360; ++d) degrees.push_back(d);
            for (int d = 0; d < ed - 360; ++d) degrees.push_back(d);
        } else if (sd < ed) {
            for (int d = sd; d < ed; ++d) degrees.push_back(d);
        } else if (ed < sd) {
            for (int d = sd; d < 360; ++d) degrees.push_back(d);
            for (int d = 0; d < ed; ++d) degrees.push_back(d);
        }
    }
    const CTPoint centre(m_cx, m_cy);
    const double turn = g_GetLineAngle(CPoint(m_xMajor, m_yMajor), CPoint(m_cx, m_cy));
    for (int d : degrees) {
        const double t = d * pi / 180.0;
        int x = 0, y = 0;
        if (!g_VectorCoordToInt(m_cx + R * std::cos(t), x) || !g_VectorCoordToInt(m_cy + r * std::sin(t), y))
            return 0;
        CTPoint q(x, y);
        g_RotationPoint(centre, q, pi);
        g_RotationPoint(centre, q, turn);
        if (!AddDesignPoint(out, q.x, q.y)) return 0;
    }
    return 1;
}

// ---- Adapter -------------------------------------------------------------------------------------

CDxfAdapter::CDxfAdapter() = default;

CDxfAdapter::~CDxfAdapter()
{
    while (!m_listEntity.IsEmpty()) delete m_listEntity.RemoveHead();
}

int CDxfAdapter::Scale(double v, int& out)
{
    if (!g_VectorCoordToInt(v * DXF_UNITS_PER_DRAWING_UNIT, out)) {
        m_bBad = 1;
        out = 0;
        return 0;
    }
    return 1;
}

void CDxfAdapter::addLine(const DL_LineData& d)
{
    EndOpenEntity();
    auto* e = new CDxfLine;
    Scale(d.x1, e->m_x1);
    Scale(d.y1, e->m_y1);
    Scale(d.x2, e->m_x2);
    Scale(d.y2, e->m_y2);
    m_listEntity.AddTail(e);
}

namespace {
// The extent of a round entity must stay inside the design's range too.
bool RoundWithin(int cx, int cy, double radius)
{
    return std::isfinite(radius) && std::fabs(radius) <= VECTOR_COORD_LIMIT &&
           std::fabs((double)cx) + std::fabs(radius) <= VECTOR_COORD_LIMIT &&
           std::fabs((double)cy) + std::fabs(radius) <= VECTOR_COORD_LIMIT;
}
}  // namespace

void CDxfAdapter::addArc(const DL_ArcData& d)
{
    EndOpenEntity();
    auto* e = new CDxfArc;
    Scale(d.cx, e->m_cx);
    Scale(d.cy, e->m_cy);
    e->m_dRadius = d.radius * DXF_UNITS_PER_DRAWING_UNIT;
    e->m_dStart = d.angle1;
    e->m_dEnd = d.angle2;
    if (!RoundWithin(e->m_cx, e->m_cy, e->m_dRadius) || !std::isfinite(d.angle1) || !std::isfinite(d.angle2))
        m_bBad = 1;
    m_listEntity.AddTail(e);
}

void CDxfAdapter::addCircle(const DL_CircleData& d)
{
    EndOpenEntity();
    auto* e = new CDxfCircle;
    Scale(d.cx, e->m_cx);
    Scale(d.cy, e->m_cy);
    e->m_dRadius = d.radius * DXF_UNITS_PER_DRAWING_UNIT;
    if (!RoundWithin(e->m_cx, e->m_cy, e->m_dRadius)) m_bBad = 1;
    m_listEntity.AddTail(e);
}

void CDxfAdapter::addEllipse(const DL_EllipseData& d)
{
    EndOpenEntity();
    auto* e = new CDxfEllipse;
    Scale(d.cx, e->m_cx);
    Scale(d.cy, e->m_cy);
    Scale(d.cx + d.mx, e->m_xMajor);
    Scale(d.cy + d.my, e->m_yMajor);
    e->m_dRatio = d.ratio;
    e->m_dStart = d.angle1;
    e->m_dEnd = d.angle2;
    e->m_bFull =
        std::fabs(d.angle2 - d.angle1 - 2 * kPi) < 1e-15 || WholeEllipseRun(d.angle1, d.angle2) ? 1 : 0;
    const double R = g_DistOfTwoPoint(e->m_cx, e->m_cy, e->m_xMajor, e->m_yMajor);
    if (!std::isfinite(d.ratio) || !std::isfinite(d.angle1) || !std::isfinite(d.angle2) ||
        !RoundWithin(e->m_cx, e->m_cy, R * std::max(1.0, std::fabs(d.ratio))))
        m_bBad = 1;
    m_listEntity.AddTail(e);
}

void CDxfAdapter::addPolyline(const DL_PolylineData& d)
{
    EndOpenEntity();
    auto* e = new CDxfPolyline;
    e->m_nVertex = (int)d.number;
    e->m_nM = (int)d.m;
    e->m_nN = (int)d.n;
    e->m_nFlags = d.flags;
    m_listEntity.AddTail(e);
    m_bPolylineOpen = 1;
    m_listVertex.RemoveAll();
}

void CDxfAdapter::addVertex(const DL_VertexData& d)
{
    if (!m_bPolylineOpen) return;
    CPoint p;
    Scale(d.x, p.x);
    Scale(d.y, p.y);
    m_listVertex.AddTail(p);
}

void CDxfAdapter::addSpline(const DL_SplineData& d)
{
    EndOpenEntity();
    auto* e = new CDxfSpline;
    e->m_nDegree = (int)std::min(d.degree, 1000000u);
    e->m_nKnots = (int)std::min(d.nKnots, 1000000u);
    e->m_nCtrl = (int)std::min(d.nControl, 1000000u);
    e->m_nFlags = d.flags;
    e->m_bClosed = d.flags == 1 ? 1 : 0;
    m_listEntity.AddTail(e);
    m_bSplineOpen = 1;
    m_listCtrl.RemoveAll();
    m_listFit.RemoveAll();
    m_listKnot.RemoveAll();
}

void CDxfAdapter::addControlPoint(const DL_ControlPointData& d)
{
    if (!m_bSplineOpen) return;
    CPoint p;
    Scale(d.x, p.x);
    Scale(d.y, p.y);
    m_listCtrl.AddTail(p);
}

void CDxfAdapter::addFitPoint(const DL_FitPointData& d)
{
    if (!m_bSplineOpen) return;
    CPoint p;
    Scale(d.x, p.x);
    Scale(d.y, p.y);
    m_listFit.AddTail(p);
}

void CDxfAdapter::addKnot(const DL_KnotData& d)
{
    if (m_bSplineOpen) m_listKnot.AddTail(d.k);
}

void CDxfAdapter::EndOpenEntity()
{
    if (m_bPolylineOpen) {
        if (auto* e = dynamic_cast<CDxfPolyline*>(m_listEntity.GetTail())) e->m_listPoint.AddTail(&m_listVertex);
        m_listVertex.RemoveAll();
        m_bPolylineOpen = 0;
    }
    if (m_bSplineOpen) {
        if (auto* e = dynamic_cast<CDxfSpline*>(m_listEntity.GetTail())) {
            e->m_listCtrl.AddTail(&m_listCtrl);
            e->m_listFit.AddTail(&m_listFit);
            e->m_listKnot.AddTail(&m_listKnot);
        }
        m_listCtrl.RemoveAll();
        m_listFit.RemoveAll();
        m_listKnot.RemoveAll();
        m_bSplineOpen = 0;
    }
}

void CDxfAdapter::endEntity() { EndOpenEntity(); }

// An old-style polyline ends with its sequence end, after its vertices.
void CDxfAdapter::endSequence() { EndOpenEntity(); }

namespace {

std::string StripLine(const char* b, const char* e)
{
    while (b < e && (unsigned char)*b <= ' ') ++b;
    while (e > b && (unsigned char)e[-1] <= ' ') --e;
    return std::string(b, e);
}

// A group code is a whole number on a line of its own.
bool IsGroupCode(const std::string& code)
{
    size_t i = (!code.empty() && (code[0] == '-' || code[0] == '+')) ? 1 : 0;
    if (i >= code.size() || code.size() - i > 9) return false;
    for (; i < code.size(); ++i)
        if (code[i] < '0' || code[i] > '9') return false;
    return true;
}

// The text's group structure is checked before dxflib sees it. Its reader takes lines of fewer
// than DL_DXF_MAXLINE characters, a carriage return before the line feed counted: a longer one
// stops its stream short of the end, and its group
// loop, which ends only at the end of the text, would then run for ever. Before the end marker
// every group starts with a whole-number code, and the end marker must come: a drawing cut
// short would otherwise open as part of itself. The counts that size the parser's arrays
// (vertices, knots, control and fit points, leader vertices, hatch loops and edges) must fit
// the number of groups the text holds.
bool GroupsFitTheReader(const char* data, size_t size)
{
    std::vector<std::string> lines;
    const char* end = data + size;
    for (const char* p = data; p < end;) {
        const char* q = static_cast<const char*>(std::memchr(p, '\n', (size_t)(end - p)));
        if (!q) q = end;
        if (q - p >= DL_DXF_MAXLINE) return false;
        lines.push_back(StripLine(p, q));
        p = q + 1;
    }
    const long long groups = (long long)lines.size() / 2;
    std::string entity;
    bool ended = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& code = lines[i];
        const std::string& value = lines[i + 1];
        if (!ended && !IsGroupCode(code)) return false;
        // The code as dxflib takes it (what follows the end marker is still read).
        const long c = std::strtol(code.c_str(), nullptr, 10);
        if (c == 0) {
            entity = value;
            if (value == "EOF") ended = true;
            continue;
        }
        const bool sizing = (entity == "LWPOLYLINE" && c == 90) ||
                            (entity == "SPLINE" && (c == 72 || c == 73 || c == 74)) ||
                            (entity == "LEADER" && c == 76) || (entity == "HATCH" && (c == 91 || c == 93));
        if (!sizing) continue;
        const long long n = std::strtoll(value.c_str(), nullptr, 10);
        if (n > groups || n < -groups) return false;
    }
    return ended;
}

}  // namespace

int CDxfAdapter::ReadBytes(const char* data, size_t size)
{
    try {
        if (!GroupsFitTheReader(data, size)) return 0;
        CNumericLocaleC c;
        std::istringstream in(std::string(data, size));
        DL_Dxf dxf;
        if (!dxf.in(in, this)) return 0;
        EndOpenEntity();
    } catch (CException* e) {
        e->Delete();
        return 0;
    } catch (...) {
        return 0;
    }
    return m_bBad ? 0 : 1;
}

// ---- Outlines and preview ------------------------------------------------------------------------

namespace {

// The outline of one entity. refit: the import's curve fitting; without it the preview's points.
int MakeOutline(CDxfEntity* entity, int refit, int autoCurve, CList<CTPoint, CTPoint>& out, int& closed)
{
    out.RemoveAll();
    closed = 0;
    switch (entity->m_nKind) {
    case 101:
        return static_cast<CDxfLine*>(entity)->GetPoints(out);
    case 103: {
        auto* e = static_cast<CDxfPolyline*>(entity);
        if (!e->GetPoints(out)) return 0;
        if (refit) closed = e->m_nFlags == 1 ? 1 : g_IsCurvelistClose(out);
        else closed = e->m_nFlags != 0;
        return 1;
    }
    case 105: {
        auto* e = static_cast<CDxfSpline*>(entity);
        int sampled = 0;
        CList<CTPoint, CTPoint> pts;
        if (!e->GetPoints(pts, &sampled)) return 0;
        if (refit && sampled && !pts.IsEmpty()) g_IdCurveCtrlPoint(pts, out, autoCurve, 0);
        else out.AddTail(&pts);
        if (refit) closed = e->m_bClosed ? 1 : g_IsCurvelistClose(out);
        else closed = e->m_bClosed;
        return 1;
    }
    case 108: {
        auto* e = static_cast<CDxfArc*>(entity);
        return refit ? e->GetBezier(out) : e->GetPolyline(out);
    }
    case 109: {
        auto* e = static_cast<CDxfCircle*>(entity);
        closed = 1;
        return refit ? e->GetBezier(out) : e->GetPolyline(out);
    }
    case 110: {
        auto* e = static_cast<CDxfEllipse*>(entity);
        closed = e->m_bFull;
        if (!refit) return e->GetPoints(out);
        CList<CTPoint, CTPoint> pts;
        if (!e->GetPoints(pts)) return 0;
        if (!pts.IsEmpty()) g_IdCurveCtrlPoint(pts, out, autoCurve, e->m_bFull);
        return 1;
    }
    default:
        return 1;
    }
}

}  // namespace

int g_MakeDxfOutlines(CDxfAdapter& adapter, int autoCurve, std::vector<DXF_OUTLINE>& out)
{
    out.clear();
    try {
        for (POSITION p = adapter.m_listEntity.GetHeadPosition(); p;) {
            DXF_OUTLINE o;
            if (!MakeOutline(adapter.m_listEntity.GetNext(p), 1, autoCurve, o.points, o.closed)) return 0;
            if (!o.points.IsEmpty()) out.push_back(o);
        }
    } catch (CException* e) {
        e->Delete();
        out.clear();
        return 0;
    } catch (const std::bad_alloc&) {
        out.clear();
        return 0;
    }
    return 1;
}

void CDxfAdapter::DrawPointList(CDC* dc, CList<CTPoint, CTPoint>& pts, int closed)
{
    if (pts.IsEmpty()) return;
    POSITION p = pts.GetHeadPosition();
    const CTPoint first = pts.GetNext(p);
    dc->MoveTo(first.x, first.y);
    while (p) {
        const CTPoint& q = pts.GetNext(p);
        dc->LineTo(q.x, q.y);
    }
    if (closed) dc->LineTo(first.x, first.y);
}

CBitmap* CDxfAdapter::CreatePreviewBitmap(CDC* dc, CRect rect)
{
    std::vector<DXF_OUTLINE> outlines;
    CRect frame(0, 0, 0, 0);
    bool any = false;
    try {
        for (POSITION p = m_listEntity.GetHeadPosition(); p;) {
            DXF_OUTLINE o;
            if (!MakeOutline(m_listEntity.GetNext(p), 0, 0, o.points, o.closed)) return nullptr;
            if (o.points.IsEmpty()) continue;
            const CRect r = g_GetListBoundRect(o.points);
            if (!any) frame = r;
            else frame.UnionRect(frame, r);
            any = true;
            outlines.push_back(o);
        }
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    const int width = rect.Width(), height = rect.Height();
    if (width <= 2 || height <= 2) return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    CDC mem;
    if (!bitmap->CreateCompatibleBitmap(dc, width, height) || !mem.CreateCompatibleDC(dc)) return nullptr;
    CBitmap* oldBitmap = mem.SelectObject(bitmap.get());
    mem.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = mem.SelectObject(&pen);
    for (DXF_OUTLINE& o : outlines) {
        g_FitCTPointsToBox(width - 2, height - 2, frame, o.points);
        DrawPointList(&mem, o.points, o.closed);
    }
    mem.SelectObject(oldPen);
    mem.SelectObject(oldBitmap);
    mem.DeleteDC();
    return bitmap.release();
}

// ---- Writer --------------------------------------------------------------------------------------

namespace {

void WriteFrame(DL_Dxf& dxf, DL_WriterA& dw, CNrvStyle* style)
{
    dxf.writeHeader(dw);
    dw.sectionEnd();

    dw.sectionTables();
    dxf.writeVPort(dw);

    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();

    dw.tableLayers(3);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 250, 100, "CONTINUOUS", 1.0));
    dxf.writeLayer(dw, DL_LayerData("mainlayer", 0), DL_Attributes("", 1, 100, "CONTINUOUS", 1.0));
    dxf.writeLayer(dw, DL_LayerData("anotherlayer", 0), DL_Attributes("", 250, 100, "CONTINUOUS", 1.0));
    dw.tableEnd();

    dw.tableStyle(1);
    DL_StyleData standard("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", "");
    dxf.writeStyle(dw, standard);
    dw.tableEnd();

    dxf.writeView(dw);
    dxf.writeUcs(dw);

    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();

    dxf.writeDimStyle(dw, 1.0, 1.0, 1.0, 1.0, 1.0);

    dxf.writeBlockRecord(dw);
    dxf.writeBlockRecord(dw, "myblock1");
    dxf.writeBlockRecord(dw, "myblock2");
    dw.tableEnd();
    dw.sectionEnd();

    dw.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0", "myblock1", "myblock2"}) {
        dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, name);
    }
    dw.sectionEnd();

    dw.sectionEntities();
    style->WriteVectorObjectsDxf(&dxf, &dw);
    dw.sectionEnd();

    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfEOF();
}

}  // namespace

int g_WriteDxfDrawing(CNrvStyle* style, std::string& out)
{
    out.clear();
    if (!style) return 0;
    // dxflib writes only to a named file: a private folder of our own holds it.
    QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    const std::string path = dir.filePath(QStringLiteral("drawing.dxf")).toStdString();
    try {
        CNumericLocaleC c;
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
        if (!dw) return 0;
        WriteFrame(dxf, *dw, style);
        dw->close();
        if (dw->openFailed()) return 0;
    } catch (...) {
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() || out.empty() ? 0 : 1;
}
