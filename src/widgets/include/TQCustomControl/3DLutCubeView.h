#pragma once
// A turning colour cube that previews a 3D LUT. Each of the six faces shows
// one side of the RGB cube; the caller may give the same side after the LUT
// for every face, and the view mixes the two by a strength factor and scales
// the result by a luminance factor. Dragging with the left button turns the
// cube about x and y, with the right button about x and z.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QOpenGLTexture;

class TQCUSTOMCONTROL_EXPORT C3DLutCubeView : public QOpenGLWidget, public QOpenGLFunctions {
    Q_OBJECT
public:
    // Faces are numbered 0 to 5; an index outside that range is ignored.
    static constexpr int kFaceCount = 6;

    explicit C3DLutCubeView(QWidget* parent = nullptr);
    ~C3DLutCubeView() override;

    // The processed picture of a face, uploaded at the next paint.
    void SetImage(const QImage& image, int face);
    // Uploads the processed picture of a face now. Needs the view's GL
    // context, which exists once the view has been shown.
    void SetTexture(const QImage& image, int face);
    void SetLuminance(float luminance);
    void SetStrength(float strength);
    // Used from the next paint on (always opaque); asks for no repaint.
    void SetBackgroundColor(const QColor& color);
    // Rotations in sixteenths of a degree.
    void rotateBy(int x, int y, int z);
    void SetAngle(int x, int y, int z);
    void GetAngle(int& x, int& y, int& z) const;

signals:
    void clicked();
    void Rotated();

protected:
    void makeGLObject();
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QString SidePicturePath(int face);
    void BindTexture(QOpenGLTexture* texture, unsigned unit);

    QOpenGLShaderProgram* m_pProgram = nullptr;
    QOpenGLBuffer* m_pVertexBuffer = nullptr;
    float m_fLuminance = 1.0f;
    float m_fStrength = 0.0f;
    bool m_bImagesChanged = true;
    QOpenGLTexture* m_pFaceTextures[kFaceCount] = {};
    QOpenGLTexture* m_pResultTextures[kFaceCount] = {};
    QImage m_faceImages[kFaceCount];
    QColor m_backgroundColor;
    int m_nLastX = 0;
    int m_nLastY = 0;
    int m_nRotateX = 0;
    int m_nRotateY = 0;
    int m_nRotateZ = 0;
    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
};
