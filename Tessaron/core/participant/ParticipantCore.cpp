/*
 * Copies what the interface shows of an engine participant into plain fields, read once in the
 * engine thread, so that the GUI thread need not touch engine objects. create() builds the core,
 * connects it with setSelf() and moves it to the GUI thread. Later contact events are handled in
 * the engine thread, where the name to show is worked out, then passed to the GUI thread, where
 * setDisplayName() stores it. An address change goes the other way: isMe is computed in the engine
 * thread and comes back to setIsMe().
 */
#include "ParticipantCore.hpp"

#include <QJSEngine>
#include <QTimer>

#include <tessaron/address.hh>
#include <tessaron/friend.hh>

#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/participant/ParticipantModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<ParticipantCore> ParticipantCore::create(const std::shared_ptr<tessaron::Participant> &participant) {
	// The last reference may be dropped outside the main thread, where the destructor must not
	// run, so deferDeletion takes the place of a plain delete.
	QSharedPointer<ParticipantCore> core(new ParticipantCore(participant), &deferDeletion);
	core->setSelf(core);
	// Qt lets an object be moved only from the thread it lives in, so this comes last: after it
	// the core belongs to the GUI thread.
	core->moveToThread(App::getInstance()->thread());
	return core;
}

ParticipantCore::ParticipantCore(const std::shared_ptr<tessaron::Participant> &participant) : QObject(nullptr) {
	// Only a real participant ties the constructor to the engine thread; an empty one may be built
	// elsewhere.
	if (participant) mustBeInTessaronThread(getClassName());
	// The shared pointer owns the core. Without this, the QML garbage collector could delete a
	// parentless object it was handed.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// Made even without a participant, since setSelf() connects to the model in both cases.
	mParticipantModel = Utils::makeQObject_ptr<ParticipantModel>(participant);
	if (auto coreModel = CoreModel::getInstance()) mParticipantModel->moveToThread(coreModel->thread());
	if (!participant) return;
	const auto address = participant->getAddress();
	mAdminStatus = participant->isAdmin();
	mUsername = address ? Utils::coreStringToAppString(address->getUsername()) : QString();
	mSipAddress = address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
	// Needs mSipAddress, so it must stay below the line that fills it.
	mIsMe = isOwnAddress(mSipAddress);
	mCreationTime = QDateTime::fromSecsSinceEpoch(participant->getCreationTime());
	mDisplayName = address ? Utils::coreStringToAppString(address->getDisplayName()) : QString();
	// The name carried by the address wins; ToolModel is asked only when that name is empty.
	if (mDisplayName.isEmpty()) mDisplayName = ToolModel::getDisplayName(address);
	const auto contact = address ? ToolModel::findFriendByAddress(address) : nullptr;
	// Stays None when no contact has this address, or when the contact found is not attached to an
	// engine core.
	if (contact && contact->getCore()) mSecurityLevel = TessaronEnums::fromTessaron(contact->getSecurityLevel());
	for (const auto &device : mParticipantModel->getDevices()) {
		const auto deviceAddress = device->getAddress();
		mParticipantDevices.append(QVariantMap{
		    {"name", Utils::coreStringToAppString(device->getName())},
		    {"address", deviceAddress ? Utils::coreStringToAppString(deviceAddress->asStringUriOnly()) : QString()}});
	}
}

bool ParticipantCore::isOwnAddress(const QString &address) {
	// Our own participant in a conference or chat room carries the identity of one of our accounts, which is
	// not the contact address the engine registered.
	return ToolModel::isMe(address) || ToolModel::findAccount(address);
}

ParticipantCore::~ParticipantCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

// Cannot be part of the constructor, because the connections need the shared pointer that exists
// only once the object is built. updateIsMe() uses mParticipantConnection unchecked, so this must
// have run before it is called.
void ParticipantCore::setSelf(QSharedPointer<ParticipantCore> me) {
	mParticipantConnection = SafeConnection<ParticipantCore, ParticipantModel>::create(me, mParticipantModel);
	mParticipantConnection->makeConnectToCore(&ParticipantCore::lStartInvitation, [this](const int &secs) {
		// With the signal's default of 30 seconds this waits 30 * 1000 = 30000 ms. Having the core
		// as receiver cancels the call if the core is destroyed first.
		QTimer::singleShot(secs * 1000, this, &ParticipantCore::onEndOfInvitation);
	});
	connect(this, &ParticipantCore::sipAddressChanged, this, &ParticipantCore::updateIsMe);
	auto coreModel = CoreModel::getInstance();
	// Without a core model the name no longer follows the contacts, but the invitation timer and
	// isMe still work.
	if (!coreModel) return;
	mCoreModelConnection = SafeConnection<ParticipantCore, CoreModel>::create(me, coreModel);
	auto renamed = [this](const std::shared_ptr<tessaron::Friend> &contact) {
		const auto address = matchingAddress(contact);
		if (!address) return;
		// Contact addresses are usually stored without a name: the contact's name is shown then.
		QString name = Utils::coreStringToAppString(address->getDisplayName());
		if (name.isEmpty()) name = ToolModel::getDisplayName(mParticipantModel->getAddress());
		mCoreModelConnection->invokeToCore([this, name]() { setDisplayName(name); });
	};
	mCoreModelConnection->makeConnectToModel(&CoreModel::friendCreated, renamed);
	mCoreModelConnection->makeConnectToModel(&CoreModel::friendUpdated, renamed);
	// The removed contact's own name must not be used here, so the name is looked up again from
	// the participant's address alone.
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::friendRemoved, [this](const std::shared_ptr<tessaron::Friend> &contact) {
		    if (!matchingAddress(contact)) return;
		    const QString name = ToolModel::getDisplayName(mParticipantModel->getAddress());
		    mCoreModelConnection->invokeToCore([this, name]() { setDisplayName(name); });
	    });
}

// Returns the contact's address object, not the participant's, because the caller reads the
// display name stored on it. Null means that the event concerns somebody else, or that the
// participant has no address.
std::shared_ptr<const tessaron::Address>
ParticipantCore::matchingAddress(const std::shared_ptr<tessaron::Friend> &contact) const {
	const auto address = mParticipantModel->getAddress();
	if (!address || !contact) return nullptr;
	for (const auto &candidate : contact->getAddresses())
		if (candidate && candidate->weakEqual(address)) return candidate;
	return nullptr;
}

void ParticipantCore::updateIsMe() {
	// Copied here in the GUI thread: the engine thread must not read mSipAddress while a setter
	// may be changing it.
	const QString address = mSipAddress;
	mParticipantConnection->invokeToModel([this, address]() {
		const bool me = isOwnAddress(address);
		mParticipantConnection->invokeToCore([this, me]() { setIsMe(me); });
	});
}

QString ParticipantCore::getSipAddress() const {
	return mSipAddress;
}

void ParticipantCore::setSipAddress(const QString &address) {
	// As in the other setters, an equal value emits nothing. Here the signal also starts
	// updateIsMe(), so setting the same address again costs no trip to the engine thread.
	if (mSipAddress == address) return;
	mSipAddress = address;
	emit sipAddressChanged();
}

QString ParticipantCore::getDisplayName() const {
	return mDisplayName;
}

void ParticipantCore::setDisplayName(const QString &name) {
	if (mDisplayName == name) return;
	mDisplayName = name;
	emit displayNameChanged();
}

QString ParticipantCore::getUsername() const {
	return mUsername;
}

void ParticipantCore::setUsername(const QString &name) {
	if (mUsername == name) return;
	mUsername = name;
	emit usernameChanged();
}

QDateTime ParticipantCore::getCreationTime() const {
	return mCreationTime;
}

void ParticipantCore::setCreationTime(const QDateTime &time) {
	if (mCreationTime == time) return;
	mCreationTime = time;
	emit creationTimeChanged();
}

bool ParticipantCore::isAdmin() const {
	return mAdminStatus;
}

void ParticipantCore::setIsAdmin(const bool &status) {
	if (mAdminStatus == status) return;
	mAdminStatus = status;
	emit isAdminChanged();
}

bool ParticipantCore::isFocus() const {
	return mIsFocus;
}

void ParticipantCore::setIsFocus(const bool &focus) {
	if (mIsFocus == focus) return;
	mIsFocus = focus;
	emit isFocusChanged();
}

TessaronEnums::SecurityLevel ParticipantCore::getSecurityLevel() const {
	return mSecurityLevel;
}

void ParticipantCore::setSecurityLevel(TessaronEnums::SecurityLevel level) {
	if (mSecurityLevel == level) return;
	mSecurityLevel = level;
	emit securityLevelChanged();
}

bool ParticipantCore::isMe() const {
	return mIsMe;
}

void ParticipantCore::setIsMe(bool isMe) {
	if (mIsMe == isMe) return;
	mIsMe = isMe;
	emit isMeChanged();
}

QList<QVariant> ParticipantCore::getParticipantDevices() const {
	return mParticipantDevices;
}

int ParticipantCore::getDeviceCount() const {
	// Counts the entries gathered by the constructor, the one place that fills this list.
	return int(mParticipantDevices.size());
}

void ParticipantCore::onSecurityLevelChanged() {
	emit securityLevelChanged();
}

void ParticipantCore::onDeviceSecurityLevelChanged(std::shared_ptr<const tessaron::Address> device) {
	emit deviceSecurityLevelChanged(device);
}

void ParticipantCore::onEndOfInvitation() {
	emit invitationTimeout(this);
}
