// The history of alice's conversation with bob through the view's proxy, over two phones and the test registrar:
// pages of the newest events first, new messages at row 0, an edited message replaced in place, a deleted one
// removed, reload requests made during a load collapsed into one, searches by text loading older history down to
// the hit, jumps to a message by its identifier, the delivery lists following bob's receipts, and the oldest rows
// going as new ones come while the newest are shown.
#include "ChatPeers.hpp"
#include "TestApplication.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/message/ChatMessageCore.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/chat/message/EventLogCore.hpp"
#include "core/chat/message/EventLogGui.hpp"
#include "core/chat/message/EventLogList.hpp"
#include "core/chat/message/EventLogProxy.hpp"
#include "core/chat/message/ImdnStatusProxy.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/chat/message/ChatMessageModel.hpp"
#include "tool/Utils.hpp"

#include <QAbstractItemModelTester>

using accounts::inEngine;
using State = tessaron::ChatMessage::State;

namespace {
QSharedPointer<ChatMessageCore> messageAt(EventLogProxy &proxy, int row) {
	const auto entry = proxy.getAt(row);
	return entry ? entry->getChatMessageCore() : nullptr;
}

QString textAt(EventLogProxy &proxy, int row) {
	const auto message = messageAt(proxy, row);
	return message ? message->getText() : QString();
}

// The texts of the rows, row 0 first.
QStringList texts(EventLogProxy &proxy) {
	QStringList list;
	for (int row = 0; row < proxy.getCount(); ++row)
		list.append(textAt(proxy, row));
	return list;
}

QStringList numbered(int from, int downTo) {
	QStringList list;
	for (int i = from; i >= downTo; --i)
		list.append(i == 5 ? QStringLiteral("Rendez-vous à l'Élysée") : QStringLiteral("message %1").arg(i));
	return list;
}

bool reached(const std::shared_ptr<tessaron::ChatMessage> &message, State state) {
	return inEngine([&] { return message->getState() == state; });
}
} // namespace

class ChatHistoryTest : public QObject {
	Q_OBJECT

	chat::Peers mPeers;
	QQmlEngine mQml;
	std::unique_ptr<QQuickWindow> mWindow;
	QSharedPointer<ChatCore> mChat;
	std::unique_ptr<ChatGui> mChatGui;
	std::shared_ptr<tessaron::ChatRoom> mRoom;
	std::vector<std::shared_ptr<tessaron::ChatMessage>> mSent;

	QStringList toasts() const {
		return mWindow->property("toasts").toStringList();
	}

	std::unique_ptr<EventLogProxy> newProxy() {
		auto proxy = std::make_unique<EventLogProxy>();
		new QAbstractItemModelTester(proxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, proxy.get());
		new QAbstractItemModelTester(proxy->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
		                             proxy.get());
		proxy->setInitialDisplayItems(20);
		proxy->setDisplayItemsStep(20);
		QSignalSpy updated(proxy.get(), &EventLogProxy::modelUpdated);
		proxy->setChatGui(mChatGui.get());
		if (!QTest::qWaitFor([&] { return updated.size() > 0; }, 5000)) return nullptr;
		return proxy;
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<EventLogGui>();
		QMetaType::registerConverter<ImdnStatus, QString>([](const ImdnStatus &status) { return status.mAddress; });
		mWindow = chat::toastWindow(mQml);
		QVERIFY(mWindow);
		App::getInstance()->setMainWindow(mWindow.get());
		QVERIFY(mPeers.start());
		mRoom = mPeers.aliceRoom();
		QVERIFY(mRoom);
		mChat = inEngine([&] { return ChatCore::create(mRoom); });
		mChatGui = std::make_unique<ChatGui>(mChat);
		// 45 messages delivered to bob, the sixth one to be searched for.
		inEngine([&] {
			const QStringList newestFirst = numbered(44, 0);
			for (auto text = newestFirst.crbegin(); text != newestFirst.crend(); ++text) {
				auto message = mRoom->createMessageFromUtf8(Utils::appStringToCoreString(*text));
				message->send();
				mSent.push_back(message);
			}
		});
		for (int i = 0; i <= 44; ++i)
			QTRY_VERIFY_WITH_TIMEOUT(reached(mSent[i], State::DeliveredToUser), 10000);
	}

	void cleanupTestCase() {
		mChatGui.reset();
		mChat = nullptr;
		mPeers.stop();
		App::getInstance()->setMainWindow(nullptr);
	}

	void newProxyDefaults() {
		EventLogProxy proxy;
		QCOMPARE(proxy.getInitialDisplayItems(), -1);
		QCOMPARE(proxy.getMaxDisplayItems(), -1);
		QCOMPARE(proxy.getDisplayItemsStep(), 5);
		auto *list = qobject_cast<EventLogList *>(proxy.sourceModel());
		QCOMPARE(list->getDisplayItemsStep(), 0);
		QTRY_COMPARE(proxy.getCount(), 0);
		QVERIFY(!proxy.getChatGui());
		proxy.setInitialDisplayItems(20);
		QCOMPARE(proxy.getMaxDisplayItems(), 20);
		for (int ignored : {0, -3})
			proxy.setDisplayItemsStep(ignored);
		QCOMPARE(proxy.getDisplayItemsStep(), 5);
		proxy.setDisplayItemsStep(20);
		QCOMPARE(list->getDisplayItemsStep(), 20);
		proxy.loadUntil(25);
		QCOMPARE(proxy.getMaxDisplayItems(), 45);
		proxy.loadUntil(10);
		QCOMPARE(proxy.getMaxDisplayItems(), 45);
		QCOMPARE(proxy.findFirstUnreadIndex(), 0);
		QVERIFY(!proxy.getEventAtIndex(-1));
	}

	void pagesNewestFirst() {
		auto proxy = newProxy();
		QVERIFY(proxy);
		QCOMPARE(texts(*proxy), numbered(44, 25));
		std::unique_ptr<ChatGui> chat(proxy->getChatGui());
		QCOMPARE(chat->getCore(), mChat.get());
		QVERIFY(!proxy->getEventAtIndex(proxy->getCount()));
		std::unique_ptr<EventLogGui> handle(proxy->getEventAtIndex(0));
		QCOMPARE(handle->getCore()->getChatMessageCore()->getText(), "message 44");
		QCOMPARE(proxy->sourceModel()->data(proxy->sourceModel()->index(0, 0), Qt::DisplayRole + 1), "chatMessage");

		proxy->displayMore();
		QTRY_COMPARE(proxy->getCount(), 40);
		proxy->displayMore();
		// The creation of the conversation is not shown.
		QTRY_COMPARE(proxy->getCount(), 45);
		QCOMPARE(texts(*proxy), numbered(44, 0));
		QSignalSpy inserted(proxy.get(), &EventLogProxy::rowsInserted);
		proxy->displayMore();
		accounts::settle();
		QCOMPARE(inserted.size(), 0);
		// Every message is read: the view starts at the top.
		QCOMPARE(proxy->findFirstUnreadIndex(), 0);
		// The search text hides nothing.
		proxy->setFilterText("message 1");
		QCOMPARE(proxy->getCount(), 45);
	}

	void reloadsDuringALoadMakeOneMore() {
		auto proxy = newProxy();
		QVERIFY(proxy);
		auto *list = qobject_cast<EventLogList *>(proxy->sourceModel());
		QSignalSpy updated(list, &EventLogList::modelUpdated);
		for (int i = 0; i < 4; ++i)
			emit list->lUpdate();
		QVERIFY(list->isUpdating());
		QTRY_COMPARE(updated.size(), 2);
		accounts::settle();
		QCOMPARE(updated.size(), 2);
		QCOMPARE(proxy->getCount(), 20);
	}

	void newEventsComeFirstAndFollowEditsAndDeletions() {
		auto proxy = newProxy();
		QVERIFY(proxy);
		QSignalSpy byUser(proxy.get(), &EventLogProxy::eventInsertedByUser);

		mPeers.bobSends("hello alice");
		QTRY_COMPARE(textAt(*proxy, 0), "hello alice");
		QCOMPARE(byUser.size(), 0);
		QCOMPARE(proxy->findFirstUnreadIndex(), 0);
		QTRY_COMPARE(mChat->getUnreadMessagesCount(), 1);

		emit mChat->lSendTextMessage("mine");
		QTRY_COMPARE(textAt(*proxy, 0), "mine");
		QCOMPARE(byUser.size(), 1);
		QCOMPARE(byUser.first().first().toInt(), 0);
		QCOMPARE(proxy->getCount(), 22);
		// The engine's word of an event already shown (it came while the page was loading) adds no second row.
		const auto shownAgain =
		    inEngine([&] { return EventLogCore::create(mRoom->getHistoryEvents(1).front(), mRoom); });
		emit mChat->eventsInserted({shownAgain});
		QCOMPARE(proxy->getCount(), 22);
		// The unread message is now the second row.
		QCOMPARE(proxy->findFirstUnreadIndex(), 1);
		const auto mine = messageAt(*proxy, 0);
		QTRY_VERIFY(mine->getMessageState() == TessaronEnums::ChatMessageState::StateDeliveredToUser);
		QTRY_COMPARE(mChat->getLastMessageText(), "mine");
		// Shown while it was still being sent, the message may be taken back and edited once it is.
		QTRY_VERIFY(mine->property("isRetractable").toBool());
		QTRY_VERIFY(mine->property("isEditable").toBool());

		// An edit of the newest message: its row in place, and the conversation's last message.
		const auto before = proxy->getAt(0);
		ChatMessageGui mineGui(mine);
		AppUtils::sendReplaceMessage(&mineGui, mChatGui.get(), "mine, edited");
		QTRY_VERIFY(proxy->getAt(0) != before);
		QCOMPARE(textAt(*proxy, 0), "mine, edited");
		QVERIFY(messageAt(*proxy, 0)->isEdited());
		QTRY_COMPARE(mChat->getLastMessageText(), "mine, edited");
		QCOMPARE(proxy->getCount(), 22);

		// Deleting bob's message removes its row and tells the user.
		const auto hello = messageAt(*proxy, 1);
		QCOMPARE(hello->getText(), "hello alice");
		emit hello->lDelete();
		QTRY_COMPARE(proxy->getCount(), 21);
		QCOMPARE(textAt(*proxy, 1), "message 44");
		QCOMPARE(toasts().last(), "Deleted|The message has been deleted|true");
		QCOMPARE(proxy->findFirstUnreadIndex(), 0);
	}

	void textSearchLoadsDownToTheHit() {
		auto proxy = newProxy();
		QVERIFY(proxy);
		QCOMPARE(proxy->getCount(), 20);
		QSignalSpy found(proxy.get(), &EventLogProxy::indexWithFilterFound);
		// Nothing to search for.
		proxy->findIndexCorrespondingToFilter(0);
		accounts::settle();
		QCOMPARE(found.size(), 0);

		// Newer than the newest row there is nothing: the search turns back, down to a message not loaded yet.
		proxy->setFilterText("ELYSEE");
		proxy->findIndexCorrespondingToFilter(0, true, true);
		QTRY_COMPARE(found.size(), 1);
		const int row = found.takeFirst().first().toInt();
		QCOMPARE(textAt(*proxy, row), "Rendez-vous à l'Élysée");
		// The rows reach the hit and the three messages before it.
		QCOMPARE(texts(*proxy).mid(row - 1), numbered(6, 2));
		QVERIFY(proxy->getMaxDisplayItems() > row);
		// No further hit toward older messages.
		proxy->findIndexCorrespondingToFilter(row, false, false);
		QTRY_COMPARE(found.size(), 1);
		QCOMPARE(found.takeFirst().first().toInt(), -1);

		proxy->setFilterText("no such words");
		proxy->findIndexCorrespondingToFilter(0, true, true);
		QTRY_COMPARE(found.size(), 1);
		QCOMPARE(found.takeFirst().first().toInt(), -1);
	}

	void concurrentSearchesGetTheirOwnAnswers() {
		auto proxy = newProxy();
		QVERIFY(proxy);
		auto *list = qobject_cast<EventLogList *>(proxy->sourceModel());
		QSignalSpy byText(list, &EventLogList::messageWithFilterFound);
		QSignalSpy byId(list, &EventLogList::foundMessagById);
		const QString firstId = inEngine([&] { return QString::fromStdString(mSent[0]->getMessageId()); });
		list->findChatMessageById(firstId);
		// Both wait for older history: each is answered about its own message.
		list->findChatMessageWithFilter("message 1", -1, false, true);
		QTRY_COMPARE(byId.size(), 1);
		QTRY_COMPARE(byText.size(), 1);
		QCOMPARE(textAt(*proxy, byId.first().first().toInt()), "message 0");
		QCOMPARE(textAt(*proxy, byText.first().first().toInt()), "message 19");
	}

	void jumpsToAMessageById() {
		auto proxy = newProxy();
		QVERIFY(proxy);
		QSignalSpy found(proxy.get(), &EventLogProxy::foundMessagById);
		// A loaded message is answered at once.
		proxy->findChatMessageById(messageAt(*proxy, 3)->getMessageId());
		QCOMPARE(found.size(), 1);
		QCOMPARE(found.takeFirst().first().toInt(), 3);

		const QString oldId = inEngine([&] { return QString::fromStdString(mSent[10]->getMessageId()); });
		proxy->findChatMessageById(oldId);
		QTRY_COMPARE(found.size(), 1);
		const int row = found.takeFirst().first().toInt();
		QCOMPARE(textAt(*proxy, row), "message 10");

		const int toastsBefore = int(toasts().size());
		proxy->findChatMessageById("not-in-this-history");
		QTRY_COMPARE(toasts().size(), toastsBefore + 1);
		QVERIFY(toasts().last().startsWith("Error|"));
		QVERIFY(toasts().last().endsWith("|false"));
		QCOMPARE(found.size(), 0);
	}

	// A message object let go lets the engine's message go: its model stops listening to it.
	void aReleasedMessageObjectReleasesTheEngineMessage() {
		std::weak_ptr<tessaron::ChatMessage> engineMessage;
		auto message = inEngine([&] {
			auto created = mRoom->createMessageFromUtf8("let go");
			engineMessage = created;
			return ChatMessageCore::create(created);
		});
		QVERIFY(message);
		message = nullptr;
		QTRY_VERIFY(inEngine([&] { return engineMessage.expired(); }));
	}

	void deliveryListsFollowReceipts() {
		emit mChat->lSendTextMessage("read me");
		auto proxy = newProxy();
		QVERIFY(proxy);
		QTRY_COMPARE(textAt(*proxy, 0), "read me");
		const auto message = messageAt(*proxy, 0);
		ImdnStatusProxy statuses;
		QAbstractItemModelTester tester(&statuses, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QSignalSpy listChanged(&statuses, &ImdnStatusProxy::imdnStatusListChanged);
		QSignalSpy filterChanged(&statuses, &ImdnStatusProxy::filterChanged);
		auto follow = [&] { statuses.setImdnStatusList(message->getImdnStatusList()); };
		connect(message.get(), &ChatMessageCore::imdnStatusListChanged, &statuses, follow);
		follow();
		statuses.setFilter(TessaronEnums::ChatMessageState::StateDeliveredToUser);
		QCOMPARE(filterChanged.size(), 1);
		statuses.setFilter(TessaronEnums::ChatMessageState::StateDeliveredToUser);
		QCOMPARE(filterChanged.size(), 1);
		QTRY_COMPARE(statuses.getCount(), 1);
		QCOMPARE(statuses.getAt(0).value<ImdnStatus>().mAddress, "sip:bob@test.local");
		QCOMPARE(message->getImdnStatusListLabels().at(1), "received 1");

		// Bob reads it: the list moves it to the displayed tab.
		inEngine([&] {
			for (const auto &room : mPeers.bob()->getChatRooms())
				room->markAsRead();
		});
		QTRY_COMPARE(statuses.getCount(), 0);
		statuses.setFilter(TessaronEnums::ChatMessageState::StateDisplayed);
		QCOMPARE(statuses.getCount(), 1);
		QCOMPARE(message->getImdnStatusListLabels().first(), "read 1");
		QTRY_VERIFY(message->getMessageState() == TessaronEnums::ChatMessageState::StateDisplayed);
		const int changes = int(listChanged.size());
		statuses.setImdnStatusList(statuses.getImdnStatusList());
		QCOMPARE(listChanged.size(), changes + 1);
		QCOMPARE(statuses.getCount(), 1);
		statuses.setFilter(TessaronEnums::ChatMessageState::StateNotDelivered);
		QCOMPARE(statuses.getCount(), 0);
	}

	// A conversation open all day: new messages push the oldest rows out while the newest are shown, never while
	// the user reads older ones.
	void newRowsPushTheOldestOutOnlyWhileTheNewestAreShown() {
		auto proxy = newProxy();
		QVERIFY(proxy);
		QVERIFY(!proxy->isAtNewestEnd());
		const QStringList page = texts(*proxy);
		QCOMPARE(page.size(), 20);
		mPeers.bobSends("while scrolled up");
		QTRY_COMPARE(textAt(*proxy, 0), "while scrolled up");
		QCOMPARE(texts(*proxy), QStringList{"while scrolled up"} + page);

		proxy->setAtNewestEnd(true);
		mPeers.bobSends("at the newest end");
		QTRY_COMPARE(textAt(*proxy, 0), "at the newest end");
		QCOMPARE(texts(*proxy), QStringList({"at the newest end", "while scrolled up"}) + page.mid(0, 18));
		// The rows that went come back with the next page, in their place.
		proxy->displayMore();
		QTRY_COMPARE(proxy->getCount(), 40);
		QCOMPARE(texts(*proxy).mid(18, 4), page.mid(16, 4));
	}
};

TESSARON_TEST_MAIN(ChatHistoryTest)
#include "chat_history_test.moc"
