// The engine-thread side of one CardDAV address book: save() turns the values the user edited into engine state
// (the book's own credentials, the CardDAV friend list with its name and URL) and starts a synchronisation,
// whose outcome comes back as saved(success, message); remove() takes the list out of the engine. The model
// listens to its list only while a synchronisation it started is awaited, and keeps itself alive for that
// time only: a model whose core is gone goes once its last synchronisation has ended. Engine thread.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include <tessaron/friend-list.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"

namespace tessaron {
class AuthInfo;
}

class CarddavModel : public ::Listener<tessaron::FriendList, tessaron::FriendListListener>,
                     public tessaron::FriendListListener,
                     public AbstractObject {
	Q_OBJECT
public:
	// A null list stands for an address book not created yet (made by the first save()).
	static std::shared_ptr<CarddavModel> create(const std::shared_ptr<tessaron::FriendList> &carddavFriendList,
	                                            QObject *parent = nullptr);
	CarddavModel(const std::shared_ptr<tessaron::FriendList> &carddavFriendList, QObject *parent = nullptr);
	~CarddavModel() override;

	// Credentials are written when a user name is given (the GUI side asks for one as soon as a password or a
	// realm is); without realm they answer whatever realm the server's challenge names. They replace only those an
	// address book of the same server stored before, and are refused (saved(false, why)) when the engine would
	// drop a SIP account's credentials for them.
	void save(std::string displayName,
	          std::string uri,
	          std::string username,
	          std::string password,
	          std::string realm,
	          bool storeNewFriendsInIt);
	void remove();
	// Whether the setting for new contacts names this list.
	bool storeNewFriendsInIt();

	void onSyncStatusChanged(const std::shared_ptr<tessaron::FriendList> &friendList,
	                         tessaron::FriendList::SyncStatus status,
	                         const std::string &message) override;

	DECLARE_ABSTRACT_OBJECT(CarddavModel)

signals:
	void saved(bool success, QString message);
	void removed();

private:
	// Replaces this server's credentials for the user.
	void storeCredentials(const std::string &host,
	                      const std::string &username,
	                      const std::string &password,
	                      const std::string &realm);

	bool mStoreNewFriendsInIt = false;
	// The setting for new contacts named this list when the awaited synchronisation was asked.
	bool mWasListForNewFriends = false;
	std::shared_ptr<tessaron::FriendList> mCarddavFriendList;
	std::weak_ptr<CarddavModel> mWeakSelf;
};
