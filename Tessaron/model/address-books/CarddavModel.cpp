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
	model->mWeakSelf = model;
	return model;
}

CarddavModel::CarddavModel(const std::shared_ptr<tessaron::FriendList> &carddavFriendList, QObject *parent) :
    ::Listener<tessaron::FriendList, tessaron::FriendListListener>(nullptr, parent) {
	mustBeInTessaronThread(getClassName());
	mCarddavFriendList = carddavFriendList;
	mStoreNewFriendsInIt = storeNewFriendsInIt();
}

CarddavModel::~CarddavModel() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
}

bool CarddavModel::storeNewFriendsInIt() {
	if (!mCarddavFriendList) return false;
	auto list = SettingsModel::getCardDAVListForNewFriends();
	return list && list->getDisplayName() == mCarddavFriendList->getDisplayName();
}

bool CarddavModel::storeCredentials(const std::string &host,
                                    const std::string &username,
                                    const std::string &password,
                                    const std::string &realm,
                                    QString &why) {
	auto core = CoreModel::getInstance()->getCore();
	const auto accounts = core->getAccountList();
	const auto signsIn = [&accounts](const std::shared_ptr<const tessaron::AuthInfo> &info) {
		return std::any_of(accounts.begin(), accounts.end(), [&info](const auto &account) {
			const auto used = account->findAuthInfo();
			return used && used->getUsername() == info->getUsername() && used->getRealm() == info->getRealm() &&
			       used->getDomain() == info->getDomain();
		});
	};
	// The engine keeps one auth info per user name, realm and domain, an empty realm or domain standing for any: the
	// new credentials take the place of each one they match. Those that no server's host tells apart, or that an
	// account signs in with, serve a SIP account and are never taken.
	std::list<std::shared_ptr<const tessaron::AuthInfo>> replaced;
	for (const auto &info : core->getAuthInfoList()) {
		if (info->getUsername() != username) continue;
		const bool sameRealm = realm.empty() || info->getRealm().empty() || info->getRealm() == realm;
		if (!sameRealm || (!info->getDomain().empty() && info->getDomain() != host)) continue;
		if (info->getDomain().empty() || signsIn(info)) {
			why = tr("carddav_credentials_in_use_error")
			          .arg(Utils::coreStringToAppString(username), Utils::coreStringToAppString(info->getRealm()));
			return false;
		}
		replaced.push_back(info);
	}
	for (const auto &own : replaced) {
		qWarning().noquote() << log().arg(QStringLiteral("Auth info with username")) << username.c_str()
		                     << "already exists, removing it first.";
		core->removeAuthInfo(own);
	}
	qInfo().noquote() << log().arg(QStringLiteral("Adding auth info with username")) << username.c_str();
	// The server's host tells these credentials from those of the SIP accounts.
	core->addAuthInfo(tessaron::Factory::get()->createAuthInfo(username, "", password, "", realm, host));
	return true;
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
		const std::string host = Utils::appStringToCoreString(QUrl(Utils::coreStringToAppString(uri)).host().toLower());
		QString why;
		if (!storeCredentials(host, username, password, realm, why)) {
			qWarning().noquote() << log().arg(why);
			emit saved(false, why);
			return;
		}
	} else {
		qInfo().noquote() << log().arg(QStringLiteral("No auth info provided upon saving."));
	}
	if (!mCarddavFriendList) {
		mCarddavFriendList = core->createFriendList();
		mCarddavFriendList->setType(tessaron::FriendList::Type::CardDAV);
		mCarddavFriendList->enableDatabaseStorage(true);
		core->addFriendList(mCarddavFriendList);
	}
	mWasListForNewFriends = this->storeNewFriendsInIt();
	mCarddavFriendList->setDisplayName(displayName);
	mCarddavFriendList->setUri(uri);
	mStoreNewFriendsInIt = storeNewFriendsInIt;
	// Listening, the model keeps itself alive until the synchronisation has ended.
	setSelf(std::static_pointer_cast<tessaron::FriendListListener>(mWeakSelf.lock()));
	setMonitor(mCarddavFriendList);
	mCarddavFriendList->synchronizeFriendsFromServer();
}

void CarddavModel::remove() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mCarddavFriendList) return;
	CoreModel::getInstance()->getCore()->removeFriendList(mCarddavFriendList);
	qInfo().noquote() << log().arg(QStringLiteral("Friend list removed:")) << mCarddavFriendList->getUri().c_str();
	emit removed();
}

void CarddavModel::onSyncStatusChanged(const std::shared_ptr<tessaron::FriendList> &friendList,
                                       tessaron::FriendList::SyncStatus status,
                                       const std::string &message) {
	qInfo().noquote() << log().arg(QStringLiteral("carddav sync status changed :")) << message.c_str();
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
	setMonitor(nullptr);
	emit saved(success, Utils::coreStringToAppString(message));
	// The last owner may be this reference: released last.
	setSelf(nullptr);
}
