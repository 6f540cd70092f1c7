/*
 * Merges the built-in codecs, the plug-in ones and the numbered configuration sections into an
 * audio and a video list, and turns those into SDP codecs. load() rebuilds both lists from the
 * configuration but keeps the existing objects; enable() flips a flag in place, has store() write
 * the whole list back, then calls onChanged. offered() and videoOffered() only read the lists,
 * while negotiated() returns detached copies. Codecs are matched by name, clock rate and, where
 * given, channels, not by payload number.
 */
#include "media/payload-types.hh"

#include <algorithm>
#include <map>

#include "config/numbered-sections.hh"
#include "logging/log.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
constexpr const char *kAudioPrefix = "audio_codec_";
constexpr const char *kVideoPrefix = "video_codec_";
constexpr int kTelephoneEvent8000 = 101;
constexpr int kTelephoneEventWide = 100;
// The dynamic numbers given to plug-in codecs (those below are ours).
constexpr int kFirstPluginNumber = 102;
constexpr int kLastPluginNumber = 127;

// The codecs of this engine, in the default offer order.
std::vector<PayloadType::Impl> ownTypes() {
	std::vector<PayloadType::Impl> types;
	auto add = [&types](const char *mime, int rate, int channels, int number, const char *fmtp, const char *encoder,
	                    bool vbr) {
		PayloadType::Impl type;
		type.mime = mime;
		type.clockRate = rate;
		type.channels = channels;
		type.number = number;
		type.recvFmtp = fmtp;
		type.encoderDescription = encoder;
		type.vbr = vbr;
		types.push_back(type);
	};
#if TESSARON_WITH_OPUS
	// RFC 7587 fixes the SDP form of Opus at 48000 Hz and two channels, even when the audio sent
	// is mono.
	add("opus", 48000, 2, 96, "useinbandfec=1", "Opus interactive audio codec", true);
#endif
	// 0 and 8 are the static RTP numbers of these two codecs, so they must not be renumbered.
	add("PCMU", 8000, 1, 0, "", "ITU-T G.711 µ-law", false);
	add("PCMA", 8000, 1, 8, "", "ITU-T G.711 A-law", false);
	add("telephone-event", 8000, 1, kTelephoneEvent8000, "0-15", "RFC 4733 telephone events", false);
	return types;
}

std::vector<PayloadType::Impl> knownVideoTypes() {
	std::vector<PayloadType::Impl> types(2);
	types[0].mime = "VP8";
	types[0].number = 98;
	types[0].encoderDescription = "VP8 video (libvpx)";
	types[1].mime = "H264";
	types[1].number = 99;
	types[1].recvFmtp = "profile-level-id=42e01f;packetization-mode=1";
	types[1].encoderDescription = "H.264 constrained baseline video (openh264)";
	// RTP video runs on a 90 kHz clock, whatever the frame rate.
	for (auto &type : types) {
		type.clockRate = 90000;
		type.vbr = true;
	}
	return types;
}

// Names compare without regard to case. A channel count of zero or less matches any, so "OPUS" at
// 48000 with 0 channels finds the two-channel entry, but with 1 it does not.
bool sameCodec(const PayloadType::Impl &type, const std::string &mime, int rate, int channels) {
	return strings::lower(type.mime) == strings::lower(mime) && type.clockRate == rate &&
	       (channels <= 0 || type.channels == channels);
}

bool sameCodec(const PayloadType::Impl &type, const tessaron_audio_codec_plugin &plugin) {
	return sameCodec(type, plugin.mime_type, plugin.clock_rate, plugin.channels);
}

// The keys store() writes for a listed codec; a key added there belongs here too.
bool ownedKey(const std::string &key) {
	return key == "mime" || key == "rate" || key == "channels" || key == "enabled" || key == "recv_fmtp";
}
} // namespace

// Gives "opus/48000/2" but "PCMU/8000": the channels appear only above one.
std::string PayloadType::Impl::description() const {
	return mime + "/" + std::to_string(clockRate) + (channels > 1 ? "/" + std::to_string(channels) : "");
}

// No plug-in is known yet at this point; addPlugins() loads again once there are some. The context
// is kept by reference and must outlive this object.
PayloadTypes::PayloadTypes(const ServiceContext &context) : mContext(context) {
	load();
}

// Plug-ins follow the built-in codecs in the order they were added. Their descriptors are kept as
// plain pointers and read again at each load, so they must stay valid as long as this object.
std::vector<PayloadType::Impl> PayloadTypes::knownTypes() const {
	auto types = ownTypes();
	for (const auto &[plugin, number] : mPlugins) {
		PayloadType::Impl type;
		type.mime = plugin->mime_type;
		type.clockRate = plugin->clock_rate;
		type.channels = plugin->channels;
		type.number = number;
		// A null pointer becomes an empty text, since a std::string cannot be built from null.
		type.recvFmtp = plugin->fmtp ? plugin->fmtp : "";
		type.encoderDescription = plugin->description ? plugin->description : "";
		type.enabled = false;
		types.push_back(type);
	}
	return types;
}

void PayloadTypes::addPlugins(const std::vector<media::PluginCodec> &codecs) {
	const auto own = ownTypes();
	bool added = false;
	for (const auto &codec : codecs) {
		const tessaron_audio_codec_plugin &plugin = *codec.plugin;
		const auto listed = [&](const std::pair<const tessaron_audio_codec_plugin *, int> &item) {
			return item.first == &plugin;
		};
		// Descriptors are compared by address, so passing the same plug-ins again neither lists
		// them twice nor uses up numbers.
		if (std::any_of(mPlugins.begin(), mPlugins.end(), listed)) continue;
		const auto clash = [&](const PayloadType::Impl &type) { return sameCodec(type, plugin); };
		if (std::any_of(own.begin(), own.end(), clash)) {
			log::warning("media", codec.library + ": " + plugin.mime_type + " is a codec of this engine already");
			continue;
		}
		// mPlugins only grows, so a number is never given twice: the first plug-in gets 102, the
		// 26th gets 127, and the next would need 128 and is refused.
		const int number = kFirstPluginNumber + static_cast<int>(mPlugins.size());
		if (number > kLastPluginNumber) {
			log::warning("media", codec.library + ": no payload number left for " + plugin.mime_type);
			continue;
		}
		mPlugins.emplace_back(&plugin, number);
		added = true;
	}
	// One reload after the loop covers all additions and gives each its place and flag from the
	// configuration.
	if (added) load();
}

void PayloadTypes::load() {
	load(kAudioPrefix, knownTypes(), mAudio);
	load(kVideoPrefix, knownVideoTypes(), mVideo);
}

// Puts the codecs named by sections first, in section order, then the remaining known ones.
// `known` is taken by value because it is used up on the way.
void PayloadTypes::load(const char *prefix, std::vector<PayloadType::Impl> known, List &list) {
	std::vector<PayloadType::Impl> ordered;
	Config::Impl &cfg = mContext.cfg();
	NumberedSections sections(cfg, prefix);
	for (size_t i = 0, n = sections.count(); i < n; ++i) {
		const auto values = sections.read(i, ownedKey);
		auto value = [&values](const char *key) {
			const auto found = values.find(key);
			return found == values.end() ? std::string() : found->second;
		};
		const auto match = std::find_if(known.begin(), known.end(), [&](const PayloadType::Impl &type) {
			return sameCodec(type, value("mime"), Config::Impl::parseInt(value("rate"), 0, sections.name(i) + "/rate"),
			                 Config::Impl::parseInt(value("channels"), 0, sections.name(i) + "/channels"));
		});
		// A codec this engine does not carry keeps its section but is not listed.
		if (match == known.end()) continue;
		// The section's flag replaces the default, including the disabled one of plug-ins;
		// telephone events stay on whatever it says.
		match->enabled = match->isTelephoneEvent() || Config::Impl::parseBool(value("enabled"), true);
		ordered.push_back(*match);
		// A second section for the same codec finds no match any more, so the first one decides
		// its place and flag.
		known.erase(match);
	}
	// Codecs the configuration does not name yet come after, in the default order; the telephone events last.
	for (const auto &type : known)
		ordered.push_back(type);
	// Stable, so the other codecs keep their order. Sections naming telephone-event and then PCMA
	// give PCMA, opus, PCMU, telephone-event when Opus is built in and there are no plug-ins.
	std::stable_partition(ordered.begin(), ordered.end(),
	                      [](const PayloadType::Impl &type) { return !type.isTelephoneEvent(); });

	List loaded;
	for (auto &type : ordered) {
		// The same object for the same codec across reloads.
		auto existing = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<PayloadType> &item) {
			return sameCodec(item->impl(), type.mime, type.clockRate, type.channels);
		});
		// Set before the branch, as both paths copy the whole Impl. The reused object is
		// overwritten in place, so its address stays valid and its holders see the new values.
		type.owner = this;
		if (existing != list.end()) {
			(*existing)->impl() = type;
			loaded.push_back(*existing);
		} else {
			loaded.push_back(std::make_shared<PayloadType>(std::make_unique<PayloadType::Impl>(type)));
		}
	}
	// The old list has to last until here, because the loop above takes its objects from it.
	list = std::move(loaded);
}

bool PayloadTypes::enable(PayloadType::Impl &type, bool enabled) {
	// A negotiated copy or an entry of another PayloadTypes is refused here.
	if (type.isTelephoneEvent() || type.owner != this) return false;
	// An unchanged flag counts as success but neither writes the configuration nor calls
	// onChanged.
	if (type.enabled == enabled) return true;
	type.enabled = enabled;
	// An Impl does not say which list it is in, so its address is looked up; this relies on load()
	// keeping Impl objects in place.
	const bool video = std::any_of(mVideo.begin(), mVideo.end(),
	                               [&](const std::shared_ptr<PayloadType> &item) { return &item->impl() == &type; });
	if (video)
		store(kVideoPrefix, mVideo);
	else
		store(kAudioPrefix, mAudio);
	// Called last, when both the list and the configuration already hold the new flag.
	if (onChanged) onChanged();
	return true;
}

// Rewrites the whole group of sections: those of unlisted codecs are first saved in memory, then
// all are removed, then the list and the saved ones are written from index 0.
void PayloadTypes::store(const char *prefix, const List &list) {
	Config::Impl &cfg = mContext.cfg();
	NumberedSections sections(cfg, prefix);
	// The sections of codecs this engine does not carry stay, after ours.
	std::vector<std::map<std::string, std::string>> foreign;
	for (size_t i = 0, n = sections.count(); i < n; ++i) {
		auto values = sections.read(i, [](const std::string &) { return true; });
		const bool ours = std::any_of(list.begin(), list.end(), [&](const std::shared_ptr<PayloadType> &item) {
			return sameCodec(item->impl(), values["mime"],
			                 Config::Impl::parseInt(values["rate"], 0, sections.name(i) + "/rate"),
			                 Config::Impl::parseInt(values["channels"], 0, sections.name(i) + "/channels"));
		});
		// This keeps the settings of a plug-in that is not loaded in this run.
		if (!ours) foreign.push_back(values);
	}
	// Going from the last to the first, a removal does not shift the indexes still to be removed.
	for (size_t n = sections.count(); n > 0; --n)
		sections.remove(n - 1);
	size_t index = 0;
	for (const auto &item : list) {
		const PayloadType::Impl &type = item->impl();
		sections.write(index++,
		               {{"mime", type.mime},
		                {"rate", std::to_string(type.clockRate)},
		                {"channels", std::to_string(type.channels)},
		                {"enabled", type.enabled ? "1" : "0"},
		                {"recv_fmtp", type.recvFmtp}},
		               ownedKey);
	}
	// The index runs on from the list: after four listed codecs the first of these becomes section
	// 4.
	for (const auto &values : foreign)
		sections.write(index++, values, [](const std::string &) { return true; });
	// Announced once, after the group is complete again.
	mContext.configChanged();
}

std::vector<SdpCodec> PayloadTypes::offered() const {
	std::vector<SdpCodec> codecs;
	// Starting with 8000 offers telephone events at that rate even when no enabled codec uses it.
	std::vector<int> rates = {8000};
	const PayloadType::Impl *events = nullptr;
	for (const auto &item : mAudio) {
		const PayloadType::Impl &type = item->impl();
		if (!type.enabled) continue;
		// Held back until all the rates are known. With opus and PCMU enabled, the events follow
		// them at 8000 with number 101 and at 48000 with number 100.
		if (type.isTelephoneEvent()) {
			events = &type;
			continue;
		}
		codecs.push_back({type.mime, type.clockRate, type.channels, type.number, type.recvFmtp});
		if (std::find(rates.begin(), rates.end(), type.clockRate) == rates.end()) rates.push_back(type.clockRate);
	}
	if (events)
		for (int rate : rates)
			codecs.push_back({events->mime, rate, 1, rate == events->clockRate ? events->number : kTelephoneEventWide,
			                  events->recvFmtp});
	return codecs;
}

std::vector<SdpCodec> PayloadTypes::videoOffered() const {
	std::vector<SdpCodec> codecs;
	for (const auto &item : mVideo) {
		const PayloadType::Impl &type = item->impl();
		if (type.enabled) codecs.push_back({type.mime, type.clockRate, 1, type.number, type.recvFmtp});
	}
	return codecs;
}

// Channels are not compared. The agreed number and parameters go into a copy, since writing them
// into the listed entry would change later offers.
std::shared_ptr<PayloadType> PayloadTypes::negotiated(const AudioNegotiation &agreed) const {
	if (!agreed.agreed) return nullptr;
	for (const auto &item : mAudio) {
		const PayloadType::Impl &type = item->impl();
		if (type.isTelephoneEvent() || !sameCodec(type, agreed.codec, agreed.clockRate, 0)) continue;
		auto copy = std::make_unique<PayloadType::Impl>(type);
		copy->number = agreed.payloadType;
		copy->sendFmtp = agreed.fmtp;
		// Without an owner, PayloadType::enable() on this copy returns -1.
		copy->owner = nullptr;
		return std::make_shared<PayloadType>(std::move(copy));
	}
	return nullptr;
}

std::shared_ptr<PayloadType> PayloadTypes::negotiated(const VideoNegotiation &agreed) const {
	if (!agreed.agreed) return nullptr;
	for (const auto &item : mVideo) {
		const PayloadType::Impl &type = item->impl();
		// The type's own clock rate is passed back in, so the name alone decides.
		if (!sameCodec(type, agreed.codec, type.clockRate, 0)) continue;
		auto copy = std::make_unique<PayloadType::Impl>(type);
		copy->number = agreed.payloadType;
		copy->owner = nullptr;
		return std::make_shared<PayloadType>(std::move(copy));
	}
	return nullptr;
}

// The pointer handed over stays valid for the object's life, because a reload assigns into the
// Impl and does not replace it.
PayloadType::PayloadType(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

// Defined where Impl is complete, which unique_ptr needs to delete it.
PayloadType::~PayloadType() = default;

PayloadType::Impl &PayloadType::impl() const {
	return *mImpl;
}

std::string PayloadType::getMimeType() const {
	return mImpl->mime;
}

int PayloadType::getClockRate() const {
	return mImpl->clockRate;
}

int PayloadType::getChannels() const {
	return mImpl->channels;
}

int PayloadType::getNumber() const {
	return mImpl->number;
}

std::string PayloadType::getRecvFmtp() const {
	return mImpl->recvFmtp;
}

std::string PayloadType::getSendFmtp() const {
	return mImpl->sendFmtp;
}

std::string PayloadType::getEncoderDescription() const {
	return mImpl->encoderDescription;
}

bool PayloadType::enabled() const {
	return mImpl->enabled;
}

// Returns 0 also when the flag already had that value, and -1 for telephone events and negotiated
// copies.
int PayloadType::enable(bool enabled) {
	return mImpl->owner && mImpl->owner->enable(*mImpl, enabled) ? 0 : -1;
}

bool PayloadType::isUsable() const {
	return true;
}

bool PayloadType::isVbr() const {
	return mImpl->vbr;
}

std::string PayloadType::getDescription() const {
	return mImpl->description();
}

} // namespace tessaron
