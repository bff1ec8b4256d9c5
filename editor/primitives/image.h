// A picture placed in the design: pasted from the clipboard or imported from a picture file.
// It keeps the pixels as they came in (the working picture) and the picture as shown (the
// display picture), rendered again from the working picture whenever its four corners change,
// so repeated transforms never resample a resampled picture. It has no stitches.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QImage>

#include "afxgdi.h"
#include "afxcoll.h"
#include "common/records.h"
#include "primitives/nrvprimitive.h"

class CNrvPImage : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPImage)
public:
    static constexpr int TYPE_CODE = 27;

    // A pasted bitmap, at 96 pixels per inch; a bitmap of no size gives an empty object.
    CNrvPImage(CNrvStyle* owner, HBITMAP hBitmap);
    // An empty object, filled afterwards by Serialize or CopyFrom.
    CNrvPImage();
    ~CNrvPImage() override;

    // A picture file at its stored resolution; an empty object when the file cannot be read.
    CNrvPImage(CNrvStyle* owner, const CString& path);
    static CNrvPImage* ConstructFromFile(CNrvStyle* owner, const CString& path)
    {
        return new CNrvPImage(owner, path);
    }

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    // Attributes, resolutions, both pictures and the corners; the cut outline and flags stay.
    CNrvPImage* CopyFrom(CNrvPImage* src);

    void RecalcBounds() override;
    int HitTestPoint(DRAW_PARA* dp) override;
    int HitTestPolyline(CList<CTPoint, CTPoint>& lasso) override;
    int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso) override;

    void DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                              const RECT& rc) override;
    void DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2) override;
    void Move(int dx, int dy) override;
    void RotateAboutPoint(CTPoint centre, double angle) override;
    void ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate) override;
    void SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate) override;
    void MirrorAboutCentre(const RECT& rc, int kind, int regenerate) override;
    void MirrorAboutLine(CPoint a, CPoint b, int regenerate) override;

    // Applies the brightness and contrast of the image values to both pictures' pixels.
    void GenerateStitches() override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget) override;
    void DrawSelected(DRAW_PARA* dp) override;

    // The display picture made again from the working picture and the corners.
    void RenderDisplayPicture();
    // Sets both resolutions from the loaded picture and the file's stored values.
    void GetPictureResolution(const CString& path);
    // The display-picture colour under a design point; 0 outside the picture.
    COLORREF GetColorAt(int x, int y);

    // A picture as int32 n and n bytes of JPEG data.
    static void WritePicture(CArchive& ar, const QImage* picture);
    // Null when the data do not decode; n beyond the archive is a format error.
    static std::unique_ptr<QImage> ReadPicture(CArchive& ar);

    // Crops the picture to the part of its bounds inside rc, pixels copied one to one at the
    // context's zoom; the outline becomes the upright cropped rectangle. A crop without area
    // leaves the object as it was.
    void CropToRect(DRAW_PARA* dp, const RECT& rc);
    // Writes the picture as shown, over white, in the file type of the path's extension.
    // 1 only when the whole file was written; 0 leaves any old file untouched.
    int SaveToFile(const CString& path);
    // One row record per grid row of the bounds, samples at the cells' upper-left corners whose
    // colour is in the list. The caller owns the records.
    void SampleColorGrid(CTypedPtrList<CObList, CImagelineData*>& rows, int stepX, int stepY,
                         CList<COLORREF, COLORREF>& colors);

    // Photo stitch: four new running-stitch paths (CComplexline, yellow, magenta, cyan, black)
    // appended to out, rows a design units apart; darker ink zigzags more in its cells. The
    // caller owns the records. A spacing of 0 or less makes nothing.
    void MakePhotoStitchLines(int a, CObList& out);
    // The cut outline flattened and intersected with the bounds; empty without a cut.
    void GetCutRegion(CList<CTPoint, CTPoint>& out);
    void MakeYellowLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out);
    void MakeMagentaLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out);
    // The region already turned into the ink's frame.
    void MakeCyanLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out);
    void MakeBlackLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out);
    // Crossings of the row start-end (lengthened 100 units each way) with the region's edges,
    // ordered along the row; answers their number.
    int ClipLineToRegion(CTPoint start, CTPoint end, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out);

    void SetCutOutline(const CList<CTPoint, CTPoint>& pts);
    void SetCutEnabled(int b) { m_bCutLine = b; }
    void SetPlainLightBlack(int b) { m_bPlainLightBlack = b; }

    const QImage* GetDisplayPicture() const { return m_pBitmap.get(); }
    const QImage* GetWorkingPicture() const { return m_pSrcBitmap.get(); }
    CList<CTPoint, CTPoint>& GetOutline() { return m_lstOutline; }
    CList<CTPoint, CTPoint>& GetCutOutline() { return m_lstCutLine; }
    int IsCutEnabled() const { return m_bCutLine; }
    int IsPlainLightBlack() const { return m_bPlainLightBlack; }
    float GetDpiX() const { return m_fDpiX; }
    float GetDpiY() const { return m_fDpiY; }

protected:
    // Places a loaded picture: both pictures become ARGB copies of it, centred on the design origin.
    void PlacePicture(const QImage& loaded);
    // Resolution of a loaded picture and its file (both set on the picture too).
    void TakeResolution(QImage& loaded, const CString& path);
    enum Ink { INK_CYAN = 0, INK_MAGENTA = 1, INK_YELLOW = 2, INK_BLACK = 3 };
    // One row's stitches in the ink's frame; a is the spacing, s the last piece's step.
    void FillRow(Ink ink, int a, int row, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& rowPts,
                 CList<CTPoint, CTPoint>& out, double& s, CTPoint centre, double angle);
    // Cells along the piece A-B; the row's last point (equal to A) is not repeated.
    void FillCells(Ink ink, int a, CTPoint A, CTPoint B, CList<CTPoint, CTPoint>& out, double& s, CTPoint centre,
                   double angle);
    // Rows in the ink's frame filled and joined into one path.
    void FillAndJoinRows(Ink ink, int a, std::vector<std::pair<CTPoint, CTPoint>>& rows,
                         CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& path, CTPoint centre,
                         double angle);
    void MakeTurnedLines(Ink ink, int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out);
    // Design point to display-picture pixel.
    QPoint DesignToPixel(int x, int y) const;

    std::unique_ptr<QImage> m_pBitmap;     // display picture
    std::unique_ptr<QImage> m_pSrcBitmap;  // working picture
    CList<CTPoint, CTPoint> m_lstOutline;  // upper-left, upper-right, lower-right, lower-left
    float m_fDpiX = 0.0f;
    float m_fDpiY = 0.0f;
    CList<CTPoint, CTPoint> m_lstCutLine;
    int m_bCutLine = 0;
    int m_bPlainLightBlack = 0;
    // The display picture over the work-view background, kept between draws.
    QImage m_composed;
    qint64 m_nComposedKey = 0;
    COLORREF m_clrComposedBk = 0;

    static constexpr int VERSION = 1;
};
