// The renderer of a video item that shows the engine's pictures: the latest picture of the item's frames is
// uploaded as three textures (Y, U, V) and drawn scaled to the item, keeping its proportions, black around it, with
// the conversion to RGB done by a shader. With a radius, the shader also clips the whole to a rounded rectangle with
// soft edges and a thin grey rim, transparent outside: the scene graph draws the item's texture as the tile, without
// a further pass. Black until the first picture, and again once the frames are cleared.
#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QQuickFramebufferObject>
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
