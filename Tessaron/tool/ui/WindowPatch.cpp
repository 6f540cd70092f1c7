#include "WindowPatch.hpp"

#include <QQuickWindow>
#include <QtMath>

#include "tool/ui/FrameSerializer.hpp"

WindowPatch::WindowPatch(QQuickItem *parent) : QQuickItem(parent) {}

WindowPatch::~WindowPatch() {
	moveBack();
	delete mSurface;
}

bool WindowPatch::isApart() const {
	return mApart;
}

void WindowPatch::setApart(bool apart) {
	if (apart == mApart) return;
	mApart = apart;
	emit apartChanged();
	settle();
}

QColor WindowPatch::getColor() const {
	return mColor;
}

void WindowPatch::setColor(const QColor &color) {
	if (color == mColor) return;
	mColor = color;
	if (mSurface) mSurface->setColor(color);
	emit colorChanged();
}

void WindowPatch::itemChange(ItemChange change, const ItemChangeData &value) {
	QQuickItem::itemChange(change, value);
	if (change == ItemSceneChange) followWindow(value.window);
	if (change == ItemSceneChange || change == ItemVisibleHasChanged) settle();
}

void WindowPatch::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
	QQuickItem::geometryChange(newGeometry, oldGeometry);
	place();
}

void WindowPatch::followWindow(QQuickWindow *window) {
	if (window == mWindow) return;
	disconnect(mFrames);
	disconnect(mShown);
	disconnect(mPopups);
	mOverlay = nullptr;
	mWindow = window;
	if (!window) return;
	// What moves the patch in its window, or opens a popup there, makes the window draw a frame. A threaded render
	// loop synchronizes on its own thread, the interface thread blocked, once the items are laid out: the patch
	// follows when the interface thread runs again.
	mFrames = connect(
	    window, &QQuickWindow::afterSynchronizing, this,
	    [this]() {
		    settle();
		    place();
	    },
	    Qt::QueuedConnection);
	mShown = connect(window, &QWindow::visibleChanged, this, &WindowPatch::settle);
}

bool WindowPatch::popupShown() {
	// The window makes its overlay with its first popup.
	if (!mOverlay && mWindow)
		for (QQuickItem *item : mWindow->contentItem()->childItems())
			if (item->inherits("QQuickOverlay")) {
				mOverlay = item;
				mPopups = connect(item, &QQuickItem::visibleChanged, this, &WindowPatch::settle);
			}
	return mOverlay && mOverlay->isVisible();
}

void WindowPatch::settle() {
	// A GPU draws the whole window for next to nothing: the patch is worth its window under a software rasteriser
	// only.
	if (mApart && FrameSerializer::drawsInSoftware() && mWindow && mWindow->isVisible() && isVisible() && width() > 0 &&
	    height() > 0 && !popupShown())
		moveApart();
	else
		moveBack();
}

void WindowPatch::moveApart() {
	if (mMoved) return;
	if (!mSurface || !mHolder) {
		delete mSurface;
		mSurface = new QQuickWindow();
		mSurface->setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
		mSurface->setColor(mColor);
		mHolder = new QQuickItem(mSurface->contentItem());
	}
	mSurface->setParent(mWindow);
	const auto content = childItems();
	for (QQuickItem *item : content)
		item->setParentItem(mHolder);
	mMoved = true;
	place();
	mSurface->show();
}

void WindowPatch::moveBack() {
	if (!mMoved) return;
	mMoved = false;
	if (mHolder) {
		const auto content = mHolder->childItems();
		for (QQuickItem *item : content)
			item->setParentItem(this);
	}
	if (mSurface) mSurface->hide();
}

void WindowPatch::place() {
	if (!mMoved || !mSurface || !mHolder) return;
	const QPointF at = mapToScene(QPointF(0, 0));
	// The patch's window lies at a logical corner, which Qt rounds to the device pixel of a child window; the
	// content is offset from that device pixel, so that it lies on the same device pixels as in the window (offset
	// from the logical corner, it moved by up to half a device pixel at a fractional scale). The corner is the
	// last one whose device pixel lies at or before the content.
	const qreal ratio = mWindow->devicePixelRatio();
	const auto devicePixel = [ratio](int logical) { return qRound(logical * ratio); };
	QPoint corner(qFloor(at.x()), qFloor(at.y()));
	if (devicePixel(corner.x()) > at.x() * ratio) corner.rx() -= 1;
	if (devicePixel(corner.y()) > at.y() * ratio) corner.ry() -= 1;
	mHolder->setPosition(at - QPointF(devicePixel(corner.x()), devicePixel(corner.y())) / ratio);
	mHolder->setSize(size());
	mSurface->setGeometry(
	    QRect(corner, QSize(qCeil(at.x() + width()) - corner.x(), qCeil(at.y() + height()) - corner.y())));
}
