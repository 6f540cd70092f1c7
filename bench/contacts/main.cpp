// Fills the application's contact list with 10,000 contacts over a started engine (in a temporary home), then
// prints, each with a reference measured in the same run:
// - a search per keystroke through the contact search proxy, from the text set to the rows ready (median and 99th
//   percentile over the keystrokes of 20 names typed letter by letter); reference: the engine's own search of the
//   same texts, without any contact object;
// - the opening of the contacts list: a new proxy until its first 50 rows are ready; reference: the same with a
//   proxy whose list already exists (the engine search and the rows alone);
// - the contact look-up of an address (ToolModel::findFriendByAddress): first look-ups (the engine's look-up tables)
//   and repeated ones (the application's cache); reference: a hash look-up of the same address texts.
// bench_contacts --short: 100 contacts, 2 names typed, one opening, 100 look-ups.
#include <QElapsedTimer>
#include <QHash>
#include <QSignalSpy>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <tessaron/address.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/magic-search.hh>

#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "common/short-mode.hh"
#include "core/search/MagicSearchProxy.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

namespace {
constexpr int Contacts = 10000;
const char *const Given[] = {"Alice", "Bruno", "Chloe", "David", "Emma", "Farid", "Gina",    "Hugo", "Ines", "Jules",
                             "Karim", "Lea",   "Marc",  "Nora",  "Omar", "Paula", "Quentin", "Rosa", "Sami", "Tina"};
const char *const Family[] = {"Martin", "Bernard", "Dubois",   "Thomas", "Robert",  "Richard",  "Petit",
                              "Durand", "Leroy",   "Moreau",   "Simon",  "Laurent", "Lefebvre", "Michel",
                              "Garcia", "David",   "Bertrand", "Roux",   "Vincent", "Fournier"};

std::shared_ptr<tessaron::Core> core() {
	return CoreModel::getInstance()->getCore();
}

QString given(int i) {
	return QString::fromLatin1(Given[i % 20]);
}
QString family(int i) {
	return QString::fromLatin1(Family[(i / 20) % 20]);
}
QString user(int i) {
	return given(i).toLower() + "." + family(i).toLower() + QString::number(i);
}

struct Figures {
	double median = 0, p99 = 0;
};
Figures figures(std::vector<double> samples) {
	std::sort(samples.begin(), samples.end());
	Figures result;
	result.median = samples[samples.size() / 2];
	result.p99 = samples[std::min(samples.size() - 1, size_t(samples.size() * 0.99))];
	return result;
}

// The keystrokes of `names` names typed letter by letter.
QStringList keystrokes(int names) {
	QStringList texts;
	for (int i = 0; i < names; ++i) {
		const QString name = (i % 2 ? family(i * 37) : given(i * 7)).toLower();
		for (int length = 1; length <= name.size(); ++length)
			texts << name.left(length);
	}
	return texts;
}

// ms from the text set until the proxy shows its first rows, and until all its rows are there.
std::pair<double, double> type(MagicSearchProxy &proxy, const QString &text) {
	QSignalSpy processed(&proxy, &MagicSearchProxy::resultsProcessed);
	QElapsedTimer timer;
	timer.start();
	proxy.setSearchText(text);
	double first = -1;
	while (processed.isEmpty()) {
		QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
		if (first < 0 && proxy.getCount() > 0) first = timer.nsecsElapsed() / 1e6;
	}
	const double all = timer.nsecsElapsed() / 1e6;
	return {first < 0 ? all : first, all};
}

// Lets both threads finish what the previous measure left (deletions above all).
void settle() {
	for (int round = 0; round < 5; ++round) {
		inEngine([] {});
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
		QCoreApplication::processEvents();
	}
}

// ms from a new proxy until its first 50 rows are ready.
double open(MagicSearchProxy *parent) {
	QElapsedTimer timer;
	timer.start();
	MagicSearchProxy proxy;
	proxy.setSourceFlags(1);
	proxy.setFilterType(static_cast<int>(MagicSearchProxy::FilteringTypes::App));
	proxy.setMaxDisplayItems(50);
	if (parent) {
		proxy.setParentProxy(parent);
		emit proxy.forceUpdate();
	} else {
		QSignalSpy initialized(&proxy, &MagicSearchProxy::initialized);
		while (initialized.isEmpty())
			QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
		proxy.setSearchText("*");
	}
	while (proxy.getCount() < 50)
		QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
	return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[]) {
	const bool quick = bench::shortMode(argc, argv);
	const int contacts = quick ? 100 : Contacts;
	TemporaryHome home;
	int appArgc = 1;
	App app(appArgc, argv);
	QFile config(Paths::getConfigFilePath());
	config.open(QIODevice::WriteOnly | QIODevice::Truncate);
	config.write("[sip]\nbind_address=127.0.0.1\nsip_udp_port=0\nsip_tcp_port=0\nsip_tls_port=0\n"
	             "[sound]\nbackends=null\n");
	config.close();
	auto coreModel = CoreModel::create(QString(), App::getTessaronThread());
	QElapsedTimer fill;
	fill.start();
	inEngine([&] {
		coreModel->start();
		auto list = ToolModel::getAppFriendList();
		// The figures are those of the search, not of the database: the list is filled in memory.
		list->enableDatabaseStorage(false);
		for (int i = 0; i < contacts; ++i) {
			auto contact = core()->createFriend();
			contact->setName((given(i) + " " + family(i)).toStdString());
			contact->addAddress(
			    tessaron::Factory::get()->createAddress("sip:" + user(i).toStdString() + "@example.org"));
			contact->addPhoneNumber("+33 6 " + std::to_string(10000000 + i));
			list->addFriend(contact);
		}
	});
	std::printf("%d contacts stored in %.0f ms\n", contacts, fill.nsecsElapsed() / 1e6);

	// ---- search per keystroke
	MagicSearchProxy proxy;
	proxy.setSourceFlags(1);
	proxy.setFilterType(static_cast<int>(MagicSearchProxy::FilteringTypes::App));
	{
		QSignalSpy initialized(&proxy, &MagicSearchProxy::initialized);
		while (initialized.isEmpty())
			QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
	}
	const QStringList texts = keystrokes(quick ? 2 : 20);
	std::vector<double> keystroke, complete, engine;
	for (const QString &text : texts) {
		const auto times = type(proxy, text);
		settle();
		keystroke.push_back(times.first);
		complete.push_back(times.second);
		engine.push_back(inEngine([&] {
			auto search = core()->createMagicSearch();
			QElapsedTimer timer;
			timer.start();
			const auto results = search->getContactsList(Utils::appStringToCoreString(text), "", 1,
			                                             tessaron::MagicSearch::Aggregation::Friend);
			return timer.nsecsElapsed() / 1e6 + 0 * double(results.size());
		}));
	}
	const auto perKeystroke = figures(keystroke), allRows = figures(complete), engineOnly = figures(engine);
	std::printf("search per keystroke (%d keystrokes), first rows shown: median %.2f ms, p99 %.2f ms (goal: under "
	            "10 ms)\n",
	            int(texts.size()), perKeystroke.median, perKeystroke.p99);
	std::printf("  every row of the results: median %.2f ms, p99 %.2f ms\n", allRows.median, allRows.p99);
	std::printf("  reference, the engine's search alone: median %.2f ms, p99 %.2f ms\n", engineOnly.median,
	            engineOnly.p99);

	// ---- opening the contacts list
	std::vector<double> opening, reopening;
	for (int round = 0; round < (quick ? 1 : 5); ++round) {
		settle();
		opening.push_back(open(nullptr));
		settle();
		reopening.push_back(open(&proxy));
	}
	std::printf("opening the contacts list, first 50 rows: median %.2f ms (goal: under 50 ms)\n",
	            figures(opening).median);
	std::printf("  reference, over an existing list: median %.2f ms\n", figures(reopening).median);

	// ---- contact look-up of an address
	const int LookUps = quick ? 100 : 2000;
	QStringList addresses;
	for (int i = 0; i < LookUps; ++i)
		addresses << "sip:" + user((i * 4999) % contacts) + "@example.org";
	const auto lookUp = [&](const char *what) {
		return inEngine([&] {
			std::vector<std::shared_ptr<tessaron::Address>> parsed;
			for (const auto &text : addresses)
				parsed.push_back(tessaron::Factory::get()->createAddress(text.toStdString()));
			int found = 0;
			QElapsedTimer timer;
			timer.start();
			for (const auto &address : parsed)
				found += ToolModel::findFriendByAddress(address) != nullptr;
			const double us = timer.nsecsElapsed() / 1e3 / LookUps;
			if (found != LookUps) std::printf("  (%s: only %d found)\n", what, found);
			return us;
		});
	};
	const double first = lookUp("first"), repeated = lookUp("repeated");
	QHash<QString, int> hash;
	for (int i = 0; i < contacts; ++i)
		hash.insert("sip:" + user(i) + "@example.org", i);
	QElapsedTimer timer;
	timer.start();
	int sum = 0;
	for (const auto &text : addresses)
		sum += hash.value(text);
	const double reference = timer.nsecsElapsed() / 1e3 / LookUps;
	std::printf("findFriendByAddress on %d contacts: %.2f us first, %.2f us repeated (goal: under 50 us)\n", contacts,
	            first, repeated);
	std::printf("  reference, a hash look-up of the address text: %.3f us (%d)\n", reference, sum > 0);

	inEngine([] { core()->stop(); });
	return 0;
}
