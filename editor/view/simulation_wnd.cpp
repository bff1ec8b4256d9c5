/*
 * Turns lists of stitches into textured ribbons and draws them with OpenGL 3.3 under a camera that
 * the wheel and keys move. SetSegments consumes the caller's segments and makes one mesh of points
 * per segment, while BuildGL turns the points into triangles and uploads them. If the context does
 * not exist yet, the meshes wait behind m_bPending until initializeGL builds them. Each paint runs
 * Render and then lays the direction cross on top with a QPainter, so GL state is set again every
 * frame. m_bReady guards the GL work, and m_bFailed keeps the user from being told of a failure
 * twice.
 */
#include "view/simulation_wnd.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "afxgdi.h"
#include "afxmsgbox.h"
#include "afxpath.h"
#include "common/records.h"
#include "globals/dialog_seam.h"
#include "quorith/arrows.h"

namespace {

// The locations 0, 1 and 2 are the attribute numbers UploadMesh uses, so both places must change
// together.
const char* const kVertexSource = R"(#version 330 core
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec2 aTexCoord;
layout (location = 2) in vec2 aTex2;

out vec2 TexCoord;
out vec2 Tex2;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

void main()
{
    gl_Position = projection * view * model * vec4(aPos, 1.0);
    TexCoord = aTexCoord;
    Tex2 = aTex2;
}
)";

// Multiplying by a black thread colour would lose all the rope's relief, so black gets a grey of
// up to 0.3 instead. The exact comparison with zero works because SetSegments makes a colour byte
// of 0 exactly 0.0, while a byte of 1 becomes 1/256 and takes the other branch. The rope picture's
// alpha is passed on for the blending in Render.
const char* const kFragmentSource = R"(#version 330 core
out vec4 FragColor;

in vec2 TexCoord;
in vec2 Tex2;

uniform vec3 inColor;
uniform sampler2D texture1;
uniform sampler2D textureWb;

void main()
{
    vec4 vc = texture(texture1, TexCoord);
    vec4 wb = texture(textureWb, Tex2);
    vec3 colour;
    if (inColor == vec3(0.0, 0.0, 0.0))
        colour = vec3(0.3 * ((1.0 - wb.x) * vc.y)) + 0.7 * inColor;
    else
        colour = 1.5 * (1.0 - wb.x) * vc.y * inColor;
    FragColor = vec4(colour, vc.a);
}
)";

constexpr float kQuarterTurn = 1.5707965f;
// In mesh units, which are stitch units / 100: a ribbon is 9.6 wide whatever its stitch length.
constexpr float kHalfWidth = 4.8f;
constexpr float kSideStep = 0.25f;  // movement speed x 0.1

// The z of the point is dropped: every corner goes to the same plane, so the drawing order alone
// decides what is on top.
void SetVertex(SimVertex& v, SimVec3 p, float u, float vv, float s, float t)
{
    v.pos[0] = p.x;
    v.pos[1] = p.y;
    v.pos[2] = -1.0f;
    v.rope[0] = u;
    v.rope[1] = vv;
    v.shade[0] = s;
    v.shade[1] = t;
}

}  // namespace

// Appends two triangles for the stitch from p0 to p1, or nothing when both points coincide. The
// corners a and b lie on either side of p0, c and d on either side of p1.
void MakeStitchQuad(SimVec3 p0, SimVec3 p1, int ropeWidth, int ropeHeight, std::vector<SimTriangle>& out)
{
    const SimVec3 dir{p0.x - p1.x, p0.y - p1.y, 0.0f};
    // Two equal stitches would normalise a zero vector into NaN corners.
    if (dir.x == 0.0f && dir.y == 0.0f) return;
    const SimVec3 n = SimRotateZ(SimNormalize(dir), kQuarterTurn);
    const SimVec3 h = n * kHalfWidth;
    const SimVec3 a = p0 + h, b = p0 - h, c = p1 + h, d = p1 - h;
    const float width = SimLength2D(a - b);
    const float length = SimLength2D(a - c);
    // Without a rope picture its size is 0 by 0: keep the repeat finite.
    const float aspect = ropeWidth > 0 && ropeHeight > 0 ? (float)ropeWidth / (float)ropeHeight : 1.0f;
    // How often the rope picture repeats along the stitch. With a width of 9.6, a length of 96 and
    // a picture twice as wide as high, 96 / 9.6 / 2 gives 5 repeats, which needs the GL_REPEAT
    // wrap set in LoadTexture.
    const float m = length / width / aspect;
    SimTriangle t1, t2;
    // Both triangles run counter-clockwise seen from +z, for any stitch direction. Render culls
    // back faces, so swapping two corners would make half the ribbon vanish. The second texture
    // pair runs from 0 to 1 once over the whole stitch and does not repeat.
    SetVertex(t1.v[0], c, m, 0.0f, 1.0f, 0.0f);
    SetVertex(t1.v[1], b, 0.0f, 1.0f, 0.0f, 1.0f);
    SetVertex(t1.v[2], a, 0.0f, 0.0f, 0.0f, 0.0f);
    SetVertex(t2.v[0], b, 0.0f, 1.0f, 0.0f, 1.0f);
    SetVertex(t2.v[1], c, m, 0.0f, 1.0f, 0.0f);
    SetVertex(t2.v[2], d, m, 1.0f, 1.0f, 1.0f);
    out.push_back(t1);
    out.push_back(t2);
}

void SimMesh::BuildRibbons(SimVec3 boxMin, SimVec3 boxMax, int ropeWidth, int ropeHeight)
{
    triangles.clear();
    if (points.size() < 2) return;
    // The box passed in spans more than this mesh: subtracting one common centre keeps the
    // segments in place relative to each other.
    const SimVec3 centre{(boxMin.x + boxMax.x) / 2.0f, (boxMin.y + boxMax.y) / 2.0f, 0.0f};
    triangles.reserve((points.size() - 1) * 2);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        MakeStitchQuad(points[i] - centre, points[i + 1] - centre, ropeWidth, ropeHeight, triangles);
}

CSimulationWnd::CSimulationWnd(QWidget* parent) : QOpenGLWidget(parent)
{
    // The format has to be set before the widget makes its context; later changes would have no
    // effect on it.
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(f);
    setFocusPolicy(Qt::NoFocus);
    // A platform without OpenGL cannot compose a GL widget into its window at all (the window
    // would crash on its first flush): such a window stays out of its host, which it still ends
    // with, and the user is told at once. The offscreen platform is one of them even where it
    // makes contexts on an X display.
    QOpenGLContext probe;
    probe.setFormat(f);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !probe.create()) {
        // The host is read before setParent clears it. Without a parent Qt no longer deletes this
        // window, so the host's destroyed signal does; the connection ends by itself if the window
        // goes first.
        QWidget* host = parentWidget();
        setParent(nullptr);
        if (host) connect(host, &QObject::destroyed, this, [this] { delete this; });
        Fail(L"Bad Choose Pixel Format!");
    }
}

CSimulationWnd::~CSimulationWnd()
{
    // Must happen here, while this object is whole and its context still exists; the base
    // destructor takes the context down afterwards.
    FreeGL();
}

void CSimulationWnd::Fail(const CString& text)
{
    if (m_bFailed) return;
    // Set before the message box, so events handled while it is open already find the failure
    // recorded and do not report it again.
    m_bFailed = TRUE;
    m_bReady = FALSE;
    g_DialogSeam().MessageBox(text, MB_OK);
}

bool CSimulationWnd::event(QEvent* e)
{
    // The base class goes first because it is what makes the context on these events; only
    // afterwards does a missing one mean failure.
    const bool r = QOpenGLWidget::event(e);
    // A context that cannot be made never reaches initializeGL: the window shows, is sized and
    // still has none.
    if ((e->type() == QEvent::Show || e->type() == QEvent::Resize) && !m_bReady && !m_bFailed && isVisible() &&
        !size().isEmpty() && window()->windowHandle() && !context())
        Fail(L"Bad Choose Pixel Format!");
    return r;
}

void CSimulationWnd::initializeGL()
{
    QOpenGLContext* ctx = context();
    // The version pair compares major first: 3.2 is refused, 3.3 and 4.0 pass.
    if (!ctx || !ctx->isValid() || ctx->isOpenGLES() || ctx->format().version() < qMakePair(3, 3)) {
        Fail(L"Bad Choose Pixel Format!");
        return;
    }
    if (!initializeOpenGLFunctions()) {
        Fail(L"failed to init glew!");
        return;
    }
    m_bReady = TRUE;
    // The signal comes while the context can still be made current, the last chance to delete the
    // GL objects in it.
    connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, &CSimulationWnd::FreeGL);
    glClearDepth(1.0);
    // SetSegments ran before there was a context. It is current during initializeGL, so BuildGL
    // can be called directly.
    if (m_bPending) {
        m_bPending = FALSE;
        BuildGL();
    }
}

void CSimulationWnd::resizeGL(int w, int h)
{
    if (!m_bReady) return;
    // Qt passes logical sizes but the viewport wants device pixels: 400 x 300 at a ratio of 1.5
    // becomes 600 x 450.
    const qreal r = devicePixelRatioF();
    glViewport(0, 0, (int)(w * r), (int)(h * r));
}

// Takes over the segments: each is deleted once its points are copied, and the list comes back
// empty.
void CSimulationWnd::SetSegments(CObList& segments)
{
    // Deleting GL names needs the current context. Before initializeGL nothing has been uploaded,
    // so clearing the list is enough.
    if (m_bReady && context()) {
        makeCurrent();
        DestroyMeshes();
        doneCurrent();
    } else {
        m_meshes.clear();
    }
    for (POSITION p = segments.GetHeadPosition(); p;) {
        CSimSegment* seg = static_cast<CSimSegment*>(segments.GetNext(p));
        if (!seg) continue;
        SimMesh mesh;
        mesh.points.reserve(seg->m_listStitch.GetCount());
        for (POSITION q = seg->m_listStitch.GetHeadPosition(); q;) {
            const CStitchPos& st = seg->m_listStitch.GetNext(q);
            // Scales down by 100 and flips y, since GL's y grows upwards: the stitch (250, 400)
            // becomes (2.5, -4).
            const SimVec3 pt{st.x / 100.0f, -st.y / 100.0f, 0.0f};
            mesh.points.push_back(pt);
            SimGrowBox(m_boxMin, m_boxMax, pt);
        }
        // Red is the low byte, then green, then blue. Dividing by 256 keeps 255 just below 1, at
        // about 0.996.
        const unsigned c = (unsigned)seg->m_clrThread;
        mesh.color[0] = (c & 0xFF) / 256.0f;
        mesh.color[1] = ((c >> 8) & 0xFF) / 256.0f;
        mesh.color[2] = ((c >> 16) & 0xFF) / 256.0f;
        m_meshes.push_back(std::move(mesh));
        delete seg;
    }
    // Nothing of the caller's points at freed segments any more.
    segments.RemoveAll();

    if (m_bReady && context()) {
        makeCurrent();
        BuildGL();
        doneCurrent();
        update();
    } else if (!m_bFailed) {
        m_bPending = TRUE;
    }
    // Backs the camera off by the larger extent right of or below the origin; because y was
    // flipped, the lowest stitch is in m_boxMin.y. A box reaching x = 156 and y = -78 gives max(2,
    // 1) = 2. The update above only schedules a paint, so the next frame already uses this
    // distance.
    m_camera.position.z = std::max(std::fabs(m_boxMax.x) / 78.0f, std::fabs(m_boxMin.y) / 78.0f);
}

// Needs the context current and meshes without GL names, since UploadMesh generates new ones
// without deleting the old.
void CSimulationWnd::BuildGL()
{
    // Program and textures are made once and kept for later pictures. The rope must be loaded
    // before the ribbons are built, because its size sets their texture repeat.
    if (!m_nProgram) {
        CompileProgram();
        const QString folder = QString::fromStdString(AfxGetProgramFolder().ToUtf8()) + QStringLiteral("resources/");
        m_nRopeTexture = LoadTexture(folder + QStringLiteral("rope_col.png"), &m_nRopeWidth, &m_nRopeHeight);
        m_nShadeTexture = LoadTexture(folder + QStringLiteral("wb.png"), nullptr, nullptr);
    }
    for (SimMesh& mesh : m_meshes) {
        mesh.BuildRibbons(m_boxMin, m_boxMax, m_nRopeWidth, m_nRopeHeight);
        UploadMesh(mesh);
    }
}

namespace {

void ReportShaderErrors(QOpenGLFunctions_3_3_Core* gl, GLuint object, const char* type)
{
    GLint ok = 0;
    char log[1024];
    const bool program = std::string(type) == "PROGRAM";
    if (program)
        gl->glGetProgramiv(object, GL_LINK_STATUS, &ok);
    else
        gl->glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok) return;
    // Keeps the log a valid empty string if the driver writes nothing into it.
    log[0] = 0;
    if (program)
        gl->glGetProgramInfoLog(object, 1024, nullptr, log);
    else
        gl->glGetShaderInfoLog(object, 1024, nullptr, log);
    std::cout << (program ? "ERROR::PROGRAM_LINKING_ERROR of type: " : "ERROR::SHADER_COMPILATION_ERROR of type: ")
              << type << "\n"
              << log << "\n -- --------------------------------------------------- -- " << std::endl;
}

}  // namespace

void CSimulationWnd::CompileProgram()
{
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vs, 1, &kVertexSource, nullptr);
    glCompileShader(vs);
    ReportShaderErrors(this, vs, "VERTEX");
    const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fs, 1, &kFragmentSource, nullptr);
    glCompileShader(fs);
    ReportShaderErrors(this, fs, "FRAGMENT");
    m_nProgram = glCreateProgram();
    glAttachShader(m_nProgram, vs);
    glAttachShader(m_nProgram, fs);
    glLinkProgram(m_nProgram);
    ReportShaderErrors(this, m_nProgram, "PROGRAM");
    // Attached shaders are only marked for deletion here; they go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
}

// Returns a texture name even when the picture cannot be read. The size is then 0 by 0, which
// MakeStitchQuad treats as an aspect of 1.
unsigned CSimulationWnd::LoadTexture(const QString& path, int* width, int* height)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    int w = 0, h = 0, channels = 0;
    const QByteArray file = path.toUtf8();
    unsigned char* pixels = stbi_load(file.constData(), &w, &h, &channels, 0);
    if (pixels) {
        GLenum format = GL_RGBA;
        switch (channels) {
        case 1: format = GL_RED; break;
        case 2: format = GL_RG; break;
        case 3: format = GL_RGB; break;
        default: format = GL_RGBA; break;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        // Rows of 1, 2 or 3 channels are rarely a multiple of 4 bytes long.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (channels == 2) {
            // Grey and alpha: the grey in red, green and blue.
            const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        // The minifying filter below reads mipmaps; without them the texture would be incomplete
        // and sample as black.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        stbi_image_free(pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (width) *width = w;
    if (height) *height = h;
    return name;
}

// Corners are not shared: each stitch has 6 vertices and the indices simply count 0, 1, 2 and so
// on.
void CSimulationWnd::UploadMesh(SimMesh& mesh)
{
    const size_t count = mesh.triangles.size() * 3;
    mesh.indices.resize(count);
    for (size_t i = 0; i < count; ++i) mesh.indices[i] = (unsigned)i;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(mesh.triangles.size() * sizeof(SimTriangle)), mesh.triangles.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(count * sizeof(unsigned)), mesh.indices.data(), GL_STATIC_DRAW);
    // The offsets follow SimVertex: three position floats take 12 bytes, the two rope floats after
    // them end at 20, where the shade pair starts. A change to the struct must be repeated here.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SimVertex), (void*)0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SimVertex), (void*)12);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SimVertex), (void*)20);
    glEnableVertexAttribArray(2);
    // The vertex array remembers the element buffer bound to it, so it is released without
    // unbinding that buffer first.
    glBindVertexArray(0);
}

// With the context current.
void CSimulationWnd::DestroyMeshes()
{
    for (SimMesh& mesh : m_meshes) {
        if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
        if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
        if (mesh.ebo) glDeleteBuffers(1, &mesh.ebo);
        mesh.vao = mesh.vbo = mesh.ebo = 0;
    }
    m_meshes.clear();
}

// Reached from the destructor or from the dying context, whichever comes first; m_bReady then
// turns the other call into a no-op. The names go back to 0 so that BuildGL would make them again.
void CSimulationWnd::FreeGL()
{
    if (!m_bReady || !context()) return;
    makeCurrent();
    DestroyMeshes();
    if (m_nProgram) glDeleteProgram(m_nProgram);
    if (m_nRopeTexture) glDeleteTextures(1, &m_nRopeTexture);
    if (m_nShadeTexture) glDeleteTextures(1, &m_nShadeTexture);
    m_nProgram = m_nRopeTexture = m_nShadeTexture = 0;
    doneCurrent();
    disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CSimulationWnd::FreeGL);
    m_bReady = FALSE;
}

void CSimulationWnd::Render()
{
    const float aspect = height() > 0 ? (float)width() / (float)height() : 1.0f;
    // The direction cross's painter of the last frame may have left these on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Comes after the clear, so a window without a picture still shows the plain grey background.
    if (!m_nProgram) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    // No depth test: every ribbon lies at z = -1, so segment order decides what covers what.
    glDisable(GL_DEPTH_TEST);

    // The camera's zoom is the vertical field of view in degrees.
    const SimMat4 projection = SimPerspective(SimRadians(m_camera.zoom), aspect, 0.1f, 100.0f);
    const SimMat4 view = SimLookAt(m_camera.position, m_camera.position + m_camera.front, m_camera.up);
    // With the division by 100 in SetSegments, 10000 stitch units make one world unit.
    const SimMat4 model = SimMat4::Scale(0.01f);
    glUseProgram(m_nProgram);
    glUniformMatrix4fv(glGetUniformLocation(m_nProgram, "projection"), 1, GL_FALSE, projection.m);
    glUniformMatrix4fv(glGetUniformLocation(m_nProgram, "view"), 1, GL_FALSE, view.m);
    glUniformMatrix4fv(glGetUniformLocation(m_nProgram, "model"), 1, GL_FALSE, model.m);
    // Samplers take the number of a texture unit, not a texture name: the rope is on unit 0 and
    // the shade on unit 1.
    glUniform1i(glGetUniformLocation(m_nProgram, "texture1"), 0);
    glUniform1i(glGetUniformLocation(m_nProgram, "textureWb"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_nRopeTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_nShadeTexture);
    const GLint colour = glGetUniformLocation(m_nProgram, "inColor");
    for (const SimMesh& mesh : m_meshes) {
        if (!mesh.vao) continue;
        glUniform3fv(colour, 1, mesh.color);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, (GLsizei)mesh.indices.size(), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Unit 0 is left active, GL's default, for the painter that follows.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // The painter of the direction cross draws its own triangles either way round.
    glDisable(GL_CULL_FACE);
}

// Drawn on the first call only and then shared by all simulation windows. The four arrowheads sit
// 50 pixels from the point (100, 120).
const QImage& CSimulationWnd::DirectionCross()
{
    static QImage cross = [] {
        QImage img(200, 200, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        CDC dc;
        dc.AttachImage(&img);
        CBrush red(RGB(255, 5, 5));
        CBrush* old = dc.SelectObject(&red);
        g_DrawArrowhead(&dc, POINT{50, 120}, 25, 20, 1, 0.0, 1);
        g_DrawArrowhead(&dc, POINT{150, 120}, 25, 20, 2, 0.0, 1);
        g_DrawArrowhead(&dc, POINT{100, 70}, 25, 20, 3, 0.0, 1);
        g_DrawArrowhead(&dc, POINT{100, 170}, 25, 20, 4, 0.0, 1);
        // The old brush goes back in before red is destroyed, and the DC lets go of the image
        // before it is returned.
        dc.SelectObject(old);
        dc.DeleteDC();
        return img;
    }();
    return cross;
}

void CSimulationWnd::paintGL()
{
    if (!m_bReady) return;
    Render();
    // The direction cross over the picture, in the top-left corner.
    QPainter p(this);
    p.drawImage(0, 0, DirectionCross());
}

// With clampZ the camera stops at z = 0: a step of -1 from 0.4 ends at 0 and not at -0.6.
void CSimulationWnd::MoveCamera(SimVec3 delta, bool clampZ)
{
    m_camera.position = m_camera.position + delta;
    if (clampZ && m_camera.position.z < 0.0f) m_camera.position.z = 0.0f;
    update();
}

BOOL CSimulationWnd::MoveByWheel(UINT, short delta, CPoint)
{
    // Only the sign of delta counts, so 120 and 240 both move one step, and 0 counts as backwards.
    MoveCamera(m_camera.front * (delta > 0 ? 1.0f : -1.0f), true);
    return TRUE;
}

// TRUE means the key was used here; other keys and events return FALSE. The arrow keys move the
// camera against their own direction, so that the picture follows the key: Left steps the camera
// right and the picture shifts left.
BOOL CSimulationWnd::PreTranslateMessage(QEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress) return FALSE;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_I: MoveCamera(m_camera.front, true); return TRUE;
    case Qt::Key_PageDown:
    case Qt::Key_K: MoveCamera(m_camera.front * -1.0f, false); return TRUE;
    case Qt::Key_Left:
    case Qt::Key_D: MoveCamera(m_camera.right * kSideStep, false); return TRUE;
    case Qt::Key_Right:
    case Qt::Key_A: MoveCamera(m_camera.right * -kSideStep, false); return TRUE;
    case Qt::Key_Up:
    case Qt::Key_S: MoveCamera(m_camera.up * -kSideStep, false); return TRUE;
    case Qt::Key_Down:
    case Qt::Key_W: MoveCamera(m_camera.up * kSideStep, false); return TRUE;
    default: return FALSE;
    }
}

void CSimulationWnd::wheelEvent(QWheelEvent* e)
{
    // The wheel works through the host, which calls MoveByWheel.
    e->ignore();
}
