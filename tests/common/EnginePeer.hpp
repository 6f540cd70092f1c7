// A peer of the application's tests: an engine core of its own, registered at the registrar, made, iterated and
// destroyed in the application's engine thread. Its microphone plays a tone of that frequency (0: silence), its
// speaker writes WAV files into its folder; more configuration (sections of its own) may follow. Every state its
// calls go through is kept, so that a test sees a state however briefly the call held it.
#pragma once

#include <QTimer>
#include <string>
#include <vector>

#include <tessaron/account.hh>
#include <tessaron/core.hh>

#include "AccountFixture.hpp"
#include "harness.hh"
#include "kamailio.hh"
#include "tone.hh"

struct EnginePeer {
	struct CallStates : tessaron::CoreListener {
		std::vector<std::pair<std::string, tessaron::Call::State>> seen; // in the engine thread only
		void onCallStateChanged(const std::shared_ptr<tessaron::Core> &,
		                        const std::shared_ptr<tessaron::Call> &call,
		                        tessaron::Call::State state,
		                        const std::string &) override {
			seen.emplace_back(call->getRemoteAddress()->asStringUriOnly(), state);
		}
	};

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
			(*core)->addListener(callStates);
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
	// Whether a call with a remote address that holds `remote` has been in that state.
	bool reached(const std::string &remote, tessaron::Call::State state) const {
		return accounts::inEngine([&] {
			for (const auto &[address, seen] : callStates->seen)
				if (seen == state && address.find(remote) != std::string::npos) return true;
			return false;
		});
	}
	// The states its calls went through, "<remote> <state>" each, for a failure's message.
	std::string callHistory() const {
		return accounts::inEngine([&] {
			std::string text;
			for (const auto &[address, state] : callStates->seen)
				text += "[" + address + " " + std::to_string(int(state)) + "] ";
			return text;
		});
	}

	test::TempDir files;
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<CallStates> callStates = std::make_shared<CallStates>();
	std::shared_ptr<tessaron::Account> account;
	QTimer *timer = nullptr;
};
