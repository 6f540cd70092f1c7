// The emoji picker's table (counts, picture addresses in skin tones, search by the beginning of a word) and the
// reaction panel's list filtered by emoji.
#include "TestApplication.hpp"
#include "core/emoji/EmojiModel.hpp"
#include "core/emoji/EmojiProxy.hpp"

#include <QAbstractItemModelTester>

namespace {
const QString Path = QStringLiteral("image://emoji/emojiSvgs/");
QString picture(const QString &code) {
	return Path + code + ".svg";
}
} // namespace

class EmojiTest : public QObject {
	Q_OBJECT

	EmojiModel mModel;

private slots:
	void initTestCase() {
		// Qt Test runs this slot before the others. The tests share mModel, and the pictures they
		// expect depend on the prefix and suffix set here.
		mModel.setIconsPath(Path);
		mModel.setIconsType(".svg");
		// Qt's model tester reads the display role as text.
		QMetaType::registerConverter<Reaction, QString>([](const Reaction &reaction) { return reaction.mBody; });
	}

	void countsAndPictures() {
		QCOMPARE(mModel.count("Component"), 9);
		QCOMPARE(mModel.count("Flags"), 269);
		QCOMPARE(mModel.count("Nothing"), 0);
		// The second argument is the position in the category and the third a tone counted from 0:
		// tone 0 ends in 1f3fb, tone 4 in 1f3ff. Left out, it gives the plain picture.
		QCOMPARE(mModel.path("People & Body", 0, 0), picture("1f44b-1f3fb"));
		QCOMPARE(mModel.path("People & Body", 0, 4), picture("1f44b-1f3ff"));
		QCOMPARE(mModel.path("People & Body", 0), picture("1f44b"));
		// An emoji without skin tones ignores the tone asked for.
		QCOMPARE(mModel.path("Smileys & Emotion", 0, 3), picture("1f600"));
	}

	void search_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<int>("skinColor");
		QTest::addColumn<QStringList>("pictures");
		QTest::newRow("a word of two emojis, in a tone")
		    << "wave" << 2 << QStringList({picture("1f44b-1f3fd"), picture("1f30a")});
		QTest::newRow("capitals") << "UFO" << -1 << QStringList({picture("1f6f8")});
		QTest::newRow("case matters") << "Wave" << -1 << QStringList();
		QTest::newRow("nothing") << "zzzz" << -1 << QStringList();
	}
	void search() {
		QFETCH(QString, text);
		QFETCH(int, skinColor);
		QFETCH(QStringList, pictures);
		QCOMPARE(mModel.search(text, skinColor), pictures);
	}

	void everyEmojiOnceByEveryBeginning() {
		// A set drops repeats, so equal sizes show that no picture is listed twice, even when
		// several of an emoji's words match.
		const QStringList all = mModel.search("");
		QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
		int searchable = 0;
		// "Component" is left out, as its 9 entries would make the sum too large. A misspelt
		// category would count as 0 and make it too small.
		for (const QString category : {"Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink",
		                               "Travel & Places", "Activities", "Objects", "Symbols", "Flags"})
			searchable += mModel.count(category);
		QCOMPARE(all.size(), searchable);
		// Components (skin tones, hair styles) are never search results.
		QVERIFY(!all.contains(picture("1f3fb")));
		const QStringList faces = mModel.search("face");
		QVERIFY(faces.contains(picture("1f600")));
		QCOMPARE(QSet<QString>(faces.begin(), faces.end()).size(), faces.size());
	}

	void reactionsFilteredByEmoji() {
		EmojiProxy proxy;
		// Created before the first change, so that the tester follows the resets and filter
		// changes below and reports an inconsistent one as a test failure.
		new QAbstractItemModelTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		QSignalSpy reactionsChanged(&proxy, &EmojiProxy::reactionsChanged);
		QSignalSpy filterChanged(&proxy, &EmojiProxy::filterChanged);
		const QString thumb = QString::fromUtf8("👍"), heart = QString::fromUtf8("❤"), selector = QString(QChar(0xFE0F));
		auto reaction = [](const QString &body, const QString &address) {
			return Reaction::createMessageReactionVariant(body, address);
		};
		// The display limit does not cap getCount: with a limit of 1, all 4 reactions are counted
		// below and row 3 can be read.
		proxy.setMaxDisplayItems(1);
		proxy.setReactions({reaction(thumb, "sip:bob@test.local"), reaction(heart + selector, "sip:carol@test.local"),
		                    reaction(thumb + QString::fromUtf8("🏽"), "sip:dave@test.local"),
		                    reaction(heart, "sip:erin@test.local")});
		QCOMPARE(reactionsChanged.size(), 1);
		QCOMPARE(proxy.getCount(), 4);
		// Rows are positions in the filtered list: under the thumb filter, row 1 is dave, who
		// stands third in the full list.
		auto addressAt = [&](int row) { return proxy.getAt(row).value<Reaction>().mAddress; };
		QCOMPARE(addressAt(0), "sip:bob@test.local");
		QCOMPARE(addressAt(3), "sip:erin@test.local");

		proxy.setFilter(thumb);
		proxy.setFilter(thumb);
		QCOMPARE(filterChanged.size(), 1);
		// Bob's plain thumb and dave's toned one both match, because the toned body starts with
		// the bare thumb.
		QCOMPARE(proxy.getCount(), 2);
		QCOMPARE(addressAt(1), "sip:dave@test.local");
		// A body with a variation selector holds the bare emoji; a filter with one does not match a bare body.
		proxy.setFilter(heart);
		QCOMPARE(proxy.getCount(), 2);
		proxy.setFilter(heart + selector);
		QCOMPARE(proxy.getCount(), 1);
		QCOMPARE(addressAt(0), "sip:carol@test.local");

		// The filter outlives a new list: it is still the heart with its selector, so the bare
		// heart is held but not counted until the filter changes.
		proxy.setReactions({reaction(heart, "sip:bob@test.local")});
		QCOMPARE(reactionsChanged.size(), 2);
		QCOMPARE(proxy.getCount(), 0);
		proxy.setFilter("");
		QCOMPARE(proxy.getReactions().size(), 1);
		QCOMPARE(proxy.getCount(), 1);
	}
};

TESSARON_TEST_MAIN(EmojiTest)
#include "emoji_test.moc"
