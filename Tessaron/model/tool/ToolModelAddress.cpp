// ToolModel: names, contacts and local accounts of addresses, and the contact lists.
#include "ToolModel.hpp"

#include <QDebug>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>

#include "model/core/CoreModel.hpp"
#include "model/friend/FriendsManager.hpp"
#include "tool/SavedMessages.hpp"
#include "tool/Utils.hpp"

// The second argument is itself "%1", which the single-pass arg() leaves in the result. A caller
// completes the line with sLog().arg(text); used without that, it would log the bare placeholder.
QString ToolModel::sLog() {
	return QStringLiteral("[%1]: %2").arg(QString::fromUtf8(gClassName), QStringLiteral("%1"));
}

std::shared_ptr<tessaron::Core> ToolModel::getCore() {
	auto coreModel = CoreModel::getInstance();
	return coreModel ? coreModel->getCore() : nullptr;
}

// Works in two stages: it first finds out whether the address belongs to a local account, then
// tries the sources of a name in turn until one is not empty. A null address gives an empty text,
// which the text overload relies on.
QString ToolModel::getDisplayName(const std::shared_ptr<const tessaron::Address> &address) {
	if (!address) return QString();
	if (SavedMessages::isSavedMessages(address)) return SavedMessages::getDisplayName();
	// One of the user's own accounts, by its address of record or by the contact address it registers (the
	// organizer of the meetings scheduled here), is named as that account: the contact's user is unguessable.
	std::shared_ptr<const tessaron::Address> identity;
	if (auto core = getCore()) {
		for (const auto &account : core->getAccountList()) {
			const auto own = account->getParams()->getIdentityAddress();
			const auto contact = account->getContactAddress();
			// An account without an identity address is passed over even when its contact address
			// matches, since there would be no identity to name it by.
			if (own && (address->weakEqual(own) || (contact && address->weakEqual(contact)))) {
				identity = own;
				break;
			}
		}
	}
	// From here on `person` serves the contact search and the last fallbacks, while `address` is
	// still asked first for its own display name. For a contact address of a local account, the
	// user name shown is therefore that of the account's identity.
	const auto person = identity ? identity : address;
	if (const auto contact = findFriendByAddress(person)) {
		const QString name = Utils::coreStringToAppString(contact->getName());
		// A contact without a name does not end the search; the display names carried by the
		// addresses are tried next.
		if (!name.isEmpty()) return name;
	}
	QString displayName = Utils::coreStringToAppString(address->getDisplayName());
	if (displayName.isEmpty()) displayName = Utils::coreStringToAppString(person->getDisplayName());
	if (!displayName.isEmpty()) return displayName;
	displayName = Utils::coreStringToAppString(person->getUsername());
	if (!displayName.isEmpty()) return displayName;
	return Utils::coreStringToAppString(person->asStringUriOnly());
}

QString ToolModel::getDisplayName(const QString &address) {
	mustBeInTessaronThread(QStringLiteral("%1 : static QString ToolModel::getDisplayName(QString)").arg(gClassName));
	const auto interpreted = interpretUrl(address);
	// Returned before the capitals are applied, so this name is shown exactly as SavedMessages
	// gives it.
	if (SavedMessages::isSavedMessages(interpreted)) return SavedMessages::getDisplayName();
	const QString displayName = getDisplayName(interpreted);
	if (displayName.isEmpty()) return address;
	// Splitting keeps empty parts, so repeated spaces survive the join, and the loop has to skip
	// those parts because they have no first character. Only that first character changes: "anna
	// de vries" becomes "Anna  De Vries", and "McKay" stays as it is.
	QStringList words = displayName.split(QLatin1Char(' '));
	for (QString &word : words)
		if (!word.isEmpty()) word[0] = word.at(0).toUpper();
	return words.join(QLatin1Char(' '));
}

// Looks in the FriendsManager caches first, then in the application's contact list, then in the
// whole core, and starts a remote search last. A null result is not final: the remote search is
// only started here, and a later call can find the contact.
std::shared_ptr<tessaron::Friend>
ToolModel::findFriendByAddress(const std::shared_ptr<const tessaron::Address> &address) {
	if (!address) return nullptr;
	auto friendsManager = FriendsManager::getInstance();
	// The same key serves the caches and is the text of the remote search.
	const QString key = FriendsManager::getKey(address);
	if (friendsManager->isInKnownFriends(key)) return friendsManager->getKnownFriendAtKey(key);
	if (friendsManager->isInUnknownFriends(key)) return friendsManager->getUnknownFriendAtKey(key);
	std::shared_ptr<tessaron::Friend> contact;
	// getAppFriendList creates the list when it is missing, so even a look-up can add a list to
	// the core.
	if (auto list = getAppFriendList()) contact = list->findFriendByAddress(address);
	if (!contact) {
		if (auto core = getCore()) contact = core->findFriend(address);
	}
	if (contact) {
		if (friendsManager->isInUnknownFriends(key)) friendsManager->removeUnknownFriend(key);
		friendsManager->appendKnownFriend(address, contact);
		return contact;
	}
	// This test comes after the local lists on purpose: an earlier miss only prevents another
	// remote search, and a contact added to a list since then is still found above.
	if (friendsManager->isInOtherAddresses(key)) return nullptr;
	// Recorded before the search starts, so that a further look-up of the same address meanwhile
	// does not start a second one. The key is recorded even when no remote directory is
	// configured.
	friendsManager->appendOtherAddress(key);
	// Once per address and run: the remote directories are asked, and what they find fills the caches.
	if (hasRemoteContactDirectories()) {
		qDebug().noquote() << "Couldn't find friend" << key << "in core or in maps, use magic search";
		CoreModel::getInstance()->searchInMagicSearch(
		    key,
		    static_cast<int>(TessaronEnums::MagicSearchSource::LdapServers) |
		        static_cast<int>(TessaronEnums::MagicSearchSource::RemoteCardDAV),
		    TessaronEnums::MagicSearchAggregation::Friend, 50);
	}
	return nullptr;
}

bool ToolModel::hasRemoteContactDirectories() {
	auto core = getCore();
	return core && !core->getRemoteContactDirectories().empty();
}

std::shared_ptr<tessaron::Friend> ToolModel::findFriendByAddress(const QString &address) {
	const auto interpreted = interpretUrl(address);
	return interpreted ? findFriendByAddress(interpreted) : nullptr;
}

std::shared_ptr<tessaron::Account> ToolModel::findAccount(const std::shared_ptr<const tessaron::Address> &address) {
	auto core = getCore();
	if (!address || !core) return nullptr;
	for (const auto &account : core->getAccountList()) {
		const auto params = account->getParams();
		// Accounts without parameters or identity are skipped, so one incomplete account does not
		// hide a match further down the list.
		if (!params) continue;
		const auto identity = params->getIdentityAddress();
		if (identity && identity->weakEqual(address)) return account;
	}
	return nullptr;
}

std::shared_ptr<tessaron::Account> ToolModel::findAccount(const QString &address) {
	const auto interpreted = interpretUrl(address);
	return interpreted ? findAccount(interpreted) : nullptr;
}

bool ToolModel::isMe(const std::shared_ptr<const tessaron::Address> &address) {
	auto core = getCore();
	const auto defaultAccount = core ? core->getDefaultAccount() : nullptr;
	if (!defaultAccount) return findAccount(address) != nullptr;
	// With a default account, its contact address alone decides: an account that has none yet
	// gives false, even for its own identity.
	if (!address) return false;
	const auto contactAddress = defaultAccount->getContactAddress();
	return contactAddress && contactAddress->weakEqual(address);
}

bool ToolModel::isMe(const QString &address) {
	auto core = getCore();
	if (!core) return false;
	// Once there is a default account the others no longer count: the contact address of a second
	// local account gives false here. The loop below serves the case without a default account.
	if (core->getDefaultAccount()) return isLocal(address);
	const auto interpreted = interpretUrl(address);
	if (!interpreted) return false;
	for (const auto &account : core->getAccountList()) {
		const auto contactAddress = account->getContactAddress();
		if (contactAddress && contactAddress->weakEqual(interpreted)) return true;
	}
	return false;
}

// Both addresses can be missing, the typed one when it cannot be interpreted and the contact one
// when the account has none; either gives false.
bool ToolModel::isLocal(const QString &address) {
	auto core = getCore();
	const auto defaultAccount = core ? core->getDefaultAccount() : nullptr;
	if (!defaultAccount) return false;
	const auto interpreted = interpretUrl(address);
	const auto contactAddress = defaultAccount->getContactAddress();
	return interpreted && contactAddress && contactAddress->weakEqual(interpreted);
}

// Null stands for three cases a caller cannot tell apart: no core, a text that is no address, and
// no call with that peer.
std::shared_ptr<tessaron::Call> ToolModel::getCallByRemoteAddress(const QString &remoteAddress) {
	auto core = getCore();
	const auto interpreted = interpretUrl(remoteAddress);
	return core && interpreted ? core->getCallByRemoteAddress2(interpreted) : nullptr;
}

std::shared_ptr<tessaron::FriendList> ToolModel::getFriendList(const std::string &listName) {
	auto core = getCore();
	if (!core) return nullptr;
	if (auto list = core->getFriendListByName(listName)) return list;
	auto list = core->createFriendList();
	// The name is what the next getFriendListByName searches for; a list added without it would
	// not be found again, and each call would create another.
	list->setDisplayName(listName);
	// The type is set before the list is added, so the core receives it already marked as a cache.
	if (listName == "ldap_friends") list->setType(tessaron::FriendList::Type::ApplicationCache);
	core->addFriendList(list);
	return list;
}

std::shared_ptr<tessaron::FriendList> ToolModel::getAppFriendList() {
	return getFriendList("app_friends");
}

// getFriendList compares with this same literal to choose the list's type; change both together.
std::shared_ptr<tessaron::FriendList> ToolModel::getLdapFriendList() {
	return getFriendList("ldap_friends");
}

// Compares list objects instead of searching the list, so a different contact object with the same
// address does not count. A null list or contact gives false.
bool ToolModel::friendIsInFriendList(const std::shared_ptr<tessaron::FriendList> &friendList,
                                     const std::shared_ptr<const tessaron::Friend> &contact) {
	// An engine contact belongs to one list at most, and knows it.
	return friendList && contact && contact->getFriendList() == friendList;
}

std::shared_ptr<tessaron::FriendPhoneNumber> ToolModel::makeTessaronNumber(const QString &label,
                                                                           const QString &number) {
	// The factory takes the number first and the label second, the reverse of this method's
	// parameters; both are strings, so a swap would compile unnoticed.
	return tessaron::Factory::get()->createFriendPhoneNumber(Utils::appStringToCoreString(number),
	                                                         Utils::appStringToCoreString(label));
}
