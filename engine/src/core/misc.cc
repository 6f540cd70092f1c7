/*
 * Plain value holders of the API: error details, message headers, INFO messages, byte buffers and
 * string dictionaries. Headers and Dictionary both keep name/value pairs in insertion order and
 * search them from the front. They differ in their rules: header names ignore case and may repeat,
 * while dictionary keys match exactly and stay unique because setString overwrites. A lookup that
 * finds nothing returns an empty string rather than failing.
 */
#include <tessaron/misc.hh>

#include <algorithm>
#include <cctype>

namespace tessaron {

namespace {
bool sameName(const std::string &a, const std::string &b) {
	// The sizes are compared first because this form of std::equal reads b without knowing its
	// end. The casts are needed since tolower is undefined for negative char values.
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
		       return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
	       });
}
} // namespace

ErrorInfo::ErrorInfo() = default;

// Leaves mSub alone: a sub error set earlier stays attached.
void ErrorInfo::set(const std::string &protocol, Reason reason, int protocolCode, const std::string &phrase,
                    const std::string &warning) {
	mProtocol = protocol;
	mReason = reason;
	mProtocolCode = protocolCode;
	mPhrase = phrase;
	mWarnings = warning;
}
std::string ErrorInfo::getProtocol() const {
	return mProtocol;
}
void ErrorInfo::setProtocol(const std::string &protocol) {
	mProtocol = protocol;
}
Reason ErrorInfo::getReason() const {
	return mReason;
}
void ErrorInfo::setReason(Reason reason) {
	mReason = reason;
}
int ErrorInfo::getProtocolCode() const {
	return mProtocolCode;
}
void ErrorInfo::setProtocolCode(int code) {
	mProtocolCode = code;
}
std::string ErrorInfo::getPhrase() const {
	return mPhrase;
}
void ErrorInfo::setPhrase(const std::string &phrase) {
	mPhrase = phrase;
}
std::string ErrorInfo::getWarnings() const {
	return mWarnings;
}
void ErrorInfo::setWarnings(const std::string &warnings) {
	mWarnings = warnings;
}
std::shared_ptr<ErrorInfo> ErrorInfo::getSubErrorInfo() const {
	return mSub;
}
// The object is shared, not copied, so later changes to it show here; null detaches it.
void ErrorInfo::setSubErrorInfo(const std::shared_ptr<ErrorInfo> &sub) {
	mSub = sub;
}

Headers::Headers() = default;

// The first match wins: after add("X-Id", "1") and add("x-id", "2"), getValue("X-ID") returns "1".
// An absent header and an empty one look alike.
std::string Headers::getValue(const std::string &name) const {
	for (const auto &entry : mEntries)
		if (sameName(entry.first, name)) return entry.second;
	return "";
}
void Headers::add(const std::string &name, const std::string &value) {
	mEntries.emplace_back(name, value);
}
// Removes every entry of that name, whatever its case, not just the one getValue would return.
void Headers::remove(const std::string &name) {
	mEntries.remove_if([&](const auto &entry) { return sameName(entry.first, name); });
}
// Refers to the live list: it follows later add and remove calls and must not be used after this
// object is gone.
const std::list<std::pair<std::string, std::string>> &Headers::entries() const {
	return mEntries;
}

// Created up front because addHeader and getHeader use mHeaders without a null check.
InfoMessage::InfoMessage() : mHeaders(std::make_shared<Headers>()) {
}
void InfoMessage::addHeader(const std::string &name, const std::string &value) {
	mHeaders->add(name, value);
}
std::string InfoMessage::getHeader(const std::string &name) const {
	return mHeaders->getValue(name);
}
void InfoMessage::setContent(const std::shared_ptr<Content> &content) {
	mContent = content;
}
std::shared_ptr<const Content> InfoMessage::getContent() const {
	return mContent;
}

Buffer::Buffer() = default;

// Valid until the content is next set or the buffer destroyed; may be null when the size is 0.
const uint8_t *Buffer::getContent() const {
	return mData.data();
}
size_t Buffer::getSize() const {
	return mData.size();
}
// Copies the bytes, so the caller keeps ownership of data.
void Buffer::setContent(const uint8_t *data, size_t size) {
	mData.assign(data, data + size);
}
// Goes by the stored size, so zero bytes inside the content are kept.
std::string Buffer::getStringContent() const {
	return std::string(mData.begin(), mData.end());
}
void Buffer::setStringContent(const std::string &content) {
	mData.assign(content.begin(), content.end());
}

Dictionary::Dictionary() = default;

std::list<std::string> Dictionary::getKeys() const {
	std::list<std::string> keys;
	for (const auto &entry : mEntries)
		keys.push_back(entry.first);
	return keys;
}
bool Dictionary::hasKey(const std::string &key) const {
	return std::any_of(mEntries.begin(), mEntries.end(), [&](const auto &entry) { return entry.first == key; });
}
// Returns "" for an absent key as for an empty value; hasKey tells them apart.
std::string Dictionary::getString(const std::string &key) const {
	for (const auto &entry : mEntries)
		if (entry.first == key) return entry.second;
	return "";
}
void Dictionary::setString(const std::string &key, const std::string &value) {
	for (auto &entry : mEntries)
		if (entry.first == key) {
			// Replaced in place, so the key keeps its position in getKeys().
			entry.second = value;
			return;
		}
	mEntries.emplace_back(key, value);
}
// std::stoi throws for text without a leading number and for values beyond int, and both give 0,
// as does an absent key. "12abc" gives 12.
int Dictionary::getInt(const std::string &key) const {
	try {
		return std::stoi(getString(key));
	} catch (...) {
		return 0;
	}
}
// Stored as decimal text, so getString reads 42 back as "42".
void Dictionary::setInt(const std::string &key, int value) {
	setString(key, std::to_string(value));
}
void Dictionary::remove(const std::string &key) {
	mEntries.remove_if([&](const auto &entry) { return entry.first == key; });
}
void Dictionary::clear() {
	mEntries.clear();
}

} // namespace tessaron
