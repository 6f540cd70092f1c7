// A session bus of the test's own (a dbus-daemon started here, stopped with the object), so that instances
// of the program started by a test meet only each other. Usable before any Qt object exists.
#pragma once

#include <QString>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

class PrivateSessionBus {
public:
	PrivateSessionBus() {
		FILE *daemon = ::popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1", "r");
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
