// The core's audio payload types (engine thread): the codecs this engine encodes and decodes (its own, then those
// of the plug-ins the core found, disabled until enabled) and the RFC 4733 telephone events, in offer order, each
// enabled or not as the "audio_codec_<n>" sections say. Calls take the enabled ones, in that order, for their offers
// and answers. The video payload types likewise (VP8, H.264), in "video_codec_<n>" sections.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/payload-type.hh>

#include "core/service-context.hh"
#include "media/codec-plugins.hh"
#include "media/negotiation.hh"

namespace tessaron {

struct PayloadType::Impl {
	std::string mime;
	int clockRate = 0;
	int channels = 1;
	int number = -1;
	std::string recvFmtp;
	std::string sendFmtp;
	std::string encoderDescription;
	bool vbr = false;
	bool enabled = true;
	// Null for a negotiated copy: enabling it changes nothing.
	class PayloadTypes *owner = nullptr;

	bool isTelephoneEvent() const {
		return mime == "telephone-event";
	}
	std::string description() const;
};

class PayloadTypes {
public:
	explicit PayloadTypes(const ServiceContext &context);

	// Reads the order and the enabled flags from the configuration again.
	void load();
	// Lists the plug-in codecs not listed yet (those clashing with a codec of ours are left out).
	void addPlugins(const std::vector<media::PluginCodec> &codecs);
	const std::list<std::shared_ptr<PayloadType>> &audio() const {
		return mAudio;
	}
	// Stores the change; false (nothing changed) for the telephone events.
	bool enable(PayloadType::Impl &type, bool enabled);
	// What calls offer and accept: the enabled codecs in order, then the telephone events at the clock rates of
	// those codecs (8000 always).
	std::vector<SdpCodec> offered() const;
	// A value copy describing the payload type a call agreed on; null when no codec of ours matches.
	std::shared_ptr<PayloadType> negotiated(const AudioNegotiation &agreed) const;
	std::shared_ptr<PayloadType> negotiated(const VideoNegotiation &agreed) const;
	// The video codecs, and what video lines offer and accept: the enabled ones in order.
	const std::list<std::shared_ptr<PayloadType>> &video() const {
		return mVideo;
	}
	std::vector<SdpCodec> videoOffered() const;
	// Called whenever the enabled set changes (the calls' offers follow).
	std::function<void()> onChanged;

private:
	using List = std::list<std::shared_ptr<PayloadType>>;
	void load(const char *prefix, std::vector<PayloadType::Impl> known, List &list);
	void store(const char *prefix, const List &list);
	std::vector<PayloadType::Impl> knownTypes() const;

	const ServiceContext &mContext;
	// The plug-in codecs listed, with the payload number each is offered with.
	std::vector<std::pair<const tessaron_audio_codec_plugin *, int>> mPlugins;
	List mAudio;
	List mVideo;
};

} // namespace tessaron
