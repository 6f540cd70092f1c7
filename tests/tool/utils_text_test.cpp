// Names, addresses, emoji and small text rules of Utils.
#include "TestApplication.hpp"
#include "tool/Utils.hpp"

// Tables drive the cases for initials and for the last occurrence, where one rule meets many
// inputs; the other slots check their examples directly. Nothing here touches files, and no slot
// relies on what another one did.
class UtilsTextTest : public QObject {
	Q_OBJECT
private slots:
	void initials_data() {
		QTest::addColumn<QString>("name");
		// The number of letters asked for is an upper bound: `owl` gives one letter when two are
		// asked, and four asked still give two.
		QTest::addColumn<int>("letters");
		QTest::addColumn<QString>("initials");
		QTest::newRow("two words") << "blue sky fox" << 2 << "BS";
		QTest::newRow("dotted") << "north.wind" << 2 << "NW";
		QTest::newRow("one letter asked") << "blue sky" << 1 << "B";
		QTest::newRow("one word") << "owl" << 2 << "O";
		QTest::newRow("never more than two") << "a b c d" << 4 << "AB";
		// The blank and the dot in front would make empty words, which must be skipped rather than
		// use up one of the two letters.
		QTest::newRow("leading blank and dot") << " .blue sky" << 2 << "BS";
		// This emoji takes two UTF-16 units and must be kept whole, as half of it would not be a
		// valid character. It also stands alone: no letter of `happy` follows it.
		QTest::newRow("emoji first") << QString::fromUtf8("\U0001F600 happy") << 2 << QString::fromUtf8("\U0001F600");
		QTest::newRow("empty") << "" << 2 << "";
	}
	void initials() {
		QFETCH(QString, name);
		QFETCH(int, letters);
		QFETCH(QString, initials);
		QCOMPARE(Utils::getInitials(name, letters), initials);
	}

	void namesAndAddresses() {
		// The first space divides the name: the given name is what precedes it, the family name
		// all that follows. A leading space therefore leaves the given name empty.
		QCOMPARE(Utils::getGivenNameFromFullName("Ada Lovelace King"), QString("Ada"));
		QCOMPARE(Utils::getFamilyNameFromFullName("Ada Lovelace King"), QString("Lovelace King"));
		QCOMPARE(Utils::getFamilyNameFromFullName("Ada"), QString());
		QCOMPARE(Utils::getGivenNameFromFullName(" Ada"), QString());
		QCOMPARE(Utils::getGivenNameFromFullName(""), QString());

		QCOMPARE(Utils::getUsername("sip:alice@example.org"), QString("alice"));
		QCOMPARE(Utils::getUsername("sips:alice@example.org"), QString("sips:alice"));
		QCOMPARE(Utils::getUsername("bob"), QString("bob"));

		QVERIFY(Utils::isUsername("<sip:alice_1>"));
		// The scheme is optional for a plain name, but the angle brackets are accepted only around
		// one that has it, so `<alice>` is refused. A host part is refused too.
		QVERIFY(Utils::isUsername("sips:bob.smith+work"));
		QVERIFY(!Utils::isUsername("alice@example.org"));
		QVERIFY(!Utils::isUsername(""));
		QVERIFY(!Utils::isUsername("<alice>"));

		const QVariantList addresses{QVariantMap{{"address", "sip:bob@a.org"}},
		                             QVariantMap{{"address", "sip:Bobby@b.org"}}};
		QCOMPARE(Utils::getAddressToDisplay(addresses, "Bob", "default"), QString("sip:Bobby@b.org"));
		QCOMPARE(Utils::getAddressToDisplay(addresses, "carol", "default"), QString("default"));
		QCOMPARE(Utils::getAddressToDisplay({}, "", "default"), QString("default"));
	}

	void boldTextPart() {
		QCOMPARE(Utils::boldTextPart("Alice", "li"), QString("A<b>li</b>ce"));
		// The part is found whatever its case, but the bold text shows the letters searched for,
		// so `Al` turns into `AL`.
		QCOMPARE(Utils::boldTextPart("Alice", "AL"), QString("<b>AL</b>ice"));
		QCOMPARE(Utils::boldTextPart("Alice", ""), QString("Alice"));
		QCOMPARE(Utils::boldTextPart("Alice", "x"), QString("Alice"));
		// A name from a peer cannot bring markup of its own.
		QCOMPARE(Utils::boldTextPart("<img src=x>Al & co", "al"), QString("&lt;img src=x&gt;<b>al</b> &amp; co"));
		// Escaping must not depend on a match: with an empty or absent part the whole text is
		// still escaped.
		QCOMPARE(Utils::boldTextPart("<i>Al</i>", ""), QString("&lt;i&gt;Al&lt;/i&gt;"));
		QCOMPARE(Utils::boldTextPart("<i>Al</i>", "x"), QString("&lt;i&gt;Al&lt;/i&gt;"));
	}

	void emojiAndValidators() {
		QVERIFY(Utils::codepointIsEmoji(0x1F600));
		QVERIFY(Utils::codepointIsEmoji(0x2764));
		// The variation selector and the zero-width joiner only modify or join other characters,
		// so they do not count as emoji themselves. That is why the heart followed by U+FE0F is
		// refused below.
		QVERIFY(!Utils::codepointIsEmoji(0xFE0F));
		QVERIFY(!Utils::codepointIsEmoji(0x200D));
		QVERIFY(Utils::isOnlyEmojis(QString::fromUtf8("\U0001F600 \U0001F44D\n")));
		// Blanks are skipped, so a text made only of them passes, while the empty string does not.
		QVERIFY(Utils::isOnlyEmojis("   "));
		QVERIFY(!Utils::isOnlyEmojis(""));
		QVERIFY(!Utils::isOnlyEmojis("a"));
		QVERIFY(!Utils::isOnlyEmojis(QString::fromUtf8("\u2764\uFE0F")));

		QVERIFY(Utils::isEmptyMessage(" \n\t"));
		QVERIFY(!Utils::isEmptyMessage(" a "));
		Utils utils;
		QVERIFY(utils.isInteger("42"));
		QVERIFY(!utils.isInteger("4 2"));
		QVERIFY(!utils.isInteger(""));
		QVERIFY(!utils.isInteger("-1"));
		// These are the Arabic-Indic digits for 42. QChar::isDigit would accept them, so a check
		// built on it would fail here.
		QVERIFY(!utils.isInteger(QString::fromUtf8("\u0664\u0662")));
		QVERIFY(Utils::stringMatchFormat("call 0612", QRegularExpression("\\d{4}")));
		// The pattern does not compile, and that has to read as no match. The line above shows
		// that a match anywhere in the text is enough.
		QVERIFY(!Utils::stringMatchFormat("call", QRegularExpression("(")));
		QCOMPARE(Utils::append({1, 2}, {3}), (QList<QVariant>{1, 2, 3}));
	}

	void securityLetters() {
		const QStringList codes = Utils::generateSecurityLettersArray(4, 2, "K7");
		QCOMPARE(codes.size(), 4);
		QCOMPARE(codes.at(2), QString("K7"));
		// The set drops duplicates, so a size of 4 proves that the codes all differ and that `K7`
		// appears only once among the choices.
		QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 4);
		for (const auto &code : codes)
			QCOMPARE(code.size(), 2);
	}

	// The position of the last occurrence, or -1 for none.
	void lastOccurrence_data() {
		QTest::addColumn<QByteArray>("text");
		QTest::addColumn<QByteArray>("part");
		QTest::addColumn<int>("position");
		QTest::newRow("last of two") << QByteArray("a.b.c") << QByteArray(".") << 3;
		QTest::newRow("at the start") << QByteArray("abc") << QByteArray("ab") << 0;
		QTest::newRow("the whole text") << QByteArray("abc") << QByteArray("abc") << 0;
		// The search runs from the end, so a part longer than the text must be caught before it
		// looks in front of the first byte.
		QTest::newRow("longer than the text") << QByteArray("ab") << QByteArray("abc") << -1;
		QTest::newRow("absent") << QByteArray("abc") << QByteArray("d") << -1;
		// An empty part matches at the very end, on the terminating null, so the position equals
		// the length, 3.
		QTest::newRow("empty part") << QByteArray("abc") << QByteArray("") << 3;
	}
	void lastOccurrence() {
		QFETCH(QByteArray, text);
		QFETCH(QByteArray, part);
		QFETCH(int, position);
		const char *found = Utils::rstrstr(text.constData(), part.constData());
		// The result points into `text`, so the distance from its start is the position. Null has
		// to be tested first, as it has no distance to measure.
		QCOMPARE(found ? int(found - text.constData()) : -1, position);
	}
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it for the slots to be found.
TESSARON_TEST_MAIN(UtilsTextTest)
#include "utils_text_test.moc"
