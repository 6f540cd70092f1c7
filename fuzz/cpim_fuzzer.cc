// Fuzz target of the chat envelopes: the input as a Message/CPIM body whose payload, when multipart/mixed, is
// split into its parts; a message that reads is written and read back with the same headers and payload.
#include "fuzz-input.hh"
#include "sip/cpim.hh"

using namespace tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	cpim::Message message;
	if (!cpim::parse(std::string(reinterpret_cast<const char *>(data), size), message)) return 0;
	std::vector<cpim::Part> parts;
	if (cpim::mediaType(message.content.contentType) == "multipart/mixed")
		cpim::parseMultipart(message.content.contentType, message.content.body, parts);
	cpim::parameter(message.content.contentType, "charset");
	cpim::Message again;
	fuzz::check(cpim::parse(cpim::encode(message), again), "a message read is written as a message that reads");
	fuzz::check(again.content.body == message.content.body && again.content.contentType == message.content.contentType,
	            "a message written and read back has the same payload");
	for (const char *name : {"From", "To", "DateTime", "imdn.Message-ID", "tr.Reply-To-Id", "tr.Reaction-To"})
		fuzz::check(cpim::find(again.headers, name) == cpim::find(message.headers, name),
		            "a message written and read back has the same headers");
	return 0;
}
