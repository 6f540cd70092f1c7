// The link and mention grammars: how a text is split into matched and plain pieces by the IRI, URI and mention
// expressions.
#include "TestApplication.hpp"
#include "tool/UriTools.hpp"

namespace {
// "+" before a matched piece, "-" before a plain one, pieces separated by "|".
QString describe(const UriTools::Pieces &pieces) {
	// An empty list of pieces would give an empty string, while a single empty plain piece gives
	// "-". The markers and separators are not escaped, so "+", "-" and "|" inside a sample text
	// would make its description ambiguous.
	QStringList described;
	for (const auto &[matched, piece] : pieces)
		described << (matched ? "+" : "-") + piece;
	return described.join('|');
}
} // namespace

// Each row of split_data() names a grammar, a text and the expected description; split() runs once
// per row, while longText() checks the IRI grammar on a repeated text.
class UriToolsTest : public QObject {
	Q_OBJECT
private slots:
	void split_data() {
		QTest::addColumn<QString>("grammar");
		QTest::addColumn<QString>("text");
		QTest::addColumn<QString>("pieces");
		// An empty text still gives one plain, empty piece, not an empty list.
		QTest::newRow("empty") << "iri"
		                       << ""
		                       << "-";
		QTest::newRow("no link") << "iri"
		                         << "hello there"
		                         << "-hello there";
		QTest::newRow("web prefix, query, fragment and comma") << "iri"
		                                                       << "see www.host/a?x=1#f, bye"
		                                                       << "-see |+www.host/a?x=1#f,|- bye";
		QTest::newRow("closing parenthesis belongs to the link") << "iri"
		                                                         << "(http://host/page)"
		                                                         << "-(|+http://host/page)";
		QTest::newRow("link, word, link") << "iri"
		                                  << "sip:alice@host or HTTP://HOST"
		                                  << "+sip:alice@host|- or |+HTTP://HOST";
		// One letter is enough for a scheme, so "a:b" matches, and the word before it stays plain.
		QTest::newRow("one-letter scheme") << "iri"
		                                   << "ratio a:b"
		                                   << "-ratio |+a:b";
		QTest::newRow("a time is no link") << "iri"
		                                   << "at 10:30"
		                                   << "-at 10:30";
		QTest::newRow("nothing after the colon") << "iri"
		                                         << "word: next"
		                                         << "-word: next";
		QTest::newRow("an IP literal never decides") << "iri"
		                                             << "http://[::1]/x"
		                                             << "+http://|-[::1]/x";
		QTest::newRow("IRI keeps symbols") << "iri"
		                                   << "go to http://host/a→b now"
		                                   << "-go to |+http://host/a→b|- now";
		// Same text as the row above: here the link ends before the arrow, and everything from the
		// arrow on is one plain piece.
		QTest::newRow("URI stops at symbols") << "uri"
		                                      << "go to http://host/a→b now"
		                                      << "-go to |+http://host/a|-→b now";
		QTest::newRow("mention") << "mention"
		                         << "@bob hi"
		                         << "+@bob|- hi";
		QTest::newRow("mention with a dash") << "mention"
		                                     << "@john-doe"
		                                     << "+@john-doe";
		// A mention may start in the middle of a word, and the final dot stays in it.
		QTest::newRow("mention in an address, final dot") << "mention"
		                                                  << "bob@host."
		                                                  << "-bob|+@host.";
		QTest::newRow("mention before markup") << "mention"
		                                       << "@bob<br>x"
		                                       << "+@bob|-<br>x";
		QTest::newRow("double at") << "mention"
		                           << "@@x"
		                           << "-@|+@x";
		QTest::newRow("at and space") << "mention"
		                              << "@ x"
		                              << "-@ x";
		QTest::newRow("no unicode in mentions") << "mention"
		                                        << "@zoë"
		                                        << "+@zo|-ë";
	}
	void split() {
		QFETCH(QString, grammar);
		QFETCH(QString, text);
		QFETCH(QString, pieces);
		// Any grammar name other than "iri" and "uri" falls through to the mention parser, so a
		// misspelt name in a row would not be reported as such.
		const UriTools::Pieces split = grammar == "iri"   ? UriTools::parseIri(text)
		                               : grammar == "uri" ? UriTools::parseUri(text)
		                                                  : UriTools::parseMention(text);
		QCOMPARE(describe(split), pieces);
		// Joined in order, the pieces must give the text back: none of it lost, repeated or moved.
		QString joined;
		for (const auto &piece : split)
			joined += piece.second;
		QCOMPARE(joined, text);
	}

	// A long text of links, near-links and mentions: every link found, each once.
	void longText() {
		QString text;
		// arg() replaces every %1 of the pattern, so each round has its own host, query and
		// mention.
		for (int i = 0; i < 200; ++i)
			text += QString("http://host%1.org/a/b/c?x=%1&y=(z)#frag word 10:30 @user%1 ").arg(i);
		const auto pieces = UriTools::parseIri(text);
		// A match on "10:30" or "@user0" would raise the count above 200, and two links merged
		// into one would lower it.
		QCOMPARE(std::count_if(pieces.cbegin(), pieces.cend(), [](const auto &piece) { return piece.first; }), 200);
		// The text begins with a link, so no empty plain piece may come before it. The balanced
		// parentheses and the fragment belong to the link.
		QCOMPARE(pieces.at(0).second, "http://host0.org/a/b/c?x=0&y=(z)#frag");
	}
};

TESSARON_TEST_MAIN(UriToolsTest)
#include "uri_tools_test.moc"
