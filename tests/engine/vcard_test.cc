/*
 * Checks the vCard codec through its three entry points: parse for one card, parseAll for a file
 * of several, and write. The table cases feed text to parse and compare the resulting fields. The
 * other tests look at refusals and nesting, at the exact text written, and at cards taken through
 * write and parse in turn, where what comes back must equal what went in.
 */
#include <gtest/gtest.h>

#include "friends/vcard-codec.hh"

namespace vcard_test {

using tessaron::VcardData;
using tessaron::VcardPhone;
namespace vcard = tessaron::vcard;

namespace {
// One input and the fields expected of it; a property the text lacks is expected as an empty
// string or list.
struct ReadCase {
	const char *name;
	const char *text;
	std::string fullName, familyName, givenName, organization, jobTitle, photo;
	std::vector<std::string> sipAddresses;
	std::vector<VcardPhone> phones;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the whole
// struct.
void PrintTo(const ReadCase &c, std::ostream *os) {
	*os << c.name;
}

class VcardRead : public testing::TestWithParam<ReadCase> {};
} // namespace

TEST_P(VcardRead, ReadsTheEngineFields) {
	const auto &c = GetParam();
	auto card = vcard::parse(c.text);
	// Stops the case here, since the lines below dereference the card.
	ASSERT_TRUE(card) << c.name;
	EXPECT_EQ(card->fullName, c.fullName);
	EXPECT_EQ(card->familyName, c.familyName);
	EXPECT_EQ(card->givenName, c.givenName);
	EXPECT_EQ(card->organization, c.organization);
	EXPECT_EQ(card->jobTitle, c.jobTitle);
	EXPECT_EQ(card->photo, c.photo);
	EXPECT_EQ(card->sipAddresses, c.sipAddresses);
	EXPECT_EQ(card->phones, c.phones);
}

// What the cases pin down: ORG gives its first component only (ACME;Sales reads as ACME), a bare
// CELL counts as a type while PREF is left out, and an X-SIP address gains the sip: scheme.
// Unfolding removes the line break and one space, so iVBORw0K and GgoAAAAN join without a gap. An
// inline photo becomes a data: URI, as image/jpeg when its TYPE cannot name a media type. The
// names hold spaces and punctuation, which GoogleTest does not accept in test names, so the
// generator at the end numbers the cases.
INSTANTIATE_TEST_SUITE_P(
    Cards,
    VcardRead,
    testing::Values(
        ReadCase{
            "v4",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Alice Martin\r\nN:Martin;Alice;;;\r\nORG:ACME;Sales\r\n"
            "TITLE:Engineer\r\nPHOTO:https://example.org/a.png\r\nIMPP:sip:alice@example.org\r\n"
            "TEL;TYPE=work:+33 1 23 45 67 89\r\nTEL;VALUE=uri;TYPE=\"home,voice\":tel:+33612345678\r\nEND:VCARD\r\n",
            "Alice Martin",
            "Martin",
            "Alice",
            "ACME",
            "Engineer",
            "https://example.org/a.png",
            {"sip:alice@example.org"},
            {{"+33 1 23 45 67 89", "work"}, {"+33612345678", "home,voice"}}},
        ReadCase{"v3 with bare types, an inline photo and a group prefix",
                 "BEGIN:VCARD\nVERSION:3.0\nFN:Bob\nN:Dupont;Bob\nTEL;CELL;PREF:0612345678\n"
                 "item1.TEL;type=WORK:01 23\nX-SIP:bob@example.org\n"
                 "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0K\n GgoAAAAN\nEND:VCARD\n",
                 "Bob",
                 "Dupont",
                 "Bob",
                 "",
                 "",
                 "data:image/png;base64,iVBORw0KGgoAAAAN",
                 {"sip:bob@example.org"},
                 {{"0612345678", "CELL"}, {"01 23", "WORK"}}},
        ReadCase{"escapes and folding",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Smith\\, John\\; Jr.\\nSecond line\r\nORG:Caf\xC3\xA9\r\n \\, "
                 "Lyon\r\nTITLE:a\\\\b\r\nEND:VCARD\r\n",
                 "Smith, John; Jr.\nSecond line",
                 "",
                 "",
                 "Caf\xC3\xA9, Lyon",
                 "a\\b",
                 "",
                 {},
                 {}},
        ReadCase{"a quoted parameter holding separators and an IMPP that is not SIP",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Carol\r\nIMPP:xmpp:carol@example.org\r\n"
                 "TEL;TYPE=\"a;b:c\":123\r\nEND:VCARD\r\n",
                 "Carol",
                 "",
                 "",
                 "",
                 "",
                 "",
                 {},
                 {{"123", "a;b:c"}}},
        ReadCase{"an inline photo whose TYPE is no media type",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dan\r\nPHOTO;ENCODING=b;TYPE=\"x^n;base64,y\":AAAA\r\nEND:VCARD\r\n",
                 "Dan",
                 "",
                 "",
                 "",
                 "",
                 "data:image/jpeg;base64,AAAA",
                 {},
                 {}},
        ReadCase{"a tel: URI whose number starts with an escaped line break",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Eve\r\nTEL;VALUE=uri:tel:\\n+3312\r\nEND:VCARD\r\n",
                 "Eve",
                 "",
                 "",
                 "",
                 "",
                 "",
                 {},
                 {{"+3312", ""}}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return "Case" + std::to_string(info.index); });

// Refused in turn: empty text, text without a card, a card that never ends, and version 2.1.
TEST(Vcard, RefusesWhatIsNotACard) {
	for (const char *text :
	     {"", "hello", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:x\r\n", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:x\r\nEND:VCARD\r\n"})
		EXPECT_FALSE(vcard::parse(text)) << text;
}

TEST(Vcard, ReadsEveryCardOfAFileAndSkipsNestedOnes) {
	// The nested card's END must not close A: two BEGIN lines are open by then, and the second END
	// brings the reader back to the top level, where B starts. Nested appears neither as a card
	// nor as A's name.
	const auto cards = vcard::parseAll("BEGIN:VCARD\nVERSION:3.0\nFN:A\nAGENT:BEGIN:VCARD\nBEGIN:VCARD\nFN:Nested\n"
	                                   "END:VCARD\nEND:VCARD\nBEGIN:VCARD\nVERSION:4.0\nFN:B\nEND:VCARD\n");
	ASSERT_EQ(cards.size(), 2u);
	EXPECT_EQ(cards[0].fullName, "A");
	EXPECT_EQ(cards[1].fullName, "B");
}

TEST(Vcard, WritesVersion4WithEscapesAndFolding) {
	VcardData card;
	card.uid = "urn:uuid:1";
	card.fullName = "Smith, John; Jr.\nHere";
	card.familyName = "Smith";
	card.givenName = "John";
	// 40 + 6 + 40 = 86 octets, 90 with "ORG:" in front, so this line has to be folded.
	card.organization = std::string(40, 'o') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(40, 'p');
	card.sipAddresses = {"sip:john@example.org"};
	card.phones = {{"+33 1", "work"}, {"0612", "Mobile phone"}, {"99", ""}};
	card.otherLines = {"EMAIL;TYPE=home:john@example.org"};
	const std::string text = vcard::write(card);

	// rfind from position 0 can match only at the very start, which makes this a prefix check.
	EXPECT_EQ(text.rfind("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:1\r\nFN:Smith\\, John\\; Jr.\\nHere\r\n", 0), 0u)
	    << text;
	EXPECT_NE(text.find("\r\nN:Smith;John;;;\r\n"), std::string::npos);
	EXPECT_NE(text.find("\r\nIMPP:sip:john@example.org\r\n"), std::string::npos);
	// A type holding a space is quoted, and an empty type writes no TYPE parameter at all.
	EXPECT_NE(text.find("\r\nTEL;TYPE=work:+33 1\r\nTEL;TYPE=\"Mobile phone\":0612\r\nTEL:99\r\n"), std::string::npos);
	EXPECT_NE(text.find("\r\nEMAIL;TYPE=home:john@example.org\r\n"), std::string::npos);
	// 11 is the length of the last line with its CRLF.
	EXPECT_EQ(text.substr(text.size() - 11), "END:VCARD\r\n");
	// No physical line is longer than 75 octets and no UTF-8 sequence is cut by the folding.
	size_t start = 0;
	// The length leaves out the CRLF; the next line starts two octets after it.
	for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
		EXPECT_LE(end - start, 75u);
		// A leading space marks a continuation line. The octet after it must not be of the form
		// 10xxxxxx, the inside of a UTF-8 sequence: 0xA9 masked gives 0x80, while a lead octet
		// such as 0xC3 gives 0xC0.
		if (end + 2 < text.size() && text[end + 2] == ' ')
			EXPECT_NE(static_cast<unsigned char>(text[end + 3]) & 0xC0, 0x80u);
	}

	auto back = vcard::parse(text);
	ASSERT_TRUE(back);
	EXPECT_EQ(back->fullName, card.fullName);
	EXPECT_EQ(back->organization, card.organization);
	EXPECT_EQ(back->phones, card.phones);
	EXPECT_EQ(back->otherLines, card.otherLines);
	// Writing the card read back gives the same text, which also covers the uid, names and SIP
	// address not compared above.
	EXPECT_EQ(vcard::write(*back), text);
}

// A number reads back as it was written, also one that itself starts as a tel: URI does (the reader takes one
// "tel:" off: each save lost one).
TEST(Vcard, NumbersReadBackAsWritten) {
	// The last number is nothing but the prefix, so taking one off without making up for it would
	// leave it empty.
	for (const std::string number : {"+33 1 23", "tel:+3312", "TEL:tel:5", "tel:"}) {
		VcardData card;
		card.fullName = "Eve";
		card.phones = {{number, "work"}};
		const auto back = vcard::parse(vcard::write(card));
		ASSERT_TRUE(back) << number;
		EXPECT_EQ(back->phones, card.phones) << number;
	}
}

TEST(Vcard, KeepsUnknownPropertiesAndDropsThoseVersion4Removed) {
	auto card = vcard::parse("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nN:Doe;Jane;Q.;Dr.;PhD\r\nORG:ACME;Lab\\;1\r\n"
	                         "LABEL:somewhere\r\nNOTE:keep me\r\nEND:VCARD\r\n");
	ASSERT_TRUE(card);
	// The card goes from version 3 text to version 4 text, so whatever the reader does not keep is
	// missing here.
	const std::string text = vcard::write(*card);
	EXPECT_NE(text.find("\r\nNOTE:keep me\r\n"), std::string::npos);
	// Searched for without line breaks around it, so the word may not appear anywhere in the
	// output.
	EXPECT_EQ(text.find("LABEL"), std::string::npos);
	// The middle name, prefix and suffix survive although VcardData's familyName and givenName
	// cover just the first two parts.
	EXPECT_NE(text.find("\r\nN:Doe;Jane;Q.;Dr.;PhD\r\n"), std::string::npos);
	// The second ORG component survives too, its semicolon still escaped; unescaped, it would read
	// as a third component.
	EXPECT_NE(text.find("\r\nORG:ACME;Lab\\;1\r\n"), std::string::npos);
}

} // namespace vcard_test
