// What the conversation view tests of the whole program share: the program is alice and bob a second engine core,
// both registered through the test registrar; alice's conversation with bob, made on first use, is the `chat` of
// the views made over the main window.
#pragma once

#include <memory>

#include "ChatPeers.hpp"
#include "ProgramViews.hpp"

#include "core/App.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"

namespace views {

// The program's configuration for these tests: SIP on loopback only, no sound device, no update check.
inline QByteArray chatProgramConfig() {
	return QByteArrayLiteral("[ui]\nauto_check_for_update_on_start=0\n"
	                         "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                         "sip_tls_port=0\ntransaction_timeout_ms=1500\n"
	                         "[sound]\nbackends=null\n");
}

// The item a list view shows for that row; null while the row is not made.
inline QQuickItem *rowAt(QQuickItem *list, int index) {
	QQuickItem *item = nullptr;
	QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
	return item;
}

// The item of that name in the popup of a menu button.
inline QQuickItem *inPopup(QQuickItem *button, const char *name) {
	QObject *popup = button ? button->property("popup").value<QObject *>() : nullptr;
	return popup ? child(popup->property("contentItem").value<QQuickItem *>(), name) : nullptr;
}

// The text a message row shows, as the reader sees it (not its markup).
inline QString shownText(QQuickItem *row) {
	QQuickItem *text = row ? child(row, "chatTextContent") : nullptr;
	if (!text) return QString();
	QString shown;
	const int length = text->property("length").toInt();
	QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0), Q_ARG(int, length));
	return shown;
}

class AliceAndBob {
public:
	explicit AliceAndBob(QSharedPointer<App> app) : mApp(std::move(app)) {}

	// Starts the registrar and the program with its window at that size, and registers alice and bob (bob with
	// `bobConfig` added). A failure fails the running test.
	void start(const QSize &size, const std::string &bobConfig = "") {
		QVERIFY(mPeers.startRegistrar());
		startProgram(mApp, size);
		if (QTest::currentTestFailed()) return;
		QVERIFY(mPeers.join(bobConfig));
	}
	// Lets the conversation and the views go, then bob.
	void stop() {
		clearViews();
		mChatGui.reset();
		mChat = nullptr;
		mPeers.stop();
	}

	void activateWindow() {
		window()->requestActivate();
		QVERIFY(QTest::qWaitForWindowActive(window()));
	}

	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	chat::Peers &peers() {
		return mPeers;
	}
	// Alice's conversation with bob, and its handle (which QML never deletes).
	const QSharedPointer<ChatCore> &chat() {
		if (!mChat) {
			const auto room = mPeers.aliceRoom();
			mChat = accounts::inEngine([&] { return ChatCore::create(room); });
			mChatGui = std::make_unique<ChatGui>(mChat);
			QQmlEngine::setObjectOwnership(mChatGui.get(), QQmlEngine::CppOwnership);
		}
		return mChat;
	}
	ChatGui *chatGui() {
		chat();
		return mChatGui.get();
	}

	// A view of the module over the main window, given alice's conversation with bob as `chat`.
	QQuickItem *make(const QByteArray &body) {
		QQuickItem *item = views::make(mApp->getEngine(), window(), body);
		if (item) {
			item->setProperty("chat", QVariant::fromValue(chatGui()));
			mMade << item;
		}
		return item;
	}
	// Deletes the views made so far.
	void clearViews() {
		qDeleteAll(mMade);
		mMade.clear();
	}

private:
	QSharedPointer<App> mApp;
	chat::Peers mPeers;
	QSharedPointer<ChatCore> mChat;
	std::unique_ptr<ChatGui> mChatGui;
	QList<QPointer<QQuickItem>> mMade;
};

} // namespace views
