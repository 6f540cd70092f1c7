// A peer of the application's tests: an engine core of its own, registered at the registrar, made, iterated and
// destroyed in the application's engine thread. Its microphone plays a tone of that frequency (0: silence), its
// speaker writes WAV files into its folder; more configuration (sections of its own) may follow.
#pragma once

#include <QTimer>

#include <tessaron/account.hh>
#include <tessaron/core.hh>

#include "AccountFixture.hpp"
#include "harness.hh"
#include "kamailio.hh"
#include "tone.hh"

struct EnginePeer {
	EnginePeer(const std::string &user,
	           double frequency,
	           const test::Kamailio &registrar,
	           const std::string &moreConfig = std::string()) {
		test::writeToneWav(files.file("mic.wav"), frequency, 2.0, 48000);
		accounts::inEngine([&] {
			core = std::make_unique<test::TestCore>("[sound]\nfile_capture_path=" + files.file("mic.wav") +
			                                        "\nfile_playback_path=" + files.file("out-%n.wav") +
			                                        "\ndisable_ringing=1\ntone_indications=0\n" + moreConfig);
			(*core)->start();
			account = test::addAccount(*core->core(), user, registrar.uri(), test::Kamailio::password(user));
			timer = new QTimer();
			QObject::connect(timer, &QTimer::timeout, timer, [c = core->core()] { c->iterate(); });
			timer->start(10);
		});
	}
	~EnginePeer() {
		accounts::inEngine([&] {
			delete timer;
			account = nullptr;
			core = nullptr;
		});
	}
	bool registered() const {
		return accounts::inEngine([&] { return account->getState() == tessaron::RegistrationState::Ok; });
	}

	test::TempDir files;
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<tessaron::Account> account;
	QTimer *timer = nullptr;
};
