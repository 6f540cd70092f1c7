/*
 * Saving runs in two halves. save() writes credentials, list name and address into the engine,
 * attaches the model to the list and asks for a synchronisation; onSyncStatusChanged() finishes
 * the work when the engine reports an end status. The choice about new friends waits in two flags
 * between the halves, so the setting changes only after a successful synchronisation. The order in
 * both halves matters, because the model may be held by nothing but its own reference.
 */
#include "CarddavModel.hpp"

#include <QUrl>
#include <algorithm>
#include <list>

#include <tessaron/account.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>

#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/Utils.hpp"

std::shared_ptr<CarddavModel> CarddavModel::create(const std::shared_ptr<tessaron::FriendList> &carddavFriendList,
                                                   QObject *parent) {
	// Deleted by the engine thread's event loop, whichever thread drops the last reference.
	auto model = Utils::makeQObject_ptr<CarddavModel>(carddavFriendList, parent);
	// Only create() fills the weak reference that save() locks to keep the model alive, so a model
	// built directly by its constructor lacks that protection. It is weak because a strong one
	// would keep the model from ever being freed.
	model->mWeakSelf = model;
	return model;
}

CarddavModel::CarddavModel(const std::shared_ptr<tessaron::FriendList> &carddavFriendList, QObject *parent) :
    ::Listener<tessaron::FriendList, tessaron::FriendListListener>(nullptr, parent) {
	mustBeInTessaronThread(getClassName());
	mCarddavFriendList = carddavFriendList;
	// Comes after the list is assigned, since the method compares the setting with that list and
	// answers false for a null one.
	mStoreNewFriendsInIt = storeNewFriendsInIt();
}

CarddavModel::~CarddavModel() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
}

bool CarddavModel::storeNewFriendsInIt() {
	if (!mCarddavFriendList) return false;
	auto list = SettingsModel::getCardDAVListForNewFriends();
	// Lists are matched by display name, not by identity: two lists with the same name both count
	// as the one for new friends.
	return list && list->getDisplayName() == mCarddavFriendList->getDisplayName();
}

void CarddavModel::storeCredentials(const std::string &host,
                                    const std::string &username,
                                    const std::string &password,
                                    const std::string &realm) {
	auto core = CoreModel::getInstance()->getCore();
	if (core->findAuthInfo(tessaron::AuthInfo::Kind::CardDav, host, username))
		qWarning().noquote() << log().arg(QStringLiteral("Auth info with username")) << username.c_str()
		                     << "already exists, removing it first.";
	qInfo().noquote() << log().arg(QStringLiteral("Adding auth info with username")) << username.c_str();
	// The address book's own, found by its server's host: they never take the place of a SIP account's.
	auto info = tessaron::Factory::get()->createAuthInfo(username, "", password, "", realm, host);
	info->setKind(tessaron::AuthInfo::Kind::CardDav);
	info->setServer(host);
	core->addAuthInfo(info);
}

void CarddavModel::save(std::string displayName,
                        std::string uri,
                        std::string username,
                        std::string password,
                        std::string realm,
                        bool storeNewFriendsInIt) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::getInstance()->getCore();
	// Without realm, the credentials answer the server's own challenge.
	if (!username.empty()) {
		// Only the host in lower case serves as key, without scheme, port or path. An address that
		// QUrl finds no host in gives an empty one.
		const std::string host = Utils::appStringToCoreString(QUrl(Utils::coreStringToAppString(uri)).host().toLower());
		storeCredentials(host, username, password, realm);
	} else {
		qInfo().noquote() << log().arg(QStringLiteral("No auth info provided upon saving."));
	}
	if (!mCarddavFriendList) {
		// Runs on the first save of a new book only; later saves change the same list in place.
		mCarddavFriendList = core->createFriendList();
		mCarddavFriendList->setType(tessaron::FriendList::Type::CardDAV);
		mCarddavFriendList->enableDatabaseStorage(true);
		core->addFriendList(mCarddavFriendList);
	}
	// Must be read before the new display name is set, because the test compares names. If the
	// setting names "Work" and the user renames the book to "Team", asking afterwards would
	// compare with "Team" and miss the match. The parameter hides the method of the same name,
	// hence this->.
	mWasListForNewFriends = this->storeNewFriendsInIt();
	mCarddavFriendList->setDisplayName(displayName);
	mCarddavFriendList->setUri(uri);
	mStoreNewFriendsInIt = storeNewFriendsInIt;
	// Listening, the model keeps itself alive until the synchronisation has ended.
	setSelf(std::static_pointer_cast<tessaron::FriendListListener>(mWeakSelf.lock()));
	// Attached before the synchronisation is requested, so that no status it reports is missed.
	setMonitor(mCarddavFriendList);
	mCarddavFriendList->synchronizeFriendsFromServer();
}

void CarddavModel::remove() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mCarddavFriendList) return;
	CoreModel::getInstance()->getCore()->removeFriendList(mCarddavFriendList);
	// The model still holds its own reference after the engine has dropped the list, so the
	// address can still be read here.
	qInfo().noquote() << log().arg(QStringLiteral("Friend list removed:")) << mCarddavFriendList->getUri().c_str();
	emit removed();
}

void CarddavModel::onSyncStatusChanged(const std::shared_ptr<tessaron::FriendList> &friendList,
                                       tessaron::FriendList::SyncStatus status,
                                       const std::string &message) {
	qInfo().noquote() << log().arg(QStringLiteral("carddav sync status changed :")) << message.c_str();
	// Started is no outcome, so listening goes on. Of the other statuses, Successful alone counts
	// as success and the rest are reported as failure.
	if (status == tessaron::FriendList::SyncStatus::Started) return;
	const bool success = status == tessaron::FriendList::SyncStatus::Successful;
	if (success) {
		qInfo().noquote() << log().arg(QStringLiteral("Successfully synchronized:"))
		                  << mCarddavFriendList->getUri().c_str();
		// The setting names this list, or no longer names it; another list it names stays named.
		if (mStoreNewFriendsInIt)
			SettingsModel::setCardDAVListForNewFriends(friendList->getDisplayName());
		else if (mWasListForNewFriends)
			SettingsModel::setCardDAVListForNewFriends("");
	} else {
		qWarning().noquote() << log().arg(QStringLiteral("Synchronization failure:"))
		                     << mCarddavFriendList->getUri().c_str();
	}
	// The list is let go before saved() is emitted, so later synchronisations of it no longer
	// reach this model.
	setMonitor(nullptr);
	emit saved(success, Utils::coreStringToAppString(message));
	// The last owner may be this reference: released last.
	setSelf(nullptr);
}
