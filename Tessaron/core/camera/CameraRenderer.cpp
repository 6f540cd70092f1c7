#include "CameraRenderer.hpp"

#include <QOpenGLFramebufferObject>
#include <QQuickWindow>
#include <QVector2D>
#include <QVector>

#include "CameraGui.hpp"

namespace {
// The whole framebuffer: `point` from its middle in pixels, `coord` the picture's coordinates (0 to 1 inside it).
const char *VertexShader = R"(
attribute vec2 position;
uniform vec2 pictureScale;
uniform vec2 halfSize;
varying vec2 coord;
varying vec2 point;
void main() {
	coord = vec2(0.5 + 0.5 * position.x / pictureScale.x, 0.5 - 0.5 * position.y / pictureScale.y);
	point = position * halfSize;
	gl_Position = vec4(position, 0.0, 1.0);
}
)";

// ITU-R BT.601, studio range, black outside the picture. With a radius: inside the rounded rectangle with soft edges,
// a grey rim a pixel wide outside them, transparent beyond (premultiplied).
const char *FragmentShader = R"(
varying vec2 coord;
varying vec2 point;
uniform sampler2D yPlane;
uniform sampler2D uPlane;
uniform sampler2D vPlane;
uniform vec2 halfSize;
uniform float radius;
float roundedBoxDistance(vec2 p, vec2 halfBox, float r) {
	return length(max(abs(p) - halfBox + vec2(r), vec2(0.0))) - r;
}
void main() {
	vec3 rgb = vec3(0.0);
	if (coord.x >= 0.0 && coord.x <= 1.0 && coord.y >= 0.0 && coord.y <= 1.0) {
		float y = 1.1643 * (texture2D(yPlane, coord).r - 0.0625);
		float u = texture2D(uPlane, coord).r - 0.5;
		float v = texture2D(vPlane, coord).r - 0.5;
		rgb = vec3(y + 1.5958 * v, y - 0.39173 * u - 0.8129 * v, y + 2.017 * u);
	}
	if (radius <= 0.0) {
		gl_FragColor = vec4(rgb, 1.0);
		return;
	}
	float alpha = max(1.0 - smoothstep(-0.9, 1.8, roundedBoxDistance(point, halfSize - vec2(1.0), radius)), 0.0);
	vec4 picture = mix(vec4(0.0), vec4(rgb, alpha), alpha);
	float rimAlpha = 1.0 - smoothstep(-1.0, 0.5, roundedBoxDistance(point, halfSize, radius));
	gl_FragColor = mix(picture, vec4(0.4, 0.4, 0.4, 1.0), rimAlpha - alpha);
}
)";
// How far in from the item's sides the shader has more to draw than the picture or black.
constexpr float EdgePixels = 3;
} // namespace

CameraRenderer::CameraRenderer(std::shared_ptr<CameraFrames> frames) : mFrames(std::move(frames)) {}

CameraRenderer::~CameraRenderer() {
	if (mInitialized) glDeleteTextures(3, mTextures);
}

QOpenGLFramebufferObject *CameraRenderer::createFramebufferObject(const QSize &size) {
	mSize = size;
	QOpenGLFramebufferObjectFormat format;
	format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
	format.setTextureTarget(GL_TEXTURE_2D);
	return new QOpenGLFramebufferObject(size, format);
}

void CameraRenderer::synchronize(QQuickFramebufferObject *item) {
	const auto camera = qobject_cast<CameraGui *>(item);
	const qreal ratio = item->window() ? item->window()->effectiveDevicePixelRatio() : 1;
	mRadius = camera ? float(camera->getRadius() * ratio) : 0;
}

void CameraRenderer::initialize() {
	initializeOpenGLFunctions();
	mProgram.addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader);
	mProgram.addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader);
	mProgram.bindAttributeLocation("position", 0);
	mProgram.link();
	glGenTextures(3, mTextures);
	for (GLuint texture : mTextures) {
		glBindTexture(GL_TEXTURE_2D, texture);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	}
	mInitialized = true;
}

void CameraRenderer::upload(const CameraFrames::Picture &picture) {
	mWidth = picture.width;
	mHeight = picture.height;
	if (!mWidth || !mHeight) return;
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	for (int plane = 0; plane < 3; ++plane) {
		const int width = plane == 0 ? picture.width : (picture.width + 1) / 2;
		const int height = plane == 0 ? picture.height : (picture.height + 1) / 2;
		glBindTexture(GL_TEXTURE_2D, mTextures[plane]);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
		             picture.planes[plane].data());
	}
}

void CameraRenderer::render() {
	if (!mInitialized) initialize();
	mFrames->readNewer(mSerial, [this](const CameraFrames::Picture &picture) { upload(picture); });
	glViewport(0, 0, mSize.width(), mSize.height());
	glDisable(GL_BLEND);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_SCISSOR_TEST);
	glDisable(GL_STENCIL_TEST);
	// Black around the picture; the shader draws only the picture and, with a radius, the edges and corners.
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	if (mSize.isEmpty() || !mProgram.isLinked()) return;
	// The picture fitted inside the item, proportions kept, its first row at the top of the item as it is shown: its
	// share of each side (none before the first picture).
	const float scale =
	    mWidth && mHeight ? std::min(float(mSize.width()) / mWidth, float(mSize.height()) / mHeight) : 0;
	const QVector2D picture =
	    scale > 0 ? QVector2D(mWidth * scale / mSize.width(), mHeight * scale / mSize.height()) : QVector2D(0, 0);
	const QVector<GLfloat> areas = shaded(picture);
	if (areas.isEmpty()) return;
	mProgram.bind();
	for (int plane = 0; plane < 3; ++plane) {
		glActiveTexture(GL_TEXTURE0 + plane);
		glBindTexture(GL_TEXTURE_2D, mTextures[plane]);
	}
	mProgram.setUniformValue("yPlane", 0);
	mProgram.setUniformValue("uPlane", 1);
	mProgram.setUniformValue("vPlane", 2);
	// Nothing of a picture not yet uploaded: its coordinates all fall outside.
	mProgram.setUniformValue("pictureScale", scale > 0 ? picture : QVector2D(1e-6f, 1e-6f));
	mProgram.setUniformValue("halfSize", QVector2D(mSize.width() / 2.0f, mSize.height() / 2.0f));
	mProgram.setUniformValue("radius", mRadius);
	mProgram.enableAttributeArray(0);
	mProgram.setAttributeArray(0, GL_FLOAT, areas.constData(), 2);
	glDrawArrays(GL_TRIANGLES, 0, GLsizei(areas.size() / 2));
	mProgram.disableAttributeArray(0);
	glActiveTexture(GL_TEXTURE0);
	mProgram.release();
}

QVector<GLfloat> CameraRenderer::shaded(const QVector2D &picture) const {
	QVector<GLfloat> triangles;
	const auto add = [&triangles](float left, float bottom, float right, float top) {
		triangles << left << bottom << right << bottom << left << top << right << bottom << right << top << left << top;
	};
	if (picture.x() > 0 && picture.y() > 0) add(-picture.x(), -picture.y(), picture.x(), picture.y());
	if (mRadius <= 0) return triangles;
	// The soft edge and the rim reach 2 pixels in from each side; the rounding, the radius from each corner.
	const float edgeX = 2.0f * EdgePixels / mSize.width(), edgeY = 2.0f * EdgePixels / mSize.height();
	add(-1, -1, -1 + edgeX, 1);
	add(1 - edgeX, -1, 1, 1);
	add(-1, -1, 1, -1 + edgeY);
	add(-1, 1 - edgeY, 1, 1);
	const float cornerX = 2.0f * (mRadius + EdgePixels) / mSize.width();
	const float cornerY = 2.0f * (mRadius + EdgePixels) / mSize.height();
	for (const float x : {-1.0f, 1.0f - cornerX})
		for (const float y : {-1.0f, 1.0f - cornerY})
			add(x, y, x + cornerX, y + cornerY);
	return triangles;
}
