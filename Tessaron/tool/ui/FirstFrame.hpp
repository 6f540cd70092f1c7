// Tells when a window's first frame has taken its content from the items. The main window shows its empty splash in
// that frame and builds its first page meanwhile: on a software renderer a page's shaders and pictures made the first
// frame several times as long, the window staying blank until all of them were ready.
#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;

class FirstFrame : public QObject {
	Q_OBJECT
	Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
	Q_PROPERTY(bool synced READ synced NOTIFY syncedChanged)

public:
	explicit FirstFrame(QObject *parent = nullptr);

	[[nodiscard]] QQuickWindow *window() const;
	void setWindow(QQuickWindow *window);
	// Whether the window's first frame has its content (it stays so): what changes now shows in the next frame,
	// while the renderer draws this one.
	[[nodiscard]] bool synced() const;

signals:
	void windowChanged();
	void syncedChanged();

private:
	void setSynced();

	QPointer<QQuickWindow> mWindow;
	QMetaObject::Connection mSynchronized;
	bool mSynced = false;
};
