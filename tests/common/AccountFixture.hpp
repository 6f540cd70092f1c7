// The engine side of the account tests: the core model started in the engine thread on a configuration the
// test writes (SIP on the loopback with short time-outs, file and null sound devices), the settings model, and
// accounts added to the engine core as the login flow would add them.
#pragma once

#include <QFile>
#include <QtTest>
#include <memory>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>

#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/path/Paths.hpp"

namespace accounts {

inline const char *const LoopbackConfig = "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
                                          "sip_tls_port=0\ntransaction_timeout_ms=1500\nregister_retry_seconds=1\n"
                                          "shutdown_grace_ms=1000\n[sound]\nbackends=file,null\n";

// Runs `fn` in the engine thread, the GUI thread waiting for it, and gives its result.
template <class Fn> auto inEngine(Fn fn) -> decltype(fn()) {
	if constexpr (std::is_void_v<decltype(fn())>) {
		App::postModelBlock(fn);
	} else {
		decltype(fn()) result{};
		App::postModelBlock([&]() { result = fn(); });
		return result;
	}
}

// Lets the hops under way between the two threads end: a save or an undo goes to the engine thread and back,
// a save twice.
inline void settle() {
	for (int round = 0; round < 2; ++round) {
		inEngine([]() {});
		QCoreApplication::processEvents();
	}
}

inline std::shared_ptr<tessaron::Core> engineCore() {
	return CoreModel::getInstance()->getCore();
}

// Incoming calls ring until their test ends them: on a busy machine the steps of a test can outlast the ring's
// time-out (30 s), which would end a call under the test.
inline void ringUntilEnded() {
	inEngine([] { engineCore()->getConfig()->setInt("sip", "inc_timeout", 3600); });
}

// The engine's core model as the program makes it: the toasts of the models reach the window through the
// application.
inline std::shared_ptr<CoreModel> appCoreModel() {
	auto model = CoreModel::create(QString(), App::getTessaronThread());
	model->setAppNotifications(App::getInstance());
	return model;
}

// Starts the engine core, stopping a running one first (a restart); a non-empty `config` replaces the
// configuration file before.
inline void startCore(const QString &config = QString()) {
	auto model = appCoreModel();
	inEngine([&]() {
		if (model->getCore()) model->getCore()->stop();
	});
	if (!config.isEmpty()) {
		QFile file(Paths::getConfigFilePath());
		QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
		file.write(config.toUtf8());
	}
	inEngine([&]() {
		model->start();
		SettingsModel::create();
	});
}

// An account of sip:<user>@test.local registering at `server` (when enabled) with its password, if any.
inline std::shared_ptr<tessaron::Account> addAccount(const std::string &user,
                                                     const std::string &server,
                                                     const std::string &password = "",
                                                     bool registerEnabled = true,
                                                     bool publish = false) {
	return inEngine([&]() {
		auto core = engineCore();
		auto params = core->createAccountParams();
		params->setIdentityAddress(tessaron::Factory::get()->createAddress("sip:" + user + "@test.local"));
		if (!server.empty()) params->setServerAddress(tessaron::Factory::get()->createAddress(server));
		params->enableRegister(registerEnabled);
		params->enablePublish(publish);
		if (!password.empty())
			core->addAuthInfo(tessaron::Factory::get()->createAuthInfo(user, "", password, "", "", "test.local"));
		auto account = core->createAccount(params);
		return core->addAccount(account) == 0 ? account : nullptr;
	});
}

// `user` (one of the registrar's users) added to the started engine, registering at `registrar`, and made the
// default account when asked: true once the registrar has accepted it.
template <class Registrar>
bool registerAccount(const Registrar &registrar, const std::string &user, bool makeDefault = false) {
	auto account = addAccount(user, registrar.uri(), Registrar::password(user));
	if (!account) return false;
	if (makeDefault) inEngine([&]() { engineCore()->setDefaultAccount(account); });
	return QTest::qWaitFor(
	    [&]() { return inEngine([&]() { return account->getState() == tessaron::RegistrationState::Ok; }); }, 10000);
}

// The engine started on the loopback with `user` registered at `registrar` (one of its users): true once the
// registrar has accepted it.
template <class Registrar> bool startWithRegisteredAccount(const Registrar &registrar, const std::string &user) {
	startCore(QString::fromLatin1(LoopbackConfig));
	return registerAccount(registrar, user);
}

} // namespace accounts
