// The conversation list and its proxy over the engine's rooms of the default account: the conversation with
// oneself first, pinned ones next, then the newest first, re-sorted as pins and messages change; the search text
// chosen by the engine; rooms created by the application announced; deleted rooms gone; reload requests made
// during a reload collapsed into one; one handle of the last message at a time; a long list loaded a window at a
// time.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/ChatList.hpp"
#include "core/chat/ChatProxy.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/tool/ToolModel.hpp"

#include <QAbstractItemModelTester>

#include <ctime>

using accounts::inEngine;

namespace {
QSharedPointer<ChatCore> chatAt(const ChatProxy &proxy, int row) {
	auto handle = proxy.getAt(row).value<ChatGui *>();
	auto core = handle ? handle->getSharedCore() : nullptr;
	delete handle;
	return core;
}

// The peers of the rows, top to bottom.
QStringList peers(const ChatProxy &proxy) {
	QStringList list;
	for (int row = 0; row < proxy.getCount(); ++row) {
		auto chat = chatAt(proxy, row);
		list.append(chat ? chat->getChatRoomAddress().section(QLatin1Char('@'), 0, 0).mid(4) : QString());
	}
	return list;
}

QSharedPointer<ChatCore> chatOf(const ChatProxy &proxy, const QString &peer) {
	for (int row = 0; row < proxy.getCount(); ++row)
		if (auto chat = chatAt(proxy, row); chat && chat->getChatRoomAddress() == "sip:" + peer + "@test.local")
			return chat;
	return nullptr;
}

std::shared_ptr<tessaron::ChatRoom> createRoom(const QString &peer) {
	return inEngine(
	    [&]() { return ToolModel::createChatForAddress(ToolModel::interpretUrl("sip:" + peer + "@test.local")); });
}

// Rooms keep their last activity in whole seconds of the engine's clock, time(), which runs up to a tick behind
// the precise one Qt reads: the next room is made once that clock is past the room's second.
void waitForNextSecond(const std::shared_ptr<tessaron::ChatRoom> &room) {
	const time_t last = inEngine([&]() { return room->getLastUpdateTime(); });
	QTRY_VERIFY_WITH_TIMEOUT(time(nullptr) > last, 2000);
}
} // namespace

class ChatListTest : public QObject {
	Q_OBJECT

	ChatProxy *mProxy = nullptr;

private slots:
	void initTestCase() {
		letObjectsReadAsText<ChatGui>();
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		auto account = accounts::addAccount("alice", "", "", false);
		QVERIFY(account);
		inEngine([&]() { accounts::engineCore()->setDefaultAccount(account); });
		mProxy = new ChatProxy(this);
		new QAbstractItemModelTester(mProxy, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		new QAbstractItemModelTester(mProxy->sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
		                             this);
		QTRY_VERIFY(!qobject_cast<ChatList *>(mProxy->sourceModel())->isUpdating());
	}

	void ordersSavedPinnedThenNewest() {
		QSignalSpy added(mProxy, &ChatProxy::chatAdded);
		// The conversation with oneself is the oldest, and still comes first.
		int created = 0;
		for (const QString peer : {"selfchat", "bob", "carol", "dave"}) {
			const auto room = createRoom(peer);
			QVERIFY(room);
			++created;
			QTRY_COMPARE(added.size(), created);
			waitForNextSecond(room);
		}
		QCOMPARE(mProxy->getCount(), 4);
		// Rooms this application created are announced for the view to select.
		QCOMPARE(added.size(), 4);
		auto *announced = added.last().first().value<ChatGui *>();
		QCOMPARE(announced->getCore()->getChatRoomAddress(), "sip:dave@test.local");
		// Placed once its time is known (it may come after the row).
		QTRY_COMPARE(mProxy->findChatIndex(announced), 1);
		delete announced;
		QVERIFY(chatOf(*mProxy, "selfchat")->isSavedMessages());
		QTRY_COMPARE(peers(*mProxy), QStringList({"selfchat", "dave", "carol", "bob"}));

		auto bob = chatOf(*mProxy, "bob");
		emit bob->lSetPinned(true);
		QVERIFY(!bob->isPinned()); // the engine side answers first
		QTRY_COMPARE(peers(*mProxy), QStringList({"selfchat", "bob", "dave", "carol"}));
		QVERIFY(bob->isPinned());

		// A message moves its conversation to the top of the unpinned ones, as a sort: views update their rows in
		// place instead of building them all again.
		auto carol = chatOf(*mProxy, "carol");
		QSignalSpy layouts(mProxy, &QAbstractItemModel::layoutChanged);
		emit carol->lSendTextMessage("hello");
		QTRY_COMPARE(peers(*mProxy), QStringList({"selfchat", "bob", "carol", "dave"}));
		QVERIFY(!layouts.isEmpty());
		for (const auto &layout : layouts)
			QCOMPARE(layout.at(1).value<QAbstractItemModel::LayoutChangeHint>(), QAbstractItemModel::VerticalSortHint);
		QTRY_COMPARE(carol->getLastMessageText(), "hello");
		ChatGui handle(carol);
		QCOMPARE(mProxy->findChatIndex(&handle), 2);
		// The view reads the last message again at each change of its row: the same handle each time, held by
		// the conversation until the next message replaces it.
		QPointer<ChatMessageGui> last = carol->getLastMessage();
		QVERIFY(last);
		QCOMPARE(carol->getLastMessage(), last.data());
		QCOMPARE(last->parent(), carol.get());
		emit carol->lSendTextMessage("again");
		QTRY_COMPARE(carol->getLastMessageText(), "again");
		QCOMPARE(carol->getLastMessage()->getCore()->getText(), "again");
		QTRY_VERIFY(!last);

		emit bob->lSetPinned(false);
		QTRY_COMPARE(peers(*mProxy), QStringList({"selfchat", "carol", "dave", "bob"}));
		// A new object of a listed room is found by its room.
		ChatGui other(inEngine([&]() { return ChatCore::create(bob->getModel()->getMonitor()); }));
		QCOMPARE(mProxy->findChatIndex(&other), 3);
		QVERIFY(!mProxy->addChatInList(&other));
		QCOMPARE(mProxy->findChatIndex(nullptr), -1);
		QCOMPARE(added.size(), 4);
	}

	void searchTextGoesToTheEngine() {
		mProxy->setFilterText("car");
		QTRY_COMPARE(peers(*mProxy), QStringList({"carol"}));
		// A room made meanwhile that the engine does not match for the text is not listed.
		QSignalSpy added(mProxy, &ChatProxy::chatAdded);
		auto erin = createRoom("erin");
		QVERIFY(erin);
		QTRY_VERIFY(inEngine([&]() { return erin->getState() == tessaron::ChatRoom::State::Created; }));
		mProxy->setFilterText("");
		QTRY_COMPARE(mProxy->getCount(), 5);
		QCOMPARE(added.size(), 0);
		QCOMPARE(peers(*mProxy).first(), "selfchat");
		QCOMPARE(peers(*mProxy).last(), "bob");
	}

	void deletedRoomLeavesTheList() {
		auto dave = chatOf(*mProxy, "dave");
		QVERIFY(dave);
		emit dave->lDelete();
		QTRY_COMPARE(mProxy->getCount(), 4);
		QVERIFY(!chatOf(*mProxy, "dave"));
	}

	void reloadRequestsDuringAReloadMakeOneMore() {
		auto list = qobject_cast<ChatList *>(mProxy->sourceModel());
		QSignalSpy resets(list, &ChatList::modelReset);
		emit list->lUpdate();
		QVERIFY(list->isUpdating());
		emit list->lUpdate();
		emit list->lUpdate();
		emit list->lUpdate();
		QTRY_COMPARE(resets.size(), 2);
		QTRY_VERIFY(!list->isUpdating());
		accounts::settle();
		QCOMPARE(resets.size(), 2);
		QCOMPARE(mProxy->getCount(), 4);
	}

	// A long list of rooms comes in windows: the first ones in the views' order at a load, twice as many when the
	// view asks for more, without a reset.
	void aLongListComesInWindows() {
		for (int i = 0; i < 60; ++i)
			QVERIFY(createRoom(QString("many%1").arg(i)));
		auto list = qobject_cast<ChatList *>(mProxy->sourceModel());
		QTRY_COMPARE(mProxy->getCount(), 64);
		emit list->lUpdate();
		QTRY_VERIFY(!list->isUpdating());
		QCOMPARE(mProxy->getCount(), 50);
		QVERIFY(mProxy->getHaveMore());
		QCOMPARE(peers(*mProxy).first(), "selfchat");
		QSignalSpy resets(list, &ChatList::modelReset);
		mProxy->displayMore();
		QTRY_COMPARE(mProxy->getCount(), 64);
		QVERIFY(!mProxy->getHaveMore());
		QCOMPARE(resets.size(), 0);
	}
};

TESSARON_TEST_MAIN(ChatListTest)
#include "chat_list_test.moc"
