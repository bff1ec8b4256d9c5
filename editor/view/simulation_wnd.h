// The stitch simulation: the whole design as textured thread ribbons in an OpenGL 3.3 window,
// moved with the keys and the wheel to check the needle path before sewing. The window keeps no
// link to the design; after SetSegments it holds GPU copies of the stitches and nothing else.
#pragma once

#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLWidget>

#include <vector>

#include "afx.h"
#include "view/sim_math.h"

class QEvent;
class QImage;

struct SimCamera {
    SimVec3 position{0.0f, 0.0f, 0.0f};
    SimVec3 front{0.0f, 0.0f, -1.0f};
    SimVec3 up;
    SimVec3 right;
    SimVec3 worldUp{0.0f, 1.0f, 0.0f};
    float yaw = -90.0f;
    float pitch = 0.0f;
    float movementSpeed = 2.5f;
    float mouseSensitivity = 0.1f;
    float zoom = 45.0f;  // field of view in degrees

    SimCamera()
    {
        right = SimNormalize(SimCross(front, worldUp));
        up = SimNormalize(SimCross(right, front));
    }
};

#pragma pack(push, 1)
struct SimVertex {
    float pos[3];
    float rope[2];   // rope texture coordinate
    float shade[2];  // shading texture coordinate
};
struct SimTriangle {
    SimVertex v[3];
};
#pragma pack(pop)
static_assert(sizeof(SimVertex) == 28 && sizeof(SimTriangle) == 84, "the vertex buffer layout is fixed");

// One segment: its points in point space and, once built, its ribbons and GL names.
struct SimMesh {
    float color[3] = {0.0f, 0.0f, 0.0f};
    std::vector<SimVec3> points;
    std::vector<SimTriangle> triangles;
    unsigned vbo = 0;
    unsigned vao = 0;
    unsigned ebo = 0;
    std::vector<unsigned> indices;

    // The two triangles of each stitch, about the centre of the box; the rope texture's size keeps
    // its aspect ratio across the ribbon.
    void BuildRibbons(SimVec3 boxMin, SimVec3 boxMax, int ropeWidth, int ropeHeight);
};

// Appends the two triangles of one stitch. A stitch of no length has no direction: nothing.
void MakeStitchQuad(SimVec3 p0, SimVec3 p1, int ropeWidth, int ropeHeight, std::vector<SimTriangle>& out);

class CSimulationWnd : public QOpenGLWidget, protected QOpenGLFunctions_3_3_Core {
    Q_OBJECT
public:
    explicit CSimulationWnd(QWidget* parent = nullptr);
    ~CSimulationWnd() override;

    // Takes the CSimSegment objects of the list, deletes them and empties the list. Before the
    // first paint the GL side is built when the context comes up; later at once.
    void SetSegments(CObList& segments);
    // The host's wheel handler: one step along the view direction per notch.
    BOOL MoveByWheel(UINT flags, short delta, CPoint pt);
    // The host hands every key press here, whichever of its controls has the focus; TRUE when the
    // key moved the camera.
    BOOL PreTranslateMessage(QEvent* event);

    const SimCamera& GetCamera() const { return m_camera; }
    SimVec3 GetBoxMin() const { return m_boxMin; }
    SimVec3 GetBoxMax() const { return m_boxMax; }
    const std::vector<SimMesh>& GetMeshes() const { return m_meshes; }
    // No usable OpenGL 3.3 context: the window draws nothing and makes no GL call.
    BOOL IsFailed() const { return m_bFailed; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    bool event(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Fail(const CString& text);
    void BuildGL();
    void CompileProgram();
    unsigned LoadTexture(const QString& path, int* width, int* height);
    void UploadMesh(SimMesh& mesh);
    void DestroyMeshes();
    void FreeGL();
    void Render();
    void MoveCamera(SimVec3 delta, bool clampZ);
    const QImage& DirectionCross();

    SimCamera m_camera;
    SimVec3 m_boxMin;
    SimVec3 m_boxMax;
    int m_nRopeWidth = 0;
    int m_nRopeHeight = 0;
    unsigned m_nProgram = 0;
    unsigned m_nRopeTexture = 0;
    unsigned m_nShadeTexture = 0;
    std::vector<SimMesh> m_meshes;
    BOOL m_bReady = FALSE;    // context current-able and functions resolved
    BOOL m_bFailed = FALSE;
    BOOL m_bPending = FALSE;  // segments arrived before the context: build in initializeGL
};
