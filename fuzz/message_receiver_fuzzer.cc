// Fuzz target of the receiver of chat MESSAGEs: the From, To and Content-Type headers and the body taken from the
// input (texts up to a NUL, the body the rest), read as the network thread reads a request (the addresses, the
// CPIM envelope, a reaction's emoji), then the payload as the engine thread reads it: a delivery or typing notice,
// or the contents of a message (multipart parts, file transfers). A request read has a sender and a recipient; a
// received file's name is one plain, bounded path component.
#include <tessaron/address.hh>
#include <tessaron/content.hh>

#include "chat/chat-documents.hh"
#include "chat/message-receiver.hh"
#include "fuzz-input.hh"
#include "util/timestamps.hh"

using namespace tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	MessageReceiver::Incoming incoming;
	auto &request = incoming.request;
	request.isRequest = true;
	request.method = "MESSAGE";
	for (const char *name : {"From", "To", "Content-Type"})
		request.headers.push_back({name, input.text()});
	request.body = input.rest();
	if (!MessageReceiver::read(incoming).empty()) return 0;
	fuzz::check(incoming.peer && incoming.peer->isSip() && incoming.to, "a request read has a sender and a recipient");

	const auto &content = incoming.envelope.content;
	const std::string type = cpim::mediaType(content.contentType);
	if (type == chatdoc::kImdnType) {
		chatdoc::Imdn imdn;
		chatdoc::parse(content.body, imdn);
		return 0;
	}
	if (type == chatdoc::kIsComposingType) {
		chatdoc::IsComposing state;
		chatdoc::parse(content.body, state);
		return 0;
	}
	time_t sent = 0;
	timestamps::parse(cpim::find(incoming.envelope.headers, "DateTime"), sent);
	Address::parse(cpim::find(incoming.envelope.headers, "tr.Reply-From"));
	for (const auto &shown : MessageReceiver::contentsOf(content)) {
		if (!shown->isFileTransfer()) continue;
		const std::string name = shown->getName();
		fuzz::check(!name.empty() && name.size() <= 200 && name != "." && name != "..",
		            "a received file's name is neither empty, nor a folder, nor long");
		for (const char c : name)
			fuzz::check(c != '/' && c != '\\' && (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f),
			            "a received file's name has no folder part and no control character");
	}
	return 0;
}
