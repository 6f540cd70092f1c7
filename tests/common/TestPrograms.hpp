// The tests of an area are one program: each test file registers its runner under the file's name, and the
// program's main runs the runner named by its first argument, handing it the program's name and the arguments that
// follow (Qt Test's).
#pragma once

#include <QString>

namespace test {

using TestRunner = int (*)(int argc, char *argv[]);

// Registers `run` under the base name of `file` (its __FILE__).
struct RegisteredTest {
	RegisteredTest(const char *file, TestRunner run);
};

// The name of the test this process runs: the first argument that starts it again.
QString runningTest();

} // namespace test

#define TEST_MAIN_WITH_ID(id)                                                                                          \
	static int testMain##id(int argc, char *argv[]);                                                                   \
	static const test::RegisteredTest registeredTest##id(__FILE__, testMain##id);                                      \
	static int testMain##id(int argc, char *argv[])
#define TEST_MAIN_EXPANDED(id) TEST_MAIN_WITH_ID(id)
// The head of the file's runner, in place of `int main(int argc, char *argv[])`.
#define TEST_MAIN TEST_MAIN_EXPANDED(__COUNTER__)

// QTEST_MAIN and QTEST_GUILESS_MAIN as runners.
#define TEST_QTEST_MAIN(TestObject) TEST_QTEST_RUNNER(TestObject, QTEST_MAIN_SETUP())
#define TEST_QTEST_GUILESS_MAIN(TestObject) TEST_QTEST_RUNNER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define TEST_QTEST_RUNNER(TestObject, ...)                                                                             \
	TEST_MAIN {                                                                                                        \
		QTest::Internal::callInitMain<TestObject>();                                                                   \
		__VA_ARGS__                                                                                                    \
		TestObject tc;                                                                                                 \
		return QTest::qExec(&tc, argc, argv);                                                                          \
	}
