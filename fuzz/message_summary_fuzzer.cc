// Fuzz target of the body of a message-waiting NOTIFY (application/simple-message-summary): a summary read has
// counts of at most nine digits.
#include <tessaron/account.hh>

#include "account/message-summary.hh"
#include "fuzz-input.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const auto indication = tessaron::parseMessageSummary(std::string(reinterpret_cast<const char *>(data), size));
	if (!indication) return 0;
	indication->hasMessageWaiting();
	indication->getAccountAddress();
	for (const auto &summary : indication->getSummaries())
		for (const uint32_t count :
		     {summary->getNbNew(), summary->getNbOld(), summary->getNbNewUrgent(), summary->getNbOldUrgent()})
			fuzz::check(count <= 999'999'999u, "a count has at most nine digits");
	return 0;
}
