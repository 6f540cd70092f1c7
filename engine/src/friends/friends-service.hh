// The core's friend lists: read from friends.db when the core starts (their friends are read as they are asked
// for), written back as they change, let go when it stops. Lists added before the start are kept and stored at the
// start.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/core-impl.hh"
#include "friends/friends-store.hh"

namespace tessaron {

class RemoteBook;

class FriendsService : public CoreService {
public:
	explicit FriendsService(Core::Impl &core);
	bool start(std::string &error) override;
	void stop() override;

	const std::list<std::shared_ptr<FriendList>> &lists() const {
		return mLists;
	}
	// Registers a list that belongs to no core; false when it cannot be (null, or already registered).
	bool add(const std::shared_ptr<FriendList> &list);
	// Deletes a registered list and its friends; false when the list is not registered here.
	bool remove(const std::shared_ptr<FriendList> &list);
	// The subscriptions a list asks for changed (turned on or off, a friend added, removed or edited): the core
	// wires it to the presence subscriptions, which follow the lists.
	std::function<void()> subscriptionsChanged;
	// The address book on a server of a CardDAV list: the core wires it to the CardDAV client.
	std::function<std::shared_ptr<RemoteBook>(const std::shared_ptr<FriendList> &list)> openBook;

private:
	void attach(const std::shared_ptr<FriendList> &list, int64_t position);
	Core::Impl &mCore;
	std::unique_ptr<FriendsStore> mStore;
	std::list<std::shared_ptr<FriendList>> mLists;
};

} // namespace tessaron
