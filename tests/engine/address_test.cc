/*
 * Parses SIP and tel addresses with Factory::createAddress and checks the parts read, the text
 * written back, two kinds of equality and the effect of the setters. In the parsing tables a null
 * expected string marks text that must be refused. Accepted text is written out and parsed again,
 * so reading and writing are held to agree. The later tests change one address step by step, so
 * the order of their calls matters.
 */
#include <gtest/gtest.h>

#include "harness.hh"

namespace address_test {

using tessaron::Address;
using tessaron::Factory;

namespace {
// Refused rows give only the first two members; the others become null or 0 and go unread, since
// the loop moves on first. An accepted row has to fill in each string.
struct ParseCase {
	const char *text;
	const char *asString; // nullptr: not an address
	const char *uriOnly;
	const char *user;
	const char *domain;
	// 0 when the text names no port. A port that is written is kept, even the default 5060 in the
	// "[::1]" row.
	int port;
	const char *displayName;
};
} // namespace

TEST(Address, ParseTable) {
	// Accepted text is normalised: outer spaces go, the host turns to lower case, and %61lice
	// becomes alice because the escape is not needed. In the second tel row %22h1%22 is decoded to
	// "h1" in quotes, and the address is then written in angle brackets. Port 99999 is above 65535
	// and is refused.
	const ParseCase cases[] = {
	    {"sip:alice@example.org", "sip:alice@example.org", "sip:alice@example.org", "alice", "example.org", 0, ""},
	    {"  sip:bob@Example.ORG:5070;transport=tcp  ", "sip:bob@example.org:5070;transport=tcp",
	     "sip:bob@example.org:5070", "bob", "example.org", 5070, ""},
	    {"\"Bob \\\"B\\\" Smith\" <sips:bob@host.net>;tag=x", "\"Bob \\\"B\\\" Smith\" <sips:bob@host.net>;tag=x",
	     "sips:bob@host.net", "bob", "host.net", 0, "Bob \"B\" Smith"},
	    {"Carol <sip:carol@10.0.0.1>", "\"Carol\" <sip:carol@10.0.0.1>", "sip:carol@10.0.0.1", "carol", "10.0.0.1", 0,
	     "Carol"},
	    {"<sip:[::1]:5060>", "sip:[::1]:5060", "sip:[::1]:5060", "", "::1", 5060, ""},
	    {"sip:%61lice@host.org", "sip:alice@host.org", "sip:alice@host.org", "alice", "host.org", 0, ""},
	    {"sip:bob@host.org?subject=hello%20there&priority=urgent",
	     "sip:bob@host.org?subject=hello%20there&priority=urgent", "sip:bob@host.org", "bob", "host.org", 0, ""},
	    {"sip:alice", "sip:alice", "sip:alice", "", "alice", 0, ""},
	    {"tel:+33612345678", "tel:+33612345678", "tel:+33612345678", "+33612345678", "", 0, ""},
	    {"<sip:bob@host.org;m=\"h1\">", "<sip:bob@host.org;m=\"h1\">", "sip:bob@host.org", "bob", "host.org", 0, ""},
	    {"tel:123;m=%22h1%22", "<tel:123;m=\"h1\">", "tel:123", "123", "", 0, ""},
	    {"sip:bob smith@host.org", nullptr},
	    {"sip:bob@host.org:99999", nullptr},
	    {"sip:bob@host.org:", nullptr},
	    {"http://example.org", nullptr},
	    {"bob@example.org", nullptr},
	    {"\"Unclosed <sip:bob@host.org>", nullptr},
	    {"<sip:bob@host.org", nullptr},
	    {"sip:bob@ho st.org", nullptr},
	    {"sip:b%zzob@host.org", nullptr},
	    {"sip:@host.org", nullptr},
	    {"", nullptr},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		auto address = Factory::get()->createAddress(c.text);
		if (!c.asString) {
			EXPECT_EQ(address, nullptr);
			continue;
		}
		ASSERT_NE(address, nullptr);
		EXPECT_EQ(address->asString(), c.asString);
		EXPECT_EQ(address->asStringUriOnly(), c.uriOnly);
		EXPECT_EQ(address->getUsername(), c.user);
		EXPECT_EQ(address->getDomain(), c.domain);
		EXPECT_EQ(address->getPort(), c.port);
		EXPECT_EQ(address->getDisplayName(), c.displayName);
		// Only the second writing has to match the first, not the input: Carol without quotes is
		// written as "Carol", and that form must then come back unchanged.
		auto reparsed = Factory::get()->createAddress(address->asString());
		ASSERT_NE(reparsed, nullptr);
		EXPECT_EQ(reparsed->asString(), address->asString());
	}
}

TEST(Address, EqualityRules) {
	auto make = [](const char *text) { return std::shared_ptr<const Address>(Factory::get()->createAddress(text)); };
	struct Case {
		const char *a, *b;
		// Weak equality looks at user, host and port: case counts in the user but not in the host,
		// and a missing port equals 5060 but not 5070. Strict equality also compares the scheme
		// and parameters; foo=1 against bar=2 still passes, though user=phone on one side only is
		// a difference. Headers match in any order, but h=1&h=2 differs from h=1&h=1.
		bool weak, strict;
	} cases[] = {
	    {"sip:bob@host.org", "\"Bob\" <sip:bob@HOST.org;transport=tcp>", true, false},
	    {"sip:bob@host.org", "sip:bob@host.org:5060", true, false},
	    {"sip:bob@host.org", "sips:bob@host.org", true, false},
	    {"sip:bob@host.org", "sip:Bob@host.org", false, false},
	    {"sip:bob@host.org;foo=1", "sip:bob@host.org;bar=2", true, true},
	    {"sip:bob@host.org;foo=1", "sip:bob@host.org;foo=2", true, false},
	    {"sip:bob@host.org;user=phone", "sip:bob@host.org", true, false},
	    {"sip:bob@host.org?subject=a", "sip:bob@host.org?subject=a", true, true},
	    {"sip:bob@host.org?h=1&h=2", "sip:bob@host.org?h=2&H=1", true, true},
	    {"sip:bob@host.org?h=1&h=2", "sip:bob@host.org?h=1&h=1", true, false},
	    {"sip:bob@host.org;foo=1;foo=2", "sip:bob@host.org;foo=1", true, true},
	    {"sip:bob@host.org:5070", "sip:bob@host.org", false, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
		auto a = make(c.a), b = make(c.b);
		ASSERT_TRUE(a && b);
		EXPECT_EQ(a->weakEqual(b), c.weak);
		EXPECT_EQ(a->equal(b), c.strict);
		EXPECT_EQ(b->weakEqual(a), c.weak);
	}
}

TEST(Address, QuotedDisplayNamesFollowTheGrammar) {
	struct Case {
		const char *text;
		const char *displayName; // nullptr: not an address
		const char *asString;
	};
	// Between quotes, angle brackets, commas and semicolons are plain text; only an unescaped
	// quote ends the name. A backslash keeps the next character, so \q reads as q. CR and LF turn
	// into one space each, hence the two spaces in "Line  Via: x". An escaped last quote leaves
	// the string open, and the text is refused.
	const Case cases[] = {
	    {"\"Al<ice\" <sip:alice@host.org>;tag=1", "Al<ice", "\"Al<ice\" <sip:alice@host.org>;tag=1"},
	    {"\"Bob> \" <sip:bob@host.org>", "Bob> ", "\"Bob> \" <sip:bob@host.org>"},
	    {"\"<sip:eve@evil.org>\"<sip:bob@host.org>", "<sip:eve@evil.org>", "\"<sip:eve@evil.org>\" <sip:bob@host.org>"},
	    {"\"a \\\"b\\\" \\\\ c\" <sip:bob@host.org>", "a \"b\" \\ c", "\"a \\\"b\\\" \\\\ c\" <sip:bob@host.org>"},
	    {"\"Smith, John; jr\" <sip:john@host.org>;x=\"a;b>\"", "Smith, John; jr",
	     "\"Smith, John; jr\" <sip:john@host.org>;x=\"a;b>\""},
	    {"\"\\q\" <sip:bob@host.org>", "q", "\"q\" <sip:bob@host.org>"},
	    {"\"\" <sip:bob@host.org>", "", "sip:bob@host.org"},
	    {"\"Line\r\nVia: x\" <sip:bob@host.org>", "Line  Via: x", "\"Line  Via: x\" <sip:bob@host.org>"},
	    {"\"Al\" ice <sip:alice@host.org>", nullptr, nullptr},
	    {"\"open\\\" <sip:bob@host.org>", nullptr, nullptr},
	    {"Al\"ice <sip:alice@host.org>", nullptr, nullptr},
	    {"\"Al\" <sip:alice@host.org>;x=\"open", nullptr, nullptr},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		auto address = Factory::get()->createAddress(c.text);
		if (!c.displayName) {
			EXPECT_EQ(address, nullptr);
			continue;
		}
		ASSERT_NE(address, nullptr);
		EXPECT_EQ(address->getDisplayName(), c.displayName);
		EXPECT_EQ(address->asString(), c.asString);
		auto reparsed = Factory::get()->createAddress(address->asString());
		ASSERT_NE(reparsed, nullptr);
		EXPECT_EQ(reparsed->getDisplayName(), address->getDisplayName());
		EXPECT_EQ(reparsed->asStringUriOnly(), address->asStringUriOnly());
	}
}

TEST(Address, LineBreaksNeverReachAHeader) {
	auto address = Factory::get()->createAddress("sip:bob@host.org");
	ASSERT_NE(address, nullptr);
	EXPECT_EQ(address->setDisplayName("Bob\r\nContact: <sip:eve@evil.org>"), 0);
	EXPECT_EQ(address->getDisplayName(), "Bob  Contact: <sip:eve@evil.org>");
	address->setParam("x", "\"a\r\nVia: y\"");
	address->setParam("y\r\nVia: z", "1");
	address->setUriParam("u\r\n", "v\r\n");
	// What the setters made of the breaks in parameter names and values is left open; the rule is
	// that no CR or LF is written.
	const std::string text = address->asString();
	EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
	auto reparsed = Factory::get()->createAddress(text);
	ASSERT_NE(reparsed, nullptr);
	EXPECT_EQ(reparsed->getDisplayName(), "Bob  Contact: <sip:eve@evil.org>");
	EXPECT_EQ(reparsed->asStringUriOnly(), "sip:bob@host.org");
}

TEST(Address, SettersCleanAndClone) {
	auto address = Factory::get()->createAddress("\"Al\" <sip:alice@host.org;transport=tcp?x=1>;tag=t");
	ASSERT_NE(address, nullptr);
	auto copy = address->clone();
	EXPECT_EQ(address->getTransport(), tessaron::TransportType::Tcp);
	EXPECT_EQ(address->getHeader("x"), "1");
	EXPECT_EQ(address->getParam("tag"), "t");
	address->clean();
	EXPECT_EQ(address->asString(), "\"Al\" <sip:alice@host.org>");
	address->setTransport(tessaron::TransportType::Tls);
	address->setSecure(true);
	address->setPort(5061);
	// The setter takes the user name unescaped and the space is written as %20, whereas parsing
	// refuses a bare space, as in the "bob smith" row.
	address->setUsername("al ice");
	EXPECT_EQ(address->asString(), "\"Al\" <sips:al%20ice@host.org:5061;transport=tls>");
	address->setTransport(tessaron::TransportType::Udp);
	EXPECT_FALSE(address->hasUriParam("transport"));
	EXPECT_EQ(address->setDomain("bad host"), -1);
	EXPECT_EQ(address->getDomain(), "host.org");
	// A user name without a domain reads as one.
	auto user = Factory::get()->createAddress("sip:bob@host.org");
	EXPECT_EQ(user->setDomain(""), 0);
	// Unlike "bad host", an empty domain is accepted, so isValid() is what tells that the address
	// is incomplete.
	EXPECT_FALSE(user->isValid());
	EXPECT_EQ(user->asString(), "sip:bob");
	EXPECT_EQ(user->asStringUriOnly(), "sip:bob");
	EXPECT_EQ(copy->asString(), "\"Al\" <sip:alice@host.org;transport=tcp?x=1>;tag=t");
}

} // namespace address_test
