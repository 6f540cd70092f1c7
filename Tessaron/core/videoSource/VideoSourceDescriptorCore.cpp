/*
 * Carries the choice between QML and the engine. A write from QML emits a request signal that is
 * relayed to the model in the engine thread; the model's change signal brings both values back to
 * the GUI thread, where the two setters store them and notify. setSelf() has to follow
 * construction, since it makes these connections.
 */
#include "VideoSourceDescriptorCore.hpp"

#include <QJSEngine>

#include "core/App.hpp"
#include "model/videoSource/VideoSourceDescriptorModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<VideoSourceDescriptorCore>
VideoSourceDescriptorCore::create(const std::shared_ptr<tessaron::VideoSourceDescriptor> &desc) {
	QSharedPointer<VideoSourceDescriptorCore> core(new VideoSourceDescriptorCore(desc), &deferDeletion);
	core->setSelf(core);
	// Comes last because moveToThread() has to be called from the thread the object still lives
	// in.
	core->moveToThread(App::getInstance()->thread());
	return core;
}

VideoSourceDescriptorCore::VideoSourceDescriptorCore(const std::shared_ptr<tessaron::VideoSourceDescriptor> &desc) :
    QObject(nullptr) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(getClassName());
	mVideoDescModel = Utils::makeQObject_ptr<VideoSourceDescriptorModel>(desc);
	// Stored directly, since the setters insist on the GUI thread.
	mScreenIndex = mVideoDescModel->getScreenSharingIndex();
	mWindowId = mVideoDescModel->getWindowId();
}

VideoSourceDescriptorCore::~VideoSourceDescriptorCore() = default;

void VideoSourceDescriptorCore::setSelf(QSharedPointer<VideoSourceDescriptorCore> me) {
	mVideoDescModelConnection =
	    SafeConnection<VideoSourceDescriptorCore, VideoSourceDescriptorModel>::create(me, mVideoDescModel);
	mVideoDescModelConnection->makeConnectToCore(&VideoSourceDescriptorCore::lSetWindowId, [this](qulonglong id) {
		mVideoDescModelConnection->invokeToModel(
		    [this, id]() { mVideoDescModel->setScreenSharingWindow(reinterpret_cast<void *>(quintptr(id))); });
	});
	mVideoDescModelConnection->makeConnectToCore(&VideoSourceDescriptorCore::lSetScreenIndex, [this](int index) {
		mVideoDescModelConnection->invokeToModel([this, index]() { mVideoDescModel->setScreenSharingDisplay(index); });
	});
	mVideoDescModelConnection->makeConnectToModel(&VideoSourceDescriptorModel::videoDescriptorChanged, [this]() {
		// Both values are read in the engine thread and captured by copy, so the GUI thread gets a
		// matching pair.
		const quint64 windowId = mVideoDescModel->getWindowId();
		const int index = mVideoDescModel->getScreenSharingIndex();
		mVideoDescModelConnection->invokeToCore([this, windowId, index]() {
			setWindowId(windowId);
			setScreenSharingDisplay(index);
		});
	});
}

std::shared_ptr<VideoSourceDescriptorModel> VideoSourceDescriptorCore::getModel() const {
	return mVideoDescModel;
}

int VideoSourceDescriptorCore::getScreenSharingIndex() const {
	return mScreenIndex;
}

void VideoSourceDescriptorCore::setScreenSharingDisplay(int index) {
	mustBeInMainThread(log().arg(QStringLiteral("void VideoSourceDescriptorCore::setScreenSharingDisplay(int)")));
	if (mScreenIndex == index) return;
	mScreenIndex = index;
	// With window 42 shared, index 1 is stored first, then setWindowId(0) stores 0 and calls
	// nothing back because its id is 0. Handlers of either signal thus see both final values.
	if (index >= 0 && mWindowId != 0) setWindowId(0);
	emit screenIndexChanged();
}

qulonglong VideoSourceDescriptorCore::getWindowId() const {
	return mWindowId;
}

void VideoSourceDescriptorCore::setWindowId(quint64 id) {
	mustBeInMainThread(log().arg(QStringLiteral("void VideoSourceDescriptorCore::setWindowId(quint64)")));
	if (mWindowId == id) return;
	mWindowId = id;
	// The mirror case: -1 fails the index >= 0 test there, which ends the mutual calls.
	if (id != 0 && mScreenIndex >= 0) setScreenSharingDisplay(-1);
	emit windowIdChanged();
}
