// A small part of a window that changes often while the rest stays still (a call's running clock), drawn by a native
// window of its own laid over its place. A Qt Quick window draws its whole surface in every frame, whatever changed:
// under a software renderer a frame of the call window cost several milliseconds of processor time for a clock that
// changes a few digits each second, as much as a whole SIP phone's process spends on the call. Drawn apart, each change
// redraws the patch alone, and the window behind it draws nothing.
//
// The patch's child items go into its window while `apart` is true, the windows are drawn by a software rasteriser
// (FrameSerializer's renderer check: a GPU draws the whole window for next to nothing) and the patch is shown in a
// window that is shown; otherwise they are drawn by the window as any item. Apart, they leave the window's
// accessibility tree: whoever uses a patch names its content on an item of the window. The patch's window takes no input (clicks go to the
// window under it) and is cleared in `color`, the colour the window shows under the patch. An item that the window
// draws over the patch's place would be hidden by it: the content goes back while the window shows a popup, and
// whoever sets `apart` clears it while something else lies there.
#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

class WindowPatch : public QQuickItem {
	Q_OBJECT
	Q_PROPERTY(bool apart READ isApart WRITE setApart NOTIFY apartChanged)
	Q_PROPERTY(QColor color READ getColor WRITE setColor NOTIFY colorChanged)

public:
	explicit WindowPatch(QQuickItem *parent = nullptr);
	~WindowPatch() override;

	bool isApart() const;
	void setApart(bool apart);
	QColor getColor() const;
	void setColor(const QColor &color);

signals:
	void apartChanged();
	void colorChanged();

protected:
	void itemChange(ItemChange change, const ItemChangeData &value) override;
	void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
	// Moves the content into its own window or back into the patch, as the patch is now.
	void settle();
	void moveApart();
	void moveBack();
	// Lays the patch's window over the patch's place in the window.
	void place();
	void followWindow(QQuickWindow *window);
	// Whether the window shows a popup: its controls' overlay, where popups go, is shown while it holds one.
	bool popupShown();

	bool mApart = false;
	// Whether the content is in the patch's window now.
	bool mMoved = false;
	QColor mColor = Qt::white;
	QPointer<QQuickWindow> mWindow;
	// A child of the window it lies on, which deletes it when it goes first.
	QPointer<QQuickWindow> mSurface;
	// In the patch's window, the content's parent: at the fraction of a pixel the patch lies off the pixel grid.
	QPointer<QQuickItem> mHolder;
	QPointer<QQuickItem> mOverlay;
	QMetaObject::Connection mFrames, mShown, mPopups;
};
