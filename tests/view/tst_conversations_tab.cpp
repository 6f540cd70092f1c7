// The conversations tab in the whole program, over two phones through the test registrar: the program is alice, bob a
// second engine core. Bob's message shows on the tab's badge; the tab opens on no conversation, and bob's is read (bob
// sees it displayed) only once the user opens it, its header offering a video call only while video is on; alice sends,
// replies and edits from the composer (an edit chosen in the message's menu gives it the keyboard), where blank replies
// and edits send nothing and an edited message shows "Edited" beside its time; the newest message's menu opens inside
// the window; the information panel mutes and sets ephemeral messages (applied on Back); a file chosen for one
// conversation stays with it, also while it is being prepared when another one opens, and without a file server neither
// it nor the text typed with it is lost; a search is forgotten with the tab; a save of the account leaves the open
// conversation open, another default account closes it, and either way a click on its row opens it; a click on a
// message notification brings the tab forward on its conversation; the new group form checks its fields and names the
// chosen participants, and a group creation cancelled before its conversation is known deletes that conversation
// whatever request followed. Pictures go to $SCREENSHOT_DIR.
#include "ChatViews.hpp"
#include "TestApplication.hpp"

#include <QJSValue>
#include <QSemaphore>

#include "core/account/AccountCore.hpp"
#include "core/account/AccountList.hpp"
#include "core/chat/message/ChatMessageCore.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/utils/AppUtils.hpp"
#include "core/variant/VariantObject.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"

using accounts::inEngine;
using views::allNamed;
using views::child;

namespace {
std::string textOf(const std::shared_ptr<tessaron::ChatMessage> &message) {
	return message ? inEngine([&] { return message->getUtf8Text(); }) : std::string();
}
} // namespace

class ConversationsTabTest : public QObject {
	Q_OBJECT
public:
	explicit ConversationsTabTest(QSharedPointer<App> app) : mApp(app), mScene(app) {}

private:
	QSharedPointer<App> mApp;
	views::AliceAndBob mScene;
	chat::Peers &mPeers = mScene.peers();
	QQuickItem *mLayout = nullptr;
	QTemporaryDir mFiles;

	QQuickWindow *window() const {
		return mScene.window();
	}
	QQuickItem *page() const {
		return child(child(mLayout, "chatPageLoader"), "chatPage");
	}
	QQuickItem *view() const {
		return child(page(), "selectedChatView");
	}
	QQuickItem *composer() const {
		return child(view(), "messageSender");
	}
	ChatCore *shownChat() const {
		auto chat = view() ? view()->property("chat").value<ChatGui *>() : nullptr;
		return chat ? chat->getCore() : nullptr;
	}
	void selectTab(int index) {
		QMetaObject::invokeMethod(mLayout, "selectTab", Q_ARG(QVariant, index));
	}
	// The list's row of the conversation with that peer; null while it is not listed.
	QQuickItem *row(const QString &peer) const {
		QQuickItem *list = page() ? child(page(), "chatListView") : nullptr;
		for (int index = 0; list && index < list->property("count").toInt(); ++index) {
			QQuickItem *item = views::rowAt(list, index);
			auto chat = item ? item->property("modelData").value<ChatGui *>() : nullptr;
			if (chat && chat->getCore() && chat->getCore()->getParticipantAddress() == peer) return item;
		}
		return nullptr;
	}
	void openByAddress(const QString &peer) {
		QMetaObject::invokeMethod(window(), "displayChatPage", Q_ARG(QVariant, peer));
		QTRY_VERIFY_WITH_TIMEOUT(shownChat() && shownChat()->getParticipantAddress() == peer, 10000);
	}
	void typeText(const QString &text) {
		for (const QChar character : text)
			QTest::keyClick(window(), character.toLatin1());
	}
	void typeAndSend(const QString &text) {
		QMetaObject::invokeMethod(composer(), "focusTextArea");
		QTRY_VERIFY(child(composer(), "sendingTextArea")->hasActiveFocus());
		typeText(text);
		QTest::keyClick(window(), Qt::Key_Return);
	}
	std::shared_ptr<tessaron::ChatMessage> bobsLast() const {
		auto room = mPeers.bobRoom();
		return inEngine([&] { return room->getLastMessageInHistory(); });
	}
	int bobsHistorySize() const {
		auto room = mPeers.bobRoom();
		return inEngine([&] { return room->getHistorySize(); });
	}
	// The toasts the main window shows, as "title|text".
	QStringList toasts() const {
		QStringList shown;
		for (QObject *object : window()->findChildren<QObject *>())
			if (object->property("isSuccess").isValid() && object->property("description").isValid())
				shown << object->property("title").toString() + "|" + object->property("description").toString();
		return shown;
	}

	// The newest message's menu, opened with a right click as the user opens it: its button, once the popup is open.
	QQuickItem *openNewestMessagesMenu() {
		QQuickItem *bubble = nullptr;
		if (!QTest::qWaitFor([&] {
			    return (bubble = child(views::rowAt(child(view(), "chatMessagesListView"), 0), "chatMessage"));
		    }))
			return nullptr;
		QQuickItem *menu = child(bubble, "optionsMenu");
		QQuickItem *content = child(bubble, "chatBubbleContent");
		if (!menu || !content || !QTest::qWaitFor([&] { return content->height() > 0; })) return nullptr;
		const QPoint at = content->mapToScene(QPointF(content->width() / 2, content->height() / 2)).toPoint();
		QTest::mouseMove(window(), at);
		QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, at);
		QObject *popup = menu->property("popup").value<QObject *>();
		return QTest::qWaitFor([&] { return popup->property("opened").toBool(); }) ? menu : nullptr;
	}

	// The newest message is edited: "Edited" and its time are both drawn inside its bubble, neither over the other.
	void checkEditedNewest() {
		QQuickItem *message = nullptr;
		QTRY_VERIFY((message = child(views::rowAt(child(view(), "chatMessagesListView"), 0), "chatMessage")) &&
		            child(message, "editedLabel")->isVisible());
		const auto box = [&](const char *name) {
			QQuickItem *item = child(message, name);
			return item->mapRectToScene(item->boundingRect());
		};
		const auto apart = [&] {
			const QRectF label = box("editedLabel"), time = box("messageTime"), bubble = box("bubble");
			return label.width() > 0 && time.width() > 0 && !label.intersects(time) && bubble.contains(label) &&
			       bubble.contains(time);
		};
		const auto describe = [&] {
			QString text;
			QDebug(&text) << "label" << box("editedLabel") << "time" << box("messageTime") << "bubble" << box("bubble");
			return text;
		};
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		QTRY_VERIFY2(apart(), qPrintable(describe()));
	}

private slots:
	void initTestCase() {
		mScene.start({1400, 900});
		if (QTest::currentTestFailed()) return;
		views::waitForMainPage(window());
		mLayout = child(window(), "mainPage")->property("item").value<QQuickItem *>();
		QVERIFY(mLayout);
		selectTab(0);
	}
	void cleanupTestCase() {
		mScene.stop();
	}

	// Bob's message raises the tab's badge; the tab opens on the conversation, which is then read.
	void unreadBadgeThenTheTabOpensAndReadsTheConversation() {
		auto sent = mPeers.bobSends("hello alice");
		QQuickItem *badge = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT(
		    [&] {
			    for (QQuickItem *item : allNamed(child(mLayout, "tabbar"), "badge"))
				    if (item->parentItem() && item->parentItem()->property("index").toInt() == 2) badge = item;
			    return badge && badge->property("unread").toInt() == 1;
		    }(),
		    10000);
		views::screenshot(window(), "conversations-badge");

		selectTab(2);
		QTRY_VERIFY(page());
		QTRY_VERIFY(row("sip:bob@test.local"));
		// Nothing is opened, nor read, by itself.
		accounts::settle();
		QVERIFY(!shownChat());
		QVERIFY(inEngine([&] { return sent->getState() != tessaron::ChatMessage::State::Displayed; }));
		views::click(window(), row("sip:bob@test.local"));
		QTRY_VERIFY(shownChat());
		QCOMPARE(shownChat()->getParticipantAddress(), "sip:bob@test.local");
		QTRY_COMPARE(mApp->getCurrentChat() ? mApp->getCurrentChat()->getCore() : nullptr, shownChat());
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return sent->getState() == tessaron::ChatMessage::State::Displayed; }),
		                         10000);
		QTRY_COMPARE(badge->property("unread").toInt(), -1);
		views::screenshot(window(), "conversations-open");

		// The header offers a video call only while video is on, as every other video button does.
		SettingsCore *settings = mApp->getSettings().get();
		QVERIFY(!settings->getVideoEnabled());
		QQuickItem *videoCall = child(window(), "chatVideoCallButton");
		QVERIFY(videoCall && child(window(), "chatCallButton")->isVisible());
		QVERIFY(!videoCall->isVisible());
		settings->setVideoEnabled(true);
		QTRY_VERIFY(videoCall->isVisible());
		settings->undo();
		QTRY_VERIFY(settings->isSaved() && !videoCall->isVisible());
	}

	// Send, reply and edit from the composer; blank replies and edits send nothing and keep their mode.
	void sendReplyAndEditFromTheComposer() {
		QTRY_VERIFY(composer());
		typeAndSend("from the tab");
		QTRY_COMPARE_WITH_TIMEOUT(textOf(bobsLast()), std::string("from the tab"), 10000);

		mPeers.bobSends("<b>bob</b> asks");
		QTRY_COMPARE_WITH_TIMEOUT(shownChat()->getLastMessageText(), "<b>bob</b> asks", 10000);
		QVariant asked = QVariant::fromValue(shownChat()->getLastMessage());
		QMetaObject::invokeMethod(view(), "startReply", Q_ARG(QVariant, asked));
		QVERIFY(view()->property("replyingToMessage").toBool());
		QQuickItem *banner = child(view(), "replyBanner");
		QTRY_VERIFY(banner->isVisible());
		QVERIFY(banner->property("text").toString().startsWith("Reply to"));
		QCOMPARE(child(view(), "replyText")->property("text").toString(), "<b>bob</b> asks");
		views::screenshot(window(), "conversations-reply");
		const int before = bobsHistorySize();
		typeAndSend("   ");
		accounts::settle();
		QCOMPARE(bobsHistorySize(), before);
		QVERIFY(view()->property("replyingToMessage").toBool());
		typeAndSend("an answer");
		QTRY_COMPARE_WITH_TIMEOUT(textOf(bobsLast()), std::string("an answer"), 10000);
		QVERIFY(inEngine([&] { return bobsLast()->isReply(); }));
		QVERIFY(!view()->property("replyingToMessage").toBool());

		// Editing the answer from its menu: the composer takes its text, and the keyboard with the caret after it;
		// emptied, Enter sends nothing; what the user types then is the new text.
		QTRY_COMPARE(shownChat()->getLastMessageText(), "an answer");
		QQuickItem *menu = openNewestMessagesMenu();
		QVERIFY(menu);
		QQuickItem *edit = nullptr;
		QTRY_VERIFY((edit = views::inPopup(menu, "editEntry")) && edit->isVisible());
		views::click(window(), edit);
		QTRY_COMPARE(composer()->property("text").toString(), "an answer");
		QVERIFY(view()->property("editingMessage").toBool());
		QQuickItem *area = child(composer(), "sendingTextArea");
		QTRY_VERIFY(area->hasActiveFocus());
		QCOMPARE(area->property("cursorPosition").toInt(), QString("an answer").size());
		typeText(" again");
		QCOMPARE(composer()->property("text").toString(), "an answer again");
		composer()->setProperty("text", "");
		QTest::keyClick(window(), Qt::Key_Return);
		accounts::settle();
		QCOMPARE(bobsHistorySize(), before + 1);
		QVERIFY(view()->property("editingMessage").toBool());
		typeText("a better answer");
		QTest::keyClick(window(), Qt::Key_Return);
		QTRY_COMPARE_WITH_TIMEOUT(shownChat()->getLastMessageText(), "a better answer", 10000);
		QCOMPARE(composer()->property("text").toString(), "");
		QVERIFY(!view()->property("editingMessage").toBool());
		// The edited message says so beside its time.
		checkEditedNewest();
		// The conversation list's row shows the edited text too.
		const auto previews = [&] {
			QStringList shown;
			for (QQuickItem *preview : allNamed(page(), "lastMessageText"))
				shown << preview->property("text").toString();
			return shown;
		};
		QTRY_VERIFY2(previews().contains("a better answer"), qPrintable(previews().join('|')));
		views::screenshot(window(), "conversations-sent");
	}

	// Bob edits his message just received: alice's view marks it edited beside its time, as for her own.
	void aReceivedMessageEditedShowsEditedBesideItsTime() {
		const auto sent = mPeers.bobSends("soon edited");
		QTRY_COMPARE_WITH_TIMEOUT(shownChat()->getLastMessageText(), "soon edited", 10000);
		// Bob may edit it once his side knows it was delivered, which can come after alice shows it.
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return sent->isEditable(); }), 10000);
		inEngine([&] {
			auto edit = sent->getChatRoom()->createReplacesMessage(sent);
			edit->addUtf8TextContent("ok");
			edit->send();
		});
		QTRY_COMPARE_WITH_TIMEOUT(shownChat()->getLastMessageText(), "ok", 10000);
		checkEditedNewest();
		views::screenshot(window(), "conversations-edited");
	}

	// The newest message's menu, opened with a right click as the user opens it, lies whole inside the window.
	void theNewestMessagesMenuOpensInsideTheWindow() {
		QQuickItem *menu = openNewestMessagesMenu();
		QVERIFY(menu);
		QObject *popup = menu->property("popup").value<QObject *>();
		QTRY_VERIFY(views::inPopup(menu, "deleteEntry"));
		// The popup is placed in its button's coordinates.
		const auto placed = [&] {
			return menu->mapRectToScene(QRectF(popup->property("x").toReal(), popup->property("y").toReal(),
			                                   popup->property("width").toReal(), popup->property("height").toReal()));
		};
		// Whole: Qt shortens a popup that runs off the window.
		const auto whole = [&] {
			return popup->property("height").toReal() >= popup->property("implicitHeight").toReal();
		};
		const QRectF inWindow(0, 0, window()->width(), window()->height());
		QTRY_VERIFY2(whole() && inWindow.contains(placed()), qPrintable(QStringLiteral("menu at %1,%2 %3x%4 in %5x%6")
		                                                                    .arg(placed().x())
		                                                                    .arg(placed().y())
		                                                                    .arg(placed().width())
		                                                                    .arg(placed().height())
		                                                                    .arg(inWindow.width())
		                                                                    .arg(inWindow.height())));
		views::screenshot(window(), "conversations-message-menu");
		QMetaObject::invokeMethod(menu, "close");
		QTRY_VERIFY(!popup->property("opened").toBool());
	}

	// The information panel beside the conversation: muting shows the bell in the header; a lifetime chosen in the
	// ephemeral panel is applied on Back and shown in the panel's row.
	void informationPanelMutesAndSetsEphemeralMessages() {
		auto room = mPeers.aliceRoom();
		QQuickItem *infos = nullptr;
		QTRY_VERIFY((infos = child(view(), "conversationInfos")) && infos->isVisible());
		views::click(window(), child(infos, "infoMuteButton")->property("button").value<QQuickItem *>());
		QTRY_VERIFY(child(view(), "mutedIcon")->isVisible());
		QVERIFY(inEngine([&] { return room->getMuted(); }));

		views::click(window(), child(child(infos, "otherActionsGroup"), "actionRow0"));
		QQuickItem *ephemeral = nullptr;
		QTRY_VERIFY((ephemeral = child(view(), "ephemeralSettings")) && ephemeral->isVisible());
		QVERIFY(child(ephemeral, "lifetimeEntry4")->property("checked").toBool());
		views::click(window(), child(ephemeral, "lifetimeEntry2"));
		QVERIFY(child(ephemeral, "lifetimeEntry2")->property("checked").toBool());
		QVERIFY(!child(ephemeral, "lifetimeEntry4")->property("checked").toBool());
		QVERIFY(!inEngine([&] { return room->ephemeralEnabled(); }));
		views::screenshot(window(), "conversations-ephemeral");
		views::click(window(), child(ephemeral, "ephemeralBack"));
		QTRY_VERIFY((infos = child(view(), "conversationInfos")) && infos->isVisible());
		QTRY_COMPARE(inEngine([&] { return room->getEphemeralLifetime(); }), 86400);
		QTRY_COMPARE(child(child(infos, "otherActionsGroup"), "actionRow0")->property("text").toString(),
		             "Ephemeral messages : 1 day");
		QTRY_VERIFY(child(view(), "ephemeralLabel")->isVisible());
		views::click(window(), child(infos, "infoMuteButton")->property("button").value<QQuickItem *>());
		QTRY_VERIFY(!child(view(), "mutedIcon")->isVisible());
	}

	// A file chosen for bob stays with bob's conversation: not shown, nor sent, in carol's, also when carol's is
	// opened while the file is still being prepared; back in bob's it is there, told that it cannot go without a
	// file-transfer server.
	void chosenFilesStayWithTheirConversation() {
		const QString path = mFiles.filePath("for-bob.txt");
		QFile file(path);
		QVERIFY(file.open(QIODevice::WriteOnly));
		file.write("for bob only");
		file.close();
		openByAddress("sip:carol@test.local");
		openByAddress("sip:bob@test.local");
		QObject *contents = view()->property("contents").value<QObject *>();
		ChatCore *bobs = shownChat();

		// The engine thread prepares the file only once carol's conversation is open.
		QSemaphore held;
		QSemaphore released;
		QMetaObject::invokeMethod(
		    CoreModel::getInstance().get(),
		    [&] {
			    held.release();
			    released.tryAcquire(1, 10000);
		    },
		    Qt::QueuedConnection);
		QVERIFY(held.tryAcquire(1, 10000));
		QMetaObject::invokeMethod(contents, "addFiles", Q_ARG(QStringList, QStringList{path}));
		views::click(window(), row("sip:carol@test.local"));
		released.release();
		QTRY_COMPARE(bobs->getFileList().size(), 1);
		QCOMPARE(shownChat()->getParticipantAddress(), "sip:carol@test.local");
		QCOMPARE(contents->property("count").toInt(), 0);
		QVERIFY(!child(view(), "selectedFilesArea")->isVisible());

		views::click(window(), row("sip:bob@test.local"));
		QTRY_COMPARE(shownChat(), bobs);
		QTRY_COMPARE(contents->property("count").toInt(), 1);
		QTRY_VERIFY(child(view(), "selectedFilesArea")->isVisible());
		views::screenshot(window(), "conversations-file");

		// Without a file-transfer server the composer says so before sending: Enter sends nothing, and neither the
		// file nor the text typed with it is lost.
		QTRY_VERIFY(child(view(), "noFileServerText")->isVisible());
		const int before = bobsHistorySize();
		typeAndSend("with the file");
		accounts::settle();
		QCOMPARE(bobsHistorySize(), before);
		QCOMPARE(contents->property("count").toInt(), 1);
		QCOMPARE(composer()->property("text").toString(), "with the file");
		QCOMPARE(child(composer(), "sendingTextArea")->property("text").toString(), "with the file");
		SettingsCore *settings = mApp->getSettings().get();
		emit settings->setFileTransferServerUrl("https://files.test.invalid/ft");
		QTRY_VERIFY(!child(view(), "noFileServerText")->isVisible());
		emit settings->setFileTransferServerUrl("");
		QTRY_VERIFY(child(view(), "noFileServerText")->isVisible());
		QMetaObject::invokeMethod(contents, "clear");
		QCOMPARE(bobs->getFileList().size(), 0);
		// The file removed, the text goes alone.
		QTest::keyClick(window(), Qt::Key_Return);
		QTRY_COMPARE_WITH_TIMEOUT(textOf(bobsLast()), std::string("with the file"), 10000);
		QCOMPARE(composer()->property("text").toString(), "");
	}

	// A search is the tab's: coming back, every conversation is listed again.
	void searchEndsWithTheTab() {
		QQuickItem *list = child(page(), "chatListView");
		const int all = list->property("count").toInt();
		QVERIFY(all >= 2);
		child(child(page(), "chatSearchBar"), "textField")->setProperty("text", "no such conversation");
		QTRY_COMPARE(list->property("count").toInt(), 0);
		selectTab(0);
		QTRY_VERIFY(!page());
		selectTab(2);
		QTRY_VERIFY(page());
		QTRY_COMPARE(child(page(), "chatListView")->property("count").toInt(), all);
	}

	// A save of the account (its name here, as its settings page writes it) announces the default account again: the
	// open conversation stays open, and a click on its row opens it. Another default account closes it (it is not
	// that account's); back on the first account, a click opens it again.
	void theOpenConversationOutlivesAnAccountSave() {
		QTRY_VERIFY(row("sip:bob@test.local"));
		views::click(window(), row("sip:bob@test.local"));
		QTRY_VERIFY(shownChat() && shownChat()->getParticipantAddress() == "sip:bob@test.local");
		const auto alice = mApp->getAccountList()->getDefaultAccountCore();
		QVERIFY(alice);
		const QString name = alice->getDisplayName();
		const auto restoreName = qScopeGuard([&] { alice->setDisplayName(name); });
		alice->setDisplayName("Alice Liddell");
		QTRY_COMPARE(alice->getDisplayName(), "Alice Liddell");
		accounts::settle();
		QTRY_VERIFY(row("sip:bob@test.local"));
		views::click(window(), row("sip:bob@test.local"));
		QTRY_VERIFY(shownChat() && shownChat()->getParticipantAddress() == "sip:bob@test.local");

		const auto aliceAccount = inEngine([] { return accounts::engineCore()->getDefaultAccount(); });
		const auto carol = accounts::addAccount("carol", "", "", false);
		QVERIFY(carol);
		const auto removeCarol = qScopeGuard([&] {
			inEngine([&] {
				accounts::engineCore()->setDefaultAccount(aliceAccount);
				accounts::engineCore()->removeAccount(carol);
			});
		});
		inEngine([&] { accounts::engineCore()->setDefaultAccount(carol); });
		QTRY_VERIFY(!shownChat());
		QTRY_VERIFY(!row("sip:bob@test.local"));
		inEngine([&] { accounts::engineCore()->setDefaultAccount(aliceAccount); });
		QTRY_VERIFY(row("sip:bob@test.local"));
		QVERIFY(!shownChat());
		views::click(window(), row("sip:bob@test.local"));
		QTRY_VERIFY(shownChat() && shownChat()->getParticipantAddress() == "sip:bob@test.local");
	}

	// A click on a message notification opens the conversation in the tab, from another tab.
	void notificationOpensTheConversation() {
		selectTab(0);
		QTRY_VERIFY(!page());
		QVERIFY(!mApp->getCurrentChat());
		AppUtils::openChat(QVariant::fromValue(mScene.chatGui()));
		QTRY_VERIFY(page());
		QTRY_VERIFY_WITH_TIMEOUT(shownChat() && shownChat()->getParticipantAddress() == "sip:bob@test.local", 10000);
	}

	// The new group form: a name and a participant are required, and nothing is asked of the engine without them.
	void newGroupNeedsANameAndParticipants() {
		QMetaObject::invokeMethod(page(), "goToNewChat");
		QQuickItem *form = nullptr;
		QTRY_VERIFY(form = child(page(), "newChatForm"));
		QTRY_VERIFY(!shownChat());
		QMetaObject::invokeMethod(form, "groupCreationRequested");
		QQuickItem *group = nullptr;
		QTRY_VERIFY((group = child(page(), "groupChatItem")) && group->isVisible());
		const int rooms = inEngine([] { return int(accounts::engineCore()->getChatRooms().size()); });
		QMetaObject::invokeMethod(group, "groupCreationRequested");
		QTRY_VERIFY(toasts().contains("Error|Please select at least one participant"));
		QVERIFY(group->property("groupNameItem").value<QObject *>()->property("errorMessage").toString() ==
		        "A name must be set for the group");
		QVERIFY(!group->property("groupChatObj").value<QObject *>());
		QCOMPARE(inEngine([] { return int(accounts::engineCore()->getChatRooms().size()); }), rooms);
		views::screenshot(window(), "conversations-new-group");

		// A chosen participant shows with the name.
		group->property("addParticipantsLayout")
		    .value<QObject *>()
		    ->setProperty("selectedParticipants", QStringList{"sip:bob@test.local"});
		QTRY_COMPARE(child(group, "participantName")->property("text").toString(), "bob");

		// A creation cancelled before its conversation is known, then asked again: the first conversation is
		// deleted when it comes (the second fails here, with no group server).
		group->property("groupName").value<QObject *>()->setProperty("text", "Team");
		QMetaObject::invokeMethod(group, "groupCreationRequested");
		auto *firstRequest = group->property("groupChatObj").value<VariantObject *>();
		QVERIFY(firstRequest);
		QSharedPointer<ChatCore> first;
		connect(firstRequest, &VariantObject::valueChanged, this, [&first](const QVariant &value) {
			if (auto chat = value.value<ChatGui *>()) first = chat->getSharedCore();
		});
		QObject *loading = window()->findChild<QObject *>("loadingPopup");
		QVERIFY(loading->property("visible").toBool());
		// The loading popup's Cancel.
		QVERIFY(!loading->property("callback").value<QJSValue>().call().isError());
		QMetaObject::invokeMethod(group, "groupCreationRequested");
		QTRY_VERIFY_WITH_TIMEOUT(first, 10000);
		QTRY_VERIFY(inEngine([&] { return first->getModel()->getMonitor()->getState(); }) ==
		            tessaron::ChatRoom::State::Deleted);
		QTRY_VERIFY_WITH_TIMEOUT(toasts().contains("Error|Creation failed"), 10000);
		QVERIFY(shownChat() != first.get());
	}
};

TEST_MAIN {
	return runInProgram<ConversationsTabTest>(argc, argv, views::chatProgramConfig().constData());
}

#include "tst_conversations_tab.moc"
