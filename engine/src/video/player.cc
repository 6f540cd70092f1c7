/*
 * Plays a file by lending its sound to a playback device as a source, while the pictures take the
 * sound's position as their clock. attach() and detach() bracket playing: start() attaches, and
 * pause(), seek(), close() and the destructor detach. While playing, a timer that is renewed at
 * each check looks for the end of the file, where the player pauses and tells its listeners.
 */
#include "video/player.hh"

#include "core/core-impl.hh"
#include "logging/log.hh"
#include "media/audio-devices.hh"

namespace tessaron {

namespace {
// How often a playing player looks for the end of its file.
constexpr std::chrono::milliseconds kPollPeriod(20);
using Capability = AudioDevice::Capabilities;
} // namespace

void Player::Impl::Source::mixInto(int16_t *frame, size_t count) {
	// This holds one frame's worth, so a larger request is read, scaled and mixed in pieces.
	int16_t own[media::kFrameSamples];
	for (size_t done = 0; done < count;) {
		const size_t n = std::min(count - done, media::kFrameSamples);
		file.read(own, n);
		media::applyGain(own, n, gain.load());
		media::mixInto(frame + done, own, n);
		done += n;
	}
}

Player::Impl::Impl(const std::shared_ptr<Core> &owner, std::string name) :
    core(owner), soundCardName(std::move(name)) {}

std::shared_ptr<media::AudioCard> Player::Impl::findCard() const {
	const auto owner = core.lock();
	media::AudioDevices *devices = owner ? owner->impl().audio : nullptr;
	return devices ? devices->cardFor(soundCardName, Capability::CapabilityPlay) : nullptr;
}

bool Player::Impl::attach() {
	auto found = findCard();
	if (!found || !found->addPlaybackSource(&source)) {
		log::warning("media", "player: no playback device");
		return false;
	}
	// Nothing is kept or started until the card has accepted the source, so a failure needs no
	// undoing.
	card = std::move(found);
	pictures.start([this] { return source.file.positionMs(); });
	schedulePoll();
	return true;
}

// May be called when nothing is attached. The pictures stop first, as their clock reads the file's
// position; once the source is off the card, the file can be moved or closed.
void Player::Impl::detach() {
	pictures.stop();
	if (card) card->removePlaybackSource(&source);
	card.reset();
	if (poll)
		if (const auto owner = core.lock()) owner->impl().timers.cancel(poll);
	poll = 0;
}

bool Player::Impl::seekTo(int ms) {
	const bool moved = source.file.seekMs(ms);
	// The position is read back, so that the pictures go where the sound landed, not where ms
	// asked.
	pictures.seek(source.file.positionMs());
	return moved;
}

void Player::Impl::schedulePoll() {
	const auto owner = core.lock();
	if (!owner || poll) return;
	// A weak reference, so that a pending timer does not keep the player alive.
	std::weak_ptr<Player> weak = self;
	poll = owner->impl().timers.start(kPollPeriod, [weak] {
		if (const auto player = weak.lock()) {
			// Cleared first: schedulePoll() does nothing while poll is nonzero, and checkEnd() may
			// need the next one.
			player->impl().poll = 0;
			player->impl().checkEnd();
		}
	});
}

void Player::Impl::checkEnd() {
	if (state != State::Playing) return;
	if (!source.file.finished()) {
		schedulePoll();
		return;
	}
	detach();
	// The state is settled before the listeners are told, so that one calling start() plays again
	// from the beginning.
	state = State::Paused;
	atEnd = true;
	if (const auto player = self.lock())
		player->notifyListeners([&player](const auto &listener) { listener->onEofReached(player); });
}

Player::Player(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

Player::~Player() {
	mImpl->detach();
}

Player::Impl &Player::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> Player::getCore() const {
	return mImpl->core.lock();
}

int Player::open(const std::string &filename) {
	close();
	std::string error;
	if (!mImpl->source.file.open(filename, false, error)) {
		log::warning("media", "player: " + error);
		return -1;
	}
	// Failing pictures do not fail the opening: the sound can still be played.
	if (mImpl->source.file.hasVideo() && !mImpl->pictures.open(filename, error))
		log::warning("media", "player: the pictures are not shown: " + error);
	mImpl->state = State::Paused;
	return 0;
}

int Player::start() {
	Impl &impl = *mImpl;
	if (impl.state == State::Closed) return -1;
	if (impl.state == State::Playing) return 0;
	if (impl.atEnd || impl.source.file.finished()) impl.seekTo(0);
	impl.atEnd = false;
	if (!impl.attach()) return -1;
	impl.state = State::Playing;
	return 0;
}

int Player::pause() {
	Impl &impl = *mImpl;
	if (impl.state == State::Closed) return -1;
	impl.detach();
	impl.state = State::Paused;
	return 0;
}

int Player::seek(int timeMs) {
	Impl &impl = *mImpl;
	if (impl.state == State::Closed) return -1;
	const bool playing = impl.state == State::Playing;
	impl.detach();
	const bool moved = impl.seekTo(timeMs);
	impl.atEnd = false;
	// Goes on playing even when the move failed; without a device the player is left paused.
	if (playing && !impl.attach()) impl.state = State::Paused;
	return moved ? 0 : -1;
}

void Player::close() {
	mImpl->detach();
	mImpl->pictures.close();
	mImpl->source.file.close();
	mImpl->state = State::Closed;
	mImpl->atEnd = false;
}

Player::State Player::getState() const {
	return mImpl->state;
}

int Player::getDuration() const {
	return mImpl->state == State::Closed ? 0 : mImpl->source.file.durationMs();
}

int Player::getCurrentPosition() const {
	if (mImpl->state == State::Closed) return 0;
	return mImpl->atEnd ? mImpl->source.file.durationMs() : mImpl->source.file.positionMs();
}

bool Player::getIsVideoAvailable() const {
	return mImpl->state != State::Closed && mImpl->pictures.isOpen();
}

float Player::getVolumeGain() const {
	return mImpl->source.gain.load();
}

void Player::setVolumeGain(float gain) {
	// Negative gains become 0; the value is atomic because the device's thread reads it in
	// mixInto().
	mImpl->source.gain = std::max(0.0f, gain);
}

void *Player::createWindowId() {
	return mImpl->pictures.sink();
}

void Player::setWindowId(void *windowId) {
	mImpl->pictures.setSink(static_cast<VideoSink *>(windowId));
}

} // namespace tessaron
