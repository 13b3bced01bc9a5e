#include "TQCustomControl/3DLutCubeView.h"

#include <QMatrix4x4>
#include <QMouseEvent>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLShader>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QSurfaceFormat>

namespace {

const char* const kVertexShader =
    "attribute highp vec3 vertex;\n"
    "attribute mediump vec2 texCoord;\n"
    "varying mediump vec2 texc;\n"
    "uniform mediump mat4 model;\n"
    "uniform mediump mat4 view;\n"
    "uniform mediump mat4 projection;\n"
    "void main(void)\n"
    "{\n"
    "    gl_Position = projection * view * model * vec4(vertex, 1.0);\n"
    "    texc        = texCoord;\n"
    "}\n";

const char* const kFragmentShader =
    "uniform sampler2D texture1;\n"
    "uniform sampler2D texture2;\n"
    "varying mediump vec2 texc;\n"
    "uniform float alpha;\n"
    "uniform float fStrength;\n"
    "void main(void)\n"
    "{\n"
    "vec4 srcImg = texture2D(texture1, texc.st);\n"
    "vec4 resImg = texture2D(texture2, texc.st);\n"
    "gl_FragColor.r = (srcImg.r * (1.0 - fStrength) + fStrength * resImg.r) * alpha; \n"
    "gl_FragColor.g = (srcImg.g * (1.0 - fStrength) + fStrength * resImg.g) * alpha; \n"
    "gl_FragColor.b = (srcImg.b * (1.0 - fStrength) + fStrength * resImg.b) * alpha; \n"
    "gl_FragColor.a = 1.0;}\n";

// x, y, z, s, t per vertex; four vertices a face, drawn as a fan. The
// texture coordinates stay off the pictures' edges.
constexpr int kFloatsPerVertex = 5;
constexpr int kVerticesPerFace = 4;
const GLfloat kCubeVertices[C3DLutCubeView::kFaceCount * kVerticesPerFace * kFloatsPerVertex] = {
    -0.5f, -0.5f, 0.5f, 0.01f, 0.01f,
    0.5f, -0.5f, 0.5f, 0.01f, 0.99f,
    0.5f, 0.5f, 0.5f, 0.99f, 0.99f,
    -0.5f, 0.5f, 0.5f, 0.99f, 0.01f,

    0.5f, 0.5f, -0.5f, 0.01f, 0.01f,
    -0.5f, 0.5f, -0.5f, 0.99f, 0.01f,
    -0.5f, 0.5f, 0.5f, 0.99f, 0.99f,
    0.5f, 0.5f, 0.5f, 0.01f, 0.99f,

    0.5f, -0.5f, 0.5f, 0.01f, 0.99f,
    0.5f, -0.5f, -0.5f, 0.01f, 0.01f,
    0.5f, 0.5f, -0.5f, 0.99f, 0.01f,
    0.5f, 0.5f, 0.5f, 0.99f, 0.99f,

    -0.5f, -0.5f, -0.5f, 0.01f, 0.01f,
    -0.5f, -0.5f, 0.5f, 0.01f, 0.99f,
    -0.5f, 0.5f, 0.5f, 0.99f, 0.99f,
    -0.5f, 0.5f, -0.5f, 0.99f, 0.01f,

    0.5f, -0.5f, 0.5f, 0.01f, 0.99f,
    -0.5f, -0.5f, 0.5f, 0.99f, 0.99f,
    -0.5f, -0.5f, -0.5f, 0.99f, 0.01f,
    0.5f, -0.5f, -0.5f, 0.01f, 0.01f,

    0.5f, -0.5f, -0.5f, 0.01f, 0.01f,
    -0.5f, -0.5f, -0.5f, 0.99f, 0.01f,
    -0.5f, 0.5f, -0.5f, 0.99f, 0.99f,
    0.5f, 0.5f, -0.5f, 0.01f, 0.99f,
};
static_assert(sizeof(kCubeVertices) == 480, "24 vertices of 20 bytes");

bool IsFace(int face)
{
    return face >= 0 && face < C3DLutCubeView::kFaceCount;
}

// A texture of a picture with its mipmaps; a null picture gives a texture
// that was never created (it samples as black).
QOpenGLTexture* MakeTexture(const QImage& image)
{
    auto* texture = new QOpenGLTexture(QOpenGLTexture::Target2D);
    if (!image.isNull()) {
        texture->setData(image, QOpenGLTexture::GenerateMipMaps);
        texture->setBorderColor(1, 0, 0, 1);
        texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    }
    return texture;
}

} // namespace

C3DLutCubeView::C3DLutCubeView(QWidget* parent)
    : QOpenGLWidget(parent, Qt::WindowFlags())
    , QOpenGLFunctions()
    , m_backgroundColor(Qt::black)
{
    setMouseTracking(true);
    QSurfaceFormat format;
    format.setSamples(20);
    format.setSwapInterval(1);
    setFormat(format);

    m_backgroundColor.setAlpha(0);
    m_nRotateX = 250;
    m_nRotateY = -2150;
    m_nRotateZ = 0;
    update();

    for (int face = 0; face < kFaceCount; ++face)
        m_faceImages[face] = QImage(SidePicturePath(face));
}

C3DLutCubeView::~C3DLutCubeView()
{
    // Without a context (never shown) there is nothing on the GPU to free.
    const bool haveContext = context() != nullptr;
    if (haveContext)
        makeCurrent();
    for (int face = 0; face < kFaceCount; ++face) {
        delete m_pFaceTextures[face];
        delete m_pResultTextures[face];
    }
    delete m_pVertexBuffer;
    delete m_pProgram;
    // The shaders are children of the view: free them while the context is
    // still current rather than with the widget.
    qDeleteAll(findChildren<QOpenGLShader*>(QString(), Qt::FindDirectChildrenOnly));
    if (haveContext)
        doneCurrent();
}

QString C3DLutCubeView::SidePicturePath(int face)
{
    return QStringLiteral(":/image/pipleLine/3dlut/side%1.svg").arg(face + 1);
}

void C3DLutCubeView::SetImage(const QImage& image, int face)
{
    if (!IsFace(face))
        return;
    m_faceImages[face] = image;
    m_bImagesChanged = true;
    update();
}

void C3DLutCubeView::SetTexture(const QImage& image, int face)
{
    if (!IsFace(face) || context() == nullptr)
        return;
    // Inside paintGL the context is already current and must stay so.
    const bool wasCurrent = QOpenGLContext::currentContext() == context();
    if (!wasCurrent)
        makeCurrent();
    delete m_pResultTextures[face];
    m_pResultTextures[face] = MakeTexture(image);
    if (!wasCurrent)
        doneCurrent();
}

void C3DLutCubeView::SetLuminance(float luminance)
{
    m_fLuminance = luminance;
    update();
}

void C3DLutCubeView::SetStrength(float strength)
{
    m_fStrength = strength;
    update();
}

void C3DLutCubeView::SetBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
}

void C3DLutCubeView::rotateBy(int x, int y, int z)
{
    m_nRotateX += x;
    m_nRotateY += y;
    m_nRotateZ += z;
    update();
}

void C3DLutCubeView::SetAngle(int x, int y, int z)
{
    m_nRotateX = x;
    m_nRotateY = y;
    m_nRotateZ = z;
    update();
}

void C3DLutCubeView::GetAngle(int& x, int& y, int& z) const
{
    x = m_nRotateX;
    y = m_nRotateY;
    z = m_nRotateZ;
}

void C3DLutCubeView::makeGLObject()
{
    for (int face = 0; face < kFaceCount; ++face) {
        delete m_pFaceTextures[face];
        delete m_pResultTextures[face];
        m_pFaceTextures[face] = MakeTexture(QImage(SidePicturePath(face)));
        m_pResultTextures[face] = MakeTexture(QImage(SidePicturePath(face)));
    }
    delete m_pVertexBuffer;
    m_pVertexBuffer = new QOpenGLBuffer(QOpenGLBuffer::VertexBuffer);
    m_pVertexBuffer->create();
    m_pVertexBuffer->bind();
    m_pVertexBuffer->allocate(kCubeVertices, sizeof(kCubeVertices));
}

void C3DLutCubeView::initializeGL()
{
    initializeOpenGLFunctions();
    makeGLObject();

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    auto* vertexShader = new QOpenGLShader(QOpenGLShader::Vertex, this);
    vertexShader->compileSourceCode(kVertexShader);
    auto* fragmentShader = new QOpenGLShader(QOpenGLShader::Fragment, this);
    fragmentShader->compileSourceCode(kFragmentShader);

    delete m_pProgram;
    m_pProgram = new QOpenGLShaderProgram(this);
    m_pProgram->addShader(vertexShader);
    m_pProgram->addShader(fragmentShader);
    m_pProgram->bindAttributeLocation("vertex", 0);
    m_pProgram->bindAttributeLocation("texCoord", 1);
    m_pProgram->link();
    m_pProgram->bind();
    m_pProgram->setUniformValue("texture1", 0);
    m_pProgram->setUniformValue("texture2", 1);
}

void C3DLutCubeView::resizeGL(int width, int height)
{
    // Qt makes the context current around this hook.
    m_nViewWidth = width;
    m_nViewHeight = height;
    glViewport(0, 0, width, height);
}

void C3DLutCubeView::BindTexture(QOpenGLTexture* texture, unsigned unit)
{
    if (texture != nullptr && texture->isCreated()) {
        texture->bind(unit, QOpenGLTexture::ResetTextureUnit);
        return;
    }
    // A picture that could not be loaded: nothing bound, sampled as black.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void C3DLutCubeView::paintGL()
{
    // Qt makes the context current around this hook and binds the view's
    // framebuffer; releasing it here would end the paint early.
    glClearColor(m_backgroundColor.redF(), m_backgroundColor.greenF(), m_backgroundColor.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_pProgram == nullptr || m_pVertexBuffer == nullptr)
        return;
    m_pProgram->bind();
    m_pVertexBuffer->bind();

    QMatrix4x4 view;
    view.translate(0.0f, 0.0f, -2.5f);
    m_pProgram->setUniformValue("view", view);

    QMatrix4x4 model;
    model.rotate(m_nRotateX / 16.0f, 1.0f, 0.0f, 0.0f);
    model.rotate(m_nRotateY / 16.0f, 0.0f, 1.0f, 0.0f);
    model.rotate(m_nRotateZ / 16.0f, 0.0f, 0.0f, 1.0f);
    m_pProgram->setUniformValue("model", model);

    QMatrix4x4 projection;
    projection.ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 50.0f);
    m_pProgram->setUniformValue("projection", projection);

    m_pProgram->setUniformValue("alpha", m_fLuminance);
    m_pProgram->setUniformValue("fStrength", m_fStrength);

    m_pProgram->enableAttributeArray(0);
    m_pProgram->enableAttributeArray(1);
    const int stride = kFloatsPerVertex * sizeof(GLfloat);
    m_pProgram->setAttributeBuffer(0, GL_FLOAT, 0, 3, stride);
    m_pProgram->setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(GLfloat), 2, stride);

    for (int face = 0; face < kFaceCount; ++face) {
        if (m_bImagesChanged)
            SetTexture(QImage(m_faceImages[face]), face);
        BindTexture(m_pFaceTextures[face], 0);
        BindTexture(m_pResultTextures[face], 1);
        glDrawArrays(GL_TRIANGLE_FAN, face * kVerticesPerFace, kVerticesPerFace);
        if (m_pFaceTextures[face] != nullptr && m_pFaceTextures[face]->isCreated())
            m_pFaceTextures[face]->release(0, QOpenGLTexture::ResetTextureUnit);
        if (m_pResultTextures[face] != nullptr && m_pResultTextures[face]->isCreated())
            m_pResultTextures[face]->release(1, QOpenGLTexture::ResetTextureUnit);
    }
    m_bImagesChanged = false;
}

void C3DLutCubeView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->localPos().toPoint();
    m_nLastX = pos.x();
    m_nLastY = pos.y();
}

void C3DLutCubeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->localPos().toPoint();
    const int dx = pos.x() - m_nLastX;
    const int dy = pos.y() - m_nLastY;
    // Half a degree per pixel.
    if (event->buttons() & Qt::LeftButton) {
        m_nRotateX += 8 * dy;
        m_nRotateY += 8 * dx;
        update();
    } else if (event->buttons() & Qt::RightButton) {
        m_nRotateX += 8 * dy;
        m_nRotateZ += 8 * dx;
        update();
    }
    m_nLastX = pos.x();
    m_nLastY = pos.y();
    emit Rotated();
    update();
    if (parentWidget() != nullptr)
        parentWidget()->update();
}

void C3DLutCubeView::mouseReleaseEvent(QMouseEvent*)
{
    emit clicked();
}

void C3DLutCubeView::paintEvent(QPaintEvent* event)
{
    QOpenGLWidget::paintEvent(event);
}
