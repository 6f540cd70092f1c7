// A session bus of the test's own (a dbus-daemon started here, stopped with the object), so that instances
// of the program started by a test meet only each other. It offers only the services the test starts: its
// configuration is the one tests/common/own-session.sh, inside which every test runs, names in
// ORVANE_TEST_BUS_CONFIG; without it no bus is started (address() is empty) and the reason is printed. Usable before
// any Qt object exists.
#pragma once

#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/types.h>

class PrivateSessionBus {
public:
	PrivateSessionBus() {
		const char *config = std::getenv("ORVANE_TEST_BUS_CONFIG");
		if (!config || !*config) {
			std::fputs("PrivateSessionBus: no bus started: ORVANE_TEST_BUS_CONFIG names no configuration (run the "
			           "test through tests/common/own-session.sh)\n",
			           stderr);
			return;
		}
		const std::string command = "dbus-daemon --config-file='" + std::string(config) +
		                            "' --fork --nopidfile --print-address=1 --print-pid=1";
		FILE *daemon = ::popen(command.c_str(), "r");
		if (!daemon) return;
		char line[512];
		if (std::fgets(line, sizeof(line), daemon)) mAddress = QString::fromUtf8(line).trimmed();
		if (std::fgets(line, sizeof(line), daemon)) mPid = pid_t(std::atol(line));
		::pclose(daemon);
	}
	~PrivateSessionBus() {
		if (mPid > 0) ::kill(mPid, SIGTERM);
	}
	QString address() const {
		return mAddress;
	}
	// Makes it the session bus of this process and of the processes it starts.
	void makeDefault() const {
		::setenv("DBUS_SESSION_BUS_ADDRESS", mAddress.toUtf8().constData(), 1);
	}

private:
	QString mAddress;
	pid_t mPid = -1;
};
