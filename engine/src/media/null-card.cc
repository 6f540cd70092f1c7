/*
 * Builds the description that tells the silent capture device from the discarding playback one and
 * passes it to TickedCard; the flag changes nothing else here.
 */
#include "media/null-card.hh"

namespace tessaron {
namespace media {

namespace {
AudioCard::Description describe(bool capture) {
	AudioCard::Description d;
	d.id = capture ? "null:capture" : "null:playback";
	d.driver = "Null";
	d.name = capture ? "Silence" : "Discard";
	d.capabilities = capture ? AudioDevice::Capabilities::CapabilityRecord : AudioDevice::Capabilities::CapabilityPlay;
	d.type = AudioDevice::Type::Null;
	d.isDefault = true;
	// With the id as key, the two directions never share one.
	d.cardKey = d.id;
	return d;
}
} // namespace

NullCard::NullCard(bool capture, std::shared_ptr<const Gains> gains) :
    TickedCard(describe(capture), std::move(gains)) {}

} // namespace media
} // namespace tessaron
