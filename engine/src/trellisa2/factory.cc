/*
 * The C entry points through which a caller gets from a core to its factory, its card manager, a
 * card and finally a filter. Null arguments and unknown ids give null. Filters are made with new
 * and end in ts_filter_destroy; the other pointers stay owned by the factory or the core.
 */
#include "trellisa2/factory.hh"

#include "core/core-impl.hh"
#include "media/audio-devices.hh"
#include "trellisa2/card-reader.hh"
#include "trellisa2/card-writer.hh"
#include "trellisa2/resample-filter.hh"
#include "trellisa2/volume-filter.hh"

using namespace tessaron;

extern "C" {

TSFactory *tessaron_core_get_ts_factory(TessaronCore *core) {
	return core ? reinterpret_cast<Core::Impl *>(core)->tsFactory.get() : nullptr;
}

TSSndCardManager *ts_factory_get_snd_card_manager(TSFactory *factory) {
	return factory ? &factory->manager : nullptr;
}

TSFilter *ts_factory_create_filter(TSFactory *factory, int id) {
	if (!factory) return nullptr;
	switch (id) {
		case TS_VOLUME_ID:
			return new trellisa2::VolumeFilter;
		case TS_RESAMPLE_ID:
			return new trellisa2::ResampleFilter;
		default:
			return nullptr;
	}
}

TSSndCard *ts_snd_card_manager_get_card(TSSndCardManager *manager, const char *id) {
	if (!manager || !id) return nullptr;
	// The devices are asked first, so an unknown id leaves no empty handle in the map.
	auto card = manager->devices.card(id);
	if (!card) return nullptr;
	auto &handle = manager->cards[id];
	if (!handle) handle = std::make_unique<_TSSndCard>();
	// A reload may have put another device behind the same id.
	handle->card = card;
	return handle.get();
}

TSFilter *ts_snd_card_create_reader(TSSndCard *card) {
	if (!card || !card->card->canRecord()) return nullptr;
	// The filter gets its own shared_ptr, so it keeps its device even if the handle is later given
	// another.
	return new trellisa2::CardReader(card->card);
}

TSFilter *ts_snd_card_create_writer(TSSndCard *card) {
	if (!card || !card->card->canPlay()) return nullptr;
	return new trellisa2::CardWriter(card->card);
}

} // extern "C"
