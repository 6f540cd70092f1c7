// The engine thread's memory of address-to-contact look-ups, keyed by the address as a bare URI: the contacts
// found in the local lists (known), those that came from a contact search (unknown), and the addresses that
// found nothing (other addresses), so that a peer is not looked up again, nor searched remotely twice. Entries
// go when a contact is created, updated or removed, and all of them at a restart of the engine.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class Address;
class Friend;
} // namespace tessaron

class FriendsManager : public QObject, public AbstractObject {
	Q_OBJECT
public:
	// Created on first use; engine thread only.
	static std::shared_ptr<FriendsManager> getInstance();
	static std::shared_ptr<FriendsManager> create(QObject *parent);

	explicit FriendsManager(QObject *parent);
	~FriendsManager() override;

	QVariantMap getKnownFriends() const;
	QVariantMap getUnknownFriends() const;
	QStringList getOtherAddresses() const;

	bool isInKnownFriends(const QString &key) const;
	bool isInUnknownFriends(const QString &key) const;
	bool isInOtherAddresses(const QString &key) const;
	// Null when the key is not there.
	std::shared_ptr<tessaron::Friend> getKnownFriendAtKey(const QString &key) const;
	std::shared_ptr<tessaron::Friend> getUnknownFriendAtKey(const QString &key) const;

	// A key already present keeps its first contact.
	void appendKnownFriend(const std::shared_ptr<const tessaron::Address> &address,
	                       const std::shared_ptr<tessaron::Friend> &contact);
	void appendUnknownFriend(const std::shared_ptr<const tessaron::Address> &address,
	                         const std::shared_ptr<tessaron::Friend> &contact);
	void appendOtherAddress(QString key);
	void removeUnknownFriend(const QString &key);
	void removeOtherAddress(const QString &key);
	void clearMaps();

	// The key of an address: its URI without display name.
	static QString getKey(const std::shared_ptr<const tessaron::Address> &address);

	DECLARE_ABSTRACT_OBJECT(FriendsManager)

private:
	void onFriendRemoved(const std::shared_ptr<tessaron::Friend> &contact);
	void onFriendCreated(const std::shared_ptr<tessaron::Friend> &contact);
	void onFriendUpdated(const std::shared_ptr<tessaron::Friend> &contact);
	void removeAddressKeysOf(const std::shared_ptr<tessaron::Friend> &contact);
	void removeDefaultAddressOf(const std::shared_ptr<tessaron::Friend> &contact);

	static std::shared_ptr<FriendsManager> gFriendsManager;
	QVariantMap mKnownFriends;
	QVariantMap mUnknownFriends;
	// A set: every address of a long call history that is no contact is asked for.
	QSet<QString> mOtherAddresses;
};
