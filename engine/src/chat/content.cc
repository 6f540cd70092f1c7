/*
 * Holds the values of one message content and moves them to and from its stored row. What a
 * content counts as depends on filePath, transferUrl and fileLocal together: with a transfer
 * address it is a file transfer until fileLocal is set, and answers isFile() after that if it has
 * a path. setType() and setSubtype() store lower case, which the comparisons in the type tests
 * rely on. Custom headers and parts stay in memory, as the row carries neither.
 */
#include "chat/content-impl.hh"

#include <sys/stat.h>

#include "sip/cpim.hh"
#include "util/strings.hh"

namespace tessaron {

std::shared_ptr<Content> Content::Impl::fromRow(const MessageHistoryStore::ContentRow &row) {
	auto content = std::make_shared<Content>();
	Impl &impl = content->impl();
	impl.setContentType(row.contentType);
	impl.name = row.name;
	impl.size = static_cast<size_t>(row.size);
	impl.filePath = row.filePath;
	impl.fileLocal = !row.filePath.empty();
	impl.text = row.body;
	impl.voiceRecording = row.voiceRecording;
	impl.durationMs = row.durationMs;
	impl.transferUrl = row.transferUrl;
	impl.transferExpires = row.transferExpires;
	impl.disposition = row.disposition;
	impl.id = row.id;
	return content;
}

std::shared_ptr<Content> Content::Impl::makeText(const std::string &text) {
	auto content = std::make_shared<Content>();
	content->impl().type = "text";
	content->impl().subtype = "plain";
	content->impl().text = text;
	return content;
}

MessageHistoryStore::ContentRow Content::Impl::row() const {
	MessageHistoryStore::ContentRow row;
	row.id = id;
	row.contentType = contentType();
	row.name = name;
	row.size = static_cast<int64_t>(size);
	// A path picked for a file not yet downloaded is left out: fromRow() takes a path in the row
	// as proof that the file is local.
	row.filePath = fileLocal ? filePath : "";
	row.body = text;
	row.voiceRecording = voiceRecording;
	row.durationMs = durationMs;
	row.transferUrl = transferUrl;
	row.transferExpires = transferExpires;
	row.disposition = disposition;
	return row;
}

std::string Content::Impl::contentType() const {
	return type + "/" + subtype;
}

// "text/plain" splits into "text" and "plain". Without a slash the whole value becomes the type
// and the subtype is empty.
void Content::Impl::setContentType(const std::string &contentType) {
	const std::string media = cpim::mediaType(contentType);
	const size_t slash = media.find('/');
	type = media.substr(0, slash);
	subtype = slash == std::string::npos ? "" : media.substr(slash + 1);
}

Content::Content() : mImpl(std::make_unique<Impl>()) {
	setImplPtr(mImpl.get());
}

Content::~Content() = default;

Content::Impl &Content::impl() const {
	return *mImpl;
}

std::string Content::getType() const {
	return mImpl->type;
}

void Content::setType(const std::string &type) {
	mImpl->type = strings::lower(type);
}

std::string Content::getSubtype() const {
	return mImpl->subtype;
}

void Content::setSubtype(const std::string &subtype) {
	mImpl->subtype = strings::lower(subtype);
}

std::string Content::getName() const {
	return mImpl->name;
}

void Content::setName(const std::string &name) {
	mImpl->name = name;
}

size_t Content::getSize() const {
	return mImpl->size;
}

void Content::setSize(size_t size) {
	mImpl->size = size;
}

// Asks the disk at each call, unlike getSize(), which returns the value set. A file that is not
// local yet or cannot be read gives 0, the same as an empty file.
size_t Content::getFileSize() const {
	struct stat info {};
	if (mImpl->filePath.empty() || !isFile() || ::stat(mImpl->filePath.c_str(), &info) != 0) return 0;
	return static_cast<size_t>(info.st_size);
}

std::string Content::getFilePath() const {
	return mImpl->filePath;
}

// While a transfer address is set, a new path is just a place for the file: fileLocal stays as it
// was, so a content still to download does not turn into a local file.
void Content::setFilePath(const std::string &path) {
	mImpl->filePath = path;
	// A file of ours (nothing on the transfer server) is what its path holds.
	if (mImpl->transferUrl.empty()) mImpl->fileLocal = !path.empty();
}

std::string Content::getUtf8Text() const {
	return mImpl->text;
}

void Content::setUtf8Text(const std::string &text) {
	mImpl->text = text;
}

std::string Content::getDisposition() const {
	return mImpl->disposition;
}

void Content::setDisposition(const std::string &disposition) {
	mImpl->disposition = disposition;
}

std::string Content::getCustomHeader(const std::string &name) const {
	// The first match wins, whatever its case. addCustomHeader() appends without replacing, so an
	// earlier value hides a later one of the same name. A missing header and an empty one both
	// give "".
	for (const auto &[key, value] : mImpl->headers)
		if (strings::equalsNoCase(key, name)) return value;
	return "";
}

void Content::addCustomHeader(const std::string &name, const std::string &value) {
	mImpl->headers.emplace_back(name, value);
}

bool Content::isText() const {
	// A text file sent as an attachment can be text/plain too; the tests on path and transfer
	// address keep it from being taken for message text.
	return mImpl->type == "text" && mImpl->subtype == "plain" && mImpl->filePath.empty() && mImpl->transferUrl.empty();
}

bool Content::isFile() const {
	return !mImpl->filePath.empty() && mImpl->fileLocal;
}

bool Content::isFileTransfer() const {
	return !mImpl->transferUrl.empty() && !mImpl->fileLocal;
}

bool Content::isFileEncrypted() const {
	return false;
}

bool Content::isIcalendar() const {
	return mImpl->type == "text" && mImpl->subtype == "calendar";
}

bool Content::isMultipart() const {
	return mImpl->type == "multipart";
}

bool Content::isVoiceRecording() const {
	return mImpl->voiceRecording;
}

void Content::setVoiceRecording(bool voiceRecording) {
	mImpl->voiceRecording = voiceRecording;
}

int Content::getFileDuration() const {
	return mImpl->durationMs;
}

void Content::setFileDuration(int durationMs) {
	mImpl->durationMs = durationMs;
}

std::list<std::shared_ptr<Content>> Content::getParts() const {
	return mImpl->parts;
}

std::string Content::exportPlainFile() const {
	return "";
}

} // namespace tessaron
