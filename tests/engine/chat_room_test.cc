#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "chat/chat-rooms-service.hh"
#include "core/core-impl.hh"
#include "harness.hh"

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
	void onStateChanged(const std::shared_ptr<ChatRoom> &room, State state) override {
		calls.push_back("room " + std::to_string(static_cast<int>(state)));
	}
	void
	onChatRoomStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &room, State state) override {
		calls.push_back("core " + std::to_string(static_cast<int>(state)));
	}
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
	std::vector<std::string> calls;
};

std::shared_ptr<tessaron::ConferenceParams> chatParams(Core &core, ChatRoom::Backend backend) {
	auto params = core.createConferenceParams(nullptr);
	params->enableChat(true);
	params->getChatParams()->setBackend(backend);
	return params;
}

void useIdentity(Core &core, const std::string &identity) {
	core.impl().chatRooms->localIdentity = [identity](const auto &) { return address(identity); };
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
	EXPECT_TRUE(recorder->calls.empty());
	first->iterate();
	EXPECT_EQ(recorder->calls, (std::vector<std::string>{"room 1", "core 1", "room 3", "core 3"}));
	EXPECT_EQ(room->getState(), State::Created);

	// The same room is found and returned again; every getter needing messages is empty.
	EXPECT_EQ(first->createChatRoom(params, {address("sip:bob@example.org")}), room);
	EXPECT_EQ(first->searchChatRoom(params, address("sip:me@example.org"), nullptr, {address("sip:bob@example.org")}),
	          room);
	EXPECT_EQ(first->searchChatRoom(nullptr, nullptr, address("sip:bob@example.org"), {}), room);
	EXPECT_FALSE(first->searchChatRoom(nullptr, address("sip:other@example.org"), nullptr, {}));
	EXPECT_FALSE(first->searchChatRoom(nullptr, nullptr, nullptr, {address("sip:carol@example.org")}));
	params->enableGroup(true);
	EXPECT_FALSE(first->searchChatRoom(params, nullptr, nullptr, {}));
	params->enableGroup(false);
	EXPECT_EQ(room->getParticipants().size(), 1u);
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

	auto carol = first->createChatRoom(params, {address("sip:carol@example.org")});
	EXPECT_EQ(first->getChatRooms().size(), 2u);
	first->stop();

	auto core = Factory::get()->createCore(first.dir().file("tessaronrc"), "", nullptr);
	ASSERT_EQ(core->start(), 0);
	auto rooms = core->getChatRooms();
	ASSERT_EQ(rooms.size(), 2u);
	EXPECT_EQ(rooms.front()->getIdentifier(), "sip:me@example.org~sip:carol@example.org") << "newest first";
	auto loaded = rooms.back();
	EXPECT_EQ(loaded->getState(), State::Created);
	EXPECT_TRUE(loaded->getMuted());
	EXPECT_TRUE(loaded->ephemeralEnabled());
	EXPECT_EQ(loaded->getEphemeralLifetime(), 3600);
	EXPECT_EQ(loaded->getParticipants().front()->getAddress()->asString(), "sip:bob@example.org");
	EXPECT_EQ(core->searchChatRoom(nullptr, nullptr, address("sip:bob@example.org"), {}), loaded);
	EXPECT_EQ(rooms.front()->getState(), State::Created) << "created before its notification was delivered";

	auto afterRestart = std::make_shared<Recorder>();
	core->addListener(afterRestart);
	loaded->addListener(afterRestart);
	core->deleteChatRoom(loaded);
	EXPECT_EQ(loaded->getState(), State::Deleted);
	EXPECT_TRUE(loaded->isReadOnly());
	EXPECT_FALSE(loaded->getCore());
	EXPECT_EQ(core->getChatRooms().size(), 1u);
	core->iterate();
	EXPECT_EQ(afterRestart->calls, (std::vector<std::string>{"room 8", "core 8"}));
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
	core->iterate();
	auto recorder = std::make_shared<Recorder>();
	room->addListener(recorder);

	room->activateEphemeral(60, 10);
	EXPECT_TRUE(room->ephemeralEnabled());
	EXPECT_EQ(room->getEphemeralNotReadLifetime(), 10);
	room->deactivateEphemeral();
	EXPECT_FALSE(room->ephemeralEnabled());
	EXPECT_EQ(room->getEphemeralLifetime(), 60) << "kept while disabled";
	room->leave();
	EXPECT_EQ(room->getState(), State::TerminationPending);
	core->iterate();
	EXPECT_EQ(recorder->calls,
	          (std::vector<std::string>{"ephemeral 15 60", "event 15", "ephemeral 14 60", "event 14", "ephemeral 16 0",
	                                    "event 16", "room 5", "room 6", "left 2", "event 2"}));
	EXPECT_EQ(room->getState(), State::Terminated);
	EXPECT_TRUE(room->isReadOnly());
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
	core->addListener(recorder);
	auto params = chatParams(*core.core(), ChatRoom::Backend::ServerBased);
	params->enableGroup(true);
	params->setSubject("Team");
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
	EXPECT_TRUE(core->getChatRooms().empty());
}

TEST(ChatRoom, RefusesBadArguments) {
	test::TestCore core;
	auto basic = chatParams(*core.core(), ChatRoom::Backend::Basic);
	useIdentity(*core.core(), "sip:me@example.org");
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org")})) << "core not started";
	ASSERT_EQ(core->start(), 0);
	EXPECT_FALSE(core->createChatRoom(nullptr, {address("sip:bob@example.org")}));
	EXPECT_FALSE(core->createChatRoom(core->createConferenceParams(nullptr), {address("sip:bob@example.org")}))
	    << "chat not enabled";
	EXPECT_FALSE(core->createChatRoom(basic, {}));
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org"), address("sip:carol@example.org")}));
	EXPECT_FALSE(core->createChatRoom(basic, {nullptr}));
	core->impl().chatRooms->localIdentity = nullptr;
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org")})) << "no local identity";
	EXPECT_TRUE(core->getChatRooms().empty());
}

TEST(ChatRoom, LocalAddressIsTheChosenAccountsIdentityElseTheDefaultOnes) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto basic = chatParams(*core.core(), ChatRoom::Backend::Basic);
	EXPECT_FALSE(core->createChatRoom(basic, {address("sip:bob@example.org")})) << "no account";

	auto addAccount = [&](const std::string &identity) {
		auto params = core->createAccountParams();
		params->setIdentityAddress(address(identity));
		params->enableRegister(false);
		auto account = core->createAccount(params);
		EXPECT_EQ(core->addAccount(account), 0);
		return account;
	};
	addAccount("\"Alice\" <sip:alice@test.local>");
	auto work = addAccount("sip:alice@work.example");
	auto room = core->createChatRoom(basic, {address("sip:bob@example.org")});
	ASSERT_TRUE(room);
	EXPECT_EQ(room->getLocalAddress()->asString(), "sip:alice@test.local");

	basic->setAccount(work);
	room = core->createChatRoom(basic, {address("sip:bob@example.org")});
	ASSERT_TRUE(room);
	EXPECT_EQ(room->getLocalAddress()->asString(), "sip:alice@work.example");

	// An account this core does not hold gives no identity.
	test::TestCore other;
	auto foreign = other->createAccountParams();
	foreign->setIdentityAddress(address("sip:mallory@example.org"));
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
	params->setSecurityLevel(tessaron::Conference::SecurityLevel::EndToEnd);
	params->getChatParams()->activateEphemeral(120);
	params->setSubject("Subject");
	auto copy = params->clone();
	EXPECT_NE(copy->getChatParams(), params->getChatParams());
	EXPECT_TRUE(copy->getChatParams()->isEncrypted());
	EXPECT_EQ(copy->getChatParams()->getEphemeralLifetime(), 120);
	EXPECT_EQ(copy->getSubject(), "Subject");
	params->getChatParams()->deactivateEphemeral();
	EXPECT_TRUE(copy->getChatParams()->ephemeralEnabled());
	copy->getChatParams()->setBackend(ChatRoom::Backend::Basic);
	EXPECT_FALSE(copy->getChatParams()->isEncrypted());
}

TEST(ChatRoom, AnAccountSeesTheRoomsOfItsIdentityOnly) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto addAccount = [&](const std::string &identity) {
		auto params = core->createAccountParams();
		params->setIdentityAddress(address(identity));
		params->enableRegister(false);
		auto account = core->createAccount(params);
		EXPECT_EQ(core->addAccount(account), 0);
		return account;
	};
	auto me = addAccount("\"Me\" <sip:me@example.org>");
	auto other = addAccount("sip:other@example.org");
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
