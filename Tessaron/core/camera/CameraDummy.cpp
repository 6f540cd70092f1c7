/*
 * Gives Qt Quick a valid framebuffer of the requested size, without depth or stencil attachment,
 * and leaves drawing and synchronizing empty.
 */
#include "CameraDummy.hpp"

#include <QOpenGLFramebufferObject>

void CameraDummy::render() {}

QOpenGLFramebufferObject *CameraDummy::createFramebufferObject(const QSize &size) {
	QOpenGLFramebufferObjectFormat format;
	format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
	format.setTextureTarget(GL_TEXTURE_2D);
	return new QOpenGLFramebufferObject(size, format);
}

void CameraDummy::synchronize(QQuickFramebufferObject *) {}
