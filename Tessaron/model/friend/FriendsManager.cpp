/*
 * Remembers the outcome of address look-ups in two maps and a set that share the key form made by
 * getKey(). Callers test a key, fetch its contact or append an outcome; an append never replaces,
 * so a stale entry has to go before a fresh one can take its place. The contact signals of
 * CoreModel trigger that removal: their slots only delete, and the entries come back when callers
 * append again. Nothing here locks, so the containers rely on being used from one thread.
 */
#include "FriendsManager.hpp"

#include <QDebug>

#include <tessaron/address.hh>
#include <tessaron/friend.hh>

#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"

std::shared_ptr<FriendsManager> FriendsManager::gFriendsManager;

namespace {
std::shared_ptr<tessaron::Friend> contactOf(const QVariant &value) {
	// An invalid variant, such as the one QVariantMap::value() returns for a missing key, converts
	// to a null pointer.
	return value.value<std::shared_ptr<tessaron::Friend>>();
}

// Drops the first key, in key order, that holds this very contact object.
void removeFirstKeyHolding(QVariantMap &map, const std::shared_ptr<tessaron::Friend> &contact) {
	for (auto entry = map.begin(); entry != map.end(); ++entry) {
		// Compares the pointers, not the contents: another contact object with the same address
		// does not match.
		if (contactOf(entry.value()) == contact) {
			// erase() invalidates the iterator, so the walk has to end here.
			map.erase(entry);
			return;
		}
	}
}
} // namespace

std::shared_ptr<FriendsManager> FriendsManager::getInstance() {
	if (!gFriendsManager) gFriendsManager = create(nullptr);
	return gFriendsManager;
}

std::shared_ptr<FriendsManager> FriendsManager::create(QObject *parent) {
	return std::make_shared<FriendsManager>(parent);
}

FriendsManager::FriendsManager(QObject *parent) : QObject(parent) {
	auto coreModel = CoreModel::getInstance();
	if (!coreModel) return;
	// Qt does not move an object that has a parent, so this takes effect only with a null parent,
	// as getInstance() passes.
	moveToThread(coreModel->thread());
	connect(coreModel.get(), &CoreModel::friendRemoved, this, &FriendsManager::onFriendRemoved);
	connect(coreModel.get(), &CoreModel::friendCreated, this, &FriendsManager::onFriendCreated);
	connect(coreModel.get(), &CoreModel::friendUpdated, this, &FriendsManager::onFriendUpdated);
}

FriendsManager::~FriendsManager() {
	clearMaps();
}

QVariantMap FriendsManager::getKnownFriends() const {
	return mKnownFriends;
}

QVariantMap FriendsManager::getUnknownFriends() const {
	return mUnknownFriends;
}

QStringList FriendsManager::getOtherAddresses() const {
	// The order is that of the hash set, neither sorted nor the order of insertion.
	return QStringList(mOtherAddresses.begin(), mOtherAddresses.end());
}

bool FriendsManager::isInKnownFriends(const QString &key) const {
	return mKnownFriends.contains(key);
}

bool FriendsManager::isInUnknownFriends(const QString &key) const {
	return mUnknownFriends.contains(key);
}

bool FriendsManager::isInOtherAddresses(const QString &key) const {
	return mOtherAddresses.contains(key);
}

std::shared_ptr<tessaron::Friend> FriendsManager::getKnownFriendAtKey(const QString &key) const {
	return contactOf(mKnownFriends.value(key));
}

std::shared_ptr<tessaron::Friend> FriendsManager::getUnknownFriendAtKey(const QString &key) const {
	return contactOf(mUnknownFriends.value(key));
}

void FriendsManager::appendKnownFriend(const std::shared_ptr<const tessaron::Address> &address,
                                       const std::shared_ptr<tessaron::Friend> &contact) {
	const QString key = getKey(address);
	if (mKnownFriends.contains(key)) {
		qDebug() << "friend is already in konwn list, return";
		return;
	}
	mKnownFriends.insert(key, QVariant::fromValue(contact));
}

void FriendsManager::appendUnknownFriend(const std::shared_ptr<const tessaron::Address> &address,
                                         const std::shared_ptr<tessaron::Friend> &contact) {
	const QString key = getKey(address);
	if (mUnknownFriends.contains(key)) {
		qDebug() << "friend is already in unkonwn list, return";
		return;
	}
	mUnknownFriends.insert(key, QVariant::fromValue(contact));
}

// The key is stored as given, so it must already have the form of getKey(); otherwise
// removeDefaultAddressOf() would not find it later.
void FriendsManager::appendOtherAddress(QString key) {
	if (mOtherAddresses.contains(key)) {
		qDebug() << "friend is already in other addresses, return";
		return;
	}
	mOtherAddresses.insert(key);
}

void FriendsManager::removeUnknownFriend(const QString &key) {
	mUnknownFriends.remove(key);
}

void FriendsManager::removeOtherAddress(const QString &key) {
	mOtherAddresses.remove(key);
}

void FriendsManager::clearMaps() {
	mKnownFriends.clear();
	mUnknownFriends.clear();
	mOtherAddresses.clear();
}

QString FriendsManager::getKey(const std::shared_ptr<const tessaron::Address> &address) {
	// Two addresses that differ only in display name give the same key. A null address gives a
	// null string instead of failing.
	return address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
}

void FriendsManager::onFriendRemoved(const std::shared_ptr<tessaron::Friend> &contact) {
	removeFirstKeyHolding(mKnownFriends, contact);
	removeFirstKeyHolding(mUnknownFriends, contact);
	removeDefaultAddressOf(contact);
}

void FriendsManager::onFriendCreated(const std::shared_ptr<tessaron::Friend> &contact) {
	// Known entries are dropped by address because one cached earlier may hold a different contact
	// object, and appendKnownFriend() would keep that one.
	removeAddressKeysOf(contact);
	removeFirstKeyHolding(mUnknownFriends, contact);
	removeDefaultAddressOf(contact);
}

void FriendsManager::onFriendUpdated(const std::shared_ptr<tessaron::Friend> &contact) {
	removeAddressKeysOf(contact);
	// Catches a key the contact no longer has: cached under A and then changed to B, it loses B
	// through its current addresses and A through this search by object.
	removeFirstKeyHolding(mKnownFriends, contact);
	removeFirstKeyHolding(mUnknownFriends, contact);
	removeDefaultAddressOf(contact);
}

void FriendsManager::removeAddressKeysOf(const std::shared_ptr<tessaron::Friend> &contact) {
	if (!contact) return;
	for (const auto &address : contact->getAddresses())
		mKnownFriends.remove(getKey(address));
}

void FriendsManager::removeDefaultAddressOf(const std::shared_ptr<tessaron::Friend> &contact) {
	if (!contact) return;
	// Forgets an earlier miss, since isInOtherAddresses() would go on reporting this address as
	// found nowhere. A contact without a default address has nothing to forget.
	if (const auto address = contact->getAddress()) mOtherAddresses.remove(getKey(address));
}
