// What the closed and the open vector curve share: one outline of straight and cubic segments,
// its node editing, drawing and DXF lines. The two differ in whether the outline closes itself.
#pragma once

#include "primitives/nrvprimitive.h"

class CNrvPCurve : public CNrvPrimitive {
    DECLARE_DYNAMIC(CNrvPCurve)
public:
    ~CNrvPCurve() override;

    int GetShapeCode() const { return m_nShapeCode; }
    void SetShapeCode(int code) { m_nShapeCode = code; }
    CList<CTPoint, CTPoint>& GetOutline() { return m_listPoint; }

    void DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int DrawNodes(DRAW_PARA* dp) override;
    int BreakApart(DRAW_PARA* dp, int mode) override;
    void CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int InsertNode(DRAW_PARA* dp, int smooth) override;
    // A closed outline keeps at least three nodes, an open one two.
    int DeleteLeavesTooFewNodes() override;
    int DeleteSelectedNodes(DRAW_PARA* dp, int mode) override;
    int ChangeNodeSmoothness(DRAW_PARA* dp, int mode) override;
    int HitTestOutline(DRAW_PARA* dp) override;
    void SelectNodesInRect(DRAW_PARA* dp, const RECT& rc) override;
    int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add) override;
    int HasNodeInRect(DRAW_PARA* dp, const RECT& rc, int& out) override;
    int HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind) override;
    int HitTestPath(DRAW_PARA* dp, CTPoint pt) override;
    int HasSelectedNode() override;
    int MakeNodesSymmetric() override;
    int RoundCorners() override;
    int CanRoundCorners() override;
    int HasSelectedSmoothNode() override;
    int HasSelectedCornerNode() override;
    int HasSelectedAsymmetricNode() override;
    int CanEditSelectedNode() override;
    int NearestOutlinePoint(DRAW_PARA* dp) override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget) override;
    void DrawSelected(DRAW_PARA* dp) override;
    void WriteDxf(DL_Dxf* dxf, DL_WriterA* writer) override;

protected:
    explicit CNrvPCurve(int closed);
    CNrvPCurve(int closed, CNrvStyle* owner, int typeCode, int kind);

    // The design model still holds this curve: node operations act only then.
    int IsHeld() const;

    CList<CTPoint, CTPoint> m_listPoint;
    int m_nShapeCode = 0;
    const int m_bClosedOutline;
};
