// Where OpenGL is Mesa's software rasteriser, the windows draw their frames in turn. Each window draws in a thread
// of its own, and llvmpipe, when a context writes a buffer or a texture, reads the lists of resources of every other
// context of the process while their threads change them as they draw: the program crashed inside the driver after
// some thousands of notification windows, with several of them drawing at once. With a hardware driver the windows
// draw as before.
#pragma once

#include <QMutex>
#include <QObject>
#include <atomic>
#include <mutex>

class QQuickWindow;

class FrameSerializer : public QObject {
public:
	explicit FrameSerializer(QObject *parent = nullptr);
	~FrameSerializer() override;
	// The program's serializer (the application's); null before it is made and after it is gone.
	static FrameSerializer *instance();

	// Takes the window's frames in turn with the others'. GUI thread, before the window's first frame; a window
	// followed twice is followed once.
	void follow(QQuickWindow *window);
	// Whether the frames take turns: the windows are drawn by a software rasteriser (known once a window has its
	// graphics).
	[[nodiscard]] bool takesTurns() const;
	// The same for the program's serializer; false without one.
	static bool drawsInSoftware();

private:
	// Render threads.
	void readRenderer();
	void enterFrame();
	void leaveFrame();

	QMutex mFrame;
	std::once_flag mRendererRead;
	std::atomic<bool> mSoftware{false};
};
