// Messages between two cores through the registrar: receipts, history kept over a restart, paging and search,
// replies, edits, retractions, reactions, ephemeral messages, typing notices and files through the stub
// file-transfer server, voice messages from a recorder; a plain-text peer (sipp); requests from a plain sender
// (forked copies, quoted sender names, what is refused before 200); the documents messages carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "chat/chat-documents.hh"
#include "child-process.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "ports.hh"
#include "sip/cpim.hh"
#include "sipp.hh"
#include "stub-server.hh"
#include "test-paths.hh"
#include "tone.hh"
#include "util/emoji.hh"

namespace chat_message_test {

using tessaron::Account;
using tessaron::ChatMessage;
using tessaron::ChatMessageReaction;
using tessaron::ChatRoom;
using tessaron::Content;
using tessaron::Core;
using tessaron::EventLog;
using tessaron::Factory;
using State = tessaron::ChatMessage::State;
using States = std::vector<State>;

namespace {
std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// What the rooms, messages and core tell, in order, as short texts: "received <text>", "sending",
// "state <n>", "imdn <n>", "read", "edited", "retracted", "reaction <body>", "reaction removed",
// "typing <0|1>", "timer", "expired", "progress", "file done", "core received", "core reaction".
class Recorder : public tessaron::CoreListener,
                 public tessaron::ChatRoomListener,
                 public tessaron::ChatMessageListener {
public:
	void onChatRoomStateChanged(const std::shared_ptr<Core> &,
	                            const std::shared_ptr<ChatRoom> &room,
	                            ChatRoom::State state) override {
		// Rooms are kept once they are created, so the first entry is the first conversation this
		// core made, by its own call or for an incoming message.
		if (state == ChatRoom::State::Created) rooms.push_back(room);
	}
	void onMessageReceived(const std::shared_ptr<Core> &,
	                       const std::shared_ptr<ChatRoom> &,
	                       const std::shared_ptr<ChatMessage> &message) override {
		// The core's callback also keeps the message itself, which is what most tests wait for
		// before they look at its content.
		record("core received");
		received.push_back(message);
	}
	void onNewMessageReaction(const std::shared_ptr<Core> &,
	                          const std::shared_ptr<ChatRoom> &,
	                          const std::shared_ptr<ChatMessage> &,
	                          const std::shared_ptr<const ChatMessageReaction> &) override {
		// Worded differently from the message listener's "reaction <body>", so that a test can
		// tell which of the two listeners was called.
		record("core reaction");
	}
	void onChatRoomRead(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &) override {
		record("core read");
	}
	// Room listener.
	void onChatMessagesReceived(const std::shared_ptr<ChatRoom> &,
	                            const std::list<std::shared_ptr<EventLog>> &events) override {
		// Several messages may come in one call; they are noted one by one, in the list's order.
		for (const auto &event : events)
			record("received " + event->getChatMessage()->getUtf8Text());
	}
	void onChatMessageSending(const std::shared_ptr<ChatRoom> &, const std::shared_ptr<const EventLog> &) override {
		record("sending");
	}
	void onIsComposingReceived(const std::shared_ptr<ChatRoom> &,
	                           const std::shared_ptr<const tessaron::Address> &,
	                           bool isComposing) override {
		record(std::string("typing ") + (isComposing ? "1" : "0"));
	}
	void onEphemeralMessageDeleted(const std::shared_ptr<ChatRoom> &,
	                               const std::shared_ptr<const EventLog> &) override {
		record("expired");
	}
	// Message listener.
	void onMsgStateChanged(const std::shared_ptr<ChatMessage> &, State state) override {
		// The text carries the enumerator's number ("state 7" is Displayed), while the vector
		// below keeps the typed value for comparing whole sequences.
		record("state " + std::to_string(static_cast<int>(state)));
		states.push_back(state);
	}
	void onParticipantImdnStateChanged(const std::shared_ptr<ChatMessage> &,
	                                   const std::shared_ptr<const tessaron::ParticipantImdnState> &state) override {
		record("imdn " + std::to_string(static_cast<int>(state->getState())));
	}
	void onContentEdited(const std::shared_ptr<ChatMessage> &) override {
		record("edited");
	}
	void onRetracted(const std::shared_ptr<ChatMessage> &) override {
		record("retracted");
	}
	void onNewMessageReaction(const std::shared_ptr<ChatMessage> &,
	                          const std::shared_ptr<const ChatMessageReaction> &reaction) override {
		record("reaction " + reaction->getBody());
	}
	void onReactionRemoved(const std::shared_ptr<ChatMessage> &,
	                       const std::shared_ptr<const tessaron::Address> &) override {
		record("reaction removed");
	}
	void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatMessage> &) override {
		record("timer");
	}
	void onFileTransferProgressIndication(const std::shared_ptr<ChatMessage> &,
	                                      const std::shared_ptr<Content> &,
	                                      size_t,
	                                      size_t) override {
		// Counted and not noted as text, because the number of progress calls depends on how the
		// transfer is cut up.
		++progress;
	}
	void onFileTransferTerminated(const std::shared_ptr<ChatMessage> &, const std::shared_ptr<Content> &) override {
		record("file done");
	}

	// Looks for the whole text anywhere since the recorder was made. Nothing clears the calls, so
	// a text seen once stays seen and cannot prove a second occurrence.
	bool saw(const std::string &what) const {
		return std::find(calls.begin(), calls.end(), what) != calls.end();
	}
	std::vector<std::string> calls;
	States states;
	std::vector<std::shared_ptr<ChatRoom>> rooms;
	std::vector<std::shared_ptr<ChatMessage>> received;
	int progress = 0;

private:
	void record(const std::string &what) {
		calls.push_back(what);
	}
};

// A core with an account registered at the registrar (or not registering at all), and a recorder on it.
struct Phone {
	// Empty until a test or helper sets it; the operators below must not be used before that.
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
	// Null until addAccount() or offlineAlice() has set it.
	std::shared_ptr<Account> account;
	std::string user;

	Phone() = default;
	// The destructor below would otherwise suppress the implicit move, and phones are returned
	// from functions by value.
	Phone(Phone &&) = default;
	// The rooms and messages keep their listener, which keeps them: it lets them go with the phone.
	~Phone() {
		// A phone that was moved from has no recorder left, and nothing to clear.
		if (!recorder) return;
		recorder->rooms.clear();
		recorder->received.clear();
	}
	// Lets alice->start() reach the core, while alice.recorder and alice.send() stay members of
	// the phone. The core is asked for anew at each use, so this also works after recreate().
	Core *operator->() const {
		return core->core().get();
	}
	Core *get() const {
		return core->core().get();
	}
	// The basic room with the user at test.local, with the recorder on it.
	std::shared_ptr<ChatRoom> roomWith(const std::string &peer) const {
		auto params = get()->createConferenceParams(nullptr);
		params->enableChat(true);
		auto room = get()->createChatRoom(params, {address("sip:" + peer + "@test.local")});
		// The room may be null. It is returned as it is, and the tests check it where they need
		// it.
		if (room) room->addListener(recorder);
		return room;
	}
	std::shared_ptr<ChatMessage> send(const std::shared_ptr<ChatRoom> &room, const std::string &text) const {
		auto message = room->createMessageFromUtf8(text);
		// The listener is added before sending, so that the first state change is recorded too.
		message->addListener(recorder);
		message->send();
		return message;
	}
	// The room the peer's first message made here.
	std::shared_ptr<ChatRoom> firstRoom() const {
		// Null while no room has been created, which makes it usable as a condition to wait for.
		return recorder->rooms.empty() ? nullptr : recorder->rooms.front();
	}
};

// With a registrar, the account gets its address, a route through it and the user's credentials.
// With null it does not register, which is enough for tests that talk to a peer's address
// directly.
void addAccount(Phone &phone, const std::string &user, const test::Kamailio *registrar) {
	auto params = phone->createAccountParams();
	params->setIdentityAddress(address("sip:" + user + "@test.local"));
	if (registrar) {
		params->setServerAddress(address(registrar->uri()));
		// The route sends the account's requests to the registrar's own address, instead of where
		// the domain test.local would lead.
		params->setRoutesAddresses({address(registrar->uri())});
		phone->addAuthInfo(
		    Factory::get()->createAuthInfo(user, "", test::Kamailio::password(user), "", "", "test.local"));
	} else {
		params->enableRegister(false);
	}
	phone.account = phone->createAccount(params);
	ASSERT_EQ(phone->addAccount(phone.account), 0);
}

// The extra configuration is appended inside the [sip] section: a bare "sip_udp_port=..." lands
// there, and settings of another section must begin with their own header. The short transaction
// time-out lets requests to silent peers fail quickly.
std::unique_ptr<test::TestCore> makeCore(const std::string &extraConfig) {
	return std::make_unique<test::TestCore>("[sip]\ntransaction_timeout_ms=2000\n" + extraConfig);
}

// Alice started with her account at a registrar that never answers: she is not registered.
Phone offlineAlice(const test::SilentUdpPort &registrar) {
	// The recorder is not added to this core as a listener, so it hears of rooms and messages only
	// through roomWith() and send().
	Phone alice;
	alice.core = makeCore("");
	EXPECT_EQ(alice->start(), 0);
	auto params = alice->createAccountParams();
	params->setIdentityAddress(address("sip:alice@test.local"));
	params->setServerAddress(address("sip:127.0.0.1:" + std::to_string(registrar.port())));
	// The credentials are there from the start, so a test can later bring the account online by
	// changing its addresses alone.
	alice->addAuthInfo(
	    Factory::get()->createAuthInfo("alice", "", test::Kamailio::password("alice"), "", "", "test.local"));
	alice.account = alice->createAccount(params);
	EXPECT_EQ(alice->addAccount(alice.account), 0);
	return alice;
}

// For tests that need a registrar between the phones. Those with a direct peer or with no answer
// at all use plain TEST and do without starting one.
class Chat : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	Phone phone(const std::string &user, const std::string &extraConfig = "") {
		Phone result;
		result.user = user;
		result.core = makeCore(extraConfig);
		// Added before the core starts, so that nothing reported during the start is missed.
		result->addListener(result.recorder);
		EXPECT_EQ(result->start(), 0);
		addAccount(result, user, &kamailio);
		// Returns once the account is registered, so that a message sent right afterwards does not
		// have to wait. Just this phone's core runs meanwhile.
		EXPECT_TRUE(run({result.get()}, [&] { return result.account->getState() == tessaron::RegistrationState::Ok; }))
		    << kamailio.log();
		return result;
	}
	// Iterates the cores that are listed and no others: whatever passes between two phones needs
	// both of them here.
	bool run(std::initializer_list<Core *> cores,
	         const std::function<bool()> &predicate,
	         std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
		return test::waitFor(cores, predicate, timeout);
	}

	// Declared before the registrar, which keeps its files there, and so removed after it has
	// stopped.
	test::TempDir services;
	test::Kamailio kamailio{services.path()};
};
} // namespace

// ---- documents

TEST(ChatDocuments, CpimKeepsItsHeadersWhateverPrefixTheSenderChose) {
	// The prefixes "my" and "x" are the sender's choice. The parser maps them by their declared
	// namespaces to "imdn" and "tr", under which the rest of the code looks headers up.
	const std::string text = "From: <sip:alice@test.local>\r\nTo: <sip:bob@test.local>\r\n"
	                         "NS: my <urn:ietf:params:imdn>\r\nmy.Message-ID: 42\r\n"
	                         "NS: x <urn:tessaron:chat:1>\r\nx.Reply-To-Id: 41\r\nother.Ignored: yes\r\n\r\n"
	                         "Content-Type: text/plain;charset=UTF-8\r\nContent-Length: 5\r\n\r\nhello and more";
	tessaron::cpim::Message message;
	ASSERT_TRUE(tessaron::cpim::parse(text, message));
	// The header was written "Message-ID", so the look-up ignores case.
	EXPECT_EQ(tessaron::cpim::find(message.headers, "imdn.message-id"), "42");
	EXPECT_EQ(tessaron::cpim::find(message.headers, "tr.Reply-To-Id"), "41");
	EXPECT_EQ(tessaron::cpim::find(message.headers, "other.Ignored"), "") << "an undeclared namespace is dropped";
	EXPECT_EQ(message.content.body, "hello") << "the body ends with its Content-Length";

	tessaron::cpim::Message again;
	// Encoding and parsing again must give the same headers, now under the fixed prefixes and no
	// longer the sender's.
	ASSERT_TRUE(tessaron::cpim::parse(tessaron::cpim::encode(message), again));
	EXPECT_EQ(again.headers, message.headers);
	EXPECT_EQ(again.content.body, "hello");
	EXPECT_FALSE(tessaron::cpim::parse("no headers at all", again));

	std::string type;
	// The encoder chooses the boundary and returns it through the type; the parser cannot split
	// the body without it.
	const std::string body = tessaron::cpim::encodeMultipart(
	    {{"text/plain", {}, "one\r\n"}, {tessaron::chatdoc::kFileTransferType, {}, "<file/>"}}, type);
	std::vector<tessaron::cpim::Part> parts;
	ASSERT_TRUE(tessaron::cpim::parseMultipart(type, body, parts));
	ASSERT_EQ(parts.size(), 2u);
	// The part ends with a line break of its own. It has to survive next to the one that belongs
	// to the boundary.
	EXPECT_EQ(parts[0].body, "one\r\n");
	EXPECT_EQ(parts[1].contentType, tessaron::chatdoc::kFileTransferType);
}

TEST(ChatDocuments, NotificationsTypingNoticesAndFileDescriptions) {
	using namespace tessaron::chatdoc;
	Imdn imdn;
	// Characters that XML reserves must be escaped on the way out and restored on the way in.
	imdn.messageId = "id<&>";
	imdn.kind = Imdn::Kind::Display;
	Imdn read;
	ASSERT_TRUE(parse(encode(imdn), read));
	EXPECT_EQ(read.messageId, "id<&>");
	EXPECT_EQ(read.kind, Imdn::Kind::Display);
	// Not set above: a notification reports success unless it is told otherwise.
	EXPECT_EQ(read.status, Imdn::Status::Ok);
	const std::string failed = "<imdn xmlns=\"urn:ietf:params:xml:ns:imdn\"><message-id>7</message-id>"
	                           "<delivery-notification><status><failed/></status></delivery-notification></imdn>";
	ASSERT_TRUE(parse(failed, read));
	EXPECT_EQ(read.status, Imdn::Status::Error);
	// An id without a delivery or display notification says nothing about the message, and is
	// refused.
	EXPECT_FALSE(parse("<imdn xmlns=\"urn:ietf:params:xml:ns:imdn\"><message-id>7</message-id></imdn>", read));

	IsComposing typing;
	ASSERT_TRUE(parse(encode(IsComposing{true, 60}), typing));
	EXPECT_TRUE(typing.active);
	EXPECT_EQ(typing.refresh, 60);
	// A state other than the known ones is refused and not taken as typing or idle.
	EXPECT_FALSE(
	    parse("<isComposing xmlns=\"urn:ietf:params:xml:ns:im-iscomposing\"><state>x</state></isComposing>", typing));

	FileInfo info{12, "a & b.png", "image/png", "https://files.test/a?b=1&c=2", "", 0, true};
	FileInfo readInfo;
	ASSERT_TRUE(parse(encode(info), readInfo));
	EXPECT_EQ(readInfo.name, "a & b.png");
	// The ampersands in the URL must come back as they were, since the download uses this text.
	EXPECT_EQ(readInfo.url, "https://files.test/a?b=1&c=2");
	EXPECT_TRUE(readInfo.voiceRecording);
	// A file description without a name, a size or a URL is refused as a whole.
	EXPECT_FALSE(parse("<file xmlns=\"urn:tessaron:file-transfer:1\"><file-info/></file>", readInfo));
}

TEST(ChatDocuments, AReactionIsOneEmojiSequence) {
	struct Case {
		const char *text;
		bool reaction;
	};
	// The accepted ones include emoji made of several code points: with a skin tone, a keycap, a
	// flag of two letters, a joined family. Refused are plain text, two emoji in a row, a trailing
	// space, half a flag and bytes that are not valid UTF-8. The empty text is no emoji either;
	// withdrawing a reaction with it is a case of its own.
	const Case cases[] = {
	    {"👍", true},
	    {"❤️", true},
	    {"👍🏽", true},
	    {"1️⃣", true},
	    {"🇫🇷", true},
	    {"🏴󠁧󠁢󠁳󠁣󠁴󠁿", true},
	    {"👨‍👩‍👧‍👦", true},
	    {"🧑🏻‍❤️‍💋‍🧑🏼", true},
	    {"", false},
	    {"nice", false},
	    {"👍👍", false},
	    {"👍 ", false},
	    {"🇫", false},
	    {"👍\xff", false},
	    {"\xed\xa0\x80", false},
	    {"🏴󠁧󠁢", false},
	};
	for (const auto &c : cases)
		EXPECT_EQ(tessaron::emoji::isSequence(c.text), c.reaction) << c.text;
	// Emoji linked by joiners are well formed at any length, so the limit alone can refuse this
	// one. Each turn adds 7 bytes, 3 for the joiner and 4 for the emoji, until the limit is
	// passed.
	std::string chain = "😀";
	while (chain.size() <= tessaron::emoji::kMaxSequenceBytes)
		chain += "\u200d😀";
	EXPECT_FALSE(tessaron::emoji::isSequence(chain)) << "a sequence is bounded";
}

// ---- two phones

TEST_F(Chat, AliceSendsBobATextWithReceiptsAndBothKeepItAfterARestart) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto room = alice.roomWith("bob");
	ASSERT_TRUE(room);
	auto message = alice.send(room, "Héllo Bob");
	// Checked before any core runs: with a registered account the message is on its way as soon as
	// send() returns.
	EXPECT_EQ(message->getState(), State::InProgress);
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return !bob.recorder->received.empty(); })) << kamailio.log();
	// Bob's core sends the delivery receipt by itself; nothing has been read yet.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return message->getState() == State::DeliveredToUser; }));

	auto bobRoom = bob.firstRoom();
	// Bob never asked for a room: the incoming message made it.
	ASSERT_TRUE(bobRoom);
	auto received = bob.recorder->received.front();
	EXPECT_EQ(received->getUtf8Text(), "Héllo Bob");
	EXPECT_FALSE(received->isOutgoing());
	EXPECT_FALSE(received->isRead());
	EXPECT_EQ(received->getFromAddress()->asStringUriOnly(), "sip:alice@test.local");
	EXPECT_EQ(received->getMessageId(), message->getMessageId());
	EXPECT_EQ(bobRoom->getUnreadMessagesCount(), 1);
	EXPECT_EQ(bob.account->getUnreadChatMessageCount(), 1);
	EXPECT_EQ(bob->getUnreadChatMessageCountFromActiveLocals(), 1);
	EXPECT_EQ(alice->getUnreadChatMessageCountFromActiveLocals(), 0) << "own messages are never unread";
	EXPECT_EQ(bobRoom->getLastMessageInHistory(), received);
	// History hands out the object that the callback delivered, so a state change is seen by
	// whoever holds the message.
	EXPECT_EQ(bobRoom->getHistoryEvents(1).front()->getChatMessage(), received) << "the same object everywhere";
	EXPECT_EQ(room->getLastMessageInHistory(), message);
	EXPECT_EQ(room->getHistoryRangeEvents(0, 1).front()->getChatMessage(), message);

	bobRoom->addListener(bob.recorder);
	// Reading the room sends the display receipt, which takes alice's message from delivered to
	// displayed.
	bobRoom->markAsRead();
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return alice.recorder->saw("state 7"); }));
	EXPECT_EQ(message->getState(), State::Displayed);
	// The exact sequence shows that no state is skipped or reported twice.
	EXPECT_EQ(alice.recorder->states,
	          (States{State::InProgress, State::Delivered, State::DeliveredToUser, State::Displayed}));
	// Receipts are also reported per participant, first the delivery (6) and then the display (7).
	EXPECT_TRUE(alice.recorder->saw("imdn 6"));
	EXPECT_TRUE(alice.recorder->saw("imdn 7"));
	EXPECT_EQ(message->getParticipantsByImdnState(State::Displayed).size(), 1u);
	EXPECT_EQ(bobRoom->getUnreadMessagesCount(), 0);
	EXPECT_TRUE(received->isRead());
	EXPECT_EQ(bob->getUnreadChatMessageCountFromActiveLocals(), 0);
	EXPECT_TRUE(bob.recorder->saw("core read"));

	// Makes both cores anew on their stored data. The message held by the test comes from the
	// former core and is just asked for its texts below.
	alice.core->recreate();
	bob.core->recreate();
	ASSERT_EQ(alice->start(), 0);
	ASSERT_EQ(bob->start(), 0);
	for (auto *core : {alice.get(), bob.get()}) {
		auto rooms = core->getChatRooms();
		ASSERT_EQ(rooms.size(), 1u);
		auto last = rooms.front()->getLastMessageInHistory();
		ASSERT_TRUE(last);
		EXPECT_EQ(last->getUtf8Text(), "Héllo Bob");
		EXPECT_EQ(last->getMessageId(), message->getMessageId());
		// True on both sides: bob has read it, and alice's own message was never unread.
		EXPECT_TRUE(last->isRead());
	}
	// The state earned through bob's receipts is stored too, not just the text.
	EXPECT_EQ(alice->getChatRooms().front()->getLastMessageInHistory()->getState(), State::Displayed);
}

// Written while alice's registrar is silent, then many other conversations asked for: the engine lets go of the
// rooms nobody holds, but a message waiting for its account keeps its room, and goes once the account registers.
TEST_F(Chat, AMessageWaitingForItsAccountGoesWhenItRegistersThoughNobodyHoldsItsRoom) {
	auto bob = phone("bob");
	test::SilentUdpPort silent;
	auto alice = offlineAlice(silent);
	// The room is a temporary: from here on the test holds the message but not its conversation.
	const auto message = alice.send(alice.roomWith("bob"), "written while offline");
	ASSERT_TRUE(run({alice.get()}, [&] { return message->getState() == State::PendingDelivery; }));
	for (int i = 0; i < 80; ++i)
		alice.roomWith("peer" + std::to_string(i));

	// The identity stays and the addresses change to those of the running registrar. Setting the
	// parameters makes the account register there.
	auto online = alice.account->getParams()->clone();
	online->setServerAddress(address(kamailio.uri()));
	online->setRoutesAddresses({address(kamailio.uri())});
	ASSERT_EQ(alice.account->setParams(online), 0);
	// Bob's delivery receipt may come within the same turn as the 200.
	const auto delivered = [&] {
		// Read once, so that both comparisons look at the same state.
		const auto state = message->getState();
		return (state == State::Delivered || state == State::DeliveredToUser) && !bob.recorder->received.empty();
	};
	ASSERT_TRUE(run({alice.get(), bob.get()}, delivered))
	    << "left in state " << static_cast<int>(message->getState()) << "\n"
	    << kamailio.log();
	EXPECT_EQ(bob.recorder->received.front()->getUtf8Text(), "written while offline");
}

TEST_F(Chat, RepliesEditsRetractionsAndReactionsReachBothSides) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto room = alice.roomWith("bob");
	auto original = alice.send(room, "original text");
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return !bob.recorder->received.empty(); })) << kamailio.log();
	auto bobRoom = bob.firstRoom();
	bobRoom->addListener(bob.recorder);
	auto received = bob.recorder->received.front();
	// Edits, retractions and reactions are reported to the message's own listener, so bob's copy
	// needs one as well.
	received->addListener(bob.recorder);
	// Waits for the receipt of the first message, so that it cannot mix with the exchanges that
	// follow.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return original->getState() == State::DeliveredToUser; }));

	// Bob answers it.
	auto reply = bobRoom->createReplyMessage(received);
	reply->addUtf8TextContent("my answer");
	reply->send();
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return alice.recorder->received.size() == 1; }));
	auto replyHere = alice.recorder->received.front();
	EXPECT_TRUE(replyHere->isReply());
	// The reply names the original by its id, and alice's core resolves it to the object she
	// already holds.
	EXPECT_EQ(replyHere->getReplyMessage(), original);
	EXPECT_EQ(replyHere->getReplyMessageSenderAddress()->asStringUriOnly(), "sip:alice@test.local");

	// Alice edits her message: hers changes at once, Bob's copy when the edit arrives; no new history row.
	const int events = bobRoom->getHistoryEventsSize();
	EXPECT_FALSE(bobRoom->createReplacesMessage(received)) << "a received message is not ours to edit";
	auto edit = room->createReplacesMessage(original);
	ASSERT_TRUE(edit);
	edit->addUtf8TextContent("edited text");
	edit->send();
	// No core has run since send(), so the change on alice's side does not depend on the network.
	EXPECT_TRUE(original->isEdited());
	EXPECT_EQ(original->getUtf8Text(), "edited text");
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.recorder->saw("edited"); }));
	EXPECT_TRUE(received->isEdited());
	EXPECT_EQ(received->getUtf8Text(), "edited text");
	EXPECT_EQ(bobRoom->getHistoryEventsSize(), events);

	// Reactions: Bob's, replaced, then Alice's own; Bob withdraws his. A reaction is one emoji.
	EXPECT_FALSE(received->createReaction("nice"));
	original->addListener(alice.recorder);
	received->createReaction("👍")->send();
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return original->getReactions().size() == 1; }));
	received->createReaction("❤️")->send();
	// Waits for the text, because the number of reactions stays at one when bob's second replaces
	// his first.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return alice.recorder->saw("reaction ❤️"); }));
	EXPECT_TRUE(alice.recorder->saw("core reaction"));
	ASSERT_EQ(original->getReactions().size(), 1u);
	EXPECT_EQ(original->getReactions().front()->getBody(), "❤️") << "a sender's new reaction replaces the earlier";
	original->createReaction("😀")->send();
	// Two senders now, bob and alice herself, who may react to her own message.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return received->getReactions().size() == 2; }));
	EXPECT_EQ(received->getOwnReaction()->getBody(), "❤️");
	EXPECT_EQ(received->getReactions().back()->getBody(), "😀") << "the newest last";
	// An empty body withdraws the sender's reaction.
	received->createReaction("")->send();
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return alice.recorder->saw("reaction removed"); }));
	// Alice's own reaction is the one that stays.
	EXPECT_EQ(original->getReactions().size(), 1u);

	// Alice withdraws her message for both.
	EXPECT_FALSE(received->isRetractable());
	ASSERT_TRUE(original->isRetractable());
	room->retractMessage(original);
	// As with the edit, alice's side changes at once and bob's when the request arrives.
	EXPECT_TRUE(original->isRetracted());
	EXPECT_TRUE(original->getContents().empty());
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.recorder->saw("retracted"); }));
	EXPECT_TRUE(received->isRetracted());
	EXPECT_TRUE(received->getUtf8Text().empty());
	EXPECT_FALSE(room->createReplacesMessage(original)) << "a retracted message is not edited";
}

TEST_F(Chat, AnEphemeralMessageExpiresOnBothSides) {
	// Lifetimes run 60 times faster: 60 s last 1 s.
	auto alice = phone("alice", "[chat]\nephemeral_time_scale=60\n");
	auto bob = phone("bob", "[chat]\nephemeral_time_scale=60\n");
	auto room = alice.roomWith("bob");
	// Set before sending: the lifetime travels with the message, and bob's side needs no setting
	// of its own for it.
	room->activateEphemeral(60, 0);
	auto message = alice.send(room, "gone soon");
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return !bob.recorder->received.empty(); })) << kamailio.log();
	auto received = bob.recorder->received.front();
	EXPECT_TRUE(received->isEphemeral());
	EXPECT_EQ(received->getEphemeralLifetime(), 60);
	EXPECT_EQ(received->getEphemeralExpireTime(), 0) << "the countdown starts when it is read";
	auto bobRoom = bob.firstRoom();
	// The room reports the deletion ("expired") and the message the start of its countdown
	// ("timer"), hence two listeners.
	bobRoom->addListener(bob.recorder);
	received->addListener(bob.recorder);
	const time_t readAt = time(nullptr);
	bobRoom->markAsRead();
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return received->getEphemeralExpireTime() != 0; }));
	// The 60 s last 1 s at this scale; the other second allows for the clock turning over between
	// the two readings.
	EXPECT_LE(received->getEphemeralExpireTime(), readAt + 2);
	// Alice's copy counts down as well, once bob's reading is known to her, so both cores have to
	// run.
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
		return bob.recorder->saw("expired") && alice.recorder->saw("expired");
	})) << "both deleted within seconds";
	EXPECT_TRUE(bob.recorder->saw("timer"));
	EXPECT_FALSE(bobRoom->getLastMessageInHistory());
	EXPECT_FALSE(room->getLastMessageInHistory());
	// The message is gone from the look-up by id too, although the test still holds the object.
	EXPECT_FALSE(room->findMessage(message->getMessageId()));
}

TEST_F(Chat, TypingNoticesComeAndGo) {
	// The idle time is set for alice, who types: after a second without another key her core tells
	// bob that she has stopped.
	auto alice = phone("alice", "[chat]\nis_composing_idle=1\n");
	auto bob = phone("bob");
	auto room = alice.roomWith("bob");
	// A first message gives bob a room on which to listen for the notices.
	alice.send(room, "hi");
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.firstRoom() != nullptr; })) << kamailio.log();
	auto bobRoom = bob.firstRoom();
	bobRoom->addListener(bob.recorder);
	room->composeTextMessage();
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.recorder->saw("typing 1"); }));
	EXPECT_TRUE(bobRoom->isRemoteComposing());
	EXPECT_EQ(bobRoom->getComposingAddresses().front()->asStringUriOnly(), "sip:alice@test.local");
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.recorder->saw("typing 0"); })) << "idle after 1 s";
	EXPECT_FALSE(bobRoom->isRemoteComposing());
}

TEST_F(Chat, FilesGoThroughTheTransferServerAndStayInTheDownloadFolder) {
	test::TempDir serverRoot;
	test::StubServer server("stub_http.py", {"--root", serverRoot.path()});
	ASSERT_NE(server.port(), 0);
	auto alice = phone("alice", "[misc]\nfile_transfer_server_url=" + server.url("/ft") + "\n");
	// Zero sets no limit on the size: bob's core fetches the files without being asked.
	auto bob = phone("bob", "[app]\nauto_download_incoming_files_max_size=0\n");
	const std::string bytes(100000, 'x');
	const std::string source = alice.core->dir().file("report.txt");
	test::writeFile(source, bytes);
	auto room = alice.roomWith("bob");
	// Two files whose peer-given names try to leave the download folder.
	for (int i = 0; i < 2; ++i) {
		auto content = alice->createContent();
		content->setType("text");
		content->setSubtype("plain");
		content->setFilePath(source);
		// Just the last part of this name may be used on bob's side; the folders in it must not
		// lead anywhere.
		content->setName("../../escape.txt");
		auto message = room->createFileTransferMessage(content);
		message->addListener(alice.recorder);
		message->send();
		// The second file is sent once the first has arrived, so there is already a file of that
		// name when it comes.
		ASSERT_TRUE(run({alice.get(), bob.get()}, [&] {
			return bob.recorder->received.size() == size_t(i) + 1 && message->getState() == State::DeliveredToUser;
		})) << kamailio.log();
		EXPECT_TRUE(message->getFileTransferInformation()->isFile());
	}
	// The upload comes first; the message itself leaves after it, with the address of the file.
	EXPECT_EQ(alice.recorder->states.front(), State::FileTransferInProgress);
	EXPECT_GT(alice.recorder->progress, 0);

	for (const auto &received : bob.recorder->received)
		ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return received->getState() == State::FileTransferDone; }));
	std::set<std::string> paths;
	for (const auto &received : bob.recorder->received) {
		auto file = received->getFileTransferInformation();
		ASSERT_TRUE(file);
		// After the download the content is a local file and no longer a reference to one on the
		// server.
		EXPECT_FALSE(file->isFileTransfer());
		EXPECT_EQ(file->getName(), "escape.txt");
		const auto path = std::filesystem::path(file->getFilePath());
		// Canonical paths are compared, so that symbolic links in the temporary folder's path make
		// no difference.
		EXPECT_EQ(std::filesystem::canonical(path.parent_path()),
		          std::filesystem::canonical(bob.core->dir().file("files")))
		    << "inside the download folder";
		EXPECT_EQ(test::readFile(path), bytes);
		paths.insert(path.filename());
	}
	// The second file of the same name gets a number before its extension, while getName() gives
	// "escape.txt" for both.
	EXPECT_EQ(paths, (std::set<std::string>{"escape.txt", "escape (1).txt"})) << "two downloads never share a file";

	// Without a transfer server the message fails with the reason.
	auto lonely = phone("carol");
	auto content = lonely->createContent();
	content->setFilePath(source);
	auto message = lonely.roomWith("bob")->createFileTransferMessage(content);
	message->addListener(lonely.recorder);
	message->send();
	ASSERT_TRUE(run({lonely.get()}, [&] { return message->getState() == State::NotDelivered; }));
	// The failed upload is reported first, then the message that could not go without it.
	EXPECT_EQ(lonely.recorder->states,
	          (States{State::FileTransferInProgress, State::FileTransferError, State::NotDelivered}));
	EXPECT_EQ(message->getErrorInfo()->getPhrase(), "no file transfer server configured");
}

TEST_F(Chat, AVoiceMessageFromAClosedRecorderReachesBobAsAVoiceRecording) {
	test::TempDir serverRoot;
	test::StubServer server("stub_http.py", {"--root", serverRoot.path()});
	ASSERT_NE(server.port(), 0);
	test::TempDir sounds;
	test::writeToneWav(sounds.file("mic.wav"), 1000, 1.0, 48000);
	// The sound file takes the place of the microphone, so the recorder has something to record on
	// any machine.
	auto alice = phone("alice", "[misc]\nfile_transfer_server_url=" + server.url("/ft") +
	                                "\n[sound]\nfile_capture_path=" + sounds.file("mic.wav") + "\n");
	auto bob = phone("bob");
	auto room = alice.roomWith("bob");
	EXPECT_FALSE(room->createVoiceRecordingMessage(nullptr));

	// This one records sound; alice.recorder is the listener of the tests.
	const auto recorder = alice->createRecorder(alice->createRecorderParams());
	ASSERT_TRUE(recorder);
	EXPECT_FALSE(room->createVoiceRecordingMessage(recorder)) << "never opened";
	ASSERT_EQ(recorder->open(sounds.file("voice.mka")), 0);
	ASSERT_EQ(recorder->start(), 0);
	// Half a second on disk, so that the duration compared below is not zero.
	ASSERT_TRUE(run({alice.get()}, [&] { return recorder->getDuration() >= 500; }));
	EXPECT_FALSE(room->createVoiceRecordingMessage(recorder)) << "still recording";
	// A message is accepted from now on: the file is complete, and its size and duration no longer
	// change.
	ASSERT_EQ(recorder->close(), 0);

	auto message = room->createVoiceRecordingMessage(recorder);
	ASSERT_TRUE(message);
	const auto contents = message->getContents();
	ASSERT_EQ(contents.size(), 1u);
	const auto voice = contents.front();
	EXPECT_TRUE(voice->isVoiceRecording());
	// The name, type, size and duration are filled in from the recorder and its file before
	// anything is uploaded.
	EXPECT_EQ(voice->getFileDuration(), recorder->getDuration());
	EXPECT_EQ(voice->getFilePath(), sounds.file("voice.mka"));
	EXPECT_EQ(voice->getName(), "voice.mka");
	EXPECT_EQ(voice->getType() + "/" + voice->getSubtype(), "audio/x-matroska");
	EXPECT_EQ(voice->getSize(), std::filesystem::file_size(sounds.file("voice.mka")));
	EXPECT_EQ(message->getState(), State::Idle) << "made, not sent";

	message->addListener(alice.recorder);
	message->send();
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return bob.recorder->received.size() == 1; })) << kamailio.log();
	const auto received = bob.recorder->received.front()->getFileTransferInformation();
	ASSERT_TRUE(received);
	EXPECT_TRUE(received->isVoiceRecording());
	// The duration comes to bob in the file's description, along with the mark of a voice
	// recording.
	EXPECT_EQ(received->getFileDuration(), recorder->getDuration());
}

TEST_F(Chat, TransfersEndWhenTheApplicationLetsTheirMessagesGo) {
	test::TempDir serverRoot;
	test::StubServer server("stub_http.py", {"--root", serverRoot.path()});
	ASSERT_NE(server.port(), 0);
	auto alice = phone("alice", "[misc]\nfile_transfer_server_url=" + server.url("/ft") + "\n");
	auto bob = phone("bob", "[app]\nauto_download_incoming_files_max_size=0\n");
	const std::string source = alice.core->dir().file("notes.txt");
	test::writeFile(source, std::string(200000, 'n'));
	auto room = alice.roomWith("bob");
	{
		// At the end of this block the test holds neither the content nor the message, while the
		// upload has hardly begun.
		auto content = alice->createContent();
		content->setFilePath(source);
		room->createFileTransferMessage(content)->send();
	}
	ASSERT_TRUE(run({alice.get(), bob.get()}, [&] { return !bob.recorder->received.empty(); })) << kamailio.log();
	auto bobRoom = bob.recorder->received.front()->getChatRoom();
	// Lets go of the received message as well; the room was taken from it just before.
	bob.recorder->received.clear();
	// Asks the history afresh each time and keeps nothing, so the waiting itself does not hold the
	// message. Idle stands for an empty room.
	const auto lastState = [](const std::shared_ptr<ChatRoom> &of) {
		auto last = of->getLastMessageInHistory();
		return last ? last->getState() : State::Idle;
	};
	EXPECT_TRUE(run({alice.get(), bob.get()}, [&] { return lastState(bobRoom) == State::FileTransferDone; }))
	    << "the download ends although nobody holds the message";
	EXPECT_TRUE(run({alice.get(), bob.get()}, [&] { return lastState(room) == State::DeliveredToUser; }))
	    << "the sent message follows its delivery";
}

TEST(ChatHistory, AMessageLeftOnItsWayByAStoppedProgramFailsAtTheNextStart) {
	test::SilentUdpPort registrar;
	auto alice = offlineAlice(registrar);
	auto room = alice.roomWith("bob");
	ASSERT_TRUE(room);
	auto message = alice.send(room, "sent while the registrar is silent");
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] { return message->getState() == State::PendingDelivery; }));

	// Stops while the message still waits for its account, as a program does that is closed too
	// early.
	alice->stop();
	ASSERT_EQ(alice->start(), 0);
	auto last = alice->getChatRooms().front()->getLastMessageInHistory();
	ASSERT_TRUE(last);
	// A state that meant "on its way" cannot continue after a restart, so it is turned into a
	// failure when the history is loaded.
	EXPECT_EQ(last->getState(), State::NotDelivered) << "failed, so that the user can send it again";
	EXPECT_EQ(last->getErrorInfo()->getPhrase(), "the program stopped before the message was sent");
}

TEST(ChatHistory, PagingSearchAndTheSameObjectsOverFiftyMessages) {
	test::SilentUdpPort silent;
	Phone alice;
	alice.core = makeCore("");
	ASSERT_EQ(alice->start(), 0);
	addAccount(alice, "alice", nullptr);
	auto params = alice->createConferenceParams(nullptr);
	params->enableChat(true);
	// Nothing answers at bob's address. The messages need not arrive, as this test is about the
	// history alone.
	auto room = alice->createChatRoom(params, {address("sip:bob@127.0.0.1:" + std::to_string(silent.port()))});
	ASSERT_TRUE(room);
	// Number 7 has other words with accents, for the search; the others are numbered so that a
	// position can be read from the text.
	for (int i = 0; i < 50; ++i)
		room->createMessageFromUtf8(i == 7 ? "Rendez-vous à l'Élysée" : "message " + std::to_string(i))->send();
	EXPECT_EQ(room->getHistorySize(), 50);
	EXPECT_EQ(room->getHistoryEventsSize(), 51) << "with the creation event";

	// Positions count back from the newest event, and the end is exclusive: 0 to 20 are messages
	// 49 down to 30, returned oldest first.
	auto page = room->getHistoryRangeEvents(0, 20);
	ASSERT_EQ(page.size(), 20u);
	EXPECT_EQ(page.front()->getChatMessage()->getUtf8Text(), "message 30") << "oldest first";
	EXPECT_EQ(page.back()->getChatMessage()->getUtf8Text(), "message 49");
	// Positions 19 and 20 are messages 30 and 29. The last one returned is therefore the first of
	// the page above.
	auto again = room->getHistoryRangeEvents(19, 21);
	EXPECT_EQ(again.back(), page.front()) << "the same object for the same event";
	// There are 51 events, so a range from 40 to 60 is cut to the 11 that exist: messages 9 to 0
	// and the creation event.
	EXPECT_EQ(room->getHistoryRangeEvents(40, 60).size(), 11u);
	// A count of 0 asks for the whole history.
	EXPECT_EQ(room->getHistory(0, static_cast<int>(ChatRoom::HistoryFilter::ChatMessage)).size(), 50u);
	EXPECT_EQ(room->getHistorySizeWithFilters(static_cast<int>(ChatRoom::HistoryFilter::InfoNoDevice)), 1);

	auto found = room->searchChatMessageByText("ELYSEE", nullptr, tessaron::SearchDirection::Up);
	ASSERT_TRUE(found);
	EXPECT_EQ(found->getChatMessage()->getUtf8Text(), "Rendez-vous à l'Élysée") << "case and accents ignored";
	// The text is found anywhere in a message, so it matches 4 and 40 to 49; without a starting
	// event the search upwards begins at the newest.
	auto fourteen = room->searchChatMessageByText("message 4", nullptr, tessaron::SearchDirection::Up);
	ASSERT_TRUE(fourteen);
	EXPECT_EQ(fourteen->getChatMessage()->getUtf8Text(), "message 49") << "the newest first going up";
	// Starts after message 7, and so passes over message 4, which is older, and stops at 40.
	auto down = room->searchChatMessageByText("message 4", found, tessaron::SearchDirection::Down);
	ASSERT_TRUE(down);
	EXPECT_EQ(down->getChatMessage()->getUtf8Text(), "message 40");
	EXPECT_FALSE(room->searchChatMessageByText("absent", nullptr, tessaron::SearchDirection::Down));
	// Two before, the event itself and one after: messages 5, 6, 7 and 8, which puts the event
	// third.
	auto near = room->getHistoryRangeNear(2, 1, found, static_cast<int>(ChatRoom::HistoryFilter::ChatMessage));
	ASSERT_EQ(near.size(), 4u);
	EXPECT_EQ(*std::next(near.begin(), 2), found);
	// Both ends are excluded: between 5 and 8 there are 6 and 7.
	EXPECT_EQ(room->getHistoryRangeBetween(near.front(), near.back(), 0).size(), 2u);

	alice->stop();
	ASSERT_EQ(alice->start(), 0);
	// Paging and search must give the same from the stored history as they did while the messages
	// were being written.
	auto loaded = alice->getChatRooms().front();
	EXPECT_EQ(loaded->getHistorySize(), 50);
	EXPECT_EQ(loaded->getHistoryRangeEvents(0, 20).front()->getChatMessage()->getUtf8Text(), "message 30");
	EXPECT_TRUE(loaded->searchChatMessageByText("élysée", nullptr, tessaron::SearchDirection::Down));
}

TEST(ChatPlainPeer, APeerThatRefusesCpimGetsPlainTextAndIsRead) {
	test::TempDir folder;
	const int port = test::freePort();
	Phone bob;
	// A fixed port, because the sender further down has to be told where bob listens.
	bob.core = makeCore("sip_udp_port=" + std::to_string(port) + "\n");
	bob->addListener(bob.recorder);
	ASSERT_EQ(bob->start(), 0);
	addAccount(bob, "bob", nullptr);

	// The peer expects two requests: the CPIM one, which it refuses, and the same words sent again
	// as plain text.
	test::Sipp peer(folder.path(), "message_plain.xml", "", {"-m", "2"});
	auto params = bob->createConferenceParams(nullptr);
	params->enableChat(true);
	auto room = bob->createChatRoom(params, {address(peer.uri("plain"))});
	ASSERT_TRUE(room);
	auto message = bob.send(room, "hello plain");
	// Delivered is as far as this goes: plain text has no way to ask for a receipt.
	ASSERT_TRUE(test::waitFor({bob.get()}, [&] { return message->getState() == State::Delivered; })) << peer.log();
	ASSERT_TRUE(test::waitFor({bob.get()}, [&] { return peer.finished(); }));
	EXPECT_EQ(peer.exitCode(), 0) << peer.log();
	// Edits need CPIM, which this peer refused.
	auto edit = room->createReplacesMessage(message);
	// The edit can still be made, as the message is bob's own; it is the sending that cannot
	// change anything.
	ASSERT_TRUE(edit);
	edit->addUtf8TextContent("changed");
	edit->send();
	EXPECT_FALSE(message->isEdited());

	test::Sipp sender(folder.path(), "message_plain_sender.xml", "127.0.0.1:" + std::to_string(port), {"-s", "bob"});
	// Waits for the message and for the script's end, since the exit code is valid only then.
	ASSERT_TRUE(test::waitFor({bob.get()}, [&] { return !bob.recorder->received.empty() && sender.finished(); }))
	    << sender.log();
	EXPECT_EQ(sender.exitCode(), 0) << sender.log();
	EXPECT_NE(bob.recorder->received.front()->getUtf8Text().find("plain words from afar"), std::string::npos);
}

// A message larger than 1,300 bytes to a UDP address goes over TCP to it, and over UDP when nothing takes TCP there.
TEST(ChatPlainPeer, ALargeMessageGoesOverTcpWhereThePeerTakesIt) {
	test::TempDir folder;
	Phone bob;
	bob.core = makeCore("sip_udp_port=" + std::to_string(test::freePort()) + "\n");
	ASSERT_EQ(bob->start(), 0);
	addAccount(bob, "bob", nullptr);
	// sipp listens on TCP with "t1" and on UDP with "u1". The address is the same kind both times,
	// so in the second round bob has to fall back after finding no TCP.
	for (const char *transport : {"t1", "u1"}) {
		SCOPED_TRACE(transport);
		test::Sipp peer(folder.path(), "message_plain.xml", "", {"-m", "2", "-t", transport});
		auto params = bob->createConferenceParams(nullptr);
		params->enableChat(true);
		auto room = bob->createChatRoom(params, {address(peer.uri("plain"))});
		ASSERT_TRUE(room);
		// The 2,000 letters alone take the request over the limit, with or without the CPIM
		// wrapping.
		auto message = bob.send(room, "hello plain " + std::string(2000, 'w'));
		ASSERT_TRUE(test::waitFor({bob.get()}, [&] { return message->getState() == State::Delivered; })) << peer.log();
		ASSERT_TRUE(test::waitFor({bob.get()}, [&] { return peer.finished(); }));
		EXPECT_EQ(peer.exitCode(), 0) << peer.log();
	}
}

namespace {
// A MESSAGE to bob at the phone's port in the plain sender's notation (its line ends "\n"); the body's length
// is counted as sent, with CRLF line ends.
std::string rawMessage(int port,
                       const std::string &from,
                       const std::string &callId,
                       const std::string &contentType,
                       const std::string &body) {
	// Line ends are reduced to "\n", as the sender puts the carriage returns back. A CPIM body
	// comes with CRLF and would otherwise get them twice.
	std::string lines;
	for (const char c : body)
		if (c != '\r') lines += c;
	size_t length = lines.size();
	// Each line end counts twice, for the CRLF that is sent: "a\nb" has 3 characters here and a
	// length of 4.
	for (const char c : lines)
		length += c == '\n';
	// The CSeq is fixed and the rest comes from the arguments, so two calls with the same ones
	// give two copies of one request.
	return "MESSAGE sip:bob@127.0.0.1:" + std::to_string(port) + " SIP/2.0\n[via]\nFrom: " + from +
	       "\nTo: <sip:bob@test.local>\nCall-ID: " + callId +
	       "\nCSeq: 7 MESSAGE\nMax-Forwards: 70\nContent-Type: " + contentType +
	       "\nContent-Length: " + std::to_string(length) + "\n\n" + lines;
}
} // namespace

TEST(ChatPlainSender, ForkedCopiesQuotedNamesAndWhatIsRefusedBeforeItIsTaken) {
	test::TempDir folder;
	const int port = test::freePort();
	Phone bob;
	// The same port for UDP and TCP; the script below connects over TCP.
	bob.core = makeCore("sip_udp_port=" + std::to_string(port) + "\nsip_tcp_port=" + std::to_string(port) + "\n");
	bob->addListener(bob.recorder);
	ASSERT_EQ(bob->start(), 0);
	addAccount(bob, "bob", nullptr);

	// The name holds a "<" and escaped quotes. A parser that looks for the first "<" without
	// minding the quotes would take the wrong address.
	const std::string named = "\"Al<ice \\\"A\\\" Newcomer>\" <sip:alice@test.local>;tag=a1";
	tessaron::cpim::Message reaction;
	reaction.headers = {{"From", "<sip:alice@test.local>"}, {"To", "<sip:bob@test.local>"}, {"tr.Reaction-To", "x"}};
	// 24 KiB that are no emoji: the request has to be refused by its answer, not accepted and then
	// dropped.
	reaction.content = {"text/plain", {}, std::string(24 * 1024, 'x')};
	struct Request {
		std::string what;
		std::string text;
		std::string answer;
	};
	// The order counts: the answers are read back in it, and the first copy has to come before the
	// second.
	const std::vector<Request> requests = {
	    // A forking proxy's two copies of one request, over two branches.
	    {"first copy", rawMessage(port, named, "fork@sender.invalid", "text/plain", "hello once"), "200 OK"},
	    {"second copy", rawMessage(port, named, "fork@sender.invalid", "text/plain", "hello once"), "200 OK"},
	    {"unusable From",
	     rawMessage(port, "<mailto:alice@test.local>;tag=a2", "mail@sender.invalid", "text/plain", "x"),
	     "400 Invalid From header"},
	    {"long reaction",
	     rawMessage(port, "<sip:alice@test.local>;tag=a3", "react@sender.invalid", "message/cpim",
	                tessaron::cpim::encode(reaction)),
	     "400 Reaction is not one emoji"},
	};
	std::vector<std::string> argv = {"python3", TESTS_SOURCE_DIR "/fixtures/sip_sender.py", "tcp", "127.0.0.1",
	                                 std::to_string(port)};
	// One argument per request, in the same order.
	for (const auto &request : requests)
		argv.push_back(request.text);
	const std::string output = folder.file("sender.log");
	test::ChildProcess sender(argv, output);
	int status = -1;
	// Asks without waiting whether the script has ended, because bob's core runs in this same
	// thread and must go on answering it.
	ASSERT_TRUE(test::waitFor(
	    {bob.get()}, [&] { return sender.wait(std::chrono::milliseconds(0), status); }, std::chrono::seconds(30)));
	ASSERT_EQ(status, 0) << test::logText(output);
	std::istringstream lines(test::logText(output));
	for (const auto &request : requests) {
		std::string answer;
		// A missing line leaves the answer empty, and the comparison then names the request that
		// had none.
		std::getline(lines, answer);
		EXPECT_EQ(answer, request.answer) << request.what;
	}
	// Gives a wrongly accepted second copy the time to appear before the messages are counted.
	test::iterateFor({bob.get()}, std::chrono::milliseconds(200));

	// One message, from the sender by name.
	ASSERT_EQ(bob.recorder->received.size(), 1u);
	const auto message = bob.recorder->received.front();
	EXPECT_EQ(message->getUtf8Text(), "hello once");
	// The quotes around the name and the backslashes inside it belong to the notation, and are
	// gone from the value.
	EXPECT_EQ(message->getFromAddress()->getDisplayName(), "Al<ice \"A\" Newcomer>");
	// The refused requests left no conversation behind, and both copies were answered 200 though
	// one message was kept.
	ASSERT_EQ(bob->getChatRooms().size(), 1u);
	EXPECT_EQ(bob->getChatRooms().front()->getPeerAddress()->getDisplayName(), "Al<ice \"A\" Newcomer>");
	EXPECT_EQ(bob->getChatRooms().front()->getHistorySize(), 1);

	// The name is kept with the conversation and its message.
	bob.core->recreate();
	ASSERT_EQ(bob->start(), 0);
	ASSERT_EQ(bob->getChatRooms().size(), 1u);
	const auto room = bob->getChatRooms().front();
	// The name is stored with the conversation and, checked below, with the message's sender.
	EXPECT_EQ(room->getPeerAddress()->getDisplayName(), "Al<ice \"A\" Newcomer>");
	ASSERT_TRUE(room->getLastMessageInHistory());
	EXPECT_EQ(room->getLastMessageInHistory()->getFromAddress()->getDisplayName(), "Al<ice \"A\" Newcomer>");
}

} // namespace chat_message_test
