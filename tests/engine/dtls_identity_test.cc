// The DTLS-SRTP identity of an install: made once and kept for the user alone, the same after a restart, a
// damaged file replaced; the fingerprints our SDP says and those we read from peers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dtls/identity.hh"
#include "harness.hh"
#include "util/strings.hh"

namespace dtls_identity_test {

using tessaron::dtls::Identity;

TEST(DtlsIdentity, MadeOnceKeptForTheUserAloneAndReplacedWhenDamaged) {
	test::TempDir folder;
	test::LogCapture log;
	const std::string path = folder.file("data/dtls-certificate.pem");
	std::string error;
	const auto made = Identity::open(path, error);
	ASSERT_TRUE(made) << error;
	struct stat info {};
	ASSERT_EQ(::stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);
	const std::string pem = test::readFile(path);
	EXPECT_NE(pem.find("BEGIN CERTIFICATE"), std::string::npos);
	EXPECT_NE(pem.find("PRIVATE KEY"), std::string::npos);
	EXPECT_EQ(made->fingerprint().rfind("sha-256 ", 0), 0u) << made->fingerprint();
	EXPECT_EQ(tessaron::dtls::sha256Of(made->fingerprint()).size(), 32u) << made->fingerprint();

	// The next start reads the same identity, and takes back a file found open to others.
	ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
	const auto again = Identity::open(path, error);
	ASSERT_TRUE(again) << error;
	EXPECT_EQ(again->fingerprint(), made->fingerprint());
	EXPECT_EQ(test::readFile(path), pem);
	ASSERT_EQ(::stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);

	// A damaged file: a new identity, said in the log (without the key).
	test::writeFile(path, pem.substr(0, pem.size() / 2));
	const auto remade = Identity::open(path, error);
	ASSERT_TRUE(remade) << error;
	EXPECT_NE(remade->fingerprint(), made->fingerprint());
	EXPECT_TRUE(log.contains(tessaron::LogLevel::Warning, "cannot be read: a new one is made"));
	EXPECT_EQ(log.count(tessaron::LogLevel::Warning, "PRIVATE"), 0);
	EXPECT_EQ(log.count(tessaron::LogLevel::Message, "PRIVATE"), 0);

	// Where nothing can be written there is no identity, and it says why.
	EXPECT_FALSE(Identity::open("/dev/null/dtls-certificate.pem", error));
	EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

TEST(DtlsIdentity, ReadsOnlySha256FingerprintsOfTheRightShape) {
	const std::string digits =
	    "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89";
	const struct {
		std::string value;
		bool read;
	} cases[] = {
	    {"sha-256 " + digits, true},
	    {"SHA-256 " + digits, true},
	    {"sha-256 " + tessaron::strings::lower(digits), true},
	    {"sha-1 " + digits.substr(0, 59), false},
	    {"sha-256 " + digits.substr(0, 92), false},
	    {"sha-256 " + digits + ":00", false},
	    {"sha-256 " + std::string(digits).replace(2, 1, "-"), false},
	    {"sha-256 " + std::string(digits).replace(0, 1, "G"), false},
	    {digits, false},
	    {"", false},
	};
	for (const auto &c : cases)
		EXPECT_EQ(tessaron::dtls::sha256Of(c.value).size(), c.read ? 32u : 0u) << c.value;
}

} // namespace dtls_identity_test
