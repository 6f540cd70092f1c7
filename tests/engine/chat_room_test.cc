/*
 * Drives real cores through chat room creation, search, restart, leaving and deletion, and
 * compares what comes back with exact expected values. Calls change a room's state at once, but
 * listeners hear of it in iterate(), so the tests check the state first, then iterate, then
 * compare the recorded callbacks. Rooms live in a database in the test core's folder: a stopped
 * core, or a second one on the same configuration file, finds them again. The last two tests also
 * write that database directly with SQL, always while the core is stopped, and compare searches
 * with lists worked out by hand or by a plain scan.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <tessaron/tessaron.hh>

#include "chat/chat-rooms-service.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "sip/address-impl.hh"
#include "util/strings.hh"

namespace chat_room_test {

using tessaron::Address;
using tessaron::ChatRoom;
using tessaron::Core;
using tessaron::EventLog;
using tessaron::Factory;
using State = tessaron::ChatRoom::State;

namespace {
std::shared_ptr<Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// Room and core callbacks in the order they came: "room <state>", "core <state>", "event <type>".
class Recorder : public tessaron::ChatRoomListener, public tessaron::CoreListener {
public:
	// States are recorded as enum numbers. In the expectations below 1 is Instantiated, 3 Created,
	// 4 CreationFailed, 5 TerminationPending, 6 Terminated and 8 Deleted, so renumbering the enum
	// breaks these lists.
	void onStateChanged(const std::shared_ptr<ChatRoom> &room, State state) override {
		calls.push_back("room " + std::to_string(static_cast<int>(state)));
	}
	void
	onChatRoomStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room, State state) override {
		calls.push_back("core " + std::to_string(static_cast<int>(state)));
	}
	// The lifetime is recorded too, because an ephemeral event carries the value in force when it
	// was made: 60 on activation, 0 on deactivation in the test below.
	void onEphemeralEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
		calls.push_back("ephemeral " + std::to_string(static_cast<int>(event->getType())) + " " +
		                std::to_string(event->getEphemeralMessageLifetime()));
	}
	void onConferenceLeft(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
		calls.push_back("left " + std::to_string(static_cast<int>(event->getType())));
	}
	void onNewEvent(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &event) override {
		calls.push_back("event " + std::to_string(static_cast<int>(event->getType())));
	}
	// Shared by room and core callbacks, so one list also proves the order between the two. A test
	// that reuses the recorder clears it first.
	std::vector<std::string> calls;
};

// Chat is off in fresh conference parameters, so it has to be enabled here or createChatRoom
// refuses them. Each call gives a new object, which a test may go on changing without touching
// another's.
std::shared_ptr<tessaron::ConferenceParams> chatParams(Core &core, ChatRoom::Backend backend) {
	auto params = core.createConferenceParams(nullptr);
	params->enableChat(true);
	params->getChatParams()->setBackend(backend);
	return params;
}

// Replaces the service's way of finding the local address, so a room can be made without an
// account. The text is captured by value because the hook outlives this call.
void useIdentity(Core &core, const std::string &identity) {
	core.impl().chatRooms->localIdentity = [identity](const auto &) { return address(identity); };
}
// An account of the identity that does not register.
std::shared_ptr<tessaron::Account> addLocalAccount(Core &core, const std::string &identity) {
	auto params = core.createAccountParams();
	params->setIdentityAddress(address(identity));
	// Without registration the account needs no registrar, and a test can use it as soon as it is
	// added.
	params->enableRegister(false);
	auto account = core.createAccount(params);
	EXPECT_EQ(core.addAccount(account), 0);
	return account;
}
} // namespace

TEST(ChatRoom, BasicRoomLifeSearchRestartAndDeletion) {
	test::TestCore first;
	ASSERT_EQ(first->start(), 0);
	useIdentity(*first.core(), "\"Me\" <sip:me@example.org;transport=tcp>");
	auto recorder = std::make_shared<Recorder>();
	first->addListener(recorder);
	auto params = chatParams(*first.core(), ChatRoom::Backend::Basic);
	params->getChatParams()->activateEphemeral(3600);

	// The peer carries a gr parameter, which must not reach the identifier either; otherwise the
	// same person on another device would get a second room.
	auto room = first->createChatRoom(params, {address("<sip:bob@example.org;gr=x>")});
	ASSERT_TRUE(room);
	room->addListener(recorder);
	EXPECT_EQ(room->getState(), State::Instantiated);
	EXPECT_EQ(room->getIdentifier(), "sip:me@example.org~sip:bob@example.org");
	EXPECT_EQ(room->getPeerAddress()->asString(), "sip:bob@example.org");
	EXPECT_EQ(room->getLocalAddress()->asString(), "sip:me@example.org");
	EXPECT_TRUE(
	    room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Basic | ChatRoom::Capabilities::OneToOne)));
	EXPECT_FALSE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)));
	// Nothing is notified inside createChatRoom, which is what lets a listener added to the room
	// afterwards still hear of Instantiated.
	EXPECT_TRUE(recorder->calls.empty());
	first->iterate();
	// For each state the room's own listener is told before the core's.
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{"room 1", "core 1", "room 3", "core 3"}));
	EXPECT_EQ(room->getState(), State::Created);

	// The same room is found and returned again; every getter needing messages is empty.
	EXPECT_EQ(first->createChatRoom(params, {address("sip:bob@example.org")}), room);
	// Local address and participants are matched here; the next search gives the peer alone. A
	// null or empty argument places no condition on the result.
	EXPECT_EQ(first->searchChatRoom(params, address("sip:me@example.org"), nullptr, {address("sip:bob@example.org")}),
	          room);
	EXPECT_EQ(first->searchChatRoom(nullptr, nullptr, address("sip:bob@example.org"), {}), room);
	EXPECT_FALSE(first->searchChatRoom(nullptr, address("sip:other@example.org"), nullptr, {}));
	EXPECT_FALSE(first->searchChatRoom(nullptr, nullptr, nullptr, {address("sip:carol@example.org")}));
	// Asking for a group must not match this one-to-one room. The flag is set back afterwards
	// because the same parameters create carol's room below.
	params->enableGroup(true);
	EXPECT_FALSE(first->searchChatRoom(params, nullptr, nullptr, {}));
	params->enableGroup(false);
	EXPECT_EQ(room->getParticipants().size(), 1u);
	// The lists hold shared pointers, which compare by address: two calls must hand out the same
	// participant objects, not fresh copies.
	EXPECT_EQ(room->getParticipants(), room->getParticipants());
	EXPECT_TRUE(room->findParticipant(address("sip:bob@example.org")));
	EXPECT_EQ(room->getMe()->getAddress()->asString(), "sip:me@example.org");
	EXPECT_EQ(room->getUnreadMessagesCount(), 0);
	EXPECT_EQ(room->getHistorySize(), 0);
	EXPECT_EQ(room->getHistoryEventsSize(), 1) << "the creation event";
	EXPECT_EQ(room->getSubject(), "");
	EXPECT_TRUE(room->ephemeralEnabled());
	EXPECT_EQ(room->getEphemeralLifetime(), 3600);
	EXPECT_GT(room->getLastUpdateTime(), 0);
	room->setMuted(true);

	// No iterate() follows before the stop, so the notification of this room's Created state is
	// still waiting. The restart below checks that the room was stored as Created all the same.
	auto carol = first->createChatRoom(params, {address("sip:carol@example.org")});
	EXPECT_EQ(first->getChatRooms().size(), 2u);
	first->stop();

	// A second core on the first one's configuration file, hence on the same stored rooms. The
	// first must be stopped before, and stays in scope because it owns the folder.
	auto core = Factory::get()->createCore(first.dir().file("tessaronrc"), "", nullptr);
	ASSERT_EQ(core->start(), 0);
	auto rooms = core->getChatRooms();
	ASSERT_EQ(rooms.size(), 2u);
	EXPECT_EQ(rooms.front()->getIdentifier(), "sip:me@example.org~sip:carol@example.org") << "newest first";
	auto loaded = rooms.back();
	EXPECT_EQ(loaded->getState(), State::Created);
	// Muting was done on the first core after creation, so this shows that a later change is
	// stored, not just the creation parameters.
	EXPECT_TRUE(loaded->getMuted());
	EXPECT_TRUE(loaded->ephemeralEnabled());
	EXPECT_EQ(loaded->getEphemeralLifetime(), 3600);
	EXPECT_EQ(loaded->getParticipants().front()->getAddress()->asString(), "sip:bob@example.org");
	EXPECT_EQ(core->searchChatRoom(nullptr, nullptr, address("sip:bob@example.org"), {}), loaded);
	EXPECT_EQ(rooms.front()->getState(), State::Created) << "created before its notification was delivered";

	auto afterRestart = std::make_shared<Recorder>();
	core->addListener(afterRestart);
	loaded->addListener(afterRestart);
	// Deletion takes effect at once: state, read-only flag, link to the core and room list are all
	// checked before iterate(). The callbacks alone wait for it, and still reach the room's
	// listener although the room has left the core.
	core->deleteChatRoom(loaded);
	EXPECT_EQ(loaded->getState(), State::Deleted);
	EXPECT_TRUE(loaded->isReadOnly());
	EXPECT_FALSE(loaded->getCore());
	EXPECT_EQ(core->getChatRooms().size(), 1u);
	core->iterate();
	EXPECT_EQ(afterRestart->calls, (std::vector<std::string>{"room 8", "core 8"}));
	// Calls on a room already deleted, which no longer has a core, must simply return. The restart
	// below shows that they did not bring the room back.
	core->deleteChatRoom(loaded);
	loaded->setMuted(false);
	loaded->leave();
	core->stop();

	ASSERT_EQ(core->start(), 0);
	EXPECT_EQ(core->getChatRooms().size(), 1u);
	EXPECT_FALSE(core->searchChatRoom(nullptr, nullptr, address("sip:bob@example.org"), {}));
	core->stop();
}

TEST(ChatRoom, LeaveAndEphemeralEventsOfABasicRoom) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	useIdentity(*core.core(), "sip:me@example.org");
	auto room =
	    core->createChatRoom(chatParams(*core.core(), ChatRoom::Backend::Basic), {address("sip:bob@example.org")});
	ASSERT_TRUE(room);
	// Delivers the creation notifications before the recorder is attached, so its list starts with
	// the first ephemeral event.
	core->iterate();
	auto recorder = std::make_shared<Recorder>();
	room->addListener(recorder);

	// One activation with two lifetimes: 60 once read, 10 while unread. It makes two events, type
	// 15 and then type 14, both with lifetime 60.
	room->activateEphemeral(60, 10);
	EXPECT_TRUE(room->ephemeralEnabled());
	EXPECT_EQ(room->getEphemeralNotReadLifetime(), 10);
	room->deactivateEphemeral();
	EXPECT_FALSE(room->ephemeralEnabled());
	EXPECT_EQ(room->getEphemeralLifetime(), 60) << "kept while disabled";
	// Leaving a basic room needs no server, yet it passes through TerminationPending and reaches
	// Terminated in the next iterate().
	room->leave();
	EXPECT_EQ(room->getState(), State::TerminationPending);
	core->iterate();
	// Each specific callback is followed by the general new-event one for the same event. The
	// state changes to 5 and 6 come before the event of having left.
	EXPECT_EQ(recorder->calls,
	          (std::vector<std::string>{"ephemeral 15 60", "event 15", "ephemeral 14 60", "event 14", "ephemeral 16 0",
	                                    "event 16", "room 5", "room 6", "left 2", "event 2"}));
	EXPECT_EQ(room->getState(), State::Terminated);
	EXPECT_TRUE(room->isReadOnly());
	// One creation event, three ephemeral events (15, 14 and 16) and one for leaving make five.
	EXPECT_EQ(room->getHistoryEventsSize(), 5);

	recorder->calls.clear();
	room->activateEphemeral(60, 0);
	room->leave();
	core->iterate();
	EXPECT_TRUE(recorder->calls.empty()) << "a read-only room changes no more";
}

TEST(ChatRoom, ServerBasedRoomWithoutFactoryFails) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	useIdentity(*core.core(), "sip:me@example.org");
	auto recorder = std::make_shared<Recorder>();
	// The recorder listens to the core alone, so the expected list has no "room" lines.
	core->addListener(recorder);
	auto params = chatParams(*core.core(), ChatRoom::Backend::ServerBased);
	params->enableGroup(true);
	params->setSubject("Team");
	// Creation still returns a room, since the failure is known later: the caller learns of it
	// through the state, 1, then 2, then 4.
	auto room = core->createChatRoom(params, {address("sip:bob@example.org"), address("sip:carol@example.org")});
	ASSERT_TRUE(room);
	EXPECT_EQ(room->getState(), State::Instantiated);
	EXPECT_EQ(room->getSubject(), "Team");
	EXPECT_TRUE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference)));
	EXPECT_FALSE(room->hasCapability(static_cast<int>(ChatRoom::Capabilities::OneToOne)));
	core->iterate();
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{"core 1", "core 2", "core 4"}));
	EXPECT_EQ(room->getState(), State::CreationFailed);
	EXPECT_TRUE(room->isReadOnly());
	// A room that failed is dropped from the core's list, though the caller's pointer remains
	// usable.
	EXPECT_TRUE(core->getChatRooms().empty());
}

TEST(ChatRoom, RefusesBadArguments) {
	test::TestCore core;
	auto basic = chatParams(*core.core(), ChatRoom::Backend::Basic);
	useIdentity(*core.core(), "sip:me@example.org");
	// The identity and parameters are already valid here, so the stopped core is the sole reason
	// for the refusal.
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org")})) << "core not started";
	ASSERT_EQ(core->start(), 0);
	EXPECT_FALSE(core->createChatRoom(nullptr, {address("sip:bob@example.org")}));
	EXPECT_FALSE(core->createChatRoom(core->createConferenceParams(nullptr), {address("sip:bob@example.org")}))
	    << "chat not enabled";
	// A basic room takes exactly one peer: none, two, or a null address are each refused.
	EXPECT_FALSE(core->createChatRoom(basic, {}));
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org"), address("sip:carol@example.org")}));
	EXPECT_FALSE(core->createChatRoom(basic, {nullptr}));
	// Emptying the hook leaves this core, which has no account, without a local address to give
	// the room.
	core->impl().chatRooms->localIdentity = nullptr;
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org")})) << "no local identity";
	// A refused call must leave nothing behind, not even a failed room.
	EXPECT_TRUE(core->getChatRooms().empty());
}

TEST(ChatRoom, LocalAddressIsTheChosenAccountsIdentityElseTheDefaultOnes) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto basic = chatParams(*core.core(), ChatRoom::Backend::Basic);
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org")})) << "no account";

	// The identity hook is left alone in this test, so the local address really comes from the
	// accounts.
	auto addAccount = [&](const std::string &identity) { return addLocalAccount(*core.core(), identity); };
	addAccount("\"Alice\" <sip:alice@test.local>");
	auto work = addAccount("sip:alice@work.example");
	auto room = core->createChatRoom(basic, {address("sip:bob@example.org")});
	ASSERT_TRUE(room);
	// No account is chosen in the parameters, and the one added first serves as the default.
	EXPECT_EQ(room->getLocalAddress()->asString(), "sip:alice@test.local");

	basic->setAccount(work);
	// The peer is the same as before, but a room is told apart by both addresses, so another local
	// identity gives another room.
	room = core->createChatRoom(basic, {address("sip:bob@example.org")});
	ASSERT_TRUE(room);
	EXPECT_EQ(room->getLocalAddress()->asString(), "sip:alice@work.example");

	// An account this core does not hold gives no identity.
	test::TestCore other;
	auto foreign = other->createAccountParams();
	foreign->setIdentityAddress(address("sip:mallory@example.org"));
	// The foreign account must give a refusal, not a silent fall back to this core's default
	// account, which would send under the wrong identity.
	basic->setAccount(other->createAccount(foreign));
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org")}));
}

TEST(ConferenceParams, CloneCopiesTheChatPart) {
	test::TestCore core;
	auto params = core->createConferenceParams(nullptr);
	EXPECT_TRUE(params->audioEnabled());
	EXPECT_FALSE(params->chatEnabled());
	EXPECT_TRUE(params->localParticipantEnabled());
	EXPECT_EQ(params->getChatParams()->getBackend(), ChatRoom::Backend::Basic);
	params->getChatParams()->setBackend(ChatRoom::Backend::ServerBased);
	// Set on the conference parameters but read back through the chat part: the clone has to keep
	// the two connected for isEncrypted() to hold.
	params->setSecurityLevel(tessaron::Conference::SecurityLevel::EndToEnd);
	params->getChatParams()->activateEphemeral(120);
	params->setSubject("Subject");
	auto copy = params->clone();
	// The chat part must be copied, not shared. The changes made below to one side would otherwise
	// show on the other.
	EXPECT_NE(copy->getChatParams(), params->getChatParams());
	EXPECT_TRUE(copy->getChatParams()->isEncrypted());
	EXPECT_EQ(copy->getChatParams()->getEphemeralLifetime(), 120);
	EXPECT_EQ(copy->getSubject(), "Subject");
	params->getChatParams()->deactivateEphemeral();
	EXPECT_TRUE(copy->getChatParams()->ephemeralEnabled());
	// Encryption needs the server-based backend: switching the copy to Basic turns it off although
	// the security level stays end to end.
	copy->getChatParams()->setBackend(ChatRoom::Backend::Basic);
	EXPECT_FALSE(copy->getChatParams()->isEncrypted());
}

TEST(ChatRoom, AnAccountSeesTheRoomsOfItsIdentityOnly) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto addAccount = [&](const std::string &identity) { return addLocalAccount(*core.core(), identity); };
	auto me = addAccount("\"Me\" <sip:me@example.org>");
	auto other = addAccount("sip:other@example.org");
	// The transport parameter here and the display name on the account differ on purpose: a room
	// belongs to an account by its bare address.
	useIdentity(*core.core(), "sip:me@example.org;transport=tcp");
	auto params = chatParams(*core.core(), ChatRoom::Backend::Basic);
	auto bob = core->createChatRoom(params, {address("sip:bob@example.org")});
	auto carol = core->createChatRoom(params, {address("sip:carol@example.org")});
	ASSERT_TRUE(bob && carol);
	core->iterate();
	EXPECT_EQ(me->getChatRooms().size(), 2u);
	EXPECT_TRUE(other->getChatRooms().empty());
	EXPECT_EQ(me->getUnreadChatMessageCount(), 0);
}

// A search reads from the store the rooms it gives: the newest within its count, the ones asked for first, by a
// peer's text, a contact's name or unread messages, rooms another program wrote included; the others are no
// objects once nobody holds them.
TEST(ChatRoom, ASearchMakesObjectsOfTheRoomsItGivesOnly) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto me = addLocalAccount(*core.core(), "sip:me@example.org");
	useIdentity(*core.core(), "sip:me@example.org");
	auto params = chatParams(*core.core(), ChatRoom::Backend::Basic);
	// A weak pointer watches the first room's object without keeping it alive, to show that the
	// core does not hold all rooms in memory.
	std::weak_ptr<ChatRoom> first;
	for (int i = 0; i < 80; ++i) {
		auto room = core->createChatRoom(params, {address("sip:peer" + std::to_string(i) + "@example.org")});
		ASSERT_TRUE(room);
		if (i == 0) first = room;
	}
	core->iterate();
	EXPECT_TRUE(first.expired()) << "no one holds it and 79 rooms were asked for since";
	auto contacts = core->createFriendList();
	contacts->enableSubscriptions(false);
	core->addFriendList(contacts);
	auto zoe = core->createFriend();
	// The accent lets the "zoe mar" search below prove that names are compared without case or
	// accents. Peer3 is found by this name alone, as its address does not contain it.
	zoe->setName("Zoé Martin");
	zoe->addAddress(address("sip:peer3@example.org"));
	ASSERT_EQ(contacts->addFriend(zoe), tessaron::FriendList::Status::OK);

	using Search = tessaron::Account::ChatRoomSearch;
	using Users = std::vector<std::string>;
	// Gives the peers' user names in the order found, so one comparison checks both the choice and
	// the order. The flag, when given, tells whether further rooms match beyond the count.
	const auto users = [&](const Search &search, bool *more = nullptr) {
		Users found;
		for (const auto &room : me->findChatRooms(search, more))
			found.push_back(room->getPeerAddress()->getUsername());
		return found;
	};
	const auto search = [](const std::string &filter, int count) {
		Search search;
		search.filter = filter;
		// A count of -1 sets no limit.
		search.count = count;
		return search;
	};
	bool more = false;
	EXPECT_EQ(users(search("", 3), &more), (Users{"peer79", "peer78", "peer77"})) << "the same second: the last made";
	EXPECT_TRUE(more);
	// The rooms asked for come first, the peer's user before the identifiers, and the newest fill
	// what is left of the count: peer5, peer10, then peer79. Case does not matter, as "PEER5"
	// shows.
	auto firsts = search("", 3);
	firsts.firstPeerUser = "PEER5";
	firsts.firstIdentifiers = {"sip:me@example.org~sip:peer10@example.org"};
	EXPECT_EQ(users(firsts, &more), (Users{"peer5", "peer10", "peer79"}));
	// Peer5 does not hold "peer1" and drops out. Peer10 leads and is not repeated when the newest
	// matches, 19 and 18, follow.
	firsts.filter = "peer1";
	EXPECT_EQ(users(firsts), (Users{"peer10", "peer19", "peer18"})) << "the first ones match the filter too";
	auto pinned = search("", 2);
	pinned.firstIdentifiers = {"sip:me@example.org~sip:peer10@example.org"};
	EXPECT_EQ(users(pinned), (Users{"peer10", "peer79"})) << "identifiers alone";
	auto mine = search("", 2);
	mine.firstPeerUser = "Peer7";
	EXPECT_EQ(users(mine), (Users{"peer7", "peer79"})) << "a user alone: not the users it begins";
	struct Case {
		std::string filter;
		Users found;
	};
	// Without a limit "peer7" gives eleven rooms, 79 down to 70 and then 7 itself. Spaces around a
	// text are ignored.
	for (const auto &c : std::vector<Case>{{"peer7",
	                                        {"peer79", "peer78", "peer77", "peer76", "peer75", "peer74", "peer73",
	                                         "peer72", "peer71", "peer70", "peer7"}},
	                                       {"  PEER42 ", {"peer42"}},
	                                       {"zoe mar", {"peer3"}},
	                                       {"nobody", {}}})
		EXPECT_EQ(users(search(c.filter, -1), &more), c.found) << c.filter;
	EXPECT_FALSE(more);
	EXPECT_EQ(users(search("peer0", 1)), (Users{"peer0"}));
	EXPECT_EQ(me->getChatRooms().size(), 80u);

	// A room and an unread message written by another program, found once the core starts again.
	core->stop();
	// Opened after the core stopped, so that no store has the file in use and the next start has
	// to read what is written here.
	sqlite3 *db = nullptr;
	ASSERT_EQ(sqlite3_open(core.dir().file("message-history.db").c_str(), &db), SQLITE_OK);
	// The id 500 stays clear of the 80 rooms made above. The update time of 4000000000 makes this
	// the newest room despite a creation time of 1, and the message joins the room through its
	// event row.
	const int written = sqlite3_exec(
	    db,
	    "INSERT INTO chat_room (id, identifier, backend, capabilities, local_address, peer_address, state, "
	    "creation_time, last_update_time) VALUES (500, 'sip:me@example.org~sip:ann@example.org', 1, 33, "
	    "'sip:me@example.org', '\"Ann Other\" <sip:ann@example.org>', 3, 1, 4000000000);"
	    "INSERT INTO event (id, room_id, type, creation_time) VALUES (500, 500, 5, 1);"
	    "INSERT INTO chat_message (event_id, message_id, direction, from_address, to_address, time, state, "
	    "is_read) VALUES (500, 'm500', 1, 'sip:ann@example.org', 'sip:me@example.org', 1, 7, 0);",
	    nullptr, nullptr, nullptr);
	// Closed before the result is asserted, so a failed insert does not leave the file open.
	sqlite3_close(db);
	ASSERT_EQ(written, SQLITE_OK);
	ASSERT_EQ(core->start(), 0);
	EXPECT_EQ(users(search("", 1)), (Users{"ann"}));
	// The text spans the display name in the stored peer address, and no contact is involved.
	EXPECT_EQ(users(search("ann oth", -1)), (Users{"ann"}));
	auto unread = search("", -1);
	unread.unreadOnly = true;
	EXPECT_EQ(users(unread), (Users{"ann"}));
	EXPECT_EQ(me->getUnreadChatMessageCount(), 1);
	EXPECT_EQ(core->getUnreadChatMessageCountFromActiveLocals(), 1);
	auto ann = core->searchChatRoom(nullptr, address("sip:me@example.org"), address("sip:ann@example.org"), {});
	ASSERT_TRUE(ann);
	// The variable above keeps the room alive, so a search by another route must return that very
	// object, not a second one with its own state.
	EXPECT_EQ(ann, me->findChatRooms(search("ann", 1)).front()) << "one object per room while it is held";
	ann->markAsRead();
	EXPECT_EQ(me->getUnreadChatMessageCount(), 0);
	core->stop();
}

// A text is looked for through the trigrams of the rooms' texts when few rooms hold it, by walking the newest rooms
// when many do, and by reading every room when the index cannot tell (a text that is not ASCII): each way finds
// what reading every room finds, for an account or for all of them; after a room's text changed or a room went,
// and after an upgrade of a file made before the index.
TEST(ChatRoom, ARoomIsFoundByItsTextAsReadingEveryRoomWouldFindIt) {
	// Started and stopped once so that the core creates the database and its tables before rows
	// are inserted by hand.
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	core->stop();
	struct Room {
		int64_t id;
		std::string subject, peer;
	};
	// The test's own copy of the table, oldest first. It has to follow each change made by SQL, as
	// the expected results are worked out from it.
	std::vector<Room> rooms;
	// Written by another program, newest last: most peers alike, a few rare ones (their text ends with "nq"), and a
	// few subjects with double quotes and Cyrillic letters.
	std::string sql = "BEGIN;";
	for (int i = 0; i < 1200; ++i) {
		const std::string n = std::to_string(i);
		// Over 1200 rooms the first condition holds for i = 11, 311, 611 and 911, the second for
		// 7, 407 and 807. The id is i + 1, so the rare peers have ids 8, 408 and 808.
		Room room{i + 1, i % 300 == 11 ? "say \"hi\" жук" : "",
		          i % 400 == 7 ? "sip:qzx" + n + "@rare.nq" : "sip:p" + n + "@example.org"};
		// The folded text is left out, as another program would not know it, so the core must work
		// it out for itself. Update times rise with i, which makes the highest id the newest.
		sql += "INSERT INTO chat_room (id, identifier, backend, capabilities, local_address, peer_address, subject, "
		       "state, creation_time, last_update_time) VALUES (" +
		       std::to_string(room.id) + ", 'sip:me@example.org~" + room.peer + "', 1, 33, 'sip:me@example.org', '" +
		       room.peer + "', '" + room.subject + "', 3, 1, " + std::to_string(1000 + i) + ");";
		rooms.push_back(room);
	}
	// One transaction for all the inserts spares a commit to disk per row.
	sql += "COMMIT;";
	const auto write = [&](const std::string &statements) {
		sqlite3 *db = nullptr;
		ASSERT_EQ(sqlite3_open(core.dir().file("message-history.db").c_str(), &db), SQLITE_OK);
		const int written = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr);
		EXPECT_EQ(written, SQLITE_OK) << sqlite3_errmsg(db);
		sqlite3_close(db);
	};
	write(sql);
	const std::string me = tessaron::weakKey(*address("sip:me@example.org"));
	// Starts the core on the file as it stands, compares each search with a plain scan of the
	// copy, and stops the core again so that the next write finds the file free.
	const auto check = [&](const std::string &when) {
		test::LogCapture log;
		ASSERT_EQ(core->start(), 0) << when << ": " << log.text(tessaron::LogLevel::Error);
		auto &store = *core->impl().chatRooms->store();
		for (const std::string text : {"p1", "qz", "z", "q", "nq", "rg", "example", "xample.o", "qzx1007@rare.nq",
		                               "\"hi\"", "y \"", "жу", "moved", "nobody"})
			for (const int limit : {31, -1})
				for (const auto &local : {std::string(), me}) {
					std::vector<int64_t> expected;
					// Walked backwards because the store gives the newest first.
					for (auto it = rooms.rbegin(); it != rooms.rend(); ++it) {
						// Both sides are compared folded. The line break keeps a text from
						// matching across the end of the subject and the start of the peer.
						const auto folded =
						    tessaron::strings::fold(it->subject) + "\n" + tessaron::strings::fold(it->peer);
						if (folded.find(text) != std::string::npos &&
						    (limit < 0 || expected.size() < static_cast<size_t>(limit)))
							expected.push_back(it->id);
					}
					tessaron::MessageHistoryStore::RoomQuery query;
					// An empty key asks for the rooms of all accounts. Since all rooms here belong
					// to one identity, both ways must give the same list.
					query.localKey = local;
					query.text = text;
					query.limit = limit;
					EXPECT_EQ(store.findRooms(query), expected)
					    << when << ": \"" << text << "\", " << limit << (local.empty() ? "" : ", one account");
				}
		core->stop();
	};
	check("written by another program");

	// A room's text changes, another room goes.
	write("UPDATE chat_room SET subject = 'moved', folded = NULL WHERE id = 8; DELETE FROM chat_room WHERE id = 408;");
	// Nothing has been erased yet, so the index is the id less one: 7 for room 8, and 407 for room
	// 408. Erasing first would be harmless here, but an index above 407 would then be off by one.
	rooms[7].subject = "moved";
	rooms.erase(rooms.begin() + 407);
	check("changed");

	// A file of the schema before the index.
	write("DROP TRIGGER chat_room_gram_insert; DROP TRIGGER chat_room_gram_update; DROP TRIGGER chat_room_gram_delete;"
	      "DROP TABLE chat_room_gram_term; DROP TABLE chat_room_gram; DROP INDEX chat_room_recent;"
	      "PRAGMA user_version = 4;");
	// The copy is unchanged since the last check, so the rebuilt index must give the very same
	// answers, the renamed and the deleted room included.
	check("upgraded");
}

} // namespace chat_room_test
