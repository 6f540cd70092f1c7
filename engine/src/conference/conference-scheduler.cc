// The scheduler of meetings: allocation of a new meeting on the account's audio-video conference factory (an
// INVITE whose 2xx Contact, marked isfocus, is the meeting's address; the dialog is closed at once), updates
// and cancellations kept here (the participants learn them from the invitations), and the invitations sent as
// text/calendar messages in the basic rooms with each participant.
#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/content.hh>
#include <tessaron/core.hh>

#include <algorithm>

#include "account/account-impl.hh"
#include "account/account-service.hh"
#include "call/calls-service.hh"
#include "chat/chat-rooms-service.hh"
#include "conference/meeting-info-impl.hh"
#include "conference/meetings-service.hh"
#include "logging/log.hh"
#include "media/payload-types.hh"
#include "sip/call-session.hh"
#include "sip/header-values.hh"
#include "util/strings.hh"
#include "util/uuid.hh"

namespace tessaron {

namespace {
// The states that settle an invitation. Delivered is enough: nothing waits for the recipient to
// open it.
bool finalState(ChatMessage::State state) {
	return state == ChatMessage::State::Delivered || state == ChatMessage::State::DeliveredToUser ||
	       state == ChatMessage::State::Displayed || state == ChatMessage::State::NotDelivered;
}

// The participants as the allocation INVITE lists them (RFC 4826).
std::string resourceList(const ConferenceInfo &info) {
	std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
	                  "<resource-lists xmlns=\"urn:ietf:params:xml:ns:resource-lists\"><list>";
	for (const auto &participant : info.getParticipantInfos()) {
		std::string uri = participant->getAddress()->asStringUriOnly();
		std::string escaped;
		// The URI goes into a double-quoted XML attribute, so an ampersand, angle bracket or quote
		// left as it is would break the document. The other characters pass through one by one.
		for (const char c : uri)
			escaped += c == '&'   ? "&amp;"
			           : c == '<' ? "&lt;"
			           : c == '>' ? "&gt;"
			           : c == '"' ? "&quot;"
			                      : std::string(1, c);
		xml += "<entry uri=\"" + escaped + "\"/>";
	}
	return xml + "</list></resource-lists>\r\n";
}

// The meeting's address in a 2xx Contact marked isfocus, or null.
std::shared_ptr<Address> focusOf(const SipMessage &answer) {
	// Only the first Contact is looked at; an answer without one gives no address.
	const auto items = header::splitList(answer.header("Contact"));
	if (items.empty()) return nullptr;
	auto contact = Address::parse(header::uri(items.front()));
	if (!contact || !contact->isValid()) return nullptr;
	const std::string &item = items.front();
	const size_t close = item.find('>');
	// The mark counts in two places: as a parameter of the URI itself, or as a parameter of the
	// header after the closing angle bracket.
	const bool marked = contact->hasUriParam("isfocus") ||
	                    (close != std::string::npos && item.find(";isfocus", close) != std::string::npos);
	if (!marked) return nullptr;
	contact->clean();
	return contact;
}
} // namespace

struct ConferenceScheduler::Impl {
	// Set by createConferenceScheduler() once the shared pointer exists. Queued events and
	// callbacks go through it, so they do not keep a released scheduler alive.
	std::weak_ptr<ConferenceScheduler> self;
	Core::Impl &core;
	std::shared_ptr<Account> account;
	State state = State::Idle;
	// The caller's object after setInfo() or cancelConference(), replaced by the stored record
	// once keep() succeeds.
	std::shared_ptr<ConferenceInfo> info;
	// Set while the allocation INVITE is in progress. setInfo() refuses new records meanwhile, and
	// allocated() ignores events once it is released.
	std::shared_ptr<CallSession> allocation;
	// Invitations not finished yet, and the participants whose invitation failed.
	std::list<std::shared_ptr<ChatMessage>> invitations;
	std::list<std::shared_ptr<Address>> failed;
	std::shared_ptr<ChatMessageListener> invitationListener;

	explicit Impl(Core::Impl &owner) : core(owner) {}

	std::shared_ptr<Account> usedAccount() const {
		return core.accounts ? core.accounts->accountFor(account) : nullptr;
	}
	// Empty when there is no account or it has no identity, which allocate() takes as a reason to
	// fail.
	std::string identity() const {
		const auto used = usedAccount();
		const auto address = used ? used->getParams()->getIdentityAddress() : nullptr;
		return address ? address->asStringUriOnly() : "";
	}

	// The new state, told from the next iterate().
	void changeState(State next) {
		// The field changes at once but the listeners hear of it later, so getState() can be ahead
		// of them. The state is captured by value: when several changes are queued, each callback
		// still reports its own.
		state = next;
		std::weak_ptr<ConferenceScheduler> weak = self;
		core.events.push([weak, next] {
			auto scheduler = weak.lock();
			if (!scheduler) return;
			scheduler->notifyListeners([&](const std::shared_ptr<ConferenceSchedulerListener> &listener) {
				listener->onStateChanged(scheduler, next);
			});
		});
	}
	// Runs step from the next iterate() (a state told now comes before it).
	void later(std::function<void(Impl &)> step) {
		std::weak_ptr<ConferenceScheduler> weak = self;
		core.events.push([weak, step] {
			if (auto scheduler = weak.lock()) step(scheduler->impl());
		});
	}

	// Releasing the session here lets setInfo() accept a record again after the error.
	void fail(const std::string &why) {
		log::warning("conference", why);
		allocation.reset();
		changeState(State::Error);
	}

	// Stores the record under the account's identity and goes Ready, or Error.
	void keep(const std::shared_ptr<ConferenceInfo> &values) {
		const auto kept = core.meetings ? core.meetings->store(identity(), *values) : nullptr;
		if (!kept) {
			fail("the meeting cannot be stored");
			return;
		}
		// From here getInfo() and sendInvitations() work on the stored record, with its sequence
		// and state, instead of the object the caller passed.
		info = kept;
		changeState(State::Ready);
	}

	// An update or a cancellation of a stored meeting: Updating, then the record with the next sequence in its
	// new state, stored, and Ready.
	void change(const std::shared_ptr<ConferenceInfo> &values, ConferenceInfo::State newState) {
		// Queued ahead of the step below, so listeners see Updating before Ready or Error.
		changeState(State::Updating);
		later([values, newState](Impl &impl) {
			auto &record = values->impl();
			const auto known = impl.core.meetings ? impl.core.meetings->findByUri(record.uri) : nullptr;
			// The stored sequence wins over the one in the caller's record, which may be stale:
			// with 3 stored and 1 passed in, the result is 4. A meeting that is not stored counts
			// on from its own value.
			record.icsSequence = (known ? known->impl().icsSequence : record.icsSequence) + 1;
			// Calendars match an update to its event by the UID, so a record that came without one
			// takes the stored one.
			if (known && record.icsUid.empty()) record.icsUid = known->impl().icsUid;
			record.state = newState;
			impl.keep(values);
		});
	}
	void allocate(const std::shared_ptr<ConferenceInfo> &values);
	void allocated(const std::shared_ptr<ConferenceInfo> &values, const CallSession::Event &event);
	void invitationDone(const std::shared_ptr<ChatMessage> &message, ChatMessage::State state);
};

namespace {
// The meeting as its invitations from account describe it. Invitees take changes from the organizer alone,
// whom they know by the identity the invitations come from: an organizer that is this account (its identity
// or this device's contact address) is written as the identity.
std::shared_ptr<ConferenceInfo> invitation(const ConferenceInfo &info, const Account &account) {
	// Works on a clone, so the stored record keeps its organizer as it was. The account must have
	// an identity; sendInvitations() checks that before calling.
	auto sent = info.clone();
	const auto organizer = info.getOrganizer();
	const auto identity = account.getParams()->getIdentityAddress();
	if (organizer && (organizer->weakEqual(identity) || organizer->weakEqual(account.getContactAddress()))) {
		auto own = identity->clone();
		own->clean();
		if (!organizer->getDisplayName().empty()) own->setDisplayName(organizer->getDisplayName());
		sent->setOrganizer(own);
	}
	return sent;
}

// Passes message states on to invitationDone(). It holds the scheduler weakly because the
// scheduler owns this listener: a strong pointer would make a cycle and neither would be freed.
// States that arrive after the scheduler is gone are dropped.
class InvitationListener : public ChatMessageListener {
public:
	explicit InvitationListener(std::weak_ptr<ConferenceScheduler> scheduler) : mScheduler(std::move(scheduler)) {}
	void onMsgStateChanged(const std::shared_ptr<ChatMessage> &message, ChatMessage::State state) override {
		if (auto scheduler = mScheduler.lock()) scheduler->impl().invitationDone(message, state);
	}

private:
	std::weak_ptr<ConferenceScheduler> mScheduler;
};
} // namespace

// Checks everything the INVITE needs first, each failure going to Error, and then starts the
// session. The result comes later through allocated(), which stores the record.
void ConferenceScheduler::Impl::allocate(const std::shared_ptr<ConferenceInfo> &values) {
	const auto used = usedAccount();
	const std::string who = identity();
	// A non-empty identity also proves that the account is set, so it is used below without a
	// check.
	if (who.empty()) {
		fail("no account to schedule a meeting from");
		return;
	}
	const auto factory = used->getParams()->getAudioVideoConferenceFactoryAddress();
	if (!factory) {
		fail("no audio-video conference factory for " + who);
		return;
	}
	if (!core.calls) {
		fail("no SIP stack to schedule a meeting");
		return;
	}
	// Must come before the calendar text is built below, so that the factory and the stored record
	// share one UID. A UID the caller set is kept.
	if (values->impl().icsUid.empty()) values->impl().icsUid = uuid::generate();
	CallSession::Outgoing outgoing;
	outgoing.sender = used->impl().sender();
	outgoing.target = factory->asStringUriOnly();
	// The subject goes into a raw header line, where a line break would start another header.
	// Without a subject the header is left out.
	if (!values->getSubject().empty()) outgoing.headers = "Subject: " + strings::oneLine(values->getSubject()) + "\r\n";
	outgoing.codecs = core.payloadTypes->offered();
	outgoing.extraParts = {{"text/calendar", values->getIcalendarString()},
	                       {"application/resource-lists+xml", resourceList(*values)}};
	log::message("conference", "allocating a meeting on " + outgoing.target + " for " + who);
	// Told before connecting, so that this state is queued ahead of the outcome.
	changeState(State::AllocationPending);
	// The scheduler owns the session and the session's callback refers back to it, hence the weak
	// pointer. The record is held strongly, as the callback is what keeps it until the answer.
	std::weak_ptr<ConferenceScheduler> weak = self;
	allocation = CallSession::connect(core.calls->sessions(), std::move(outgoing),
	                                  [weak, values](const CallSession::Event &event) {
		                                  if (auto scheduler = weak.lock()) scheduler->impl().allocated(values, event);
	                                  });
}

void ConferenceScheduler::Impl::allocated(const std::shared_ptr<ConferenceInfo> &values,
                                          const CallSession::Event &event) {
	// Events that come after the allocation was released are ignored. Otherwise the close of a
	// dialog already done with would turn a scheduler that is Ready into Error.
	if (!allocation) return;
	if (event.kind == CallSession::Event::Kind::Established) {
		const auto focus = event.message ? focusOf(*event.message) : nullptr;
		// The dialog served only to learn the address, so it is ended whether or not the answer
		// carried one.
		allocation->terminate("");
		allocation.reset();
		if (!focus) {
			fail("the conference factory answered without a meeting address");
			return;
		}
		auto &impl = values->impl();
		impl.uri = focus;
		impl.state = ConferenceInfo::State::New;
		// A new meeting starts at 0, so its first update or cancellation goes out as 1.
		impl.icsSequence = 0;
		// An organizer given by the caller is kept. Otherwise it is this device's contact address
		// or, without one, the account's identity. Cleaning is done on a clone, since the identity
		// address belongs to the account's params. invitation() recognises both forms later and
		// writes the identity.
		if (!impl.organizer) {
			const auto used = usedAccount();
			const auto contact = used ? used->getContactAddress() : nullptr;
			impl.organizer = contact ? contact->clone() : used ? used->getParams()->getIdentityAddress() : nullptr;
			if (auto cleaned = impl.organizer ? impl.organizer->clone() : nullptr) {
				cleaned->clean();
				impl.organizer = cleaned;
			}
		}
		log::message("conference", "meeting allocated at " + focus->asStringUriOnly());
		keep(values);
	} else if (event.kind == CallSession::Event::Kind::Closed) {
		// A code of 0 leaves the bracket out; with code 486 and reason Busy Here the text ends in
		// "(486 Busy Here)".
		fail("the conference factory refused the meeting" +
		     (event.code ? " (" + std::to_string(event.code) + " " + event.reason + ")" : std::string()));
	}
}

// Counts the batch down: each invitation leaves the list at its first final state, and the last
// one triggers a single report for them all.
void ConferenceScheduler::Impl::invitationDone(const std::shared_ptr<ChatMessage> &message, ChatMessage::State state) {
	if (!finalState(state)) return;
	// A message can pass through several final states, such as Delivered and then Displayed. Only
	// the first finds it in the list, so it is not counted twice.
	const auto pending = std::find(invitations.begin(), invitations.end(), message);
	if (pending == invitations.end()) return;
	invitations.erase(pending);
	message->removeListener(invitationListener);
	if (state == ChatMessage::State::NotDelivered) {
		if (auto peer = message->getChatRoom() ? message->getChatRoom()->getPeerAddress() : nullptr)
			failed.push_back(peer->clone());
	}
	// With three invitations the first two to finish stop here, and the third reports the failures
	// of all three.
	if (!invitations.empty()) return;
	// The lock succeeds because InvitationListener holds the scheduler during this call.
	auto scheduler = self.lock();
	// Copied and cleared before the listeners run, so one that sends invitations again from its
	// callback starts with an empty list.
	const auto failures = failed;
	failed.clear();
	scheduler->notifyListeners([&](const std::shared_ptr<ConferenceSchedulerListener> &listener) {
		listener->onInvitationsSent(scheduler, failures);
	});
}

ConferenceScheduler::ConferenceScheduler(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

// Ends an allocation still in progress, so that no call to the factory outlives the scheduler. Its
// callback then finds the weak pointer expired and does nothing.
ConferenceScheduler::~ConferenceScheduler() {
	if (mImpl->allocation) mImpl->allocation->terminate("");
}

ConferenceScheduler::Impl &ConferenceScheduler::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> ConferenceScheduler::getCore() const {
	return mImpl->core.core();
}

std::shared_ptr<Account> ConferenceScheduler::getAccount() const {
	return mImpl->account;
}

// Takes effect with the next operation, since each one looks the account up anew.
void ConferenceScheduler::setAccount(const std::shared_ptr<Account> &account) {
	mImpl->account = account;
}

ConferenceScheduler::State ConferenceScheduler::getState() const {
	return mImpl->state;
}

std::shared_ptr<const ConferenceInfo> ConferenceScheduler::getInfo() const {
	return mImpl->info;
}

// The URI decides: a record without one is a new meeting and needs an address from the factory,
// while one that has it is stored as an update. Null is ignored.
void ConferenceScheduler::setInfo(const std::shared_ptr<ConferenceInfo> &info) {
	mImpl->core.checkThread("ConferenceScheduler::setInfo");
	if (!info) return;
	// There is room for one session only; a second allocation would replace the first and its
	// answer would be lost.
	if (mImpl->allocation) {
		log::warning("conference", "a meeting is being allocated: the new record is refused");
		return;
	}
	// The work ends in a later iterate(), so it runs on a clone that the application cannot change
	// meanwhile and that leaves the application's own object untouched.
	auto values = info->clone();
	mImpl->info = info;
	if (!values->getUri()) {
		mImpl->allocate(values);
		return;
	}
	mImpl->change(values, ConferenceInfo::State::Updated);
}

// Takes the same path as an update, with the state Cancelled. Nothing is sent from here:
// participants learn of it when sendInvitations() is called, which should wait for Ready so that
// the calendar carries the new sequence.
void ConferenceScheduler::cancelConference(const std::shared_ptr<ConferenceInfo> &info) {
	mImpl->core.checkThread("ConferenceScheduler::cancelConference");
	if (!info) return;
	auto values = info->clone();
	mImpl->info = info;
	mImpl->change(values, ConferenceInfo::State::Cancelled);
}

void ConferenceScheduler::sendInvitations(const std::shared_ptr<ConferenceParams> &params) {
	mImpl->core.checkThread("ConferenceScheduler::sendInvitations");
	auto &impl = *mImpl;
	const auto used = impl.usedAccount();
	const auto identity = used ? used->getParams()->getIdentityAddress() : nullptr;
	// Made on first use rather than in the constructor, because the weak self pointer is set only
	// after construction. One listener serves all messages.
	if (!impl.invitationListener) impl.invitationListener = std::make_shared<InvitationListener>(impl.self);
	// The listeners still get their callback, with an empty failure list, so an application
	// waiting for it is not left hanging.
	if (!impl.info || !identity || !impl.core.chatRooms) {
		log::warning("conference", "no invitation can be sent: no meeting or no account");
		impl.later([](Impl &owner) {
			auto scheduler = owner.self.lock();
			scheduler->notifyListeners([&](const std::shared_ptr<ConferenceSchedulerListener> &listener) {
				listener->onInvitationsSent(scheduler, {});
			});
		});
		return;
	}
	// Built once: all participants get the same calendar text.
	const std::string calendar = invitation(*impl.info, *used)->getIcalendarString();
	ConferenceParams roomParams;
	roomParams.enableChat(true);
	for (const auto &participant : impl.info->getParticipantInfos()) {
		const auto address = participant->getAddress();
		// Neither this account nor the organizer is invited to their own meeting.
		if (!address || address->weakEqual(identity) ||
		    (impl.info->getOrganizer() && address->weakEqual(impl.info->getOrganizer())))
			continue;
		auto room = impl.core.chatRooms->createBasic(identity, address, roomParams);
		// One participant without a room does not stop the others; the address joins the failures
		// reported at the end.
		if (!room) {
			impl.failed.push_back(address->clone());
			continue;
		}
		auto content = std::make_shared<Content>();
		content->setType("text");
		content->setSubtype("calendar");
		content->setUtf8Text(calendar);
		auto message = room->createEmptyMessage();
		message->addContent(content);
		// Listening and listing come before send(), so that a state change raised while sending is
		// already counted.
		message->addListener(impl.invitationListener);
		impl.invitations.push_back(message);
		message->send();
	}
	// With nobody to invite, or no room for anyone, no message state will arrive to end the batch,
	// so the report is queued from here.
	if (impl.invitations.empty()) {
		impl.later([](Impl &owner) {
			auto scheduler = owner.self.lock();
			const auto failures = owner.failed;
			owner.failed.clear();
			scheduler->notifyListeners([&](const std::shared_ptr<ConferenceSchedulerListener> &listener) {
				listener->onInvitationsSent(scheduler, failures);
			});
		});
	}
}

namespace meetings {

std::shared_ptr<ConferenceScheduler> createConferenceScheduler(const std::shared_ptr<Core> &core,
                                                               const std::shared_ptr<Account> &account) {
	if (!core) return nullptr;
	core->impl().checkThread("meetings::createConferenceScheduler");
	auto impl = std::make_unique<ConferenceScheduler::Impl>(core->impl());
	impl->account = account;
	auto scheduler = std::make_shared<ConferenceScheduler>(std::move(impl));
	// Possible only once the shared pointer exists. Without it every queued state and step would
	// find no scheduler and be dropped.
	scheduler->impl().self = scheduler;
	return scheduler;
}

std::shared_ptr<ConferenceInfo> findConferenceInformationFromUri(const std::shared_ptr<Core> &core,
                                                                 const std::shared_ptr<const Address> &uri) {
	auto *service = core ? core->impl().meetings : nullptr;
	return service ? service->findByUri(uri) : nullptr;
}

std::list<std::shared_ptr<ConferenceInfo>> getConferenceInformationList(const std::shared_ptr<Core> &core) {
	auto *service = core ? core->impl().meetings : nullptr;
	return service ? service->all() : std::list<std::shared_ptr<ConferenceInfo>>{};
}

std::list<std::shared_ptr<ConferenceInfo>> getConferenceInformationList(const std::shared_ptr<Account> &account) {
	const auto core = account ? account->getCore() : nullptr;
	auto *service = core ? core->impl().meetings : nullptr;
	const auto identity = account ? account->getParams()->getIdentityAddress() : nullptr;
	if (!service || !identity) return {};
	// The same URI-only form that keep() stores records under; another form would not match them.
	return service->of(identity->asStringUriOnly());
}

void deleteConferenceInformation(const std::shared_ptr<Core> &core, const std::shared_ptr<ConferenceInfo> &info) {
	if (!core) return;
	core->impl().checkThread("meetings::deleteConferenceInformation");
	if (auto *service = core->impl().meetings) service->remove(info);
}

} // namespace meetings

} // namespace tessaron
