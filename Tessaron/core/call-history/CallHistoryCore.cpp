/*
 * Takes a snapshot of one call log in the engine thread and keeps its name in step with the
 * contacts afterwards. create() runs the constructor, which reads the log, then setSelf(), which
 * joins the entry to its CallHistoryModel and to the CoreModel, and last moves the object to the
 * GUI thread. onFriendChanged() and onRemoved() decide in the engine thread whether the peer is
 * concerned, then hop to the GUI thread to change mDisplayName and mHasContact. remove() goes the
 * other way and answers with removed().
 */
#include "CallHistoryCore.hpp"

#include <QJSEngine>

#include <tessaron/address.hh>
#include <tessaron/call-log.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/friend.hh>

#include "core/App.hpp"
#include "core/conference/ConferenceInfoCore.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "model/call-history/CallHistoryModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// The vCard's full name wins; a contact without a vCard, or with an empty full name there, gives
// its own name.
QString fullNameOf(const std::shared_ptr<tessaron::Friend> &contact) {
	const auto vcard = contact->getVcard();
	const std::string name = vcard ? vcard->getFullName() : std::string();
	return Utils::coreStringToAppString(name.empty() ? contact->getName() : name);
}

// A null contact or address matches nothing, so callers can pass the result of interpretUrl()
// unchecked.
bool hasAddress(const std::shared_ptr<tessaron::Friend> &contact, const std::shared_ptr<tessaron::Address> &address) {
	if (!contact || !address) return false;
	for (const auto &contactAddress : contact->getAddresses())
		if (contactAddress && contactAddress->weakEqual(address)) return true;
	return false;
}
} // namespace

QSharedPointer<CallHistoryCore> CallHistoryCore::create(const std::shared_ptr<tessaron::CallLog> &callLog) {
	// With a plain delete, a last reference dropped in the engine thread would run the destructor
	// there, against its thread check.
	QSharedPointer<CallHistoryCore> core(new CallHistoryCore(callLog), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

CallHistoryCore::CallHistoryCore(const std::shared_ptr<tessaron::CallLog> &callLog) : QObject(nullptr) {
	// The shared pointers own the entry; without this the QML engine could collect an object it
	// was handed.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(getClassName());
	mCallHistoryModel = Utils::makeQObject_ptr<CallHistoryModel>(callLog);
	const auto remote = callLog->getRemoteAddress();
	mStatus = TessaronEnums::fromTessaron(callLog->getStatus());
	// Seconds become milliseconds: 1700000000 gives 1700000000000, which does not fit 32 bits, so
	// the cast comes before the product.
	mDate = QDateTime::fromMSecsSinceEpoch(qint64(callLog->getStartDate()) * 1000);
	mIsOutgoing = callLog->getDir() == tessaron::Call::Dir::Outgoing;
	mDuration = callLog->getDuration();
	mIsConference = callLog->wasConference();
	mCallId = Utils::coreStringToAppString(callLog->getCallId());
	// A meeting is shown by its address and subject; a conference whose meeting is not known here is shown as a
	// call with its peer.
	const auto meeting = mIsConference ? callLog->getConferenceInfo() : nullptr;
	// From here on the flag means that a meeting is known, not just that the log was a conference.
	mIsConference = meeting != nullptr;
	if (meeting) {
		mConferenceInfo = ConferenceInfoCore::create(meeting);
		const auto uri = meeting->getUri();
		mRemoteAddress = uri ? Utils::coreStringToAppString(uri->asStringUriOnly()) : QString();
		mDisplayName = Utils::coreStringToAppString(meeting->getSubject());
		mHasChat = callLog->getChatRoom() != nullptr;
		// A meeting ends here: no contact is looked up, so its name stays the subject and
		// mHasContact stays false.
		return;
	}
	mRemoteAddress = remote ? Utils::coreStringToAppString(remote->asStringUriOnly()) : QString();
	if (auto contact = ToolModel::findFriendByAddress(mRemoteAddress)) {
		// setSelf() reads this friend to decide whether to follow friendCreated, so it must be set
		// before.
		mCallHistoryModel->setFriend(contact);
		mDisplayName = fullNameOf(contact);
		mHasContact = true;
	}
	// Reached without a contact, or with one whose name is empty; the engine's name for the
	// address fills in.
	if (mDisplayName.isEmpty()) mDisplayName = ToolModel::getDisplayName(remote);
}

CallHistoryCore::~CallHistoryCore() {
	mustBeInMainThread(QStringLiteral("~CallHistoryCore"));
}

void CallHistoryCore::setSelf(QSharedPointer<CallHistoryCore> me) {
	mHistoryModelConnection = SafeConnection<CallHistoryCore, CallHistoryModel>::create(me, mCallHistoryModel);
	mCoreModelConnection = SafeConnection<CallHistoryCore, CoreModel>::create(me, CoreModel::getInstance());
	if (!mCallHistoryModel->getFriend())
		mCoreModelConnection->makeConnectToModel(
		    &CoreModel::friendCreated,
		    [this](const std::shared_ptr<tessaron::Friend> &contact) { onFriendChanged(contact); });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::friendUpdated,
	    [this](const std::shared_ptr<tessaron::Friend> &contact) { onFriendChanged(contact); });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::friendRemoved, [this](const std::shared_ptr<tessaron::Friend> &contact) { onRemoved(contact); });
}

void CallHistoryCore::onFriendChanged(const std::shared_ptr<tessaron::Friend> &contact) {
	// mRemoteAddress is written in the constructor alone, which is why the engine thread can read
	// it here without a lock.
	if (!hasAddress(contact, ToolModel::interpretUrl(mRemoteAddress))) return;
	mCallHistoryModel->setFriend(contact);
	const QString name = fullNameOf(contact);
	// The name is worked out in the engine thread and travels as a copy; the members QML reads
	// change in the GUI thread.
	mCoreModelConnection->invokeToCore([this, name]() {
		mHasContact = true;
		setDisplayName(name);
		emit friendUpdated();
	});
}

void CallHistoryCore::onRemoved(const std::shared_ptr<tessaron::Friend> &contact) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const auto address = ToolModel::interpretUrl(mRemoteAddress);
	const auto own = mCallHistoryModel->getFriend();
	// The entry's own contact counts even if its addresses no longer hold the peer's; another
	// contact counts only when it holds that address.
	if (!contact || (own != contact && !hasAddress(contact, address))) return;
	mCallHistoryModel->setFriend(nullptr);
	const QString name = ToolModel::getDisplayName(address);
	mCoreModelConnection->invokeToCore([this, name]() {
		mHasContact = false;
		mDisplayName = name;
		emit displayNameChanged();
		emit friendUpdated();
	});
}

std::shared_ptr<CallHistoryModel> CallHistoryCore::getModel() const {
	return mCallHistoryModel;
}

QString CallHistoryCore::getDisplayName() const {
	return mDisplayName;
}

void CallHistoryCore::setDisplayName(const QString &name) {
	// An equal name emits nothing, so a binding that writes back what it read does not loop.
	if (mDisplayName == name) return;
	mDisplayName = name;
	emit displayNameChanged();
}

QString CallHistoryCore::getRemoteAddress() const {
	return mRemoteAddress;
}

QString CallHistoryCore::getCallId() const {
	return mCallId;
}

int CallHistoryCore::getDuration() const {
	return mDuration;
}

ConferenceInfoGui *CallHistoryCore::getConferenceInfoGui() const {
	return mConferenceInfo ? new ConferenceInfoGui(mConferenceInfo) : nullptr;
}

void CallHistoryCore::remove() {
	mHistoryModelConnection->invokeToModel([this]() {
		mCallHistoryModel->removeCallHistory();
		// Emitted after the deletion and from the engine thread, so a receiver living in the GUI
		// thread gets it queued.
		emit removed();
	});
}
