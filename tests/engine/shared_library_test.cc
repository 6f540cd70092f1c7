// Libraries opened on first use (their tables are exercised by the tests of HTTP, LDAP, video and sound files): a
// missing library or function is an error that names it, never a table with holes.
#include <gtest/gtest.h>

#include <unistd.h>

#include "util/shared-library.hh"

namespace shared_library_test {

using tessaron::loadLibrary;
using tessaron::SharedLibrary;

namespace {
// Each table type is loaded once per process: one type per case.
template <int Case> struct ProcessIdApi {
	decltype(&::getpid) getpid = nullptr;
	bool resolve(SharedLibrary &library) {
		return library.resolve(Case == 2 ? "tessaron_no_such_function" : "getpid", getpid);
	}
};
} // namespace

TEST(SharedLibrary, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
	std::string error;
	const auto *present = loadLibrary<ProcessIdApi<1>>("libc.so.6", &error);
	ASSERT_NE(present, nullptr) << error;
	EXPECT_EQ(present->getpid(), ::getpid());
	EXPECT_EQ(error, "");

	EXPECT_EQ((loadLibrary<ProcessIdApi<2>>("libc.so.6", &error)), nullptr);
	EXPECT_EQ(error, "libc.so.6 has no function tessaron_no_such_function");

	EXPECT_EQ((loadLibrary<ProcessIdApi<3>>("libtessaron-missing.so.0", &error)), nullptr);
	EXPECT_EQ(error.rfind("libtessaron-missing.so.0 could not be loaded: ", 0), 0u) << error;
	// Asked again, the same answer without a second attempt.
	error.clear();
	EXPECT_EQ((loadLibrary<ProcessIdApi<3>>("libtessaron-missing.so.0", &error)), nullptr);
	EXPECT_NE(error, "");
}

} // namespace shared_library_test
