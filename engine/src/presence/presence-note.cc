/*
 * Holds a note's text and language. An empty language means none is stated, and toPidf then writes
 * no xml:lang; the setters check nothing.
 */
#include <tessaron/presence.hh>

namespace tessaron {

PresenceNote::PresenceNote(const std::string &content, const std::string &lang) : mContent(content), mLang(lang) {}

std::string PresenceNote::getContent() const {
	return mContent;
}

int PresenceNote::setContent(const std::string &content) {
	mContent = content;
	return 0;
}

std::string PresenceNote::getLang() const {
	return mLang;
}

int PresenceNote::setLang(const std::string &lang) {
	mLang = lang;
	return 0;
}

} // namespace tessaron
