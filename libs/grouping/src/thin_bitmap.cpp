// Region rendering and thinning: the region drawn into a bitmap, thinned to a skeleton, its branch
// points merged and both handed back in library units.
#include "thin_bitmap.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "afxgdi.h"
#include "engine.h"

namespace cambrin {

namespace {

// 1 where a black pixel with that neighbourhood (white neighbours' weights) is deleted.
constexpr BYTE kDeletion[256] = {
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  //
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  //
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0,  //
    1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0,  //
};

// The ring of neighbours: row and column offsets.
constexpr int kRing[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

void PutWord(std::vector<BYTE>& b, unsigned v) {
    b.push_back((BYTE)v);
    b.push_back((BYTE)(v >> 8));
}
void PutDword(std::vector<BYTE>& b, unsigned v) {
    for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i)));
}

// The flattened outlines as pixel polygons on the canvas whose corner is (left, top).
std::vector<std::vector<POINT>> PixelPolygons(CList<SUNKENLINE*, SUNKENLINE*>& outlines, int left, int top) {
    std::vector<std::vector<POINT>> polygons;
    for (POSITION p = outlines.GetHeadPosition(); p;) {
        const SUNKENLINE* o = outlines.GetNext(p);
        DPointList flat;
        g_CurveListToPolyline(flat, o->m_listPoint, 1);
        std::vector<POINT> poly;
        for (POSITION q = flat.GetHeadPosition(); q;) {
            const dPOINT& d = flat.GetNext(q);
            poly.push_back(POINT{g_RoundHalfAway(d.x - left + 2), g_RoundHalfAway(d.y - top + 2)});
        }
        if (!poly.empty()) polygons.push_back(std::move(poly));
    }
    return polygons;
}

// The folder for inspection pictures, when the environment names one that exists.
std::string InspectionFolder() {
    const char* dir = std::getenv("CAMBRIN_INSPECT_DIR");
    if (!dir || !*dir) return {};
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? std::string(dir) : std::string();
}

// The thinned picture with the outlines drawn over it in red, written whole or not at all.
void WriteInspection(const CThinBitmap& bitmap, const std::vector<std::vector<POINT>>& polygons, int number,
                     const std::string& folder) {
    CThinBitmap copy = bitmap;
    QImage image(copy.Width(), copy.Height(), QImage::Format_RGB32);
    for (int row = 0; row < copy.Height(); ++row) {
        const BYTE* src = copy.Row(row);
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(copy.Height() - 1 - row));
        for (int x = 0; x < copy.Width(); ++x) dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    }
    {
        CDC dc;
        if (!dc.AttachImage(&image)) return;
        CPen red;
        red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* old = dc.SelectObject(&red);
        for (const auto& poly : polygons) {
            dc.MoveTo(poly[0].x, poly[0].y);
            for (const POINT& pt : poly) dc.LineTo(pt.x, pt.y);
            dc.LineTo(poly[0].x, poly[0].y);
        }
        dc.SelectObject(old);
    }
    for (int row = 0; row < copy.Height(); ++row) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(copy.Height() - 1 - row));
        for (int x = 0; x < copy.Width(); ++x) copy.SetPixel(x, row, (BYTE)qBlue(src[x]), (BYTE)qGreen(src[x]), (BYTE)qRed(src[x]));
    }
    const std::vector<BYTE> bytes = g_BitmapFileBytes(copy);
    const CString path = CString::FromUtf8(folder + "/" + std::to_string(number) + ".bmp");
    CAtomicFile file;
    if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return;
    try {
        file.Write(bytes.data(), (UINT)bytes.size());
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
    }
}

}  // namespace

bool CThinBitmap::Create(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = ((24 * width + 31) / 32) * 4;
    m_bits.assign((size_t)m_nStride * (size_t)height, 255);
    m_bBinarized = false;
    m_listJunction.RemoveAll();
    m_listSkeleton.RemoveAll();
    return true;
}

int CThinBitmap::GetPixel(int column, int row) const {
    if (row < 0 || column < 0 || row >= m_nHeight || column >= m_nWidth) return 0xFFFFFF;
    const BYTE* p = Row(row) + 3 * column;
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

void CThinBitmap::SetPixel(int column, int row, BYTE b, BYTE g, BYTE r) {
    BYTE* p = Row(row) + 3 * column;
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

bool CThinBitmap::IsBlack(int column, int row) const {
    return row >= 0 && column >= 0 && row < m_nHeight && column < m_nWidth && GetPixel(column, row) == 0;
}

bool CThinBitmap::ThinBlack(int column, int row) const { return Row(row)[3 * column + 2] == 0; }

void CThinBitmap::Binarize() {
    for (int row = 0; row < m_nHeight; ++row) {
        for (int x = 0; x < m_nWidth; ++x) {
            BYTE* p = Row(row) + 3 * x;
            const int lum = (int)(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0] + 0.5);
            const BYTE v = lum >= 128 ? 255 : 0;
            p[0] = p[1] = p[2] = v;
        }
    }
    m_bBinarized = true;
}

int CThinBitmap::Neighbourhood(int column, int row) const {
    const int weights[3][3] = {{1, 2, 4}, {8, 0, 16}, {32, 64, 128}};
    int index = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr || dc) && !ThinBlack(column + dc, row + dr)) index += weights[dr + 1][dc + 1];
    return index;
}

// A pass tests a black pixel only at the end of its run along the pass, and the answer depends
// only on its eight neighbours; a pixel kept once is kept again until a neighbour goes. So each
// pass works through the run ends whose neighbourhood changed since their last test, line by line
// in the scan's order: the same deletions in the same order as a scan of every pixel, at a cost
// that follows the deletions instead of the picture's size times the sweeps.
void CThinBitmap::Thin() {
    if (!m_bBinarized) Binarize();
    const int w = m_nWidth, h = m_nHeight;
    // Per pass (0 along rows, 1 along columns): pending positions per line, a flag per line that
    // has any, and a flag per pixel that is pending.
    std::vector<std::vector<int>> pending[2] = {std::vector<std::vector<int>>((size_t)h),
                                                std::vector<std::vector<int>>((size_t)w)};
    std::vector<char> activeLine[2] = {std::vector<char>((size_t)h, 0), std::vector<char>((size_t)w, 0)};
    std::vector<unsigned char> queued((size_t)w * (size_t)h, 0);  // bit 1: rows pass, bit 2: columns pass
    auto queue = [&](int dir, int x, int row) {
        unsigned char& q = queued[(size_t)row * (size_t)w + (size_t)x];
        if (q & (1 << dir)) return;
        q |= (unsigned char)(1 << dir);
        const int line = dir == 0 ? row : x;
        pending[dir][(size_t)line].push_back(dir == 0 ? x : row);
        activeLine[dir][(size_t)line] = 1;
    };
    // A black pixel is pending in a pass only while it ends its run along that pass; one inside a
    // run becomes an end only when a neighbour along the pass goes, which touches it again.
    auto touch = [&](int x, int row) {
        if (x < 1 || row < 1 || x > w - 2 || row > h - 2) return;  // the frame is never tested
        if (!ThinBlack(x - 1, row) || !ThinBlack(x + 1, row)) queue(0, x, row);
        if (!ThinBlack(x, row - 1) || !ThinBlack(x, row + 1)) queue(1, x, row);
    };
    for (int row = 1; row <= h - 2; ++row)
        for (int x = 1; x <= w - 2; ++x)
            if (ThinBlack(x, row)) touch(x, row);
    std::vector<int> todo;
    auto pass = [&](int dir) {
        const int lineCount = dir == 0 ? h : w;
        bool deleted = false;
        for (int line = 1; line <= lineCount - 2; ++line) {
            if (!activeLine[dir][(size_t)line]) continue;
            activeLine[dir][(size_t)line] = 0;
            todo.swap(pending[dir][(size_t)line]);
            pending[dir][(size_t)line].clear();
            std::sort(todo.begin(), todo.end());
            int skip = -1;
            for (int v : todo) {
                const int x = dir == 0 ? v : line, row = dir == 0 ? line : v;
                queued[(size_t)row * (size_t)w + (size_t)x] &= (unsigned char)~(1 << dir);
                if (v == skip) {  // left for the next sweep, still to be tested
                    queue(dir, x, row);
                    continue;
                }
                if (!ThinBlack(x, row)) continue;
                const bool end = dir == 0 ? !ThinBlack(x - 1, row) || !ThinBlack(x + 1, row)
                                          : !ThinBlack(x, row - 1) || !ThinBlack(x, row + 1);
                if (!end || !kDeletion[Neighbourhood(x, row)]) continue;
                SetPixel(x, row, 255, 255, 255);
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if ((dr || dc) && ThinBlack(x + dc, row + dr)) touch(x + dc, row + dr);
                deleted = true;
                skip = v + 1;  // the next pixel of the pass is left for the next sweep
            }
        }
        return deleted;
    };
    bool again = true;
    while (again) {
        again = pass(0);
        again |= pass(1);
    }
}

BYTE CThinBitmap::CountBranches(int row, int column, SKELETON_NEIGHBOUR* neighbours) {
    for (int k = 0; k < 8; ++k) {
        neighbours[k].row = row + kRing[k][0];
        neighbours[k].column = column + kRing[k][1];
        neighbours[k].counted = 0;
    }
    if (!IsBlack(column, row)) return 0;
    BYTE count = 0;
    for (int k = 0; k < 8; ++k) {
        if (!IsBlack(neighbours[k].column, neighbours[k].row)) continue;
        if (k > 0 && neighbours[k - 1].counted) continue;
        neighbours[k].counted = 1;
        ++count;
    }
    return count;
}

bool CThinBitmap::IsAdjacentBlack(int row1, int column1, int row2, int column2) const {
    if (row1 == row2 && column1 == column2) return false;
    if (std::abs(row1 - row2) > 1 || std::abs(column1 - column2) > 1) return false;
    return IsBlack(column1, row1) && IsBlack(column2, row2);
}

void CThinBitmap::CollectSkeleton() {
    m_listJunction.RemoveAll();
    for (int row = 1; row <= m_nHeight - 2; ++row) {
        for (int x = 1; x <= m_nWidth - 2; ++x) {
            SKELETON s;
            s.count = CountBranches(row, x, s.neighbours);
            s.row = row;
            s.column = x;
            if (s.count >= 3) m_listJunction.AddTail(s);
            if (s.count >= 1) m_listSkeleton.AddTail(s);
        }
    }
}

// A junction removes a later or earlier one that touches it, or touches one of its neighbour
// positions, when its count is at least the other's; the walk restarts from the head after every
// removal. Whether a pair qualifies never changes while junctions go, so a junction that removed
// nothing on its turn never will: each junction is taken once, in list order, and its partners
// (all within two pixels) are found through a table of positions.
void CThinBitmap::MergeJunctions() {
    std::vector<SKELETON> js;
    for (POSITION p = m_listJunction.GetHeadPosition(); p;) js.push_back(m_listJunction.GetNext(p));
    std::map<std::pair<int, int>, size_t> at;
    for (size_t i = 0; i < js.size(); ++i) at.emplace(std::make_pair(js[i].row, js[i].column), i);
    std::vector<bool> removed(js.size(), false);
    size_t left = js.size();
    std::vector<size_t> near;
    for (size_t q = 0; q < js.size(); ++q) {
        if (removed[q]) continue;
        const SKELETON& jq = js[q];
        near.clear();
        for (int dr = -2; dr <= 2; ++dr)
            for (int dc = -2; dc <= 2; ++dc) {
                const auto found = at.find({jq.row + dr, jq.column + dc});
                if (found != at.end() && found->second != q) near.push_back(found->second);
            }
        std::sort(near.begin(), near.end());
        for (size_t r : near) {
            if (removed[r] || left < 2) continue;
            const SKELETON& jr = js[r];
            bool close = IsAdjacentBlack(jq.row, jq.column, jr.row, jr.column);
            for (int k = 0; k < 8 && !close; ++k)
                close = IsAdjacentBlack(jq.row, jq.column, jr.neighbours[k].row, jr.neighbours[k].column);
            if (close && jq.count >= jr.count) {
                removed[r] = true;
                --left;
            }
        }
    }
    m_listJunction.RemoveAll();
    for (size_t i = 0; i < js.size(); ++i) {
        if (removed[i]) continue;
        m_listJunction.AddTail(js[i]);
        SetPixel(js[i].column, js[i].row, 0, 0, 255);
    }
}

std::vector<BYTE> g_BitmapFileBytes(const CThinBitmap& bitmap) {
    const unsigned image = (unsigned)bitmap.Bits().size();
    std::vector<BYTE> b;
    b.reserve(54 + image);
    PutWord(b, 0x4D42);
    PutDword(b, image + 54);
    PutWord(b, 0);
    PutWord(b, 0);
    PutDword(b, 54);
    PutDword(b, 40);
    PutDword(b, (unsigned)bitmap.Width());
    PutDword(b, (unsigned)bitmap.Height());
    PutWord(b, 1);
    PutWord(b, 24);
    PutDword(b, 0);  // no compression
    PutDword(b, image);
    for (int i = 0; i < 4; ++i) PutDword(b, 0);
    b.insert(b.end(), bitmap.Bits().begin(), bitmap.Bits().end());
    return b;
}

void CComplexToTwain::RenderSkeleton(CDC*, CList<SUNKENLINE*, SUNKENLINE*>& outlines,
                                     CList<SKELETONPOINT*, SKELETONPOINT*>& junctions, DPointList& skeleton) {
    junctions.RemoveAll();
    skeleton.RemoveAll();
    CRect canvas(0, 0, 0, 0);
    for (POSITION p = outlines.GetHeadPosition(); p;) {
        const SUNKENLINE* o = outlines.GetNext(p);
        for (POSITION q = o->m_listPoint.GetHeadPosition(); q;) {
            const dPOINT& d = o->m_listPoint.GetNext(q);
            if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
        }
        canvas.UnionRect(&canvas, &o->m_rcBound);
    }
    // Sides past the limit give nothing, before anything is allocated.
    const long long width = (long long)canvas.right - canvas.left + 4, height = (long long)canvas.bottom - canvas.top + 4;
    if (width > CThinBitmap::kMaxSide || height > CThinBitmap::kMaxSide) return;
    CThinBitmap bitmap;
    if (!bitmap.Create((int)width, (int)height)) return;

    const std::vector<std::vector<POINT>> polygons = PixelPolygons(outlines, canvas.left, canvas.top);
    {
        QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        if (!polygons.empty()) {
            std::vector<POINT> points;
            std::vector<int> counts;
            for (const auto& poly : polygons) {
                points.insert(points.end(), poly.begin(), poly.end());
                counts.push_back((int)poly.size());
            }
            CDC dc;
            if (dc.AttachImage(&image)) {
                CPen pen;
                pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
                CBrush brush;
                brush.CreateSolidBrush(RGB(0, 0, 0));
                CPen* oldPen = dc.SelectObject(&pen);
                CBrush* oldBrush = dc.SelectObject(&brush);
                const int oldMode = dc.SetPolyFillMode(ALTERNATE);
                dc.PolyPolygon(points.data(), counts.data(), (int)counts.size());
                dc.SetPolyFillMode(oldMode);
                dc.SelectObject(oldBrush);
                dc.SelectObject(oldPen);
            }
        }
        // Buffer row r holds picture row height - 1 - r.
        for (int row = 0; row < bitmap.Height(); ++row) {
            const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(bitmap.Height() - 1 - row));
            for (int x = 0; x < bitmap.Width(); ++x)
                bitmap.SetPixel(x, row, (BYTE)qBlue(src[x]), (BYTE)qGreen(src[x]), (BYTE)qRed(src[x]));
        }
    }
    bitmap.Thin();
    bitmap.CollectSkeleton();
    bitmap.MergeJunctions();

    if (g_CambrinApp().m_bKeepForDraw) {
        const std::string folder = InspectionFolder();
        if (!folder.empty()) WriteInspection(bitmap, polygons, m_nRender, folder);
    }

    const int h = bitmap.Height();
    for (POSITION p = bitmap.m_listJunction.GetHeadPosition(); p;) {
        const SKELETON& s = bitmap.m_listJunction.GetNext(p);
        auto* j = new SKELETONPOINT;
        j->ptJunction = dPOINT(canvas.left + s.column - 2, canvas.top + (h - 1 - s.row) - 2);
        j->nBranch = s.count;
        try {
            junctions.AddTail(j);
        } catch (...) {
            delete j;
            throw;
        }
    }
    for (POSITION p = bitmap.m_listSkeleton.GetHeadPosition(); p;) {
        const SKELETON& s = bitmap.m_listSkeleton.GetNext(p);
        skeleton.AddTail(dPOINT(canvas.left + s.column - 2, canvas.top + (h - 1 - s.row) - 2, 0, s.count));
    }
}

}  // namespace cambrin
