// Fuzz target of the presence documents (PIDF with RPID activities and data-model notes) as the presence
// subscriptions read them from a NOTIFY body; a model that reads is written again as for a publication.
#include <tessaron/presence.hh>

#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const auto model = tessaron::PresenceModel::fromPidf(std::string(reinterpret_cast<const char *>(data), size));
	if (!model) return 0;
	const auto copy = model->clone();
	copy->getBasicStatus();
	copy->getContact();
	copy->getNote("");
	for (unsigned i = 0; i < copy->getNbActivities(); ++i)
		copy->getNthActivity(i)->getDescription();
	fuzz::check(tessaron::PresenceModel::fromPidf(copy->toPidf("sip:alice@example.org")) != nullptr,
	            "a presence read is written as a document that reads");
	return 0;
}
