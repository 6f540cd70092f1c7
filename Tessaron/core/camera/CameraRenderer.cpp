#include "CameraRenderer.hpp"

#include <QOpenGLFramebufferObject>

namespace {
const char *VertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
varying vec2 coord;
void main() {
	coord = texCoord;
	gl_Position = vec4(position, 0.0, 1.0);
}
)";

// ITU-R BT.601, studio range.
const char *FragmentShader = R"(
varying vec2 coord;
uniform sampler2D yPlane;
uniform sampler2D uPlane;
uniform sampler2D vPlane;
void main() {
	float y = 1.1643 * (texture2D(yPlane, coord).r - 0.0625);
	float u = texture2D(uPlane, coord).r - 0.5;
	float v = texture2D(vPlane, coord).r - 0.5;
	gl_FragColor = vec4(y + 1.5958 * v, y - 0.39173 * u - 0.8129 * v, y + 2.017 * u, 1.0);
}
)";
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

void CameraRenderer::synchronize(QQuickFramebufferObject *) {}

void CameraRenderer::initialize() {
	initializeOpenGLFunctions();
	mProgram.addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader);
	mProgram.addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader);
	mProgram.bindAttributeLocation("position", 0);
	mProgram.bindAttributeLocation("texCoord", 1);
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
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	if (!mWidth || !mHeight || mSize.isEmpty() || !mProgram.isLinked()) return;
	// Fitted inside the item, proportions kept, the picture's first row at the top of the item as it is shown.
	const float scale = std::min(float(mSize.width()) / mWidth, float(mSize.height()) / mHeight);
	const float x = mWidth * scale / mSize.width();
	const float y = mHeight * scale / mSize.height();
	const GLfloat positions[] = {-x, -y, x, -y, -x, y, x, y};
	const GLfloat coords[] = {0, 1, 1, 1, 0, 0, 1, 0};
	mProgram.bind();
	for (int plane = 0; plane < 3; ++plane) {
		glActiveTexture(GL_TEXTURE0 + plane);
		glBindTexture(GL_TEXTURE_2D, mTextures[plane]);
	}
	mProgram.setUniformValue("yPlane", 0);
	mProgram.setUniformValue("uPlane", 1);
	mProgram.setUniformValue("vPlane", 2);
	mProgram.enableAttributeArray(0);
	mProgram.enableAttributeArray(1);
	mProgram.setAttributeArray(0, GL_FLOAT, positions, 2);
	mProgram.setAttributeArray(1, GL_FLOAT, coords, 2);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	mProgram.disableAttributeArray(0);
	mProgram.disableAttributeArray(1);
	glActiveTexture(GL_TEXTURE0);
	mProgram.release();
}
