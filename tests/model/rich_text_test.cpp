// Message text as rich text: escaping of everything that comes from outside, line breaks, which links become
// anchors, mentions of a conversation's participants, and the search term in bold, never inside markup.
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "model/tool/ToolModel.hpp"

#include <tessaron/address.hh>
#include <tessaron/factory.hh>

namespace {
// Registering is off, so nothing has to answer at the loopback proxy address.
const QString Account = "[sip]\ndefault_proxy=0\n[proxy_0]\nreg_identity=sip:alice@example.org\n"
                        "reg_proxy=<sip:127.0.0.1:5999>\nreg_sendregister=0\n";

// Both arguments go in as they are, so the caller passes them already escaped.
QString anchor(const QString &target, const QString &text) {
	return QString("<a style=\"color:#4aa8ff;\" href=\"%1\">%2</a>").arg(target, text);
}

// An escaped "<" is expected with U+2063, an invisible character, in front; a plain "&lt;" would
// not compare equal. ">" gets no such mark.
const QString Lt = QChar(0x2063) + QString("&lt;");

std::shared_ptr<tessaron::ChatRoom> conversationWith(const char *peer) {
	return ToolModel::createChatForAddress(tessaron::Factory::get()->createAddress(peer));
}
} // namespace

class RichTextTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		startSettingsEngine(testFile("silence.wav"), Account);
	}

	// An empty "bold" means no search. A link at the end of the text or before a line break is
	// expected with one space after it; a link already followed by a space gains none.
	void richText_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<QString>("bold");
		QTest::addColumn<QVariantMap>("options");
		QTest::addColumn<QString>("rich");
		const QVariantMap none;
		QTest::newRow("web link") << "see www.host/a bye"
		                          << "" << none << "see " + anchor("http://www.host/a", "www.host/a") + " bye";
		QTest::newRow("link at the end") << "http://x.org"
		                                 << "" << none << anchor("http://x.org", "http://x.org") + " ";
		QTest::newRow("link and line break") << "sip:alice@host\nnext"
		                                     << "" << none << anchor("sip:alice@host", "sip:alice@host") + " <br>next";
		QTest::newRow("web prefix in capitals") << "WWW.HOST/a"
		                                        << "" << none << anchor("http://WWW.HOST/a", "WWW.HOST/a") + " ";
		// "&" is escaped once in the target and once in the text, never twice to "&amp;amp;".
		QTest::newRow("query in the target")
		    << "http://h/?a=1&b=2"
		    << "" << none << anchor("http://h/?a=1&amp;b=2", "http://h/?a=1&amp;b=2") + " ";
		QTest::newRow("markup and quotes escaped")
		    << "<script>alert('x')</script> & \"q\""
		    << "" << none << Lt + "script&gt;alert('x')" + Lt + "/script&gt; &amp; &quot;q&quot;";
		QTest::newRow("other schemes stay text")
		    << "a:b file:///etc/passwd orvane-config:fetch javascript:alert(1) mailto:a@b.org tel:+3312"
		    << "" << none
		    << "a:b file:///etc/passwd orvane-config:fetch javascript:alert(1) " +
		           anchor("mailto:a@b.org", "mailto:a@b.org") + " " + anchor("tel:+3312", "tel:+3312") + " ";
		QTest::newRow("no link, still escaped")
		    << "<b>x</b> www.a.org\ny"
		    << "" << QVariantMap{{"noLink", true}} << Lt + "b&gt;x" + Lt + "/b&gt; www.a.org<br>y";
		// The match ignores case, and the bold part takes the spelling of the search term: "World"
		// comes out as "world".
		QTest::newRow("bold") << "Hello World"
		                      << "world" << none << "Hello <b>world</b>";
		// The search goes on behind a match: "aa" takes the first two letters, and the one left is
		// too short.
		QTest::newRow("bold without overlap") << "aaa"
		                                      << "aa" << none << "<b>aa</b>a";
		// "color" also stands in the style attribute and in the target; bold there would break the
		// tag.
		QTest::newRow("bold in link text, not in attributes")
		    << "see http://color.org"
		    << "color" << none << "see " + anchor("http://color.org", "http://<b>color</b>.org") + " ";
		QTest::newRow("bold never cuts an entity") << "lamp & stamp"
		                                           << "amp" << none << "l<b>amp</b> &amp; st<b>amp</b>";
		// The term is escaped like the text, mark included, or it would not be found.
		QTest::newRow("bold term escaped") << "a<b"
		                                   << "<" << none << "a<b>" + Lt + "</b>b";
	}
	void richText() {
		QFETCH(QString, text);
		QFETCH(QString, bold);
		QFETCH(QVariantMap, options);
		QFETCH(QString, rich);
		// Without a room argument no mention can arise in these rows.
		QCOMPARE(inEngine([&] { return ToolModel::encodeTextToQmlRichFormat(text, bold, options); }), rich);
	}

	void mentions() {
		inEngine([] {
			auto bobby = CoreModel::getInstance()->getCore()->createFriend();
			// Neither this name nor the display name below equals the user name "bob", so the
			// expected "@bob" shows that neither replaces what was written.
			bobby->setName("Bob");
			bobby->setAddress(tessaron::Factory::get()->createAddress("\"Bobby B\" <sip:bob@other.org>"));
			ToolModel::getAppFriendList()->addFriend(bobby);
			auto withBob = conversationWith("sip:bob@other.org");
			auto withCarol = conversationWith("sip:carol@other.org");
			QVERIFY(withBob && withCarol);
			// The engine keeps a contact's addresses without display name: the mention stays as written.
			const QString bob = anchor("mention:sip:bob@other.org", "@bob");
			const auto rich = [&](const QString &text, const auto &room, const QString &bold = QString()) {
				return ToolModel::encodeTextToQmlRichFormat(text, bold, {}, room);
			};
			QCOMPARE(rich("hi @bob, see you", withBob), "hi " + bob + ", see you");
			// Three near misses: wrong case, a dot directly behind the name, and somebody outside
			// the conversation.
			QCOMPARE(rich("@Bob @bob. @carol", withBob), "@Bob @bob. @carol");
			QCOMPARE(rich("@bob", nullptr), "@bob");
			// Carol is no contact, so being the conversation's peer is enough. A mention gains no
			// space, unlike a link.
			QCOMPARE(rich("@carol!", withCarol), anchor("mention:sip:carol@other.org", "@carol") + "!");
			// An address in a link offers no mention.
			QCOMPARE(rich("sip:alice@bob", withBob), anchor("sip:alice@bob", "sip:alice@bob") + " ");
			QCOMPARE(rich("@bob <3", withBob, "bob"),
			         anchor("mention:sip:bob@other.org", "@<b>bob</b>") + " " + Lt + "3");
		});
	}
};

TESSARON_TEST_MAIN(RichTextTest)
#include "rich_text_test.moc"
