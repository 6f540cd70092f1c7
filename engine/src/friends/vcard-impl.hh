// Implementation side of Vcard: the card's data plus its CardDAV entity tag and resource URL.
#pragma once

#include <tessaron/friend.hh>

#include "friends/vcard-codec.hh"

namespace tessaron {

struct Vcard::Impl {
	VcardData data;
	std::string etag;
	std::string url;

	static std::shared_ptr<Vcard> create(VcardData data);
};

} // namespace tessaron
