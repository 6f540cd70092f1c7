// Under a render loop that draws every window on the GUI thread (Qt's "basic" loop, which Qt also picks by itself on
// some drivers and platforms), Qt 6.4 keeps one render context for all the windows, and its cache of shader pipelines
// keeps what was made for a window's effects after the window is gone: the material of a ShaderEffect is a type of its
// window, so every call window or notification made and destroyed left one OpenGL program per effect in it, never
// deleted (with Mesa's software OpenGL, hundreds of KiB each in the process: the soak grew by 120 to 245 MiB per 100
// cycles). Once windows have gone and none has gone for a moment, the windows left release their cached render
// resources: the stale pipelines go with them, and what the windows still draw is made again at their next frame, from
// the program binary cache. The threaded render loop gives each window a render context of its own, which goes with
// the window: nothing is done there, nor under Qt Quick's software renderer, which has no such cache.
#pragma once

#include <QObject>
#include <QTimer>

class QQuickWindow;

class SharedRenderCaches : public QObject {
	Q_OBJECT
public:
	explicit SharedRenderCaches(QObject *parent = nullptr);
	~SharedRenderCaches() override;
	// The program's (the application's); null before it is made and after it is gone.
	static SharedRenderCaches *instance();

	// Watches the window, for whether its graphics share the render context of every window, and for its end. GUI
	// thread, before the window's first frame; a window followed twice is followed once.
	void follow(QQuickWindow *window);
	// Whether the windows followed share one render context (known once a window has its graphics).
	[[nodiscard]] bool shared() const;

signals:
	// The windows left released their cached render resources after windows had gone.
	void released();

private:
	// On the thread that draws the window, once its graphics exist.
	void readLoop();
	void windowGone();
	void release();

	QTimer mQuiet;
	bool mShared = false;
};
