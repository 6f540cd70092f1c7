// Small value classes: error descriptions, SIP headers, INFO messages, byte buffers and dictionaries.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

// Only declared here: shared_ptr accepts an incomplete type, but code that uses a content's
// members needs the full definition.
class Content;

class ErrorInfo : public Object {
public:
	ErrorInfo();
	void set(const std::string &protocol, Reason reason, int protocolCode, const std::string &phrase,
	         const std::string &warning);
	std::string getProtocol() const;
	void setProtocol(const std::string &protocol);
	Reason getReason() const;
	void setReason(Reason reason);
	int getProtocolCode() const;
	void setProtocolCode(int code);
	std::string getPhrase() const;
	void setPhrase(const std::string &phrase);
	std::string getWarnings() const;
	void setWarnings(const std::string &warnings);
	std::shared_ptr<ErrorInfo> getSubErrorInfo() const;
	// The links are owning pointers, so a chain of sub-errors that leads back to its start would
	// never be freed.
	void setSubErrorInfo(const std::shared_ptr<ErrorInfo> &sub);

private:
	std::string mProtocol;
	// With the code at 0 and the strings empty, these defaults stand for no error.
	Reason mReason = Reason::None;
	int mProtocolCode = 0;
	std::string mPhrase;
	std::string mWarnings;
	std::shared_ptr<ErrorInfo> mSub;
};

class Headers : public Object {
public:
	Headers();
	std::string getValue(const std::string &name) const;
	void add(const std::string &name, const std::string &value);
	void remove(const std::string &name);
	// Gives a reference, not a copy: it must not outlive this object, and iterators to an entry
	// die when that entry is removed.
	const std::list<std::pair<std::string, std::string>> &entries() const;

private:
	// A list of pairs, not a map: it can keep insertion order and hold one name several times.
	std::list<std::pair<std::string, std::string>> mEntries;
};

class InfoMessage : public Object {
public:
	InfoMessage();
	void addHeader(const std::string &name, const std::string &value);
	std::string getHeader(const std::string &name) const;
	void setContent(const std::shared_ptr<Content> &content);
	std::shared_ptr<const Content> getContent() const;

private:
	std::shared_ptr<Headers> mHeaders;
	std::shared_ptr<Content> mContent;
};

class Buffer : public Object {
public:
	Buffer();
	// Carries no length or terminator, so read it with getSize(), and fetch it again after the
	// content is set, as the vector may reallocate.
	const uint8_t *getContent() const;
	size_t getSize() const;
	void setContent(const uint8_t *data, size_t size);
	std::string getStringContent() const;
	void setStringContent(const std::string &content);

private:
	std::vector<uint8_t> mData;
};

class Dictionary : public Object {
public:
	Dictionary();
	std::list<std::string> getKeys() const;
	bool hasKey(const std::string &key) const;
	std::string getString(const std::string &key) const;
	void setString(const std::string &key, const std::string &value);
	int getInt(const std::string &key) const;
	void setInt(const std::string &key, int value);
	void remove(const std::string &key);
	void clear();

private:
	// The one store for both value kinds: a number from setInt() is held as text, with no record
	// of its type. The list itself does not enforce unique keys.
	std::list<std::pair<std::string, std::string>> mEntries;
};

} // namespace tessaron
