#include "chat/chat-room-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/conference.hh>

#include "chat/event-log-impl.hh"
#include "core/core-impl.hh"

namespace tessaron {

namespace {
std::string uriOf(const std::shared_ptr<const Address> &address) {
	return address ? address->asStringUriOnly() : "";
}

} // namespace

std::shared_ptr<ChatRoom> ChatRoom::Impl::create() {
	return std::make_shared<ChatRoom>(std::make_unique<Impl>());
}

std::shared_ptr<ChatRoom> ChatRoom::Impl::fromRow(const MessageHistoryStore::RoomRow &row) {
	auto room = create();
	auto &impl = room->impl();
	impl.id = row.id;
	impl.identifier = row.identifier;
	impl.backend = static_cast<Backend>(row.backend);
	impl.capabilities = row.capabilities;
	impl.localAddress = Address::parse(row.localAddress);
	impl.peerAddress = Address::parse(row.peerAddress);
	impl.subject = row.subject;
	impl.state = static_cast<State>(row.state);
	impl.creationTime = row.creationTime;
	impl.lastUpdateTime = row.lastUpdateTime;
	impl.muted = row.muted;
	impl.ephemeral = row.ephemeralEnabled;
	impl.ephemeralLifetime = row.ephemeralLifetime;
	impl.ephemeralNotReadLifetime = row.ephemeralNotReadLifetime;
	impl.me = std::make_shared<Participant>(impl.localAddress, false, row.creationTime);
	for (const auto &member : row.participants)
		impl.participants.push_back(
		    std::make_shared<Participant>(Address::parse(member.address), member.admin, member.creationTime));
	return room;
}

MessageHistoryStore::RoomRow ChatRoom::Impl::row() const {
	MessageHistoryStore::RoomRow row;
	row.id = id;
	row.identifier = identifier;
	row.backend = static_cast<int>(backend);
	row.capabilities = capabilities;
	row.localAddress = uriOf(localAddress);
	row.peerAddress = uriOf(peerAddress);
	row.subject = subject;
	row.state = static_cast<int>(state);
	row.creationTime = creationTime;
	row.lastUpdateTime = lastUpdateTime;
	row.muted = muted;
	row.ephemeralEnabled = ephemeral;
	row.ephemeralLifetime = ephemeralLifetime;
	row.ephemeralNotReadLifetime = ephemeralNotReadLifetime;
	for (const auto &participant : participants)
		row.participants.push_back(
		    {uriOf(participant->getAddress()), participant->isAdmin(), participant->getCreationTime()});
	return row;
}

void ChatRoom::Impl::storeRow() {
	if (store && id) store->updateRoom(row());
}

void ChatRoom::Impl::setState(ChatRoom &room, State newState) {
	state = newState;
	storeRow();
	auto owner = core.lock();
	if (!owner) return;
	auto self = room.getSharedFromThis<ChatRoom>();
	owner->impl().events.push([self, newState, weakCore = core] { announceState(self, weakCore, newState); });
}

void ChatRoom::Impl::scheduleState(ChatRoom &room, State newState) {
	auto owner = core.lock();
	if (!owner) return;
	auto self = room.getSharedFromThis<ChatRoom>();
	owner->impl().events.push([self, newState, weakCore = core] {
		// A room deleted in the meantime stays deleted.
		if (self->mImpl->state == State::Deleted) return;
		self->mImpl->state = newState;
		self->mImpl->storeRow();
		announceState(self, weakCore, newState);
	});
}

void ChatRoom::Impl::announceState(const std::shared_ptr<ChatRoom> &room,
                                   const std::weak_ptr<Core> &weakCore,
                                   State state) {
	room->notifyListeners(
	    [&](const std::shared_ptr<ChatRoomListener> &listener) { listener->onStateChanged(room, state); });
	if (auto core = weakCore.lock())
		core->impl().notifyNow(
		    [&](const auto &listener, const auto &owner) { listener->onChatRoomStateChanged(owner, room, state); });
}

void ChatRoom::Impl::announceEvents(ChatRoom &room,
                                    EventCallback specific,
                                    std::vector<std::shared_ptr<EventLog>> added) {
	auto owner = core.lock();
	if (!owner) return;
	auto self = room.getSharedFromThis<ChatRoom>();
	owner->impl().events.push([self, specific, added] {
		for (const auto &event : added)
			self->notifyListeners([&](const std::shared_ptr<ChatRoomListener> &listener) {
				((*listener).*specific)(self, event);
				listener->onNewEvent(self, event);
			});
	});
}

std::shared_ptr<EventLog> ChatRoom::Impl::addEvent(ChatRoom &room, EventLog::Type type, int lifetime) {
	auto impl = std::make_unique<EventLog::Impl>();
	impl->row.roomId = id;
	impl->row.type = static_cast<int>(type);
	impl->row.creationTime = time(nullptr);
	impl->row.ephemeralLifetime = lifetime;
	impl->peerAddress = peerAddress;
	impl->localAddress = localAddress;
	if (store && id) impl->row.id = store->insertEvent(impl->row);
	lastUpdateTime = impl->row.creationTime;
	storeRow();
	return std::make_shared<EventLog>(std::move(impl));
}

ChatRoom::ChatRoom(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

ChatRoom::~ChatRoom() = default;

ChatRoom::Impl &ChatRoom::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> ChatRoom::getCore() const {
	return mImpl->core.lock();
}

std::string ChatRoom::getIdentifier() const {
	return mImpl->identifier;
}

std::shared_ptr<const Address> ChatRoom::getPeerAddress() const {
	return mImpl->peerAddress;
}

std::shared_ptr<const Address> ChatRoom::getLocalAddress() const {
	return mImpl->localAddress;
}

std::string ChatRoom::getSubject() const {
	return mImpl->subject;
}

int ChatRoom::getCapabilities() const {
	return mImpl->capabilities;
}

bool ChatRoom::hasCapability(int mask) const {
	return (mImpl->capabilities & mask) == mask;
}

ChatRoom::State ChatRoom::getState() const {
	return mImpl->state;
}

bool ChatRoom::isReadOnly() const {
	return mImpl->state == State::Terminated || mImpl->state == State::Deleted || mImpl->state == State::CreationFailed;
}

std::list<std::shared_ptr<Participant>> ChatRoom::getParticipants() const {
	return mImpl->participants;
}

std::shared_ptr<Participant> ChatRoom::getMe() const {
	return mImpl->me;
}

std::shared_ptr<Participant> ChatRoom::findParticipant(const std::shared_ptr<const Address> &address) const {
	for (const auto &participant : mImpl->participants)
		if (participant->getAddress() && participant->getAddress()->weakEqual(address)) return participant;
	return nullptr;
}

SecurityLevel ChatRoom::getSecurityLevel() const {
	return SecurityLevel::None;
}

int ChatRoom::getUnreadMessagesCount() const {
	return mImpl->store && mImpl->id ? mImpl->store->countUnreadMessages(mImpl->id) : 0;
}

int ChatRoom::getHistorySize() const {
	return mImpl->store && mImpl->id ? mImpl->store->countMessages(mImpl->id) : 0;
}

int ChatRoom::getHistoryEventsSize() const {
	return mImpl->store && mImpl->id ? mImpl->store->countEvents(mImpl->id) : 0;
}

time_t ChatRoom::getLastUpdateTime() const {
	return mImpl->lastUpdateTime;
}

bool ChatRoom::getMuted() const {
	return mImpl->muted;
}

void ChatRoom::setMuted(bool muted) {
	if (mImpl->muted == muted) return;
	mImpl->muted = muted;
	mImpl->storeRow();
}

bool ChatRoom::ephemeralEnabled() const {
	return mImpl->ephemeral;
}

int ChatRoom::getEphemeralLifetime() const {
	return mImpl->ephemeralLifetime;
}

int ChatRoom::getEphemeralNotReadLifetime() const {
	return mImpl->ephemeralNotReadLifetime;
}

void ChatRoom::activateEphemeral(int lifetime, int notReadLifetime) {
	auto owner = mImpl->core.lock();
	if (!owner || isReadOnly() || lifetime <= 0 || notReadLifetime < 0) return;
	owner->impl().checkThread("ChatRoom::activateEphemeral");
	mImpl->ephemeral = true;
	mImpl->ephemeralLifetime = lifetime;
	mImpl->ephemeralNotReadLifetime = notReadLifetime;
	auto enabled = mImpl->addEvent(*this, EventLog::Type::ConferenceEphemeralMessageEnabled, lifetime);
	auto changed = mImpl->addEvent(*this, EventLog::Type::ConferenceEphemeralMessageLifetimeChanged, lifetime);
	mImpl->announceEvents(*this, &ChatRoomListener::onEphemeralEvent, {enabled, changed});
}

void ChatRoom::deactivateEphemeral() {
	auto owner = mImpl->core.lock();
	if (!owner || isReadOnly() || !mImpl->ephemeral) return;
	owner->impl().checkThread("ChatRoom::deactivateEphemeral");
	mImpl->ephemeral = false;
	auto disabled = mImpl->addEvent(*this, EventLog::Type::ConferenceEphemeralMessageDisabled, 0);
	mImpl->announceEvents(*this, &ChatRoomListener::onEphemeralEvent, {disabled});
}

std::shared_ptr<ConferenceInfo> ChatRoom::getConferenceInfo() const {
	return nullptr;
}

std::shared_ptr<Conference> ChatRoom::getConference() const {
	return nullptr;
}

void ChatRoom::leave() {
	auto owner = mImpl->core.lock();
	if (!owner || mImpl->backend != Backend::Basic || mImpl->state != State::Created) return;
	owner->impl().checkThread("ChatRoom::leave");
	mImpl->setState(*this, State::TerminationPending);
	mImpl->scheduleState(*this, State::Terminated);
	auto terminated = mImpl->addEvent(*this, EventLog::Type::ConferenceTerminated, 0);
	mImpl->announceEvents(*this, &ChatRoomListener::onConferenceLeft, {terminated});
}

} // namespace tessaron
