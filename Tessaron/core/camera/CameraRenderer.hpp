// The renderer of a video item that shows the engine's pictures: the latest picture of the item's frames is
// uploaded as three textures (Y, U, V) and drawn scaled to the item, keeping its proportions, black around it, with
// the conversion to RGB done by a shader. With a radius, the shader also clips the whole to a rounded rectangle with
// soft edges and a thin grey rim, transparent outside: the scene graph draws the item's texture as the tile, without
// a further pass. The shader draws only where there is more than black: the picture, the sides and the corners. Black
// until the first picture, and again once the frames are cleared.
#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QQuickFramebufferObject>
#include <QVector2D>
#include <QVector>
#include <memory>

#include "CameraFrames.hpp"

class CameraRenderer : public QQuickFramebufferObject::Renderer, protected QOpenGLFunctions {
public:
	explicit CameraRenderer(std::shared_ptr<CameraFrames> frames);
	~CameraRenderer() override;
	void render() override;
	QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
	void synchronize(QQuickFramebufferObject *item) override;

private:
	void initialize();
	void upload(const CameraFrames::Picture &picture);
	// The triangles the shader draws (framebuffer coordinates, x and y): the picture, whose share of each side is
	// given, and with a radius the bands along the sides and the squares at the corners where the clipping shows.
	QVector<GLfloat> shaded(const QVector2D &picture) const;

	std::shared_ptr<CameraFrames> mFrames;
	bool mInitialized = false;
	QOpenGLShaderProgram mProgram;
	GLuint mTextures[3] = {0, 0, 0};
	uint64_t mSerial = 0;
	int mWidth = 0; // of the picture uploaded
	int mHeight = 0;
	QSize mSize;       // of the framebuffer
	float mRadius = 0; // in the framebuffer's pixels
};
