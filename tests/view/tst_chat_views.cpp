// The conversation views in the whole program, over two phones through the test registrar: the program is alice,
// bob a second engine core. The history shows the messages in order with their delivery icons and a peer's markup
// as text; a reaction chosen on a bubble reaches bob, and bob's markup reaction shows as text; bob's reply quotes
// its original, whose row the quote brings back and flashes; deleting is always asked first, "For everyone" only
// for an own message, and a reply to a deleted message quotes its label as text; a long history loads older pages
// at the top; the composer sends with Enter, adds a line with Shift+Enter, sends no blank message, tells bob of
// typing once for many keys and never for a draft put in it, takes a dropped file as an attachment, and opens its file
// dialog in the documents. Pictures go to $SCREENSHOT_DIR.
#include "ChatViews.hpp"
#include "TestApplication.hpp"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>

#include "tool/Utils.hpp"

using accounts::inEngine;
using views::allNamed;
using views::child;
using views::inPopup;
using views::rowAt;
using views::shownText;

namespace {

std::string reactionOf(const std::shared_ptr<tessaron::ChatMessage> &message) {
	if (!message) return std::string();
	return inEngine([&] {
		for (const auto &reaction : message->getReactions())
			if (reaction->getFromAddress()->asStringUriOnly() == "sip:alice@test.local") return reaction->getBody();
		return std::string();
	});
}
} // namespace

class ChatViewsTest : public QObject {
	Q_OBJECT
public:
	explicit ChatViewsTest(QSharedPointer<App> app) : mScene(app) {}

private:
	views::AliceAndBob mScene;
	chat::Peers &mPeers = mScene.peers();
	std::shared_ptr<tessaron::ChatRoom> mRoom;
	QTemporaryDir mFiles;

	QQuickWindow *window() const {
		return mScene.window();
	}
	QQuickItem *make(const QByteArray &body) {
		return mScene.make(body);
	}
	ChatCore *chat() {
		return mScene.chat().get();
	}
	void click(QQuickItem *item) {
		views::click(window(), item);
	}
	std::shared_ptr<tessaron::ChatMessage> aliceSends(const std::string &text) {
		return inEngine([&] {
			auto message = mRoom->createMessageFromUtf8(text);
			message->send();
			return message;
		});
	}
	// Bob's copy of a message alice sent.
	std::shared_ptr<tessaron::ChatMessage> atBob(const std::shared_ptr<tessaron::ChatMessage> &message) {
		auto room = mPeers.bobRoom();
		return inEngine([&] { return room->findMessage(message->getMessageId()); });
	}
	QQuickItem *historyWithRows(int rows) {
		// What the engine still has to tell of the messages just sent is told before the history opens.
		accounts::settle();
		make("Rectangle { width: 1200; height: 900; color: \"white\" }");
		QQuickItem *list = make("ChatMessagesListView { width: 700; height: 800 }");
		const bool shown =
		    list && QTest::qWaitFor([&] { return list->property("count").toInt() >= rows && rowAt(list, 0); }, 5000);
		return shown ? list : nullptr;
	}
	void typeText(const QString &text) {
		for (const QChar character : text)
			QTest::keyClick(window(), character.toLatin1());
	}
	void dragTo(QEvent::Type type, QQuickItem *target, const QMimeData *data) {
		const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
		if (type == QEvent::DragEnter) {
			QDragEnterEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
			QCoreApplication::sendEvent(window(), &event);
		} else if (type == QEvent::DragMove) {
			QDragMoveEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
			QCoreApplication::sendEvent(window(), &event);
		} else {
			QDropEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
			QCoreApplication::sendEvent(window(), &event);
		}
	}

private slots:
	void initTestCase() {
		mScene.start({1200, 900});
		if (QTest::currentTestFailed()) return;
		mRoom = mPeers.aliceRoom();
		QVERIFY(mRoom);
		QVERIFY(chat());
		mScene.activateWindow();
	}
	void cleanup() {
		mScene.clearViews();
	}
	void cleanupTestCase() {
		mScene.stop();
	}

	void historyInOrderWithDeliveryAndPeerMarkupAsText() {
		aliceSends("one");
		aliceSends("two");
		aliceSends("three");
		const std::string markup =
		    "<b>bold</b> <img src=\"http://peer.invalid/x.png\"> <a href=\"file:///etc/passwd\">x</a>";
		mPeers.bobSends(markup);
		QTRY_VERIFY_WITH_TIMEOUT(chat()->getLastMessageText().contains("bold"), 10000);
		QQuickItem *list = historyWithRows(4);
		QVERIFY(list);
		QTRY_VERIFY(shownText(rowAt(list, 0)).contains("bold"));
		// Shown as the peer typed it (an invisible separator before each "<" keeps it from reading as a tag).
		const QString shown = shownText(rowAt(list, 0)).remove(QChar(0x2063));
		for (const char *part : {"<b>bold</b>", "<img src=", "<a href=\"file:///etc/passwd\">x</a>"})
			QVERIFY2(shown.contains(part), qPrintable(shown));
		QCOMPARE(shownText(rowAt(list, 1)), "three");
		QCOMPARE(shownText(rowAt(list, 2)), "two");
		QCOMPARE(shownText(rowAt(list, 3)), "one");
		// The peer's markup made no link and no picture: the rich text holds it escaped.
		const QString rich = child(rowAt(list, 0), "chatTextContent")->property("text").toString();
		QVERIFY2(!rich.contains("<img") && !rich.contains("href=\"file:"), qPrintable(rich));

		// Own messages carry the delivery icon of bob's receipts; bob's message none.
		QTRY_VERIFY_WITH_TIMEOUT(
		    child(rowAt(list, 1), "deliveryIcon")->property("imageSource").toString().endsWith("/check.svg"), 10000);
		QVERIFY(!child(rowAt(list, 0), "deliveryIcon")->isVisible());
		// Once bob reads it, the double check.
		auto room = mPeers.bobRoom();
		inEngine([&] { room->markAsRead(); });
		QTRY_VERIFY_WITH_TIMEOUT(
		    child(rowAt(list, 1), "deliveryIcon")->property("imageSource").toString().endsWith("/checks.svg"), 10000);
		// The first message of a run squares one corner; the next ones of the run do not.
		QVERIFY(child(rowAt(list, 3), "squareCorner")->isVisible());
		QVERIFY(!child(rowAt(list, 2), "squareCorner")->isVisible());
		QVERIFY(child(rowAt(list, 0), "squareCorner")->isVisible());
		views::screenshot(window(), "chat-history");
	}

	// The text's I-beam is set for the whole application while the pointer is over it, and taken back with the
	// view, also when the view goes while the pointer is still over it.
	void hoverCursorGoesWithTheView() {
		aliceSends("hover me");
		QQuickItem *list = historyWithRows(1);
		QVERIFY(list);
		QQuickItem *text = nullptr;
		QTRY_VERIFY((text = child(rowAt(list, 0), "chatTextContent")) && text->width() > 0);
		QVERIFY(!QGuiApplication::overrideCursor());
		QTest::mouseMove(window(), text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint());
		QTRY_VERIFY(QGuiApplication::overrideCursor());
		QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
		delete list;
		QTRY_VERIFY(!QGuiApplication::overrideCursor());
		QTest::mouseMove(window(), QPoint(1100, 850));
	}

	void reactionReachesBobAndHisShowsAsText() {
		auto mine = aliceSends("react to me");
		QQuickItem *list = historyWithRows(1);
		QVERIFY(list);
		QTRY_COMPARE(shownText(rowAt(list, 0)), "react to me");
		QQuickItem *message = child(rowAt(list, 0), "chatMessage");
		QMetaObject::invokeMethod(child(message, "emojiButton"), "open");
		QQuickItem *thumbsUp = nullptr;
		QTRY_VERIFY((thumbsUp = inPopup(child(message, "emojiButton"), "quickReaction1")) && thumbsUp->isVisible());
		click(thumbsUp);
		QTRY_COMPARE_WITH_TIMEOUT(reactionOf(atBob(mine)), std::string("\U0001F44D"), 10000);
		// The history renews the row of a message whose reactions changed: the bubble is read again each time.
		const auto bubble = [&] { return child(rowAt(list, 0), "chatMessage"); };
		QTRY_COMPARE(bubble()->property("ownReaction").toString(), QString::fromUtf8("\U0001F44D"));

		// Bob reacts too: the summary shows his reaction as text. Markup makes no reaction: a reaction is one emoji.
		auto bobs = atBob(mine);
		QVERIFY(!inEngine([&] { return bobs->createReaction("<b>x</b>"); }));
		inEngine([&] { bobs->createReaction("\u2764\ufe0f")->send(); });
		QStringList bodies;
		QTRY_VERIFY([&] {
			bodies.clear();
			for (auto *body : allNamed(bubble(), "reactionBody"))
				bodies << body->property("text").toString();
			return bodies.contains(QString::fromUtf8("\u2764\ufe0f"));
		}());
		QVERIFY(child(bubble(), "reactionsButton")->isVisible());
		for (auto *body : allNamed(bubble(), "reactionBody"))
			QCOMPARE(body->property("textFormat").toInt(), int(Qt::PlainText));
		views::screenshot(window(), "chat-reactions");
	}

	void replyQuotesItsOriginalAndBringsItBack() {
		auto original = aliceSends("the original");
		for (int i = 0; i < 3; ++i)
			aliceSends("filler " + std::to_string(i));
		auto room = mPeers.bobRoom();
		QTRY_VERIFY_WITH_TIMEOUT(atBob(original), 10000);
		inEngine([&] {
			auto reply = room->createReplyMessage(room->findMessage(original->getMessageId()));
			reply->addUtf8TextContent("my answer");
			reply->send();
		});
		QQuickItem *list = historyWithRows(5);
		QTRY_COMPARE(shownText(rowAt(list, 0)), "my answer");
		QQuickItem *replyRow = rowAt(list, 0);
		QQuickItem *quote = child(replyRow, "replyQuote");
		QTRY_VERIFY(quote->isVisible());
		QCOMPARE(child(quote, "replyQuoteText")->property("text").toString(), "the original");
		QCOMPARE(child(replyRow, "replyLabel")->property("text").toString(), "bob replied");

		QSignalSpy highlights(list, SIGNAL(requestHighlight(int)));
		click(quote);
		QTRY_COMPARE(list->property("currentIndex").toInt(), 4);
		QTRY_COMPARE(highlights.size(), 1);
		QCOMPARE(highlights.first().first().toInt(), 4);
		QCOMPARE(shownText(rowAt(list, 4)), "the original");
		views::screenshot(window(), "chat-reply");
	}

	// A search centres and flashes its hit, older history loaded down to it; stepping past the last hit keeps it.
	void searchFindsAndStepsThroughTheHistory() {
		aliceSends("a needle in the history");
		for (int i = 0; i < 25; ++i)
			aliceSends("hay " + std::to_string(i));
		QQuickItem *list = historyWithRows(20);
		QVERIFY(list);
		QSignalSpy highlights(list, SIGNAL(requestHighlight(int)));
		list->setProperty("filterText", "NEEDLE");
		QTRY_COMPARE_WITH_TIMEOUT(list->property("lastIndexFoundWithFilter").toInt(), 25, 5000);
		QCOMPARE(list->property("currentIndex").toInt(), 25);
		QTRY_COMPARE(highlights.size(), 1);
		QTRY_VERIFY(shownText(rowAt(list, 25)).contains("needle"));
		// The hit is in bold in the text the bubble shows.
		QTRY_VERIFY(child(rowAt(list, 25), "chatTextContent")->property("text").toString().contains("font-weight"));
		// No newer hit: the last one comes back.
		QMetaObject::invokeMethod(list, "findIndexWithFilter", Q_ARG(bool, true));
		QTRY_COMPARE(highlights.size(), 2);
		QCOMPARE(highlights.last().first().toInt(), 25);
		QCOMPARE(list->property("lastIndexFoundWithFilter").toInt(), 25);
	}

	// Deleting asks first; only an own message bob may still drop offers "For everyone".
	void deletionIsAskedFirst() {
		mPeers.bobSends("from bob");
		QTRY_COMPARE_WITH_TIMEOUT(chat()->getLastMessageText(), "from bob", 10000);
		aliceSends("from alice");
		QQuickItem *list = historyWithRows(2);
		QTRY_COMPARE(shownText(rowAt(list, 0)), "from alice");
		QTRY_COMPARE(shownText(rowAt(list, 1)), "from bob");
		// Only a message sent may be dropped for everyone: alice's, once it left, which the row may show coming.
		auto *own = child(rowAt(list, 0), "chatMessage")->property("chatMessage").value<QObject *>();
		QTRY_VERIFY_WITH_TIMEOUT(own->property("core").value<QObject *>()->property("isRetractable").toBool(), 10000);
		QObject *dialog = list->findChild<QObject *>("messageDeletionDialog");
		QVERIFY(dialog);
		for (int row : {0, 1}) {
			QMetaObject::invokeMethod(child(rowAt(list, row), "chatMessage"), "messageDeletionRequested");
			QTRY_VERIFY(dialog->property("opened").toBool());
			QCOMPARE(dialog->property("retractable").toBool(), row == 0);
			QVERIFY(list->findChild<QObject *>("deleteForEveryoneButton")->property("visible").toBool() == (row == 0));
			click(list->findChild<QQuickItem *>("deleteCancelButton"));
			QTRY_VERIFY(!dialog->property("opened").toBool());
		}
		QCOMPARE(shownText(rowAt(list, 1)), "from bob");
		QMetaObject::invokeMethod(child(rowAt(list, 1), "chatMessage"), "messageDeletionRequested");
		QTRY_VERIFY(dialog->property("opened").toBool());
		click(list->findChild<QQuickItem *>("deleteForMeButton"));
		QTRY_VERIFY(shownText(rowAt(list, 1)) != "from bob");
	}

	// Retracted, an own message shows the deleted label in place of its text, and its menu no longer edits,
	// replies, copies or forwards; a reply to it quotes the label as text.
	void retractedMessageKeepsNoEdit() {
		auto taken = aliceSends("to be taken back");
		QQuickItem *list = historyWithRows(1);
		QVERIFY(list);
		QTRY_COMPARE(shownText(rowAt(list, 0)), "to be taken back");
		const auto bubble = [&] { return child(rowAt(list, 0), "chatMessage"); };
		auto *core = bubble()->property("chatMessage").value<QObject *>()->property("core").value<QObject *>();
		// Editable once bob's phone took it, which the row may show coming.
		QTRY_VERIFY_WITH_TIMEOUT(core->property("isEditable").toBool(), 10000);
		QMetaObject::invokeMethod(child(bubble(), "optionsMenu"), "open");
		QTRY_VERIFY(inPopup(child(bubble(), "optionsMenu"), "editEntry")->isVisible());
		QMetaObject::invokeMethod(child(bubble(), "optionsMenu"), "close");
		QMetaObject::invokeMethod(core, "lRetract");
		QTRY_VERIFY_WITH_TIMEOUT(bubble()
		                             ->property("chatMessage")
		                             .value<QObject *>()
		                             ->property("core")
		                             .value<QObject *>()
		                             ->property("isRetracted")
		                             .toBool(),
		                         10000);
		QTRY_VERIFY(child(bubble(), "retractedText")->isVisible());
		QVERIFY(!child(bubble(), "chatBubbleContent")->isVisible());
		QVERIFY(!child(bubble(), "retractedText")->property("text").toString().contains("<"));
		QMetaObject::invokeMethod(child(bubble(), "optionsMenu"), "open");
		QQuickItem *reception = nullptr;
		QTRY_VERIFY((reception = inPopup(child(bubble(), "optionsMenu"), "receptionInfoEntry")) &&
		            reception->isVisible());
		for (const char *entry : {"editEntry", "replyEntry", "copyEntry", "forwardEntry"})
			QVERIFY2(!inPopup(child(bubble(), "optionsMenu"), entry)->isVisible(), entry);
		QMetaObject::invokeMethod(child(bubble(), "optionsMenu"), "close");

		auto room = mPeers.bobRoom();
		QTRY_VERIFY_WITH_TIMEOUT(atBob(taken), 10000);
		inEngine([&] {
			auto reply = room->createReplyMessage(room->findMessage(taken->getMessageId()));
			reply->addUtf8TextContent("about that");
			reply->send();
		});
		QTRY_COMPARE_WITH_TIMEOUT(chat()->getLastMessageText(), "about that", 10000);
		QQuickItem *replies = historyWithRows(2);
		QVERIFY(replies);
		QTRY_COMPARE(shownText(rowAt(replies, 0)), "about that");
		QCOMPARE(child(child(rowAt(replies, 0), "replyQuote"), "replyQuoteText")->property("text").toString(),
		         "You have deleted this message");
	}

	void longHistoryLoadsOlderPagesAtTheTop() {
		for (int i = 0; i < 45; ++i)
			aliceSends("page " + std::to_string(i));
		QQuickItem *list = historyWithRows(20);
		QTRY_COMPARE(shownText(rowAt(list, 0)), "page 44");
		QCOMPARE(list->property("count").toInt(), 20);
		// The newest row is in view: no scroll-down button.
		QTRY_VERIFY(list->property("lastItemVisible").toBool());
		QVERIFY(!child(list, "scrollDownButton")->isVisible());
		// Each visit to the top loads 20 older entries (the last page holds what is left). The rows of a page are laid
		// out over the next frames, and the view's top (its originY) moves up as they are: like a user, the test
		// scrolls up again until the next page comes.
		const auto scrolledUp = [list] {
			list->setProperty("contentY", list->property("originY"));
			return false;
		};
		for (int loaded : {20, 40}) {
			QTRY_VERIFY(list->property("count").toInt() > loaded || scrolledUp());
			QCOMPARE(list->property("count").toInt() <= loaded + 20, true);
			// The oldest row of the first page has its older neighbour now: it no longer starts a run.
			if (loaded == 20) QTRY_VERIFY(rowAt(list, 19) && !child(rowAt(list, 19), "squareCorner")->isVisible());
		}
		QTRY_VERIFY(!list->property("lastItemVisible").toBool());
		QTRY_VERIFY(child(list, "scrollDownButton")->isVisible());
		click(child(list, "scrollDownButton"));
		QTRY_VERIFY(list->property("lastItemVisible").toBool());
	}

	void conversationListShowsPeerTextAsTextAndSelects() {
		mPeers.bobSends("<i>hi</i> <img src=\"http://peer.invalid/y.png\">");
		QTRY_VERIFY_WITH_TIMEOUT(chat()->getLastMessageText().contains("<i>hi</i>"), 10000);
		QTRY_VERIFY(chat()->getUnreadMessagesCount() > 0);
		QQuickItem *list = make("ChatListView { width: 500; height: 400 }");
		QVERIFY(list);
		QQuickItem *row = nullptr;
		QTRY_VERIFY((row = rowAt(list, 0)) && child(row, "chatTitle")->property("text").toString() == "bob");
		QQuickItem *preview = child(row, "lastMessageText");
		QTRY_COMPARE(preview->property("text").toString(), "<i>hi</i> <img src=\"http://peer.invalid/y.png\">");
		QCOMPARE(preview->property("textFormat").toInt(), int(Qt::PlainText));
		QVERIFY(child(row, "unreadBadge")->isVisible());

		// Asked for, the conversation becomes current.
		list->setProperty("chatToSelect", QVariant::fromValue(mScene.chatGui()));
		QTRY_COMPARE(list->property("currentIndex").toInt(), 0);
		QVERIFY(list->property("currentChatGui").value<QObject *>());
		QVERIFY(!list->property("chatToSelect").value<QObject *>());
		views::screenshot(window(), "chat-list");
		// Marking all read reaches the conversation.
		QMetaObject::invokeMethod(list, "markAllAsRead");
		QTRY_COMPARE_WITH_TIMEOUT(chat()->getUnreadMessagesCount(), 0, 5000);
		QTRY_VERIFY(!child(rowAt(list, 0), "unreadBadge")->isVisible());
	}

	void emojiPickerSearchesAndInserts() {
		QQuickItem *picker =
		    make("EmojiPicker { width: 393; height: 291\n"
		         " property var chosen: []; onEmojiClicked: emoji => chosen = chosen.concat([emoji]) }");
		QVERIFY(picker);
		// The category icons are pictures of the program's own, the current one highlighted.
		QQuickItem *smileys = child(picker, "emojiCategoryIcon0");
		QCOMPARE(smileys->property("source").toUrl(), QUrl("image://emoji/icons/emoji-smiley-blue.svg"));
		QVERIFY(QFile::exists(":/data/emoji/icons/emoji-smiley-blue.svg"));
		QQuickItem *field = child(picker, "emojiSearchField");
		QMetaObject::invokeMethod(picker, "openSearch");
		field->setProperty("text", "face");
		const QStringList faces = picker->property("searchModel").toStringList();
		QVERIFY(faces.size() > 10);
		QVERIFY(faces.contains("image://emoji/emojiSvgs/1f600.svg"));
		// Keywords are in lower case: the search is case-sensitive.
		field->setProperty("text", "Face");
		QCOMPARE(picker->property("searchModel").toStringList(), QStringList());
		field->setProperty("text", "grinning face");
		QQuickItem *cell = nullptr;
		QTRY_VERIFY((cell = child(picker, "emojiCell")) && cell->isVisible());
		click(cell);
		QTRY_COMPARE(picker->property("chosen").toStringList().size(), 1);
		QCOMPARE(picker->property("chosen").toStringList().first(), QString::fromUtf8("\U0001F600"));
	}

	void composerKeys() {
		// Typing is told again once the interval has passed: this test's keys, which a busy machine may take longer
		// than the usual interval to type, all fall in one.
		// The handler empties the text once sent, as the conversation view does.
		QQuickItem *composer = make("ChatDroppableTextArea { y: 600; width: 800; composeInterval: 3600000\n"
		                            " property var sent: []\n"
		                            " onSendMessage: { sent = sent.concat([text]); text = \"\" } }");
		QVERIFY(composer);
		QQuickItem *area = child(composer, "sendingTextArea");
		QTRY_VERIFY(area && area->isVisible());
		QVERIFY(!child(composer, "sendMessageButton")->isVisible());
		QSignalSpy composing(chat(), &ChatCore::lCompose);
		// A draft put in the composer is not typing.
		composer->setProperty("text", "a draft");
		QCOMPARE(area->property("text").toString(), "a draft");
		composer->setProperty("text", "");
		QCOMPARE(composing.size(), 0);
		area->forceActiveFocus();
		typeText("hello");
		QTRY_VERIFY(child(composer, "sendMessageButton")->isVisible());
		QTest::keyClick(window(), Qt::Key_Return, Qt::ShiftModifier);
		typeText("world");
		QCOMPARE(composer->property("text").toString(), "hello\nworld");
		const qreal oneLine = composer->height();
		QTest::keyClick(window(), Qt::Key_Return, Qt::ShiftModifier);
		typeText("again");
		QTRY_VERIFY(composer->height() > oneLine);
		// Typing is told once for all these keys.
		QCOMPARE(composing.size(), 1);
		QTest::keyClick(window(), Qt::Key_Return);
		QCOMPARE(composer->property("sent").toStringList(), QStringList({"hello\nworld\nagain"}));
		QCOMPARE(area->property("text").toString(), "");
		// Blanks alone are no message: nothing sent, the area emptied.
		typeText("   ");
		QTest::keyClick(window(), Qt::Key_Enter);
		QCOMPARE(composer->property("sent").toStringList().size(), 1);
		QCOMPARE(area->property("text").toString(), "");
		QTRY_VERIFY(composer->height() < oneLine + 1);
	}

	// The attach button's dialog starts in the user's documents (home without them), not in the folder the program
	// was started from.
	void theAttachDialogStartsInTheDocuments() {
		const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
		const bool made = !QFileInfo::exists(documents);
		const auto startFolder = [&] {
			QQuickItem *composer = make("ChatDroppableTextArea { y: 600; width: 800 }");
			QObject *dialog = composer ? composer->findChild<QObject *>("attachDialog") : nullptr;
			return dialog ? dialog->property("currentFolder").toUrl() : QUrl();
		};
		if (made) QCOMPARE(startFolder(), QUrl::fromLocalFile(QDir::homePath()));
		QVERIFY(QDir().mkpath(documents));
		QCOMPARE(startFolder(), QUrl::fromLocalFile(documents));
		QVERIFY(QDir(documents) != QDir::current() && QDir::home() != QDir::current());
		if (made) QVERIFY(QDir().rmdir(documents));
	}

	void droppedFileBecomesAttachment() {
		const QString path = mFiles.filePath("notes #1 100%.txt");
		QFile file(path);
		QVERIFY(file.open(QIODevice::WriteOnly));
		file.write("some notes");
		file.close();
		QQuickItem *holder = make("Item { y: 600; width: 800; height: 120\n"
		                          " property alias files: files\n"
		                          " ChatMessageContentProxy { id: files; filterType: ChatMessageContentProxy.File }\n"
		                          " ChatDroppableTextArea { objectName: \"composer\"; width: 800\n"
		                          "  selectedFilesCount: files.count; onDropped: paths => files.addFiles(paths) } }");
		QVERIFY(holder);
		QQuickItem *composer = child(holder, "composer");
		QTRY_VERIFY(composer->width() > 0);
		QMimeData data;
		data.setUrls({QUrl::fromLocalFile(path), QUrl("https://example.org/page")});
		dragTo(QEvent::DragEnter, composer, &data);
		dragTo(QEvent::DragMove, composer, &data);
		QTRY_VERIFY(child(composer, "dropOverlay")->isVisible());
		views::screenshot(window(), "chat-composer-drop");
		dragTo(QEvent::Drop, composer, &data);
		QTRY_VERIFY(!child(composer, "dropOverlay")->isVisible());
		// The file, found under its real name, is attached; the web page is not.
		QObject *files = holder->property("files").value<QObject *>();
		QTRY_COMPARE(files->property("count").toInt(), 1);
		QTRY_VERIFY(child(composer, "sendMessageButton")->isVisible());
	}
};

TEST_MAIN {
	return runInProgram<ChatViewsTest>(argc, argv, views::chatProgramConfig().constData());
}

#include "tst_chat_views.moc"
