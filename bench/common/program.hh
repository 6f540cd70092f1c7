// The running program as the benchmarks start it (as its main() and the view tests do): a session bus and a home of
// its own (a copy of `seed` when one is given), a configuration with one account, alice on a loopback port (the given
// one, else a free one), that does not register, no sound devices, and the settings in `more`.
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
	explicit Program(char *name,
	                 const QString &seed = QString(),
	                 int accountPort = test::freePort(),
	                 const QString &more = QString()) :
	    mName(name),
	    port(accountPort) {
		mBus.makeDefault();
		if (!seed.isEmpty()) copy(seed, mHome.path());
		QDir().mkpath(mHome.path() + "/.config/orvane");
		QFile config(mHome.path() + "/.config/orvane/tessaronrc");
		config.open(QIODevice::WriteOnly);
		config.write(QString("[ui]\nauto_check_for_update_on_start=0\n"
		                     "[sip]\nbind_address=127.0.0.1\nsip_udp_port=%1\nsip_tcp_port=-1\nsip_tls_port=0\n"
		                     "default_proxy=0\n[proxy_0]\nreg_identity=%2\nreg_sendregister=0\n"
		                     "[sound]\nbackends=null\n%3")
		                 .arg(port)
		                 .arg(QString::fromStdString(address()))
		                 .arg(more)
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
	static void copy(const QString &from, const QString &to) {
		QDir().mkpath(to);
		for (const auto &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
			const QString target = to + "/" + entry.fileName();
			if (entry.isDir())
				copy(entry.filePath(), target);
			else
				QFile::copy(entry.filePath(), target);
		}
	}

	PrivateSessionBus mBus;
	TemporaryHome mHome;
	char *mName;
	int mArgc = 1;

public:
	const int port;
	QSharedPointer<App> app;
};

} // namespace bench
