/*
 * Connects a Qt Quick item to a video source in the engine. The properties set by QML decide a
 * source location, and updateSDKRenderer() posts to the engine thread the step that gives that
 * source the item's frames or takes them back. createRenderer() works in the render thread and
 * leaves its result in a locked map, from which refreshLastRenderer() picks it up in the GUI
 * thread. New pictures take the opposite way: the frames' notice is queued to pictureCame(), which
 * passes it to the video frame clock.
 */
#include "CameraGui.hpp"

#include <QDebug>

#include <tessaron/call.hh>
#include <tessaron/core.hh>

#include "CameraDummy.hpp"
#include "CameraRenderer.hpp"
#include "VideoFrameClock.hpp"
#include "core/App.hpp"
#include "core/call/CallGui.hpp"
#include "core/participant/ParticipantDeviceGui.hpp"
#include "core/sound-player/SoundPlayerGui.hpp"
#include "model/call/CallModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/participant/ParticipantDeviceModel.hpp"
#include "model/sound-player/SoundPlayerModel.hpp"

// Keyed by item and shared by the render and GUI threads, so each access takes gRenderersLock. The
// preview count has no lock: it is changed in the GUI thread only.
QMap<const CameraGui *, QQuickFramebufferObject::Renderer *> CameraGui::gRenderers;
QMutex CameraGui::gRenderersLock;
int CameraGui::gPreviewItems = 0;

namespace {
constexpr int RetryDelayMs = 1000;

// Engine thread: a call or a device (their window id calls are alike) is given the item's frames, or has them
// taken back when they are still its own (another item may show that source now).
template <class Source> void handOver(Source &source, void *windowId, void *ownId) {
	// A non-null id is set at once, replacing whatever was there. A null id is set only while the
	// source still holds ownId: if item B took the source over from item A, A's late reset leaves
	// B's frames in place.
	if (windowId || source.getNativeVideoWindowId() == ownId) source.setNativeVideoWindowId(windowId);
}

void enablePreview(bool enable) {
	qDebug() << "[CameraGui] " << (enable ? "Activation" : "Deactivation");
	App::postModelBlock([enable]() {
		if (auto core = CoreModel::engineCore()) core->enableVideoPreview(enable);
	});
}
} // namespace

// The notice runs in the media thread, so it only queues pictureCame() for the item's thread and
// returns without blocking.
CameraGui::CameraGui(QQuickItem *parent) : QQuickFramebufferObject(parent) {
	mustBeInMainThread(getClassName());
	setMirrorVertically(true);
	// The frames are told of no more pictures before the item goes (the destructor).
	mFrames->setOnPicture([this]() { QMetaObject::invokeMethod(this, &CameraGui::pictureCame, Qt::QueuedConnection); });
}

CameraGui::~CameraGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	// Notices stop first: the callback captures this, and setOnPicture() returns only when no call
	// to it is running. The frames are taken back next, while the location and the source handles
	// can still be read.
	mFrames->setOnPicture(nullptr);
	VideoFrameClock::instance().forget(this);
	resetWindowId();
	{
		QMutexLocker locker(&gRenderersLock);
		gRenderers.remove(this);
	}
	// Only an item that was counted is taken off the count; the last one turns the preview off.
	if (mIsPreview && --gPreviewItems == 0) enablePreview(false);
}

// Needed for an item whose properties never called updateWindowIdLocation(): its location is still
// None, and becomes CorePreview here.
void CameraGui::componentComplete() {
	QQuickFramebufferObject::componentComplete();
	updateWindowIdLocation();
}

QString CameraGui::log() const {
	// The two-argument arg() replaces both markers in one pass, so the "%1" put in for the second
	// survives as the place for the caller's message.
	return AbstractObject::log().arg(QStringLiteral("%1 %2").arg(mQmlName, QStringLiteral("%1")));
}

// Null when the handle is unset or already deleted, or when it has no core; the steps posted with
// the model test for that.
std::shared_ptr<CallModel> CameraGui::callModel() const {
	auto core = mCallGui ? mCallGui->getCore() : nullptr;
	return core ? core->getModel() : nullptr;
}

std::shared_ptr<ParticipantDeviceModel> CameraGui::deviceModel() const {
	auto core = mParticipantDeviceGui ? mParticipantDeviceGui->getCore() : nullptr;
	return core ? core->getModel() : nullptr;
}

std::shared_ptr<SoundPlayerModel> CameraGui::playerModel() const {
	auto core = mPlayerGui ? mPlayerGui->getCore() : nullptr;
	return core ? core->getModel() : nullptr;
}

void CameraGui::pictureCame() {
	// Taken before the clock is told, so that a picture arriving from here on gives a notice of
	// its own.
	mFrames->noticeTaken();
	VideoFrameClock::instance().pictureCame(this);
}

// The models are fetched before the engine step, which then touches none of the QML handles. The
// step captures local variables by reference, so it has to finish before this method goes on: an
// asynchronous post would leave it with dangling references.
QQuickFramebufferObject::Renderer *CameraGui::createRenderer() const {
	qDebug().noquote() << log().arg(QStringLiteral("CreateRenderer"));
	bool videoSupported = false;
	const QString name = mQmlName;
	const auto location = mWindowIdLocation;
	const auto call = location == WindowIdLocation::Call ? callModel() : nullptr;
	const auto device = location == WindowIdLocation::Device ? deviceModel() : nullptr;
	const auto player = location == WindowIdLocation::Player ? playerModel() : nullptr;
	App::postModelBlock([&]() {
		auto core = CoreModel::engineCore();
		videoSupported = core && core->videoSupported();
		if (!videoSupported) return;
		// The preview, call and device branches only log. The player branch alone can change the
		// outcome, turning videoSupported off for a missing player or a file without pictures.
		if (location == WindowIdLocation::CorePreview)
			qInfo().noquote() << "[Camera] (" << name << ") Camera create from Preview";
		else if (call && call->getMonitor())
			qInfo().noquote() << "[Camera] (" << name << ") Camera create from CallModel";
		else if (device && device->getMonitor())
			qInfo().noquote() << "[Camera] (" << name << ") Camera create from ParticipantDeviceModel";
		else if (location == WindowIdLocation::Player) {
			// Only a file with pictures has something to show.
			videoSupported = player && player->hasVideo();
			if (videoSupported) qInfo().noquote() << "[Camera] (" << name << ") Camera create from SoundPlayerModel";
		}
	});
	// The engine makes no renderer: the item's own draws the pictures the engine hands its frames.
	QQuickFramebufferObject::Renderer *renderer = videoSupported ? new CameraRenderer(mFrames) : nullptr;
	{
		// A null is stored too: refreshLastRenderer() then reads it and takes the frames back from
		// the source.
		QMutexLocker locker(&gRenderersLock);
		gRenderers[this] = renderer;
	}
	auto self = const_cast<CameraGui *>(this);
	// With the item as context, the step runs in the item's thread and is dropped if the item is
	// destroyed first. It is posted rather than called because this method runs in the render
	// thread.
	QTimer::singleShot(1, self, &CameraGui::refreshLastRenderer);
	if (renderer) {
		QTimer::singleShot(1, self, [self]() { self->setIsReady(true); });
		return renderer;
	}
	qInfo().noquote() << log().arg(QStringLiteral("(%1) Setting Camera to Dummy, %2").arg(mQmlName).arg(int(location)));
	QTimer::singleShot(1, self, [self]() { self->setIsReady(false); });
	// While the engine cannot show video at all, asking again would only spin: the placeholder stays.
	return new CameraDummy();
}

void CameraGui::refreshLastRenderer() {
	QQuickFramebufferObject::Renderer *renderer = nullptr;
	{
		QMutexLocker locker(&gRenderersLock);
		renderer = gRenderers.value(this, nullptr);
	}
	// The pointer serves as a flag, null or not, and is never dereferenced here; the scene graph
	// owns the renderer and may delete it.
	mLastRenderer = renderer;
	updateSDKRenderer(mLastRenderer);
}

// Chooses the source by mWindowIdLocation, so that field has to be right before the call. The
// renderer itself never reaches the engine: it only decides between the frames' address and null.
// None and Core match no branch and post nothing.
void CameraGui::updateSDKRenderer(QQuickFramebufferObject::Renderer *renderer) {
	qDebug().noquote() << log().arg(QStringLiteral("Apply Qt Renderer to SDK")) << renderer;
	const QString name = mQmlName;
	// The frames go with the step (kept alive until the engine let them go), as a tessaron::VideoSink.
	const std::shared_ptr<CameraFrames> frames = mFrames;
	// Cast to the base before void*, since a void* keeps no type: the address handed over and the
	// one compared later must both be that of the VideoSink part.
	void *ownId = static_cast<tessaron::VideoSink *>(frames.get());
	void *windowId = renderer ? ownId : nullptr;
	if (mWindowIdLocation == WindowIdLocation::CorePreview) {
		App::postModelBlock([name, windowId, ownId, frames]() {
			qInfo().noquote() << "[Camera] (" << name << ") Camera to CorePreview";
			auto core = CoreModel::engineCore();
			// Only our own frames are taken back: another item may show the preview now.
			if (core && (windowId || core->getNativePreviewWindowId() == ownId))
				core->setNativePreviewWindowId(windowId);
		});
	} else if (mWindowIdLocation == WindowIdLocation::Call) {
		// The model is captured when the step is posted, so a later change of the call handle
		// cannot redirect a step already waiting.
		App::postModelAsync([name, windowId, ownId, frames, model = callModel()]() {
			if (!model || !model->getMonitor()) return;
			qInfo().noquote() << "[Camera] (" << name << ") Camera to CallModel";
			handOver(*model->getMonitor(), windowId, ownId);
		});
	} else if (mWindowIdLocation == WindowIdLocation::Device) {
		App::postModelAsync([name, windowId, ownId, frames, model = deviceModel()]() {
			if (!model || !model->getMonitor()) return;
			qInfo().noquote() << "[Camera] (" << name << ") Camera to ParticipantDevice";
			handOver(*model->getMonitor(), windowId, ownId);
		});
	} else if (mWindowIdLocation == WindowIdLocation::Player && mPlayerGui) {
		App::postModelAsync([name, windowId, frames, model = playerModel()]() {
			if (!model) return;
			qInfo().noquote() << "[Camera] (" << name << ") Camera to SoundPlayer";
			model->setWindowId(windowId);
		});
	}
}

void CameraGui::resetWindowId() {
	updateSDKRenderer(nullptr);
}

// The first match wins: an item with both a player and a call shows the player. A local
// participant device falls through to the last branch, since its picture is the camera's own.
void CameraGui::updateWindowIdLocation() {
	const auto device = mParticipantDeviceGui ? mParticipantDeviceGui->getCore() : nullptr;
	if (mPlayerGui)
		setWindowIdLocation(WindowIdLocation::Player);
	else if (mIsPreview)
		setWindowIdLocation(WindowIdLocation::CorePreview);
	else if (mCallGui)
		setWindowIdLocation(WindowIdLocation::Call);
	else if (device && !device->isLocal())
		setWindowIdLocation(WindowIdLocation::Device);
	else
		setWindowIdLocation(WindowIdLocation::CorePreview);
}

void CameraGui::setWindowIdLocation(WindowIdLocation location) {
	if (mWindowIdLocation == location) return;
	// arg() fills the lowest numbered marker first, so %2 takes the old location and %3 the new
	// one.
	qDebug().noquote() << log().arg(
	    QStringLiteral("Update Window Id location from %2 to %3").arg(int(mWindowIdLocation)).arg(int(location)));
	// Done before the field changes, since updateSDKRenderer() reads the location from it; the
	// other order would reset the new location instead of the old one.
	resetWindowId();
	mWindowIdLocation = location;
	// Until a renderer has been published, mLastRenderer is null and no frames are given;
	// refreshLastRenderer() does it later.
	updateSDKRenderer(mLastRenderer);
}

CameraGui::WindowIdLocation CameraGui::getSourceLocation() const {
	return mWindowIdLocation;
}

tessaron::VideoSink *CameraGui::getSink() const {
	return mFrames.get();
}

CallGui *CameraGui::getCallGui() const {
	return mCallGui;
}

// The state connection moves with the handle: it is cut from the former core before the pointer
// changes, or a call no longer shown could still clear this item's picture.
void CameraGui::setCallGui(CallGui *callGui) {
	if (mCallGui == callGui) return;
	if (mCallGui && mCallGui->getCore())
		disconnect(mCallGui->getCore(), &CallCore::stateChanged, this, &CameraGui::callStateChanged);
	mCallGui = callGui;
	if (mCallGui && mCallGui->getCore())
		connect(mCallGui->getCore(), &CallCore::stateChanged, this, &CameraGui::callStateChanged);
	qDebug().noquote() << log().arg(QStringLiteral("Set Call")) << callGui;
	emit callGuiChanged(mCallGui);
	updateWindowIdLocation();
}

ParticipantDeviceGui *CameraGui::getParticipantDeviceGui() const {
	return mParticipantDeviceGui;
}

void CameraGui::setParticipantDeviceGui(ParticipantDeviceGui *deviceGui) {
	if (mParticipantDeviceGui == deviceGui) return;
	mParticipantDeviceGui = deviceGui;
	qDebug().noquote() << log().arg(QStringLiteral("Set Device")) << deviceGui;
	emit participantDeviceGuiChanged(mParticipantDeviceGui);
	// Whether the device is local is read at this point and not followed afterwards.
	updateWindowIdLocation();
}

SoundPlayerGui *CameraGui::getPlayerGui() const {
	return mPlayerGui;
}

void CameraGui::setPlayerGui(SoundPlayerGui *playerGui) {
	if (mPlayerGui == playerGui) return;
	if (mPlayerGui) {
		// Without this, the later deletion of the former handle would run removePlayerGui() and
		// drop the new player.
		disconnect(mPlayerGui, &QObject::destroyed, this, &CameraGui::removePlayerGui);
		if (mPlayerGui->getCore())
			disconnect(mPlayerGui->getCore(), &SoundPlayerCore::modelRebuilt, this, &CameraGui::onPlayerRebuilt);
	}
	mPlayerGui = playerGui;
	if (mPlayerGui) {
		connect(mPlayerGui, &QObject::destroyed, this, &CameraGui::removePlayerGui);
		if (mPlayerGui->getCore())
			connect(mPlayerGui->getCore(), &SoundPlayerCore::modelRebuilt, this, &CameraGui::onPlayerRebuilt);
	}
	qDebug().noquote() << log().arg(QStringLiteral("Set Player")) << playerGui;
	emit playerGuiChanged(mPlayerGui);
	updateWindowIdLocation();
}

void CameraGui::removePlayerGui() {
	mPlayerGui = nullptr;
	// Set directly to None: updateWindowIdLocation() would pick another source, at the least the
	// camera preview.
	setWindowIdLocation(WindowIdLocation::None);
}

void CameraGui::onPlayerRebuilt() {
	// The location is still Player, so setWindowIdLocation() would return early; the frames are
	// handed over directly instead.
	if (mWindowIdLocation == WindowIdLocation::Player) updateSDKRenderer(mLastRenderer);
}

bool CameraGui::getIsPreview() const {
	return mIsPreview;
}

void CameraGui::setIsPreview(bool isPreview) {
	// This test also keeps the count right: setting true twice adds the item once.
	if (mIsPreview == isPreview) return;
	mIsPreview = isPreview;
	// The preview is on while one preview item lives.
	const int before = gPreviewItems;
	gPreviewItems += isPreview ? 1 : -1;
	// Acts only when the count leaves or reaches zero: 0 to 1 turns the preview on, 1 to 2 and 2
	// to 1 do nothing, 1 to 0 turns it off.
	if ((before == 0) != (gPreviewItems == 0)) enablePreview(gPreviewItems > 0);
	updateWindowIdLocation();
	update();
	emit isPreviewChanged(isPreview);
}

bool CameraGui::getIsReady() const {
	return mIsReady;
}

void CameraGui::setIsReady(bool isReady) {
	if (mIsReady == isReady) return;
	qDebug().noquote() << log().arg(QStringLiteral("Set IsReady")) << isReady;
	mIsReady = isReady;
	emit isReadyChanged(isReady);
}

QString CameraGui::getQmlName() const {
	return mQmlName;
}

void CameraGui::setQmlName(const QString &name) {
	if (mQmlName == name) return;
	mQmlName = name;
	emit qmlNameChanged();
}

qreal CameraGui::getRadius() const {
	return mRadius;
}

void CameraGui::setRadius(qreal radius) {
	if (mRadius == radius) return;
	mRadius = radius;
	update();
	emit radiusChanged();
}

// Handles two cases: a call that ended while its video was shown, and a call that connects while
// the item is on the camera preview without a real renderer. End followed by Released is harmless,
// as the second clear() finds the picture already empty.
void CameraGui::callStateChanged(TessaronEnums::CallState state) {
	const bool ended = state == TessaronEnums::CallState::End || state == TessaronEnums::CallState::Released ||
	                   state == TessaronEnums::CallState::Error;
	if (ended && mWindowIdLocation == WindowIdLocation::Call) {
		// The call's last picture is not shown as if it were live.
		mFrames->clear();
		// clear() gives no notice, so the repaint has to be asked for here.
		update();
		setIsReady(false);
		return;
	}
	if (state != TessaronEnums::CallState::Connected || mWindowIdLocation != WindowIdLocation::CorePreview || mIsReady)
		return;
	qDebug().noquote() << log().arg(QStringLiteral("Request new renderer because of not being Ready on CallState as "
	                                               "Connected"));
	// The item cannot replace its own renderer from here; it leaves that to whoever listens to the
	// signal.
	emit requestNewRenderer();
}
