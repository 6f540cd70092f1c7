// The running program as the benchmarks start it (as its main() and the view tests do): a session bus and a home of
// its own, a configuration with one account, alice on a loopback port, that does not register, and no sound devices.
#pragma once

#include <QDir>
#include <QFile>
#include <QSharedPointer>

#include "PrivateSessionBus.hpp"
#include "TestApplication.hpp"
#include "core/App.hpp"
#include "ports.hh"

namespace bench {

class Program {
public:
	explicit Program(char *name) : mName(name) {
		mBus.makeDefault();
		QDir().mkpath(mHome.path() + "/.config/orvane");
		QFile config(mHome.path() + "/.config/orvane/tessaronrc");
		config.open(QIODevice::WriteOnly);
		config.write(QString("[ui]\nauto_check_for_update_on_start=0\n"
		                     "[sip]\nbind_address=127.0.0.1\nsip_udp_port=%1\nsip_tcp_port=-1\nsip_tls_port=0\n"
		                     "default_proxy=0\n[proxy_0]\nreg_identity=%2\nreg_sendregister=0\n"
		                     "[sound]\nbackends=null\n")
		                 .arg(port)
		                 .arg(QString::fromStdString(address()))
		                 .toUtf8());
		config.close();
		app = QSharedPointer<App>::create(mArgc, &mName);
		app->initCore();
		app->setSelf(app);
	}
	~Program() {
		app->clean();
	}
	// The account's address, "sip:alice@127.0.0.1:<port>".
	std::string address() const {
		return "sip:alice@127.0.0.1:" + std::to_string(port);
	}

private:
	PrivateSessionBus mBus;
	TemporaryHome mHome;
	char *mName;
	int mArgc = 1;

public:
	const int port = test::freePort();
	QSharedPointer<App> app;
};

} // namespace bench
