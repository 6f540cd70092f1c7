// Two phones through the test registrar for the conversation tests: the application is alice (the engine core of
// CoreModel); bob is a second engine core, made, iterated and destroyed in the engine thread. Bob's messages
// reach alice's conversation with him as they would from another phone.
#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <memory>

#include <tessaron/account.hh>
#include <tessaron/chat.hh>
#include <tessaron/content.hh>
#include <tessaron/factory.hh>

#include "AccountFixture.hpp"
#include "harness.hh"
#include "kamailio.hh"
#include "model/tool/ToolModel.hpp"

namespace chat {

using accounts::inEngine;

inline std::shared_ptr<tessaron::Account>
registeredAccount(tessaron::Core &core, const std::string &user, const std::string &registrar) {
	auto params = core.createAccountParams();
	params->setIdentityAddress(tessaron::Factory::get()->createAddress("sip:" + user + "@test.local"));
	params->setServerAddress(tessaron::Factory::get()->createAddress(registrar));
	params->setRoutesAddresses({tessaron::Factory::get()->createAddress(registrar)});
	core.addAuthInfo(
	    tessaron::Factory::get()->createAuthInfo(user, "", test::Kamailio::password(user), "", "", "test.local"));
	auto account = core.createAccount(params);
	core.addAccount(account);
	return account;
}

// The main window as the toasts see it: its property "toasts" keeps each as "title|text|success". Null when the
// window cannot be made.
inline std::unique_ptr<QQuickWindow> toastWindow(QQmlEngine &qml) {
	QQmlComponent component(&qml);
	component.setData("import QtQuick\nWindow {\n property var toasts: []\n"
	                  " function showInformationPopup(title, description, isSuccess) {\n"
	                  "  toasts = toasts.concat([title + '|' + description + '|' + isSuccess])\n }\n}",
	                  QUrl());
	std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
	if (!window) qWarning() << component.errorString();
	return window;
}

// The iCalendar text of bob's meeting "Planning" at sip:conf-1@test.local, as its organizer sends it: an invitation
// (sequence 0), its update (a later sequence) or its cancellation. Another meeting of his (its own UID and subject)
// may be at the same address, as a server's personal room is.
enum class MeetingNews { Invitation, Update, Cancellation };
inline std::string
bobsMeeting(MeetingNews news, const std::string &uid = "planning", const std::string &subject = "Planning") {
	const bool cancelled = news == MeetingNews::Cancellation;
	return std::string("BEGIN:VCALENDAR\r\nPRODID:-//test//EN\r\nVERSION:2.0\r\nMETHOD:") +
	       (cancelled ? "CANCEL" : "REQUEST") + "\r\nBEGIN:VEVENT\r\nUID:" + uid +
	       "@test.local\r\nDTSTAMP:20260101T000000Z\r\nSEQUENCE:" + std::to_string(int(news)) +
	       "\r\nDTSTART:20370104T100000Z\r\nDURATION:PT1H\r\nSUMMARY:" + subject +
	       "\r\n"
	       "ORGANIZER:sip:bob@test.local\r\nATTENDEE;ROLE=REQ-PARTICIPANT:sip:alice@test.local\r\n"
	       "CONFERENCE;VALUE=URI;FEATURE=AUDIO:sip:conf-1@test.local\r\n" +
	       (cancelled ? "STATUS:CANCELLED\r\n" : "") + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Sends a calendar text as a message of the room (engine thread).
inline std::shared_ptr<tessaron::ChatMessage> sendCalendar(const std::shared_ptr<tessaron::ChatRoom> &room,
                                                           const std::string &calendar) {
	auto content = std::make_shared<tessaron::Content>();
	content->setType("text");
	content->setSubtype("calendar");
	content->setUtf8Text(calendar);
	auto message = room->createEmptyMessage();
	message->addContent(content);
	message->send();
	return message;
}

class Peers {
public:
	// Starts the registrar, alice (the application, `aliceConfig` added to the loopback configuration) and bob;
	// true once both are registered.
	bool start(const std::string &aliceConfig = "", const std::string &bobConfig = "") {
		if (!startRegistrar()) return false;
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig) + QString::fromStdString(aliceConfig));
		return join(bobConfig);
	}
	// The registrar alone, for a test whose program starts the engine itself (then `join`).
	bool startRegistrar() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path());
		return mKamailio->isRunning();
	}
	// Alice (the running engine core's default account) and bob register; true once both are.
	bool join(const std::string &bobConfig = "") {
		mAlice = inEngine([&] {
			auto account = registeredAccount(*accounts::engineCore(), "alice", mKamailio->uri());
			accounts::engineCore()->setDefaultAccount(account);
			return account;
		});
		inEngine([&] {
			mBob = std::make_unique<test::TestCore>("[sip]\ntransaction_timeout_ms=2000\n" + bobConfig);
			(*mBob)->start();
			mBobAccount = registeredAccount(*mBob->core(), "bob", mKamailio->uri());
			mBobTimer = new QTimer();
			QObject::connect(mBobTimer, &QTimer::timeout, mBobTimer, [core = mBob->core()] { core->iterate(); });
			mBobTimer->start(10);
		});
		return QTest::qWaitFor([&] { return registered(mAlice) && registered(mBobAccount); }, 10000);
	}

	void stop() {
		inEngine([&] {
			delete mBobTimer;
			mBobTimer = nullptr;
			mBobAccount = nullptr;
			mBob.reset();
		});
	}

	std::shared_ptr<tessaron::Core> bob() const {
		return mBob->core();
	}
	const test::Kamailio &registrar() const {
		return *mKamailio;
	}
	const test::TempDir &servicesFolder() const {
		return mServices;
	}
	const test::TempDir &bobFolder() const {
		return mBob->dir();
	}

	// Alice's conversation with bob, made when it does not exist.
	std::shared_ptr<tessaron::ChatRoom> aliceRoom() const {
		return inEngine([] {
			return ToolModel::createChatForAddress(ToolModel::interpretUrl(QStringLiteral("sip:bob@test.local")));
		});
	}
	// Bob's conversation with alice, made when it does not exist.
	std::shared_ptr<tessaron::ChatRoom> bobRoom() const {
		return inEngine([&] {
			auto params = mBob->core()->createConferenceParams(nullptr);
			params->enableChat(true);
			return mBob->core()->createChatRoom(params,
			                                    {tessaron::Factory::get()->createAddress("sip:alice@test.local")});
		});
	}
	// Sends a text from bob to alice.
	std::shared_ptr<tessaron::ChatMessage> bobSends(const std::string &text) const {
		auto room = bobRoom();
		return inEngine([&] {
			auto message = room->createMessageFromUtf8(text);
			message->send();
			return message;
		});
	}

private:
	static bool registered(const std::shared_ptr<tessaron::Account> &account) {
		return inEngine([&] { return account->getState() == tessaron::RegistrationState::Ok; });
	}

	test::TempDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	std::shared_ptr<tessaron::Account> mAlice;
	std::unique_ptr<test::TestCore> mBob;
	std::shared_ptr<tessaron::Account> mBobAccount;
	QTimer *mBobTimer = nullptr;
};

} // namespace chat
