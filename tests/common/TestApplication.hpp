// Runs a Qt Test object inside the application object (with its engine thread), HOME and the XDG folders
// pointing into a temporary folder so that no test reads or writes the user's files.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

#include "PrivateSessionBus.hpp"
#include "TestPrograms.hpp"
#include "core/App.hpp"
#include "tool/thread/Thread.hpp"

class TemporaryHome {
public:
	TemporaryHome() {
		qputenv("HOME", mDir.path().toUtf8());
		qputenv("XDG_CONFIG_HOME", (mDir.path() + "/.config").toUtf8());
		qputenv("XDG_DATA_HOME", (mDir.path() + "/.local/share").toUtf8());
		qputenv("XDG_CACHE_HOME", (mDir.path() + "/.cache").toUtf8());
		qputenv("XDG_STATE_HOME", (mDir.path() + "/.local/state").toUtf8());
	}
	QString path() const {
		return mDir.path();
	}

private:
	QTemporaryDir mDir;
};

// Qt's model tester wants the display role of a list to read as text. The object lists put the row's object
// there, for QML; a test of them lets objects (of class T, as the list hands them) read as their class name.
template <class T = QObject> inline void letObjectsReadAsText() {
	const QMetaType from = QMetaType::fromType<T *>(), to = QMetaType::fromType<QString>();
	if (QMetaType::hasRegisteredConverterFunction(from, to)) return;
	QMetaType::registerConverterFunction(
	    [](const void *in, void *out) {
		    const QObject *object = *static_cast<T *const *>(in);
		    *static_cast<QString *>(out) = object ? QString(object->metaObject()->className()) : QString();
		    return true;
	    },
	    from, to);
}

// Starts the program's core as main() does and waits for its main window and the started engine.
inline void startProgramCore(const QSharedPointer<App> &app) {
	app->initCore();
	app->setSelf(app);
	QTRY_VERIFY(app->getMainWindow());
	QTRY_VERIFY(app->getCoreStarted());
}

// Runs the test object as QTest::qExec() does, its three steps apart. Between the last test function and the end of
// Qt Test's logs, the program's own message handler takes the messages back: the engine thread still logs then, and
// Qt Test's handler, called from that thread as Qt Test closes its log files, wrote into a closed file.
inline int runTestObject(QObject &test, int argc, char *argv[]) {
	const QtMessageHandler programHandler = qInstallMessageHandler(nullptr);
	qInstallMessageHandler(programHandler);
	QTest::qInit(&test, argc, argv);
	const int result = QTest::qRun();
	qInstallMessageHandler(programHandler);
	// A message the engine thread was writing through Qt Test's handler has been written.
	if (const Thread *engine = App::getTessaronThread(); engine && engine->getThreadId()) App::postModelBlock([] {});
	QTest::qCleanup();
	return result;
}

// The application object reads its own command line: it gets the program name only, the test functions and
// Qt Test's options being for Qt Test. The test object goes first, then the application ends as the program
// does.
#define TESSARON_TEST_MAIN(TestObject)                                                                                 \
	TEST_MAIN {                                                                                                        \
		TemporaryHome home;                                                                                            \
		int appArgc = 1;                                                                                               \
		App app(appArgc, argv);                                                                                        \
		int result;                                                                                                    \
		{                                                                                                              \
			TestObject test;                                                                                           \
			result = runTestObject(test, argc, argv);                                                                  \
		}                                                                                                              \
		app.clean();                                                                                                   \
		return result;                                                                                                 \
	}

// Runs a Qt Test object built on the application object the way the program starts: on a session bus of its own,
// HOME in a temporary folder, and the program's configuration file holding `config`.
// `args` go to the test object's constructor after the application.
template <class TestObject, class... Args>
int runInProgram(int argc, char *argv[], const char *config, Args &&...args) {
	PrivateSessionBus bus;
	bus.makeDefault();
	TemporaryHome home;
	QDir().mkpath(home.path() + "/.config/orvane");
	QFile file(home.path() + "/.config/orvane/tessaronrc");
	file.open(QIODevice::WriteOnly);
	file.write(config);
	file.close();
	int appArgc = 1;
	auto app = QSharedPointer<App>::create(appArgc, argv);
	int result;
	{
		TestObject test(app, std::forward<Args>(args)...);
		result = runTestObject(test, argc, argv);
	}
	app->clean();
	return result;
}
