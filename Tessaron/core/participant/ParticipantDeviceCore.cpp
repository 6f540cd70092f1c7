/*
 * Holds a GUI-side copy of one conference device and keeps it in step with its
 * ParticipantDeviceModel. The constructor reads everything once in the engine thread, then
 * setSelf() connects the model's signals and create() moves the core to the GUI thread. Each
 * handler takes its values on the model's side and passes them by copy to a setter in the GUI
 * thread, which emits only on a real change. A core built without a device has no model, keeps its
 * default values and follows nothing.
 */
#include "ParticipantDeviceCore.hpp"

#include <QDebug>
#include <QJSEngine>

#include <tessaron/address.hh>
#include <tessaron/conference.hh>

#include "core/App.hpp"
#include "model/participant/ParticipantDeviceModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<ParticipantDeviceCore> ParticipantDeviceCore::create(
    const std::shared_ptr<tessaron::ParticipantDevice> &device, const bool &isMe, QObject *parent) {
	// Qt refuses to move an object that has a parent, so the move to the GUI thread below works
	// only with the default null parent.
	QSharedPointer<ParticipantDeviceCore> core(new ParticipantDeviceCore(device, isMe, parent), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

ParticipantDeviceCore::ParticipantDeviceCore(const std::shared_ptr<tessaron::ParticipantDevice> &device,
                                             const bool &isMe,
                                             QObject *parent) :
    QObject(parent),
    mIsMe(isMe) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// Checked even for a null device, so an empty core too must be built in the engine thread.
	mustBeInTessaronThread(getClassName());
	// An empty device stops here: its strings are empty, its state is Joining and getModel() gives
	// null.
	if (!device) return;
	const auto address = device->getAddress();
	mName = Utils::coreStringToAppString(device->getName());
	// The two strings differ on purpose: asString() gives the full form used to recognise the
	// device in a list, asStringUriOnly() the bare URI for display and logs.
	mUniqueAddress = address ? Utils::coreStringToAppString(address->asString()) : QString();
	mAddress = address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
	const auto participant = device->getParticipant();
	const auto participantAddress = participant ? participant->getAddress() : nullptr;
	// A device is shown as its person: the device's own address is a contact address, whose user is unguessable.
	mDisplayName = ToolModel::getDisplayName(participantAddress ? participantAddress : address);
	mIsMuted = device->getIsMuted();
	mIsSpeaking = device->getIsSpeaking();
	mParticipantDeviceModel = Utils::makeQObject_ptr<ParticipantDeviceModel>(device);
	mParticipantDeviceModel->setSelf(mParticipantDeviceModel);
	mState = mParticipantDeviceModel->getState();
	qDebug() << "Address = " << mAddress;
	// Found by looking for an account with the device's address, independently of mIsMe, which is
	// whatever the caller passed.
	mIsLocal = ToolModel::findAccount(address) != nullptr;
	mIsVideoEnabled = mParticipantDeviceModel->isVideoEnabled();
	// Derived from mState, so it must follow the line that reads it. A device first seen as OnHold
	// or Left starts out paused.
	mIsPaused = mState == TessaronEnums::ParticipantDeviceState::Left ||
	            mState == TessaronEnums::ParticipantDeviceState::OnHold;
	mSecurityLevel = mParticipantDeviceModel->getSecurityLevel();
	mTimeOfJoining = mParticipantDeviceModel->getTimeOfJoining();
}

ParticipantDeviceCore::~ParticipantDeviceCore() {
	// The model is shared through getModel() and may outlive this core, so removeListener is
	// raised here and not left to the model's own end.
	if (mParticipantDeviceModel) emit mParticipantDeviceModel->removeListener();
}

void ParticipantDeviceCore::setSelf(QSharedPointer<ParticipantDeviceCore> me) {
	if (!mParticipantDeviceModel) return;
	mParticipantDeviceModelConnection =
	    SafeConnection<ParticipantDeviceCore, ParticipantDeviceModel>::create(me, mParticipantDeviceModel);
	auto connection = mParticipantDeviceModelConnection;
	connection->makeConnectToModel(&ParticipantDeviceModel::isSpeakingChanged, [this](bool speaking) {
		mParticipantDeviceModelConnection->invokeToCore([this, speaking]() { setIsSpeaking(speaking); });
	});
	connection->makeConnectToModel(&ParticipantDeviceModel::isMutedChanged, [this](bool muted) {
		mParticipantDeviceModelConnection->invokeToCore([this, muted]() { setIsMuted(muted); });
	});
	connection->makeConnectToModel(&ParticipantDeviceModel::stateChanged,
	                               [this](TessaronEnums::ParticipantDeviceState state) {
		                               // Read on the model's side before changing threads, so that
		                               // the state and the video decision that goes with it reach
		                               // the interface in one call.
		                               const bool video = mParticipantDeviceModel->isVideoEnabled();
		                               mParticipantDeviceModelConnection->invokeToCore([this, state, video]() {
			                               onStateChanged(state);
			                               setIsVideoEnabled(video);
		                               });
	                               });
	// Any stream change, audio included, may change the video decision.
	auto videoAgain = [this](tessaron::StreamType) {
		// The stream type is ignored and the decision read afresh. When a change of audio leaves
		// it as it was, setIsVideoEnabled() drops the value and no signal goes out.
		const bool video = mParticipantDeviceModel->isVideoEnabled();
		mParticipantDeviceModelConnection->invokeToCore([this, video]() { setIsVideoEnabled(video); });
	};
	connection->makeConnectToModel(&ParticipantDeviceModel::streamCapabilityChanged, videoAgain);
	connection->makeConnectToModel(&ParticipantDeviceModel::streamAvailabilityChanged, videoAgain);
}

// States other than these two leave the pause alone: a device that goes from OnHold to Left
// remains paused, and one that goes on to Present is resumed.
void ParticipantDeviceCore::onStateChanged(TessaronEnums::ParticipantDeviceState state) {
	if (state == TessaronEnums::ParticipantDeviceState::Present)
		setPaused(false);
	else if (state == TessaronEnums::ParticipantDeviceState::OnHold)
		setPaused(true);
	// Set after the pause, so that whoever handles stateChanged already reads the matching
	// isPaused.
	setState(state);
}

QString ParticipantDeviceCore::getDisplayName() const {
	return mDisplayName;
}

QString ParticipantDeviceCore::getName() const {
	return mName;
}

QString ParticipantDeviceCore::getAddress() const {
	return mAddress;
}

QString ParticipantDeviceCore::getUniqueAddress() const {
	return mUniqueAddress;
}

int ParticipantDeviceCore::getSecurityLevel() const {
	return mSecurityLevel;
}

qint64 ParticipantDeviceCore::getTimeOfJoining() const {
	return mTimeOfJoining;
}

bool ParticipantDeviceCore::isVideoEnabled() const {
	return mIsVideoEnabled;
}

void ParticipantDeviceCore::setIsVideoEnabled(bool enabled) {
	// The test also keeps the log to real changes, as the model may report the same decision many
	// times.
	if (mIsVideoEnabled == enabled) return;
	mIsVideoEnabled = enabled;
	qDebug().noquote() << log().arg(Q_FUNC_INFO) << mAddress << (enabled ? "true" : "false");
	emit videoEnabledChanged();
}

bool ParticipantDeviceCore::isMe() const {
	return mIsMe;
}

bool ParticipantDeviceCore::isLocal() const {
	return mIsLocal;
}

void ParticipantDeviceCore::setIsLocal(bool local) {
	if (mIsLocal == local) return;
	mIsLocal = local;
	emit isLocalChanged();
}

bool ParticipantDeviceCore::getPaused() const {
	return mIsPaused;
}

// Changes the flag shown and emits its signal; it sends no request to the model.
void ParticipantDeviceCore::setPaused(bool paused) {
	if (mIsPaused == paused) return;
	mIsPaused = paused;
	emit isPausedChanged();
}

bool ParticipantDeviceCore::getIsSpeaking() const {
	return mIsSpeaking;
}

void ParticipantDeviceCore::setIsSpeaking(bool speaking) {
	if (mIsSpeaking == speaking) return;
	mIsSpeaking = speaking;
	emit isSpeakingChanged();
}

bool ParticipantDeviceCore::getIsMuted() const {
	return mIsMuted;
}

void ParticipantDeviceCore::setIsMuted(bool muted) {
	if (mIsMuted == muted) return;
	mIsMuted = muted;
	emit isMutedChanged();
}

TessaronEnums::ParticipantDeviceState ParticipantDeviceCore::getState() const {
	return mState;
}

// Leaves the pause untouched. A state coming from the conference goes through onStateChanged(),
// which settles the pause first.
void ParticipantDeviceCore::setState(TessaronEnums::ParticipantDeviceState state) {
	if (mState == state) return;
	mState = state;
	emit stateChanged();
}

std::shared_ptr<ParticipantDeviceModel> ParticipantDeviceCore::getModel() const {
	return mParticipantDeviceModel;
}
