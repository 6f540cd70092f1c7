/*
 * Reads the text of a SIP or tel address into an Address::Impl, prints it back, and compares
 * addresses. Impl::parse separates the display name and angle brackets, and parseUri takes the URI
 * inside apart; text that breaks the grammar gives no address rather than a partial one. User,
 * password, parameters and headers are kept decoded and are escaped again when a SIP URI is
 * printed, except that quoted parameter values keep their quotes. The public Address methods work
 * on the one Impl they own, so a change shows in the next print or comparison.
 */
#include "sip/address-impl.hh"

#include "net/url.hh"
#include "util/strings.hh"

#include <algorithm>
#include <cctype>

namespace tessaron {

using strings::lower;
using strings::trim;
using url::decode;
using url::encode;

namespace {

// Gives -1 for a character that is no hex digit; validRaw relies on this to reject a bad escape.
int hexValue(char c) {
	if (c >= '0' && c <= '9') return c - '0';
	c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	if (c >= 'a' && c <= 'f') return c - 'a' + 10;
	return -1;
}

// The parameter is unsigned because std::isalnum is undefined for negative values, which a plain
// char above 127 may have.
bool isUnreserved(unsigned char c) {
	return std::isalnum(c) || std::string("-_.!~*'()").find(static_cast<char>(c)) != std::string::npos;
}

// Characters a user part may hold unescaped (RFC 3261 "user").
bool isUserChar(unsigned char c) {
	return isUnreserved(c) || std::string("&=+$,;?/").find(static_cast<char>(c)) != std::string::npos;
}

// Characters a user part is printed with unescaped: a "?" is escaped, as the headers start at the first one.
bool isPrintedUserChar(unsigned char c) {
	return c != '?' && isUserChar(c);
}

// ";" and "=" are not in the set because they delimit parameters: inside a name or an unquoted
// value they must come escaped.
bool isParamChar(unsigned char c) {
	return isUnreserved(c) || std::string("[]/:&+$").find(static_cast<char>(c)) != std::string::npos;
}

// Unlike in parameters, "&" is not in the set, since it separates headers. "?" is, as only the
// first one in a URI starts the headers.
bool isHeaderChar(unsigned char c) {
	return isUnreserved(c) || std::string("[]/?:+$").find(static_cast<char>(c)) != std::string::npos;
}

// Checks text that is still escaped: each character must be allowed or belong to a "%" with two
// hex digits. Empty text passes, so callers that need content test for it themselves.
bool validRaw(const std::string &raw, bool (*allowed)(unsigned char)) {
	for (size_t i = 0; i < raw.size(); ++i) {
		const unsigned char c = static_cast<unsigned char>(raw[i]);
		if (c == '%') {
			// The length test comes first so that both digits can be read: "%41" passes, "a%4"
			// stops here.
			if (i + 2 >= raw.size() || hexValue(raw[i + 1]) < 0 || hexValue(raw[i + 2]) < 0) return false;
			i += 2;
			continue;
		}
		if (!allowed(c)) return false;
	}
	return true;
}

bool validHost(const std::string &host, bool ipv6) {
	if (host.empty()) return false;
	// An IPv6 reference holds colons (printed without them, "[2b1]" would become the host name "2b1").
	if (ipv6)
		return host.find(':') != std::string::npos && std::all_of(host.begin(), host.end(), [](unsigned char c) {
			       return std::isxdigit(c) || c == ':' || c == '.';
		       });
	return std::all_of(host.begin(), host.end(),
	                   [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

// Reads the quoted-string that opens at text[pos]: value gets its text with the quoted pairs undone, pos goes
// past the closing quote. False when it is not closed.
bool readQuoted(const std::string &text, size_t &pos, std::string &value) {
	value.clear();
	for (size_t i = pos + 1; i < text.size(); ++i) {
		if (text[i] == '"') {
			pos = i + 1;
			return true;
		}
		// Steps onto the escaped character, so that an escaped quote is added to the value instead
		// of ending it. A backslash as the last character leaves nothing to escape.
		if (text[i] == '\\' && ++i == text.size()) return false;
		value += text[i];
	}
	return false;
}

// A parameter value in the form it was read: a whole quoted-string, kept with its quotes.
bool isQuotedValue(const std::string &value) {
	if (value.empty() || value.front() != '"') return false;
	size_t end = 0;
	std::string inner;
	// Text after the closing quote, as in "a"b, makes it no quoted value. Line breaks are refused
	// because paramsString may print such a value untouched, into a SIP header line.
	return readQuoted(value, end, inner) && end == value.size() && value.find_first_of("\r\n") == std::string::npos;
}

// The items of a parameter list, split at the semicolons outside quoted strings.
std::vector<std::string> paramItems(const std::string &text) {
	std::vector<std::string> items;
	size_t start = 0;
	bool quoted = false;
	// Runs one step past the last character to take the item no semicolon follows: "a=1;b" gives
	// "a=1" at index 3 and "b" at index 5. Empty text gives one empty item, which parseParams
	// skips.
	for (size_t i = 0; i <= text.size(); ++i) {
		if (i == text.size() || (!quoted && text[i] == ';')) {
			items.push_back(trim(text.substr(start, i - start)));
			start = i + 1;
		} else if (quoted && text[i] == '\\') {
			++i;
		} else if (text[i] == '"') {
			quoted = !quoted;
		}
	}
	return items;
}

// Appends to params in the order read, duplicates included. After false, params may hold the items
// before the bad one, so the caller has to drop the result.
bool parseParams(const std::string &text, Address::Impl::Params &params) {
	for (const std::string &item : paramItems(text)) {
		if (item.empty()) continue;
		// Only the first "=" splits. In "a=b=c" the value "b=c" is then refused, as "=" must be
		// escaped outside quotes.
		const auto equal = item.find('=');
		std::string name = trim(item.substr(0, equal));
		if (name.empty() || !validRaw(name, isParamChar)) return false;
		// Stays without a value for a bare name: ";lr" is stored with none, ";lr=" with an empty
		// one, and paramsString prints the two differently.
		std::optional<std::string> value;
		if (equal != std::string::npos) {
			std::string raw = trim(item.substr(equal + 1));
			// Header parameters may be quoted strings (e.g. +sip.instance="<urn:...>").
			if (!raw.empty() && raw.front() == '"') {
				if (!isQuotedValue(raw)) return false;
				value = raw;
			} else {
				if (!validRaw(raw, isParamChar)) return false;
				std::string decoded;
				if (!decode(raw, decoded)) return false;
				value = decoded;
			}
		}
		std::string decodedName;
		decode(name, decodedName);
		// Names are stored in lower case because findParam, setParamIn and removeParamIn lower
		// only the name they are given, not the stored one.
		params.emplace_back(lower(decodedName), value);
	}
	return true;
}

// The parameters as read: a quoted value as it came, unless it holds one of the separators of the part it stands in
// (then escaped, which reads back as the same value).
std::string paramsString(const Address::Impl::Params &params, const char *separators) {
	std::string out;
	for (const auto &param : params) {
		out += ";" + encode(param.first, isParamChar);
		if (param.second) {
			const std::string &value = *param.second;
			// A URI value "a;b" with its quotes holds a separator, so quotes and semicolon are
			// escaped; a value "a b" with its quotes goes out as it is.
			const bool quoted = isQuotedValue(value) && value.find_first_of(separators) == std::string::npos;
			out += "=" + (quoted ? value : encode(value, isParamChar));
		}
	}
	return out;
}

// What ends a URI parameter's value even between quotes (the URI is cut at them before its parameters are read);
// a header parameter's quoted value is read to its closing quote.
constexpr const char *kUriSeparators = ";?@<>";
constexpr const char *kHeaderSeparators = "";

// Parses "scheme:rest" into impl; false when it is not an address.
bool parseUri(const std::string &uri, Address::Impl &impl) {
	const auto colon = uri.find(':');
	if (colon == std::string::npos) return false;
	impl.scheme = lower(uri.substr(0, colon));
	std::string rest = uri.substr(colon + 1);
	if (impl.scheme != "sip" && impl.scheme != "sips" && impl.scheme != "tel") return false;

	std::string headersText;
	const auto question = rest.find('?');
	if (question != std::string::npos) {
		headersText = rest.substr(question + 1);
		rest = rest.substr(0, question);
	}

	// A tel: number has no host and is kept as written, without decoding. Headers are not accepted
	// after it.
	if (impl.scheme == "tel") {
		const auto semicolon = rest.find(';');
		const std::string number = rest.substr(0, semicolon);
		if (number.empty() || !std::all_of(number.begin(), number.end(), [](unsigned char c) {
			    return std::isdigit(c) ||
			           std::string("+-.()*#ABCDabcdpw").find(static_cast<char>(c)) != std::string::npos;
		    }))
			return false;
		impl.user = number;
		if (semicolon != std::string::npos && !parseParams(rest.substr(semicolon + 1), impl.uriParams)) return false;
		return headersText.empty();
	}

	const auto at = rest.find('@');
	std::string hostPart = rest;
	if (at != std::string::npos) {
		std::string userInfo = rest.substr(0, at);
		hostPart = rest.substr(at + 1);
		// The first colon starts the password. A colon that belongs to the user must be escaped,
		// and uriString escapes it when printing.
		const auto passwordColon = userInfo.find(':');
		std::string rawUser = userInfo.substr(0, passwordColon);
		if (rawUser.empty() || !validRaw(rawUser, isUserChar) || !decode(rawUser, impl.user)) return false;
		if (passwordColon != std::string::npos && !decode(userInfo.substr(passwordColon + 1), impl.password))
			return false;
	}

	std::string paramsText;
	const auto semicolon = hostPart.find(';');
	if (semicolon != std::string::npos) {
		paramsText = hostPart.substr(semicolon + 1);
		hostPart = hostPart.substr(0, semicolon);
	}
	bool ipv6 = false;
	std::string portText;
	// The brackets are taken off before a port is looked for, since the address between them has
	// colons of its own.
	if (!hostPart.empty() && hostPart[0] == '[') {
		const auto close = hostPart.find(']');
		if (close == std::string::npos) return false;
		impl.host = hostPart.substr(1, close - 1);
		ipv6 = true;
		const std::string after = hostPart.substr(close + 1);
		if (!after.empty()) {
			if (after[0] != ':') return false;
			portText = after.substr(1);
		}
	} else {
		const auto portColon = hostPart.find(':');
		impl.host = hostPart.substr(0, portColon);
		if (portColon != std::string::npos) portText = hostPart.substr(portColon + 1);
	}
	if (!validHost(impl.host, ipv6)) return false;
	if (!ipv6) impl.host = lower(impl.host);
	if (!portText.empty() || hostPart.find(':') != std::string::npos) {
		if (portText.empty() || portText.size() > 5 ||
		    !std::all_of(portText.begin(), portText.end(), [](unsigned char c) { return std::isdigit(c); }))
			return false;
		// At most five digits get here, so std::stoi can neither throw nor overflow; "70000"
		// passes the length test and fails the range. Zero is refused because a port of 0 stands
		// for none.
		impl.port = std::stoi(portText);
		if (impl.port <= 0 || impl.port > 65535) return false;
	}
	if (!parseParams(paramsText, impl.uriParams)) return false;

	size_t pos = 0;
	// A last item without "&" ends at the end of the text, and pos then goes past it, which ends
	// the loop. Empty items are skipped, and a header without "=" gets an empty value.
	while (pos < headersText.size()) {
		auto end = headersText.find('&', pos);
		if (end == std::string::npos) end = headersText.size();
		const std::string item = headersText.substr(pos, end - pos);
		pos = end + 1;
		if (item.empty()) continue;
		const auto equal = item.find('=');
		std::string name, value;
		if (!validRaw(item.substr(0, equal), isHeaderChar) || !decode(item.substr(0, equal), name) || name.empty())
			return false;
		if (equal != std::string::npos &&
		    (!validRaw(item.substr(equal + 1), isHeaderChar) || !decode(item.substr(equal + 1), value)))
			return false;
		// Header names keep their case, unlike parameter names, so getHeader, setHeader and equal
		// lower both sides when they compare.
		impl.headers.emplace_back(name, value);
	}
	return true;
}

// Has three results: null when the parameter is absent, a pointer to an empty optional for a bare
// name, and a pointer to a value. The first of several with the same name counts. The pointer goes
// into params and must not be used after the list changes.
const std::optional<std::string> *findParam(const Address::Impl::Params &params, const std::string &name) {
	const std::string key = lower(name);
	for (const auto &param : params)
		if (param.first == key) return &param.second;
	return nullptr;
}

// An empty value stores a bare name, printed as ";name". An existing parameter keeps its place,
// and only the first of several with the same name is changed, which is the one findParam returns.
void setParamIn(Address::Impl::Params &params, const std::string &name, const std::string &value) {
	const std::string key = lower(name);
	for (auto &param : params)
		if (param.first == key) {
			param.second = value.empty() ? std::nullopt : std::optional<std::string>(value);
			return;
		}
	params.emplace_back(key, value.empty() ? std::nullopt : std::optional<std::string>(value));
}

// Takes out every parameter of that name; if only the first went, findParam would then return the
// next one.
void removeParamIn(Address::Impl::Params &params, const std::string &name) {
	const std::string key = lower(name);
	params.erase(std::remove_if(params.begin(), params.end(), [&](const auto &p) { return p.first == key; }),
	             params.end());
}
} // namespace

std::optional<Address::Impl> Address::Impl::parse(const std::string &input) {
	const std::string text = trim(input);
	if (text.empty()) return std::nullopt;
	Impl impl;
	// name-addr: [display-name] <URI> *(;header-param), the display name a quoted string or words before "<".
	size_t open = std::string::npos;
	if (text.front() == '"') {
		size_t end = 0;
		if (!readQuoted(text, end, impl.displayName)) return std::nullopt;
		// Only spaces and tabs may stand between the quoted name and "<", so a quoted name without
		// a bracketed URI is refused.
		open = text.find_first_not_of(" \t", end);
		if (open == std::string::npos || text[open] != '<') return std::nullopt;
	} else {
		open = text.find('<');
		if (open != std::string::npos) {
			impl.displayName = trim(text.substr(0, open));
			if (impl.displayName.find_first_of("\"<>") != std::string::npos) return std::nullopt;
		}
	}
	if (open == std::string::npos) {
		if (text.find_first_of(" \t\"") != std::string::npos) return std::nullopt;
		if (!parseUri(text, impl)) return std::nullopt;
		return impl;
	}
	// Applies to quoted and unquoted names alike, so a parsed name follows the same rule as one
	// given to setDisplayName.
	impl.displayName = strings::oneLine(impl.displayName);
	// Searched from the opening bracket on, as a quoted display name may hold ">" itself. The
	// first one found ends the URI, even within a quoted parameter value.
	const auto close = text.find('>', open);
	if (close == std::string::npos) return std::nullopt;
	if (!parseUri(trim(text.substr(open + 1, close - open - 1)), impl)) return std::nullopt;
	const std::string after = trim(text.substr(close + 1));
	if (!after.empty()) {
		if (after[0] != ';' || !parseParams(after.substr(1), impl.headerParams)) return std::nullopt;
	}
	return impl;
}

int Address::Impl::effectivePort() const {
	if (port) return port;
	return scheme == "sips" ? 5061 : 5060;
}

std::string Address::Impl::uriString(bool withParams) const {
	std::string out = scheme + ":";
	if (scheme == "tel") {
		out += user;
		if (withParams) out += paramsString(uriParams, kUriSeparators);
		return out;
	}
	if (!user.empty()) {
		out += encode(user, isPrintedUserChar);
		if (withParams && !password.empty()) out += ":" + encode(password, isUnreserved);
		// Without a domain the address is the user name alone ("sip:bob"), as a user types it.
		if (!host.empty()) out += "@";
	}
	// A colon in the host marks an IPv6 address, stored without brackets; they are put back so
	// that its colons are not taken for the start of a port.
	out += host.find(':') != std::string::npos ? "[" + host + "]" : host;
	if (port) out += ":" + std::to_string(port);
	if (withParams) {
		out += paramsString(uriParams, kUriSeparators);
		for (size_t i = 0; i < headers.size(); ++i)
			out += (i ? "&" : "?") + encode(headers[i].first, isHeaderChar) + "=" +
			       encode(headers[i].second, isHeaderChar);
	}
	return out;
}

std::string Address::Impl::toString() const {
	const std::string uri = uriString(true);
	// A URI with a quoted parameter value is printed between angle brackets: an addr-spec holds no quote.
	if (displayName.empty() && headerParams.empty() && uri.find('"') == std::string::npos) return uri;
	// Header parameters also need the brackets: after a bare URI they would be read back as
	// parameters of the URI.
	std::string out;
	if (!displayName.empty()) out = strings::quote(displayName) + " ";
	return out + "<" + uri + ">" + paramsString(headerParams, kHeaderSeparators);
}

std::shared_ptr<Address> Address::parse(const std::string &text) {
	auto impl = Impl::parse(text);
	if (!impl) return nullptr;
	return std::make_shared<Address>(std::make_unique<Impl>(std::move(*impl)));
}

Address::Address(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

Address::~Address() = default;

// Copies the whole Impl, so later changes to the clone do not touch this address.
std::shared_ptr<Address> Address::clone() const {
	return std::make_shared<Address>(std::make_unique<Impl>(*mImpl));
}

bool Address::isValid() const {
	return mImpl->scheme == "tel" ? !mImpl->user.empty() : !mImpl->host.empty();
}

bool Address::isSip() const {
	return mImpl->scheme == "sip" || mImpl->scheme == "sips";
}

std::string Address::asString() const {
	return mImpl->toString();
}

std::string Address::asStringUriOnly() const {
	return mImpl->uriString(false);
}

std::string Address::getScheme() const {
	return mImpl->scheme;
}

std::string Address::getUsername() const {
	return mImpl->user;
}

// Takes the user as plain text, not escaped; uriString escapes what a SIP URI cannot hold.
int Address::setUsername(const std::string &username) {
	mImpl->user = username;
	return 0;
}

std::string Address::getDomain() const {
	return mImpl->host;
}

// Accepts an IPv6 address with or without brackets, and "" removes the domain. Any colon selects
// the IPv6 rule, so "example.com:5070" gives -1 and leaves the old domain; a port has to go
// through setPort.
int Address::setDomain(const std::string &domain) {
	std::string host = lower(trim(domain));
	if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
	if (!host.empty() && !validHost(host, host.find(':') != std::string::npos)) return -1;
	mImpl->host = host;
	return 0;
}

int Address::getPort() const {
	return mImpl->port;
}

// 0 removes the port, and effectivePort then falls back on the default of the scheme.
int Address::setPort(int port) {
	if (port < 0 || port > 65535) return -1;
	mImpl->port = port;
	return 0;
}

std::string Address::getDisplayName() const {
	return mImpl->displayName;
}

int Address::setDisplayName(const std::string &displayName) {
	// A display name is text on one line: it goes into SIP headers.
	mImpl->displayName = strings::oneLine(displayName);
	return 0;
}

// The stored value keeps its case, so it is lowered before the comparison. The scheme counts only
// when the parameter is absent or empty; a transport name not listed here gives Udp.
TransportType Address::getTransport() const {
	const auto *value = findParam(mImpl->uriParams, "transport");
	const std::string transport = value && *value ? lower(**value) : "";
	if (transport == "tcp") return TransportType::Tcp;
	if (transport == "tls") return TransportType::Tls;
	if (transport == "dtls") return TransportType::Dtls;
	if (transport.empty() && mImpl->scheme == "sips") return TransportType::Tls;
	return TransportType::Udp;
}

int Address::setTransport(TransportType transport) {
	switch (transport) {
		case TransportType::Udp:
			removeParamIn(mImpl->uriParams, "transport");
			break;
		case TransportType::Tcp:
			setParamIn(mImpl->uriParams, "transport", "tcp");
			break;
		case TransportType::Tls:
			setParamIn(mImpl->uriParams, "transport", "tls");
			break;
		case TransportType::Dtls:
			setParamIn(mImpl->uriParams, "transport", "dtls");
			break;
	}
	return 0;
}

bool Address::getSecure() const {
	return mImpl->scheme == "sips";
}

void Address::setSecure(bool secure) {
	if (!isSip()) return;
	mImpl->scheme = secure ? "sips" : "sip";
}

// Gives "" both for an absent parameter and for one without a value; hasUriParam tells them apart.
std::string Address::getUriParam(const std::string &name) const {
	const auto *value = findParam(mImpl->uriParams, name);
	return value && *value ? **value : "";
}

void Address::setUriParam(const std::string &name, const std::string &value) {
	setParamIn(mImpl->uriParams, name, value);
}

bool Address::hasUriParam(const std::string &name) const {
	return findParam(mImpl->uriParams, name) != nullptr;
}

void Address::removeUriParam(const std::string &name) {
	removeParamIn(mImpl->uriParams, name);
}

// Reads the parameters after ">", not those of the URI. A quoted value comes back with its quotes.
std::string Address::getParam(const std::string &name) const {
	const auto *value = findParam(mImpl->headerParams, name);
	return value && *value ? **value : "";
}

void Address::setParam(const std::string &name, const std::string &value) {
	setParamIn(mImpl->headerParams, name, value);
}

bool Address::hasParam(const std::string &name) const {
	return findParam(mImpl->headerParams, name) != nullptr;
}

std::string Address::getHeader(const std::string &name) const {
	for (const auto &header : mImpl->headers)
		if (lower(header.first) == lower(name)) return header.second;
	return "";
}

void Address::setHeader(const std::string &name, const std::string &value) {
	for (auto &header : mImpl->headers)
		if (lower(header.first) == lower(name)) {
			header.second = value;
			return;
		}
	mImpl->headers.emplace_back(name, value);
}

// The display name, user, password, host and port stay.
void Address::clean() {
	mImpl->uriParams.clear();
	mImpl->headerParams.clear();
	mImpl->headers.clear();
}

std::string weakKey(const Address &address) {
	return (address.getScheme() == "tel" ? "t:" : "s:") + address.getUsername() + "@" + address.getDomain();
}

bool sipPartsOfWeakKey(const std::string &key, std::string &user, std::string &domain) {
	const auto at = key.rfind('@');
	if (key.compare(0, 2, "s:") != 0 || at == std::string::npos) return false;
	user = key.substr(2, at - 2);
	domain = key.substr(at + 1);
	return true;
}

bool Address::weakEqual(const std::shared_ptr<const Address> &other) const {
	if (!other) return false;
	const Impl &a = *mImpl, &b = *other->mImpl;
	if ((a.scheme == "tel") != (b.scheme == "tel")) return false;
	const bool samePort = (a.port == 0 && b.port == 0) || a.effectivePort() == b.effectivePort();
	return a.user == b.user && a.host == b.host && samePort;
}

// Stricter than weakEqual: the scheme and password count, and a missing port differs from an
// explicit 5060. Display names and header parameters are not compared.
bool Address::equal(const std::shared_ptr<const Address> &other) const {
	if (!other) return false;
	const Impl &a = *mImpl, &b = *other->mImpl;
	if (a.scheme != b.scheme || a.user != b.user || a.password != b.password || a.host != b.host || a.port != b.port)
		return false;
	// Parameters that must match when present in either URI; the others only when present in both.
	for (const char *name : {"user", "ttl", "method", "maddr", "transport"}) {
		// With ";transport=udp" in only one of them the addresses differ, while ";lr" in only one
		// does not matter. Parameter values are compared without regard to case.
		const auto *pa = findParam(a.uriParams, name), *pb = findParam(b.uriParams, name);
		if ((pa == nullptr) != (pb == nullptr)) return false;
		if (pa && lower(pa->value_or("")) != lower(pb->value_or(""))) return false;
	}
	// A parameter named twice means its first value, as everywhere else.
	for (const auto &param : a.uriParams) {
		// pa cannot be null, as the name comes from a's own list.
		const auto *pa = findParam(a.uriParams, param.first), *pb = findParam(b.uriParams, param.first);
		if (pb && lower(pa->value_or("")) != lower(pb->value_or(""))) return false;
	}
	// Every header in both, in any order; a name may come more than once.
	const auto sortedHeaders = [](const Impl &impl) {
		std::vector<std::pair<std::string, std::string>> headers;
		for (const auto &header : impl.headers)
			headers.emplace_back(lower(header.first), header.second);
		// Pairs sort by name, then by value, so repeated headers line up whatever order they came
		// in.
		std::sort(headers.begin(), headers.end());
		return headers;
	};
	return sortedHeaders(a) == sortedHeaders(b);
}

} // namespace tessaron
