// A day of use in a few minutes: the real program (its App, engine thread and windows, started as the view tests
// start it) driven through a cycle of use, again and again, with a second phone (an engine core in a process of its
// own) on loopback. One cycle: a call from the second phone answered and hung up, a call to it, 50 messages from it
// received and read in their conversation, every tab and every settings page visited, a contact search in the top
// bar, the call history opened, a meeting received and deleted. After every 20 cycles, once the program is quiet,
// prints the resident memory (and where it is: the allocator, other anonymous pages, files), the count of live
// QObjects and the windows open; at the end, the growth per 100 cycles after the first 20 and the classes whose
// objects grew in number. Beside it, in the same minutes, the reference (bench_soak_reference: a plain Qt Quick
// program with the program's process settings, through a cycle of its own) is sampled as often: the goals are the
// program's growth against the reference's, each printed met or not.
// Run by hand under a display: bench/soak/bench_soak [cycles] [--renderer software] [--render-loop basic] (200
// cycles by default; Qt Quick's software renderer instead of OpenGL; Qt's render loop on the GUI thread, which Qt
// picks by itself on some drivers), or bench_soak --short (2 cycles, a sample after each, read after the heap
// trimmer's first trim only); SOAK_SURVIVORS=Class1,Class2 also lists, at each sample, the objects of those classes
// made since the last one and still alive (items only when outside any window), by where they were made and what
// holds them. Sound devices: none on either side (the null backend).

#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramViews.hpp"
#include "common/frame.hh"
#include "common/memory-breakdown.hh"
#include "common/process-memory.hh"
#include "common/program-calls.hh"
#include "common/program.hh"
#include "common/second-phone.hh"
#include "common/short-mode.hh"
#include "common/soak-reference.hh"
#include "conference/icalendar.hh"
#include "conference/meetings-service.hh"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatList.hpp"
#include "core/conference/ConferenceInfoCore.hpp"
#include "core/conference/ConferenceInfoList.hpp"
#include "core/core-impl.hh"
#include "core/notifier/Notifier.hpp"
#include "kamailio.hh"
#include "live-objects.hpp"

#include <tessaron/core.hh>

namespace {
using bench::waitFor;
using views::child;

constexpr int DefaultCycles = 200;
constexpr int ReportEvery = 20;
constexpr int ShortCycles = 2;
constexpr int Messages = 50;
// The settings page's families, by index (openSettings).
constexpr int SettingsFamilies = 8;
// The program is quiet once a second passes with under a tenth of a core used.
constexpr double QuietShare = 0.1;
// The event loop is looked at this often while waiting.
constexpr int StepMs = 20;
// The program hands its heap's free pages back 3 s after the last message, call, notification window or frame, and
// once more 30 s after that.
constexpr int TrimmedMs = 35000;
constexpr int FirstTrimmedMs = 4000;
// The goals, beside the reference run in the same minutes.
constexpr double SlopeGoalMiB = 2;
constexpr double OpenGlRatioGoal = 3;
constexpr double SoftwareOverGoalMiB = 25;
// The reference's cycles are short: it ends long before the program's.
constexpr int ReferenceLimitSeconds = 600;

// What the command line asks: the cycles, the renderer and the render loop.
struct Options {
	int cycles = DefaultCycles;
	int every = ReportEvery;
	bool quick = false;
	bool software = false;
	bool basicLoop = false;
};

Options parse(int argc, char *argv[]) {
	Options options;
	for (int i = 1; i < argc; ++i) {
		const std::string argument = argv[i];
		const bool valued = i + 1 < argc;
		if (argument == "--short") {
			options.quick = true;
		} else if (argument == "--renderer" && valued) {
			options.software = std::string(argv[++i]) == "software";
		} else if (argument == "--render-loop" && valued) {
			options.basicLoop = std::string(argv[++i]) == "basic";
		} else if (std::atoi(argv[i]) > 0) {
			options.cycles = std::max(ReportEvery * 2, std::atoi(argv[i]));
		}
	}
	if (options.quick) {
		options.cycles = ShortCycles;
		options.every = 1;
	}
	return options;
}

struct Sample {
	int cycle;
	double residentMiB;
	bench::Breakdown memory;
	size_t objects;
	std::map<std::string, long> classes;
	uint64_t mark;
	// The program's windows, and those of them shown.
	int windows, shown;
};

class Soak {
public:
	// The figures of a sample are read `trimmedMs` after the program is quiet.
	Soak(bench::Program &program, bench::SecondPhone &phone, const test::Kamailio &registrar, int trimmedMs) :
	    mApp(*program.app), mPhone(phone), mRegistrar(registrar), mAddress(program.address()), mTrimmedMs(trimmedMs) {}

	// Started, its account registered (meetings are listed for a connected account, calls placed from one), bob as
	// a contact and the main page shown; else a reason.
	const char *start() {
		if (!waitFor([&] { return mApp.getMainWindow() && mApp.getCoreStarted() && mApp.getChatList(); }))
			return "the application did not start";
		if (!registerAtRegistrar()) return "the account did not register";
		if (!waitFor([&] { return accounts::inEngine([] { return ToolModel::getAppFriendList() != nullptr; }); }))
			return "the contact list was not made";
		views::addContact("Bob", {QString::fromStdString(mPhone.address())});
		mApp.getMainWindow()->resize(1500, 950);
		if (!waitFor([&] { return mainLayout() != nullptr; })) return "the main page was not shown";
		return nullptr;
	}

	// The program's account registers at the registrar as alice. The second phone registers nowhere and reaches it
	// straight at its own address, which an account that registers refuses unless it takes direct calls.
	bool registerAtRegistrar() {
		const auto account = accounts::inEngine([&] {
			const auto core = accounts::engineCore();
			const auto factory = tessaron::Factory::get();
			core->getConfig()->setBool("sip", "accept_direct_calls", true);
			core->addAuthInfo(factory->createAuthInfo("alice", "", test::Kamailio::password("alice"), "",
			                                          test::Kamailio::kRealm, ""));
			auto account = core->getDefaultAccount();
			auto params = account->getParams()->clone();
			params->setServerAddress(factory->createAddress(mRegistrar.uri()));
			params->enableRegister(true);
			account->setParams(params);
			return account;
		});
		return waitFor(
		    [&] { return accounts::inEngine([&] { return account->getState(); }) == tessaron::RegistrationState::Ok; });
	}

	// One cycle of use; the step that failed, else null.
	const char *cycle(int n) {
		if (!incomingCall()) return "the incoming call";
		if (!outgoingCall()) return "the outgoing call";
		if (!messagesReceivedAndRead()) return "the messages";
		if (!everyTab()) return "the tabs";
		if (!everySettingsPage()) return "the settings pages";
		if (!contactSearch()) return "the contact search";
		if (!callHistory()) return "the call history";
		if (!meeting(n)) return "the meeting";
		return nullptr;
	}

	// Waits for the message windows to close on their time-out and for the program to be quiet, collects the QML
	// engine's garbage (what the JavaScript heap alone still holds goes, as it does at the engine's next collection),
	// then reads the figures once the program's heap trimmer has handed the free pages back, as an idle program
	// does: else a sample falls before or after the trim by chance, and the figures jump by some 150 MiB.
	Sample sample(int cycle, const bench::LiveObjects &objects) {
		waitFor([&] { return mApp.getNotifier()->getInstancesNumber() == 0; }, StepMs);
		waitQuiet();
		if (QQmlEngine *engine = qmlEngine(mainLayout())) engine->collectGarbage();
		bench::idleFor(mTrimmedMs);
		const auto windows = QGuiApplication::allWindows();
		const int shown = int(std::count_if(windows.begin(), windows.end(), [](QWindow *w) { return w->isVisible(); }));
		return {cycle,          bench::residentMiB(), bench::breakdown(), objects.count(), objects.byClass(),
		        objects.mark(), int(windows.size()),  shown};
	}

	// The first opening of the settings page, from the request until its first family is drawn; -1 before it.
	double firstSettingsS = -1;

private:
	QQuickItem *mainLayout() const {
		QQuickItem *loader = child(mApp.getMainWindow(), "mainPage");
		return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
	}
	QQuickItem *loaded(const char *loader) const {
		QQuickItem *item = child(mainLayout(), loader);
		return item ? item->property("item").value<QQuickItem *>() : nullptr;
	}
	void call(const char *function, const QVariant &argument = QVariant()) {
		if (argument.isValid())
			QMetaObject::invokeMethod(mainLayout(), function, Q_ARG(QVariant, argument));
		else
			QMetaObject::invokeMethod(mainLayout(), function);
	}
	void waitQuiet() {
		for (int round = 0; round < 30; ++round) {
			const auto from = bench::Clock::now();
			const double cpu = bench::cpuSeconds();
			bench::idleFor(1000);
			if (bench::cpuSeconds() - cpu < QuietShare * bench::since(from)) return;
		}
	}

	bool incomingCall() {
		auto call = bench::answer(mApp, mPhone, mAddress, StepMs);
		return call && bench::hangUp(mApp, call, StepMs);
	}
	bool outgoingCall() {
		AppUtils::createCall(QString::fromStdString(mPhone.address()));
		QSharedPointer<CallCore> call;
		if (!waitFor(
		        [&] {
			        call = bench::currentCall(mApp);
			        return call && call->getState() == TessaronEnums::CallState::StreamsRunning;
		        },
		        StepMs))
			return false;
		return bench::hangUp(mApp, call, StepMs);
	}
	QSharedPointer<ChatCore> conversation() const {
		for (const auto &chat : mApp.getChatList()->getSharedList<ChatCore>())
			if (chat) return chat;
		return nullptr;
	}
	// The burst arrives while the conversations tab is elsewhere, then is read in its conversation.
	bool messagesReceivedAndRead() {
		call("selectTab", 0);
		mPhone.burst(mAddress, Messages);
		if (!mPhone.lastSent()) return false;
		if (!waitFor([&] { return conversation() && conversation()->getUnreadMessagesCount() >= Messages; }, StepMs))
			return false;
		// The call windows took the focus: the conversation is opened in the active window, then marked read as
		// selecting it in the conversation list does.
		mApp.getMainWindow()->requestActivate();
		if (!QTest::qWaitForWindowActive(mApp.getMainWindow())) return false;
		call("displayChatPage", QString::fromStdString(mPhone.address()));
		if (!waitFor([&] { return child(loaded("chatPageLoader"), "chatMessagesListView") != nullptr; }, StepMs))
			return false;
		emit conversation()->lMarkAsRead();
		return waitFor([&] { return conversation()->getUnreadMessagesCount() == 0; }, StepMs);
	}
	bool everyTab() {
		const char *const loaders[] = {"callPageLoader", "contactPageLoader", "chatPageLoader", "meetingPageLoader"};
		for (int tab = 0; tab < 4; ++tab) {
			call("selectTab", tab);
			if (!waitFor([&] { return loaded(loaders[tab]) != nullptr; }, StepMs)) return false;
		}
		return true;
	}
	QQuickItem *contextualPage() const {
		QQuickItem *stack = child(mainLayout(), "mainStackView");
		QQuickItem *top = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
		return top && top->objectName() == QLatin1String("settingsPage") ? top : nullptr;
	}
	bool everySettingsPage() {
		for (int family = 0; family < SettingsFamilies; ++family) {
			const auto asked = bench::Clock::now();
			call("openSettings", family);
			// Until the frame that shows it.
			const double seconds = bench::untilFrameShowing(
			    mApp.getMainWindow(),
			    [&] {
				    QQuickItem *page = contextualPage();
				    QQuickItem *stack = page ? child(page, "rightPanelStackView") : nullptr;
				    return stack && stack->property("currentItem").value<QQuickItem *>();
			    },
			    asked, bench::WaitLimitSeconds);
			if (seconds < 0) return false;
			if (firstSettingsS < 0) firstSettingsS = seconds;
			call("closeContextualMenuComponent");
			if (!waitFor([&] { return !contextualPage(); }, StepMs)) return false;
		}
		return true;
	}
	bool contactSearch() {
		QQuickItem *bar = child(mainLayout(), "magicSearchBar");
		QQuickItem *field = bar ? child(bar, "textField") : nullptr;
		QObject *loader = mainLayout()->findChild<QObject *>("searchResultsLoader");
		if (!field || !loader) return false;
		field->setProperty("text", "bob");
		const bool found = waitFor(
		    [&] {
			    auto list = loader->property("item").value<QQuickItem *>();
			    QQuickItem *contacts = list ? child(list, "contactsList") : nullptr;
			    return contacts && !list->property("loading").toBool() && contacts->property("count").toInt() >= 1;
		    },
		    StepMs);
		field->setProperty("text", "");
		return found;
	}
	bool callHistory() {
		call("goToCallHistory");
		return waitFor([&] { return loaded("callPageLoader") != nullptr; }, StepMs);
	}
	QSharedPointer<ConferenceInfoCore> listedMeeting(const QString &subject) const {
		for (const auto &info : mApp.getConferenceInfoList()->getSharedList<ConferenceInfoCore>())
			if (info && info->getSubject() == subject) return info;
		return nullptr;
	}
	// A meeting invitation from bob for tomorrow, as the engine receives it by chat, then deleted from the list.
	bool meeting(int n) {
		const QString subject = QStringLiteral("Soak %1").arg(n);
		tessaron::icalendar::Event event;
		event.uid = "soak-" + std::to_string(n);
		event.subject = subject.toStdString();
		event.start = QDateTime::currentDateTime().addDays(1).toSecsSinceEpoch();
		event.durationMin = 30;
		event.organizer = mPhone.address();
		event.attendees.push_back({mAddress, "", tessaron::Participant::Role::Speaker});
		event.uri = "sip:" + event.uid + "@127.0.0.1";
		const std::string text = tessaron::icalendar::write(event);
		accounts::inEngine([&] {
			accounts::engineCore()->impl().meetings->received(mAddress, tessaron::Address::parse(mPhone.address()),
			                                                  text);
		});
		QSharedPointer<ConferenceInfoCore> info;
		if (!waitFor([&] { return (info = listedMeeting(subject)) != nullptr; }, StepMs)) return false;
		emit info->lDeleteConferenceInfo();
		info.clear();
		return waitFor([&] { return !listedMeeting(subject); }, StepMs);
	}

	App &mApp;
	bench::SecondPhone &mPhone;
	const test::Kamailio &mRegistrar;
	const std::string mAddress;
	const int mTrimmedMs;
};

// Where an object was made and what holds it, in one line.
QString describe(QObject *object) {
	QString text = QString::fromLatin1(object->metaObject()->className());
	if (!object->objectName().isEmpty()) text += " '" + object->objectName() + "'";
	for (QQmlContext *context = qmlContext(object); context; context = context->parentContext()) {
		if (!context->baseUrl().isEmpty()) text += " ctx " + context->baseUrl().fileName();
		if (QObject *owner = context->contextObject())
			text += QStringLiteral(" (%1)").arg(QString::fromLatin1(owner->metaObject()->className()));
	}
	text += QJSEngine::objectOwnership(object) == QJSEngine::JavaScriptOwnership ? " (JavaScript's)" : " (C++'s)";
	for (QObject *parent = object->parent(); parent; parent = parent->parent())
		text += QStringLiteral(" < %1 '%2'").arg(parent->metaObject()->className(), parent->objectName());
	return text;
}

// The objects of each class named in SOAK_SURVIVORS (comma-separated) made after the mark and still alive, grouped
// by what holds them: items without a window by their topmost item, other objects as they are.
void printSurvivors(const bench::LiveObjects &objects, uint64_t from) {
	const QByteArray names = qgetenv("SOAK_SURVIVORS");
	if (names.isEmpty()) return;
	for (const QByteArray &name : names.split(',')) {
		std::map<std::string, int> groups;
		for (QObject *object : objects.bornAfter(from, name.constData())) {
			QString text;
			if (auto item = qobject_cast<QQuickItem *>(object)) {
				if (item->window()) continue;
				QQuickItem *root = item;
				while (root->parentItem())
					root = root->parentItem();
				text = QString::fromLatin1(object->metaObject()->className()) + " in " + describe(root);
			} else {
				text = describe(object);
			}
			++groups[text.toStdString()];
		}
		for (const auto &[text, count] : groups)
			std::printf("    %d x %s\n", count, text.c_str());
	}
}

// The classes with more live objects at the last sample than at the first, most first (at most `shown`).
void printGrowth(const Sample &first, const Sample &last, size_t shown) {
	std::vector<std::pair<long, std::string>> grown;
	for (const auto &[name, count] : last.classes) {
		const auto before = first.classes.find(name);
		const long delta = count - (before == first.classes.end() ? 0 : before->second);
		if (delta > 0) grown.push_back({delta, name});
	}
	std::sort(grown.rbegin(), grown.rend());
	if (grown.empty()) std::printf("  no class has more live objects than after cycle %d\n", first.cycle);
	for (size_t i = 0; i < grown.size() && i < shown; ++i)
		std::printf("  %+ld %s\n", grown[i].first, grown[i].second.c_str());
}
// The sample of a cycle among a run's, the last one for -1; null when there is none.
const bench::MemorySample *at(const std::vector<bench::MemorySample> &samples, int cycle) {
	if (samples.empty()) return nullptr;
	if (cycle < 0) return &samples.back();
	for (const auto &sample : samples)
		if (sample.cycle == cycle) return &sample;
	return nullptr;
}

// The first sample after the first cycles, which make what the program keeps once made: cycle 20, or the first
// sample of a short run.
const bench::MemorySample *settledSample(const std::vector<bench::MemorySample> &samples) {
	const bench::MemorySample *settled = at(samples, ReportEvery);
	return settled || samples.size() < 2 ? settled : &samples[1];
}

// Growth per 100 cycles from the settled sample to the last.
double slope(const std::vector<bench::MemorySample> &samples) {
	const bench::MemorySample *from = settledSample(samples);
	const bench::MemorySample *to = at(samples, -1);
	if (!from || !to || to->cycle <= from->cycle) return 0;
	return (to->residentMiB - from->residentMiB) * 100.0 / (to->cycle - from->cycle);
}

const char *met(bool yes) {
	return yes ? "met" : "not met";
}

// The program's figures beside the reference's: at the start, cycles 20, 60 and the last, the growth from the start,
// the slope after cycle 20; then the goals of the renderer and loop in use.
void printAgainstReference(const Options &options,
                           const std::vector<bench::MemorySample> &program,
                           const std::vector<bench::MemorySample> &reference) {
	std::printf("\nresident memory (MiB)          program  reference\n");
	const int last = program.back().cycle;
	std::vector<int> rows{0};
	for (const int cycle : {ReportEvery, 60, last})
		if (cycle <= last && cycle != rows.back() && at(program, cycle)) rows.push_back(cycle);
	for (const int cycle : rows) {
		const bench::MemorySample *theirs = at(reference, cycle);
		const std::string name = cycle ? "after " + std::to_string(cycle) + " cycles" : "at the start";
		std::printf("  %-26s %8.1f  %9.1f\n", name.c_str(), at(program, cycle)->residentMiB,
		            theirs ? theirs->residentMiB : -1.0);
	}
	const double grown = program.back().residentMiB - program.front().residentMiB;
	const double referenceGrown = reference.back().residentMiB - reference.front().residentMiB;
	const double perHundred = slope(program), referencePerHundred = slope(reference);
	const std::string growth = "growth after " + std::to_string(last) + " cycles";
	std::printf("  %-26s %+8.1f  %+9.1f\n", growth.c_str(), grown, referenceGrown);
	const int settled = settledSample(program) ? settledSample(program)->cycle : 0;
	const std::string perCycles = "per 100 cycles after " + std::to_string(settled);
	std::printf("  %-26s %+8.1f  %+9.1f\n", perCycles.c_str(), perHundred, referencePerHundred);
	const char *renderer = options.software ? "software renderer" : "OpenGL";
	const char *loop = options.basicLoop ? "basic render loop" : "Qt's default render loop";
	std::printf("goals (%s, %s):\n", renderer, loop);
	if (options.basicLoop || !options.software)
		std::printf("  growth per 100 cycles after cycle %d under %.0f MiB: %+.1f (reference %+.1f): %s\n", settled,
		            SlopeGoalMiB, perHundred, referencePerHundred, met(perHundred < SlopeGoalMiB));
	if (options.software)
		std::printf("  growth after %d cycles within %+.0f MiB of the reference's: %+.1f over it: %s\n", last,
		            SoftwareOverGoalMiB, grown - referenceGrown, met(grown - referenceGrown <= SoftwareOverGoalMiB));
	else if (!options.basicLoop)
		std::printf("  growth after %d cycles at most x%.0f the reference's: x%.1f: %s\n", last, OpenGlRatioGoal,
		            grown / std::max(0.1, referenceGrown),
		            met(grown <= OpenGlRatioGoal * std::max(0.1, referenceGrown)));
}
} // namespace

int main(int argc, char *argv[]) {
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	const Options options = parse(argc, argv);
	// Read by Qt when it makes the first window, and inherited by the reference.
	if (options.software) qputenv("QT_QUICK_BACKEND", "software");
	if (options.basicLoop) qputenv("QSG_RENDER_LOOP", "basic");
	// The program's own process-wide settings (its main()).
	App::prepareProcess();
	// The second phone is a process of its own, forked before any thread starts.
	const auto phone = bench::SecondPhone::start();
	if (!phone) {
		std::printf("the second phone did not start\n");
		return 1;
	}
	QTemporaryDir services;
	const test::Kamailio registrar(services.path().toStdString());
	if (!registrar.isRunning()) {
		std::printf("the registrar did not start: %s\n", registrar.log().c_str());
		return 1;
	}
	bench::LiveObjects objects;
	bench::Program program(argv[0]);
	Soak soak(program, *phone, registrar, options.quick ? FirstTrimmedMs : TrimmedMs);
	if (const char *failed = soak.start()) {
		std::printf("%s\n", failed);
		return 1;
	}
	const auto renderer = program.app->getMainWindow()->rendererInterface();
	std::printf("%d cycles of use with a second phone (%s) on loopback, no sound devices; %s scene graph, %s render "
	            "loop\n",
	            options.cycles, phone->address().c_str(),
	            renderer && renderer->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL",
	            options.basicLoop ? "basic" : "default");
	const Sample started = soak.sample(0, objects);
	std::printf("started: resident memory %.1f MiB, %zu live QObjects, %d windows (%d shown)\n", started.residentMiB,
	            started.objects, started.windows, started.shown);
	bench::printBreakdown(started.memory);
	bench::SoakReference reference({QStringLiteral("--cycles"), QString::number(options.cycles),
	                                QStringLiteral("--every"), QString::number(options.every)});
	std::vector<Sample> samples;
	std::vector<bench::MemorySample> memory{{0, started.residentMiB, started.memory}};
	const auto begin = bench::Clock::now();
	for (int n = 1; n <= options.cycles; ++n) {
		if (const char *failed = soak.cycle(n)) {
			std::printf("cycle %d: %s did not complete\n", n, failed);
			return 1;
		}
		if (n == 1)
			std::printf("first opening of the settings page: %.2f s (goal: under 0.4 s)\n", soak.firstSettingsS);
		if (n % options.every && n != options.cycles) continue;
		samples.push_back(soak.sample(n, objects));
		memory.push_back({n, samples.back().residentMiB, samples.back().memory});
		std::printf("after %3d cycles (%.0f s): resident memory %.1f MiB, %zu live QObjects, %d windows (%d shown)\n",
		            n, bench::since(begin), samples.back().residentMiB, samples.back().objects, samples.back().windows,
		            samples.back().shown);
		bench::printBreakdown(samples.back().memory);
		printGrowth(samples.size() > 1 ? samples[samples.size() - 2] : started, samples.back(), 8);
		printSurvivors(objects, samples.size() > 1 ? samples[samples.size() - 2].mark : started.mark);
	}
	const Sample &first = samples.front(), &last = samples.back();
	// Live objects from the second sample on: the first cycles still make what the program keeps once made.
	const Sample &settled = samples.size() > 1 ? samples[1] : first;
	std::printf("from cycle %d to %d: resident memory %+.1f MiB (%+.1f MiB per 100 cycles), live QObjects from cycle "
	            "%d %+ld (goal: flat)\n",
	            first.cycle, last.cycle, last.residentMiB - first.residentMiB,
	            (last.residentMiB - first.residentMiB) * 100.0 / std::max(1, last.cycle - first.cycle), settled.cycle,
	            long(last.objects) - long(settled.objects));
	const bench::Breakdown &from = first.memory, &to = last.memory;
	std::printf(
	    "  of which: allocator in use %+.1f MiB (the databases %+.1f), its heaps resident %+.1f MiB (free blocks %+.1f "
	    "MiB), other anonymous %+.1f MiB, files %+.1f MiB\n",
	    to.heapUsedMiB - from.heapUsedMiB, to.databasesMiB - from.databasesMiB,
	    to.heapResidentMiB - from.heapResidentMiB, to.heapFreeMiB - from.heapFreeMiB,
	    to.otherAnonymousMiB - from.otherAnonymousMiB, to.filesMiB - from.filesMiB);
	printGrowth(first, last, 20);
	const auto referenceSamples = reference.samples(ReferenceLimitSeconds);
	if (referenceSamples.empty()) {
		std::printf("%s\n", qPrintable(reference.error()));
		return 1;
	}
	std::printf("the reference, after %d cycles:\n", referenceSamples.back().cycle);
	bench::printBreakdown(referenceSamples.back().memory);
	printAgainstReference(options, memory, referenceSamples);
	return 0;
}
