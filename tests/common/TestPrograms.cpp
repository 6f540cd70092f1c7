/*
 * Registrations made during static initialisation fill a map that main then searches for its first
 * argument, calling the runner found, or listing the known names and returning 2.
 */
#include "TestPrograms.hpp"

#include <QFileInfo>
#include <QMap>
#include <cstdio>

namespace {

// A function-local static is built on first use, so whichever file registers first finds it ready.
QMap<QString, test::TestRunner> &runners() {
	static QMap<QString, test::TestRunner> registered;
	return registered;
}

QString running;

} // namespace

test::RegisteredTest::RegisteredTest(const char *file, TestRunner run) {
	runners().insert(QFileInfo(QString::fromUtf8(file)).completeBaseName(), run);
}

QString test::runningTest() {
	return running;
}

int main(int argc, char *argv[]) {
	const auto runner = argc > 1 ? runners().constFind(QString::fromLocal8Bit(argv[1])) : runners().constEnd();
	if (runner == runners().constEnd()) {
		std::fprintf(stderr, "Usage: %s <test> [Qt Test arguments], the test one of:\n", argv[0]);
		for (const QString &name : runners().keys())
			std::fprintf(stderr, "  %s\n", qPrintable(name));
		return 2;
	}
	running = runner.key();
	// Drops the test's name: {prog, name, -v1} reaches the runner as {prog, -v1}.
	argv[1] = argv[0];
	return runner.value()(argc - 1, argv + 1);
}
