// The end of a run while a contact search's rows are still queued for the window thread, as a bench or a test
// ends without the program's last pass: the application object goes with the queued call that holds the rows'
// contacts, and the process ends (Qt destroys that call under the lock that posting takes, and the contacts
// released then once posted their own deletion under it, waiting for ever).
#include "AccountFixture.hpp"
#include "LogCapture.hpp"
#include "TestApplication.hpp"
#include "core/search/MagicSearchProxy.hpp"
#include "model/tool/ToolModel.hpp"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <tessaron/address.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>

using accounts::inEngine;

namespace {
// How long the application object's end may take on a loaded machine before the run counts as hung.
constexpr auto EndLimit = std::chrono::seconds(60);
} // namespace

class AppEndWithQueuedRowsTest : public QObject {
	Q_OBJECT
public:
	// Left to the end of the run: its list, released later, keeps the queued rows.
	std::unique_ptr<MagicSearchProxy> proxy;

private slots:
	void aSearchsRowsAreQueuedAtTheEnd() {
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		inEngine([] {
			for (const char *name : {"Alice", "Albert", "Alma"}) {
				auto contact = accounts::engineCore()->createFriend();
				contact->setName(name);
				contact->addAddress(
				    tessaron::Factory::get()->createAddress(std::string("sip:") + name + "@test.local"));
				ToolModel::getAppFriendList()->addFriend(contact);
			}
		});
		proxy = std::make_unique<MagicSearchProxy>();
		proxy->setSourceFlags(static_cast<int>(TessaronEnums::MagicSearchSource::Friends));
		proxy->setFilterType(static_cast<int>(MagicSearchProxy::FilteringTypes::App));
		QSignalSpy initialized(proxy.get(), &MagicSearchProxy::initialized);
		QTRY_VERIFY(!initialized.isEmpty());

		// The engine thread makes the rows of two searches and queues them; nothing is delivered here from now on.
		// The second search's rows replace the first's in the list: Albert is held by the first queued call alone.
		LogCapture logs;
		int searches = 0;
		for (const char *text : {"alb", "alm"}) {
			proxy->setSearchText(text);
			++searches;
			QDeadlineTimer deadline(30000);
			while (logs.count("Search result received") < searches && !deadline.hasExpired())
				inEngine([] {});
			QCOMPARE(logs.count("Search result received"), searches);
			inEngine([] {});
		}
		QCOMPARE(proxy->getCount(), 0);
	}
};

TEST_MAIN {
	TemporaryHome home;
	int appArgc = 1;
	auto app = std::make_unique<App>(appArgc, argv);
	int result;
	{
		AppEndWithQueuedRowsTest test;
		result = runTestObject(test, argc, argv);
	}
	// The application object goes at once, as at the end of a bench: no last pass delivers the queued rows.
	std::mutex lock;
	std::condition_variable changed;
	bool ended = false;
	std::thread watch([&] {
		std::unique_lock<std::mutex> locked(lock);
		if (changed.wait_for(locked, EndLimit, [&] { return ended; })) return;
		std::fprintf(stderr, "FAIL: the application object's end hung\n");
		std::_Exit(1);
	});
	app.reset();
	{
		std::lock_guard<std::mutex> locked(lock);
		ended = true;
	}
	changed.notify_one();
	watch.join();
	return result;
}

#include "app_end_with_queued_rows_test.moc"
