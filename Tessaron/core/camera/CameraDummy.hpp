// The renderer of a video item while the engine supplies none: an empty framebuffer, never drawn into.
#pragma once

#include <QQuickFramebufferObject>

class CameraDummy : public QQuickFramebufferObject::Renderer {
public:
	void render() override;
	QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
	void synchronize(QQuickFramebufferObject *item) override;
};
