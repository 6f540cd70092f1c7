// The conversations the interface finds, creates and opens through Utils, on an engine of two local accounts:
// the one-to-one conversation with an address made once and found afterwards, a group whose creation fails
// without its server, replies and forwards sent in the engine, an edit that cannot be made told by a toast, a
// mention read among a conversation's participants, and a conversation of the other account opened once that account
// is the default one.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/message/ChatMessageCore.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/utils/AppUtils.hpp"
#include "core/variant/VariantObject.hpp"
#include "model/chat/ChatModel.hpp"
#include "tool/Utils.hpp"

#include <QQmlComponent>
#include <QQmlEngine>

#include <tessaron/chat.hh>

using accounts::inEngine;

namespace {
// The conversation handed by an asynchronous look-up, or null when it answered nothing.
QSharedPointer<ChatCore> answeredChat(VariantObject *value) {
	std::unique_ptr<VariantObject> owned(value);
	inEngine([] {});
	QCoreApplication::processEvents();
	std::unique_ptr<ChatGui> handle(owned->getValue().value<ChatGui *>());
	return handle ? handle->getSharedCore() : nullptr;
}

std::shared_ptr<tessaron::ChatRoom> roomOf(const QSharedPointer<ChatCore> &chat) {
	return chat->getModel()->getMonitor();
}

// The newest message of the room, as the engine has it.
std::shared_ptr<tessaron::ChatMessage> lastMessage(const QSharedPointer<ChatCore> &chat) {
	return inEngine([&]() { return roomOf(chat)->getLastMessageInHistory(); });
}
} // namespace

class UtilsChatTest : public QObject {
	Q_OBJECT

	QQmlEngine mQml;
	std::unique_ptr<QQuickWindow> mWindow;
	std::shared_ptr<tessaron::Account> mAlice, mDave;

	QStringList toasts() const {
		return mWindow->property("toasts").toStringList();
	}

private slots:
	void initTestCase() {
		// The main window as the toasts and the opened conversations see it.
		QQmlComponent component(&mQml);
		component.setData("import QtQuick\nWindow {\n property var toasts: []\n property var opened: []\n"
		                  " function showInformationPopup(title, description, isSuccess) {\n"
		                  "  toasts = toasts.concat([title + '|' + description + '|' + isSuccess])\n }\n"
		                  " function openChat(chat) { opened = opened.concat([chat.core.chatRoomAddress]) }\n}",
		                  QUrl());
		mWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
		QVERIFY2(mWindow, qPrintable(component.errorString()));
		App::getInstance()->setMainWindow(mWindow.get());
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		mAlice = accounts::addAccount("alice", "", "", false);
		mDave = accounts::addAccount("dave", "", "", false);
		QVERIFY(mAlice && mDave);
		inEngine([&]() { accounts::engineCore()->setDefaultAccount(mAlice); });
	}

	void cleanupTestCase() {
		App::getInstance()->setMainWindow(nullptr);
	}

	void conversationWithAnAddressIsMadeOnce() {
		QVERIFY(!answeredChat(AppUtils::getChatForAddress("sip:")));
		auto bob = answeredChat(AppUtils::getChatForAddress("sip:bob@test.local"));
		QVERIFY(bob);
		QCOMPARE(bob->getChatRoomAddress(), "sip:bob@test.local");
		QCOMPARE(bob->getLocalAddress(), "sip:alice@test.local");
		// Written another way, the same peer: the same conversation.
		auto again = answeredChat(AppUtils::getChatForAddress("sip:bob@test.local;transport=udp"));
		QVERIFY(again);
		QCOMPARE(again->getIdentifier(), bob->getIdentifier());
		QCOMPARE(inEngine([&]() { return mAlice->getChatRooms().size(); }), size_t(1));
		QVERIFY(toasts().isEmpty());
	}

	void groupWithoutItsServer() {
		QTest::ignoreMessage(QtWarningMsg, "Could not interpret address sip:");
		auto group = answeredChat(AppUtils::createGroupChat("Team", {"sip:carol@test.local", "sip:"}));
		QVERIFY(group);
		QCOMPARE(group->getTitle(), "Team");
		QCOMPARE(inEngine([&]() { return roomOf(group)->getParticipants().size(); }), size_t(1));
		// No server makes groups here: the creation fails, as the conversation tells.
		QTRY_COMPARE(group->getChatRoomState(), TessaronEnums::ChatRoomState::CreationFailed);
	}

	void repliesAndForwardsAreSent() {
		auto bob = answeredChat(AppUtils::getChatForAddress("sip:bob@test.local"));
		auto carol = answeredChat(AppUtils::getChatForAddress("sip:carol@test.local"));
		QVERIFY(bob && carol);
		emit bob->lSendTextMessage("first");
		QTRY_VERIFY(lastMessage(bob) && inEngine([&]() { return lastMessage(bob)->getUtf8Text(); }) == "first");
		const auto original = lastMessage(bob);
		const std::string originalId = inEngine([&]() { return original->getMessageId(); });
		ChatMessageGui message(inEngine([&]() { return ChatMessageCore::create(original); }));
		ChatGui bobHandle(bob), carolHandle(carol);

		AppUtils::sendReplyMessage(&message, &bobHandle, "an answer");
		QTRY_VERIFY(inEngine([&]() { return lastMessage(bob)->getUtf8Text(); }) == "an answer");
		QVERIFY(inEngine([&]() { return lastMessage(bob)->isReply(); }));
		QCOMPARE(inEngine([&]() { return lastMessage(bob)->getReplyMessageId(); }), originalId);

		AppUtils::forwardMessageTo(&message, &carolHandle);
		QTRY_VERIFY(lastMessage(carol));
		QVERIFY(inEngine([&]() { return lastMessage(carol)->isForward(); }));
		QCOMPARE(inEngine([&]() { return lastMessage(carol)->getUtf8Text(); }), "first");
		QVERIFY(toasts().isEmpty());

		// A message the peer never got cannot be edited yet; a missing message or conversation is told at once.
		AppUtils::sendReplaceMessage(&message, &bobHandle, "changed");
		QTRY_COMPARE(toasts(), QStringList({"Error|Failed to create edited message|false"}));
		AppUtils::sendReplyMessage(nullptr, &bobHandle, "lost");
		AppUtils::forwardMessageTo(&message, nullptr);
		AppUtils::sendVoiceRecordingMessage(nullptr, &bobHandle);
		QCOMPARE(toasts().mid(1),
		         QStringList({"Error|Could not send reply message : Cannot reply to invalid message|false",
		                      "Error|Could not forward message : Error in the chat|false",
		                      "Error|Could not send voice message : Error with the recorder|false"}));
		QCOMPARE(inEngine([&]() { return lastMessage(bob)->getUtf8Text(); }), "an answer");

		// A text of the conversation mentions its participants.
		std::unique_ptr<VariantObject> rich(AppUtils::encodeTextToQmlRichFormat("@bob", {}, {}, &bobHandle));
		QTRY_VERIFY(rich->getValue().toString().contains("href=\"mention:sip:bob@test.local\""));
	}

	void conversationOfAnotherAccountOpensOnceItIsTheDefault() {
		inEngine([&]() { accounts::engineCore()->setDefaultAccount(mDave); });
		auto erin = answeredChat(AppUtils::getChatForAddress("sip:erin@test.local"));
		QVERIFY(erin);
		QCOMPARE(erin->getLocalAddress(), "sip:dave@test.local");
		inEngine([&]() { accounts::engineCore()->setDefaultAccount(mAlice); });
		accounts::settle();

		QSignalSpy opening(erin.get(), &ChatCore::messageOpen);
		ChatGui handle(erin);
		AppUtils::openChat(QVariant::fromValue(&handle));
		QCOMPARE(opening.size(), 1);
		QTRY_COMPARE(mWindow->property("opened").toStringList(), QStringList({"sip:erin@test.local"}));
		QVERIFY(inEngine([&]() { return accounts::engineCore()->getDefaultAccount() == mDave; }));
		// Later switches do not open it again.
		inEngine([&]() { accounts::engineCore()->setDefaultAccount(mAlice); });
		accounts::settle();
		QCOMPARE(mWindow->property("opened").toStringList().size(), 1);

		// A conversation of the default account opens at once.
		auto bob = answeredChat(AppUtils::getChatForAddress("sip:bob@test.local"));
		ChatGui bobHandle(bob);
		AppUtils::openChat(QVariant::fromValue(&bobHandle));
		QTRY_COMPARE(mWindow->property("opened").toStringList().size(), 2);
		QVERIFY(inEngine([&]() { return accounts::engineCore()->getDefaultAccount() == mAlice; }));
	}
};

TESSARON_TEST_MAIN(UtilsChatTest)
#include "utils_chat_test.moc"
