/*
 * Splits a message text into the matches of one grammar and the plain text between them. A single
 * shared instance holds three compiled expressions, for IRIs, URIs and mentions; parseIri(),
 * parseUri() and parseMention() each pick one and hand it to parse(), which needs no instance and
 * walks the text from left to right. The constructor assembles the patterns bottom-up from small
 * fragments, so a fragment has to be defined before those that contain it.
 */
#include "UriTools.hpp"

namespace {
// Built on first use (a message text, never the start-up): the IRI pattern is several thousand characters long and is
// compiled only once, whatever thread asks first.
const UriTools &tools() {
	// The language guards the initialisation of a local static: a second thread waits here until
	// all three expressions are built, then shares the same const object.
	static const UriTools instance;
	return instance;
}

constexpr auto PatternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
} // namespace

UriTools::UriTools() {
	initRegularExpressions();
}

UriTools::Pieces UriTools::parseIri(const QString &text) {
	return parse(text, tools().mIriRegularExpression);
}

UriTools::Pieces UriTools::parseUri(const QString &text) {
	return parse(text, tools().mUriRegularExpression);
}

UriTools::Pieces UriTools::parseMention(const QString &text) {
	return parse(text, tools().mMentionRegularExpression);
}

// With the mention expression, "hi @bob!" gives (false, "hi "), (true, "@bob"), (false, "!").
// Taking `regex` by value copies a shared handle, not the compiled pattern.
UriTools::Pieces UriTools::parse(const QString &text, QRegularExpression regex) {
	Pieces pieces;
	// The expressions hold no anchor nor look-behind: matching from an offset is matching the rest on its own.
	qsizetype position = 0;
	while (position < text.size()) {
		const QRegularExpressionMatch match = regex.match(text, position);
		// An empty match could leave `position` where it is and keep the loop running forever, so
		// it ends the walk just as a missing match does.
		if (!match.hasMatch() || match.capturedLength() == 0) break;
		// Skipped when the match starts right at `position`: adjacent matches get no empty piece
		// between them.
		if (match.capturedStart() != position)
			pieces.append({false, text.mid(position, match.capturedStart() - position)});
		pieces.append({true, match.captured()});
		position = match.capturedEnd();
	}
	// A text that ends on a match gets no empty tail, while an empty text still yields one piece,
	// (false, ""), so the result is never an empty list.
	if (position < text.size() || pieces.isEmpty()) pieces.append({false, text.mid(position)});
	return pieces;
}

// The productions of RFC 3986 (URI_) and RFC 3987 (IRI_), with "\w" for letters and digits, "www." accepted in
// place of a scheme, and no empty path after a scheme.
void UriTools::initRegularExpressions() {
	// Longer alternatives come first because the first that fits is taken: 192 goes to `1\d{2}`,
	// where a leading `\d` would stop at "1".
	const QString URI_DEC_OCTET = R"((?:25[0-5]|2[0-4]\d|1\d{2}|[1-9]\d|\d))";
	const QString URI_H16 = R"([0-9A-Fa-f]{1,4})";
	const QString URI_PCT_ENCODED = R"(%[A-Fa-f\d]{2})";
	const QString URI_PORT = R"(\d*)";
	const QString URI_SCHEME = R"([a-zA-Z][\w+\.\-]*)";
	const QString URI_SUB_DELIMS = R"([!$&'()*+,;=])";
	const QString URI_UNRESERVED = R"([\w\._~\-])";
	// The gap between the first two ranges leaves out the surrogates and the private-use
	// characters; the latter return through IRI_PRIVATE, which only IRI_QUERY includes.
	const QString IRI_UCS_CHAR =
	    R"((?:[\x{00A0}-\x{D7FF}]|[\x{F900}-\x{FDCF}]|[\x{FDF0}-\x{FFEF}]|[\x{10000}-\x{1FFFD}]|[\x{20000}-\x{2FFFD}])"
	    R"(|[\x{30000}-\x{3FFFD}]|[\x{40000}-\x{4FFFD}]|[\x{50000}-\x{5FFFD}]|[\x{60000}-\x{6FFFD}])"
	    R"(|[\x{70000}-\x{7FFFD}]|[\x{80000}-\x{8FFFD}]|[\x{90000}-\x{9FFFD}]|[\x{A0000}-\x{AFFFD}])"
	    R"(|[\x{B0000}-\x{BFFFD}]|[\x{C0000}-\x{CFFFD}]|[\x{D0000}-\x{DFFFD}]|[\x{E1000}-\x{EFFFD}]))";
	const QString IRI_PRIVATE = R"((?:[\x{E000}-\x{F8FF}]|[\x{F0000}-\x{FFFFD}]|[\x{100000}-\x{10FFFD}]))";
	const QString URI_IPV_FUTURE = R"(v[0-9A-Fa-f]+\.(?:)" + URI_UNRESERVED + "|" + URI_SUB_DELIMS + "|:)+";
	const QString IRI_UNRESERVED = "(?:" + URI_UNRESERVED + "|" + IRI_UCS_CHAR + ")";
	const QString URI_IPV4_ADDRESS =
	    URI_DEC_OCTET + R"(\.)" + URI_DEC_OCTET + R"(\.)" + URI_DEC_OCTET + R"(\.)" + URI_DEC_OCTET;
	const QString URI_PCHAR = "(?:" + URI_UNRESERVED + "|" + URI_PCT_ENCODED + "|" + URI_SUB_DELIMS + "|[:@])";
	const QString URI_REG_NAME = "(?:" + URI_UNRESERVED + "|" + URI_PCT_ENCODED + "|" + URI_SUB_DELIMS + ")*";
	const QString URI_USERINFO = "(?:" + URI_UNRESERVED + "|" + URI_PCT_ENCODED + "|" + URI_SUB_DELIMS + "|:)*";
	const QString URI_FRAGMENT = "(?:" + URI_PCHAR + "|[/?])*";
	const QString URI_LS32 = "(?:" + URI_H16 + ":" + URI_H16 + "|" + URI_IPV4_ADDRESS + ")";
	const QString URI_QUERY = "(?:" + URI_PCHAR + "|[/?])*";
	const QString URI_SEGMENT = URI_PCHAR + "*";
	const QString URI_SEGMENT_NZ = URI_PCHAR + "+";
	const QString IRI_PCHAR = "(?:" + IRI_UNRESERVED + "|" + URI_PCT_ENCODED + "|" + URI_SUB_DELIMS + "|[:@])";
	const QString IRI_REG_NAME = "(?:" + IRI_UNRESERVED + "|" + URI_PCT_ENCODED + "|" + URI_SUB_DELIMS + ")*";
	const QString IRI_USERINFO = "(?:" + IRI_UNRESERVED + "|" + URI_PCT_ENCODED + "|" + URI_SUB_DELIMS + "|:)*";
	// After the first, full form, each alternative fixes what may follow "::", shrinking from five
	// groups plus URI_LS32 to nothing, while the groups allowed before it grow from none to seven.
	const QStringList ipv6Alternatives = {
	    "(?:" + URI_H16 + ":){6}" + URI_LS32,
	    "::(?:" + URI_H16 + ":){5}" + URI_LS32,
	    "(?:" + URI_H16 + ")?::(?:" + URI_H16 + ":){4}" + URI_LS32,
	    "(?:(?:" + URI_H16 + ":)?" + URI_H16 + ")?::(?:" + URI_H16 + ":){3}" + URI_LS32,
	    "(?:(?:" + URI_H16 + ":){0,2}" + URI_H16 + ")?::(?:" + URI_H16 + ":){2}" + URI_LS32,
	    "(?:(?:" + URI_H16 + ":){0,3}" + URI_H16 + ")?::" + URI_H16 + ":" + URI_LS32,
	    "(?:(?:" + URI_H16 + ":){0,4}" + URI_H16 + ")?::" + URI_LS32,
	    "(?:(?:" + URI_H16 + ":){0,5}" + URI_H16 + ")?::" + URI_H16,
	    "(?:(?:" + URI_H16 + ":){0,6}" + URI_H16 + ")?::",
	};
	const QString URI_IPV6_ADDRESS = "(?:" + ipv6Alternatives.join("|") + ")";
	const QString URI_PATH_ABEMPTY = "(?:/" + URI_SEGMENT + ")*";
	const QString URI_PATH_ABSOLUTE = "/(?:" + URI_SEGMENT_NZ + URI_PATH_ABEMPTY + ")?";
	const QString URI_PATH_ROOTLESS = URI_SEGMENT_NZ + URI_PATH_ABEMPTY;
	const QString IRI_FRAGMENT = "(?:" + IRI_PCHAR + "|[/?])*";
	const QString IRI_QUERY = "(?:" + IRI_PCHAR + "|" + IRI_PRIVATE + "|[/?])*";
	const QString IRI_SEGMENT = IRI_PCHAR + "*";
	const QString IRI_SEGMENT_NZ = IRI_PCHAR + "+";
	const QString URI_IP_LITERAL = R"(\[(?:)" + URI_IPV6_ADDRESS + "|" + URI_IPV_FUTURE + R"()\])";
	const QString IRI_PATH_ABEMPTY = "(?:/" + IRI_SEGMENT + ")*";
	const QString IRI_PATH_ABSOLUTE = "/(?:" + IRI_SEGMENT_NZ + IRI_PATH_ABEMPTY + ")?";
	const QString IRI_PATH_ROOTLESS = IRI_SEGMENT_NZ + IRI_PATH_ABEMPTY;
	const QString URI_HOST = "(?:" + URI_REG_NAME + "|" + URI_IPV4_ADDRESS + "|" + URI_IP_LITERAL + ")";
	const QString IRI_HOST = "(?:" + IRI_REG_NAME + "|" + URI_IPV4_ADDRESS + "|" + URI_IP_LITERAL + ")";
	// Only the "@" tells user-info from host. In "host:5060" the first group reads everything,
	// finds no "@" and gives it back; the host then takes "host" and the port "5060".
	const QString URI_AUTHORITY = "(?:" + URI_USERINFO + "@)?" + URI_HOST + "(?::" + URI_PORT + ")?";
	const QString IRI_AUTHORITY = "(?:" + IRI_USERINFO + "@)?" + IRI_HOST + "(?::" + URI_PORT + ")?";
	// Each branch needs at least one character, so the "note:" in "note: text" is no link.
	// "sip:bob@host" goes through the rootless path, whose characters include "@".
	const QString URI_HIER_PART =
	    "(?://" + URI_AUTHORITY + URI_PATH_ABEMPTY + "|" + URI_PATH_ABSOLUTE + "|" + URI_PATH_ROOTLESS + ")";
	const QString IRI_HIER_PART =
	    "(?://" + IRI_AUTHORITY + IRI_PATH_ABEMPTY + "|" + IRI_PATH_ABSOLUTE + "|" + IRI_PATH_ROOTLESS + ")";
	const QString URI =
	    "(?:" + URI_SCHEME + R"(:|www\.))" + URI_HIER_PART + R"((?:\?)" + URI_QUERY + ")?(?:#" + URI_FRAGMENT + ")?";
	const QString IRI =
	    "(?:" + URI_SCHEME + R"(:|www\.))" + IRI_HIER_PART + R"((?:\?)" + IRI_QUERY + ")?(?:#" + IRI_FRAGMENT + ")?";

	mIriRegularExpression = QRegularExpression(IRI, PatternOptions);
	mUriRegularExpression = QRegularExpression(URI, PatternOptions);
	mMentionRegularExpression = QRegularExpression(R"(@[a-zA-Z0-9\.\-_]+)", PatternOptions);
	// Compiles now instead of at the first match, so the cost falls within the one-time
	// construction.
	for (auto *expression : {&mIriRegularExpression, &mUriRegularExpression, &mMentionRegularExpression})
		expression->optimize();
}
