// Fuzz target of the XML documents chat messages carry: the input read as a delivery or display notification
// (IMDN), a typing notification and a file-transfer description; what reads is written again (a notification
// answers a peer's message id, a forwarded file carries the description it came with) and reads back.
#include "chat/chat-documents.hh"
#include "fuzz-input.hh"

using namespace tessaron::chatdoc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const std::string text(reinterpret_cast<const char *>(data), size);
	Imdn imdn;
	if (parse(text, imdn)) {
		Imdn again;
		fuzz::check(parse(encode(imdn), again) && again.messageId == imdn.messageId && again.kind == imdn.kind &&
		                again.status == imdn.status,
		            "a notification read is written and read back the same");
	}
	IsComposing composing;
	if (parse(text, composing)) {
		IsComposing again;
		fuzz::check(parse(encode(composing), again) && again.active == composing.active,
		            "a typing notification read is written and read back the same");
	}
	FileInfo file;
	if (parse(text, file)) {
		FileInfo again;
		fuzz::check(parse(encode(file), again) && again.size == file.size &&
		                again.voiceRecording == file.voiceRecording,
		            "a file description read is written and read back the same");
	}
	return 0;
}
