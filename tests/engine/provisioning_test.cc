// Remote provisioning at start (HTTP and local files, XML and INI, failures) and the version check.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/version-check.hh"
#include "harness.hh"
#include "stub-server.hh"

namespace provisioning_test {

using tessaron::ConfiguringState;
using tessaron::Core;
using tessaron::GlobalState;
using tessaron::VersionUpdateCheckResult;

namespace {
// Keeps callbacks in the order they arrive and filters nothing, so a test can compare the complete
// sequence and notice a callback that came twice or not at all. The tests hold it by shared_ptr
// and read its vectors directly between iterations of the core.
class Recorder : public tessaron::CoreListener {
public:
	void onGlobalStateChanged(const std::shared_ptr<Core> &, GlobalState state, const std::string &) override {
		states.push_back(state);
	}
	void
	onConfiguringStatus(const std::shared_ptr<Core> &, ConfiguringState status, const std::string &message) override {
		statuses.emplace_back(status, message);
	}
	void onVersionUpdateCheckResultReceived(const std::shared_ptr<Core> &,
	                                        VersionUpdateCheckResult result,
	                                        const std::string &version,
	                                        const std::string &url) override {
		versions.push_back({result, version, url});
	}
	struct Version {
		VersionUpdateCheckResult result;
		std::string version, url;
	};
	std::vector<GlobalState> states;
	std::vector<std::pair<ConfiguringState, std::string>> statuses;
	std::vector<Version> versions;
};
} // namespace

// Runs one fresh core for each row of a table and checks four things: the states passed through,
// the single status with its message, the value of app/provisioned, and whether the provisioning
// URI survived. A failed fetch must still end in On, with nothing from the document applied.
TEST(Provisioning, AppliesTheFetchedConfigurationBeforeGoingOn) {
	test::TempDir files;
	test::writeFile(files.file("remote.xml"), "<?xml version=\"1.0\"?>\n<config xmlns=\"urn:tessaron:config:1\">"
	                                          "<section name=\"app\"><entry name=\"provisioned\" overwrite=\"true\">"
	                                          "xml</entry></section></config>\n");
	test::writeFile(files.file("remote.ini"), "# provisioned\n[app]\nprovisioned=ini\n");
	// The fetched document itself carries transient_provisioning=1. Its row expects the value
	// "once" to be applied and the URI to be gone afterwards, so the next start would not fetch
	// again.
	test::writeFile(files.file("transient.ini"), "[misc]\ntransient_provisioning=1\n[app]\nprovisioned=once\n");
	test::writeFile(files.file("broken.ini"), "[app]\nprovisioned=broken\nthis line is no entry\n");
	// Cut off before the closing tag of config, so the entry in it is complete but the document is
	// not well formed.
	test::writeFile(files.file("broken.xml"), "<config><section name=\"app\"><entry name=\"provisioned\">x</entry>");
	// Refused whole, though each would apply something: entities that expand, a name that would add lines to
	// the configuration file, more than 1 MiB, and a pipe (nobody writes to it: reading it would wait forever).
	test::writeFile(files.file("entities.xml"),
	                "<?xml version=\"1.0\"?><!DOCTYPE config [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
	                "<config><section name=\"app\"><entry name=\"provisioned\">&b;</entry></section></config>");
	// The character reference &#10; is a line feed, so this is well-formed XML whose second entry
	// has a name of three lines. The first entry is harmless and must be dropped along with it.
	test::writeFile(files.file("bad-name.xml"),
	                "<config><section name=\"app\"><entry name=\"provisioned\">xml</entry>"
	                "<entry name=\"x&#10;[sip]&#10;default_proxy\">9</entry></section></config>");
	// The text before the filler is 23 bytes, the filler 1048576 and the last line feed 1, which
	// makes 1048600 bytes, 24 over the limit. The filler is an INI comment, so size is the only
	// ground for refusal.
	test::writeFile(files.file("big.ini"), "[app]\nprovisioned=big\n#" + std::string(1 << 20, 'x') + "\n");
	// Mode 0600 lets the owner open the pipe, so the expected refusal comes from its file type and
	// not from a missing permission.
	ASSERT_EQ(::mkfifo(files.file("pipe.ini").c_str(), 0600), 0);
	// The stub serves the folder the files were written to, so the same document can be reached by
	// HTTP, by a file URI and by a plain path.
	test::StubServer stub("stub_http.py", {"--root", files.path()});
	ASSERT_GT(stub.port(), 0);

	// One provisioning source and what it must lead to. The message is compared in full, and it is
	// empty on success.
	struct Case {
		std::string uri;
		ConfiguringState status;
		std::string message;
		std::string provisioned; // "" = nothing applied
		// False only for the transient document. A failed fetch keeps the URI, so the
		// configuration still says where to try again.
		bool uriKept;
	} cases[] = {
	    {stub.url("/remote.xml"), ConfiguringState::Successful, "", "xml", true},
	    {stub.url("/hops/2/remote.ini"), ConfiguringState::Successful, "", "ini", true},
	    {"file://" + files.file("remote.xml"), ConfiguringState::Successful, "", "xml", true},
	    {files.file("remote.ini"), ConfiguringState::Successful, "", "ini", true},
	    {stub.url("/transient.ini"), ConfiguringState::Successful, "", "once", false},
	    {stub.url("/missing.xml"), ConfiguringState::Failed, "HTTP 404 Not Found", "", true},
	    {stub.url("/broken.ini"), ConfiguringState::Failed, "the configuration cannot be parsed (line 3)", "", true},
	    {"file://" + files.file("broken.xml"), ConfiguringState::Failed, "the XML configuration cannot be parsed", "",
	     true},
	    {files.file("missing.ini"), ConfiguringState::Failed,
	     "cannot read " + files.file("missing.ini") + ": No such file or directory", "", true},
	    {files.file("entities.xml"), ConfiguringState::Failed,
	     "the XML configuration declares a document type, which is not accepted", "", true},
	    {stub.url("/bad-name.xml"), ConfiguringState::Failed,
	     "the configuration holds a section or key name that cannot be stored", "", true},
	    {stub.url("/big.ini"), ConfiguringState::Failed, "the answer is larger than 1048576 bytes", "", true},
	    {"file://" + files.file("big.ini"), ConfiguringState::Failed,
	     "cannot read " + files.file("big.ini") + ": larger than 1048576 bytes", "", true},
	    {files.file("pipe.ini"), ConfiguringState::Failed,
	     "cannot read " + files.file("pipe.ini") + ": not a regular file", "", true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.uri);
		// A new core for each row, because a value applied by an earlier row would hide a row that
		// applies nothing.
		test::TestCore core("[misc]\nconfig-uri=" + c.uri + "\n");
		auto recorder = std::make_shared<Recorder>();
		// Added before start(), since Ready and Startup are already reported from within it.
		core->addListener(recorder);
		ASSERT_EQ(core->start(), 0);
		// start() returns while the configuration is still outstanding, for local files as well as
		// for HTTP. The outcome arrives only while the core is iterated.
		EXPECT_EQ(core->getGlobalState(), GlobalState::Configuring);
		// Four states are waited for on success and on failure alike. Waiting for a Successful
		// status instead would run into the timeout for the failing rows.
		ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return recorder->states.size() == 4; }));
		EXPECT_EQ(recorder->states, (std::vector<GlobalState>{GlobalState::Ready, GlobalState::Startup,
		                                                      GlobalState::Configuring, GlobalState::On}));
		// Exactly one status for one start, even behind the two redirects of the /hops/2/ row.
		ASSERT_EQ(recorder->statuses.size(), 1u);
		EXPECT_EQ(recorder->statuses[0].first, c.status);
		EXPECT_EQ(recorder->statuses[0].second, c.message);
		// The default "" stands for a missing key, which is how a row with an empty expected value
		// proves that nothing was stored.
		EXPECT_EQ(core->getConfig()->getString("app", "provisioned", ""), c.provisioned);
		EXPECT_EQ(core->getProvisioningUri().empty(), !c.uriKept);
	}
}

// The database path comes only from the fetched document. If the stores opened before provisioning
// was applied, the database would be created under its default name in the core's own folder.
TEST(Provisioning, TheStoresOpenOverTheProvisionedConfiguration) {
	test::TempDir files;
	test::writeFile(files.file("remote.ini"), "[storage]\nmain_db=" + files.file("provisioned.db") + "\n");
	test::TestCore core("[misc]\nconfig-uri=" + files.file("remote.ini") + "\n");
	ASSERT_EQ(core->start(), 0);
	// On is the point at which both file checks are meaningful; straight after start() the core is
	// still configuring.
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return core->getGlobalState() == GlobalState::On; }));
	EXPECT_TRUE(std::filesystem::exists(files.file("provisioned.db")));
	EXPECT_FALSE(std::filesystem::exists(core.dir().file("tessaron.db")));
}

// Stops the core between the start of the fetch and its result. No iteration takes place between
// start() and stop(), so the result cannot have been delivered before the stop.
TEST(Provisioning, StopWhileConfiguringAppliesNothing) {
	test::TempDir files;
	test::writeFile(files.file("remote.ini"), "[app]\nprovisioned=ini\n");
	test::TestCore core("[misc]\nconfig-uri=" + files.file("remote.ini") + "\n");
	auto recorder = std::make_shared<Recorder>();
	core->addListener(recorder);
	ASSERT_EQ(core->start(), 0);
	EXPECT_EQ(core->start(), 0) << "a second start while configuring changes nothing";
	core->stop();
	// Gives a late result time to arrive. Without these iterations the test would pass even if the
	// fetch were still pending and applied itself after Off.
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(100));
	// Neither On nor a second Startup appears: the second start() returned 0 without beginning
	// again, and stopping leads from Configuring straight to Shutdown.
	EXPECT_EQ(recorder->states,
	          (std::vector<GlobalState>{GlobalState::Ready, GlobalState::Startup, GlobalState::Configuring,
	                                    GlobalState::Shutdown, GlobalState::Off}));
	EXPECT_TRUE(recorder->statuses.empty());
	EXPECT_EQ(core->getConfig()->getString("app", "provisioned", ""), "");
}

// The setter returns 0 for an accepted URI and -1 for a refused one. The scheme is matched without
// regard to case, a web URI needs a host, a file URI must not name another host, and a bare path
// has to be absolute.
TEST(Provisioning, AcceptsOnlyWebAndLocalUris) {
	test::TestCore core;
	const std::pair<const char *, int> cases[] = {
	    {"https://config.example.org/orvane.xml", 0},
	    {"HTTP://host/x", 0},
	    {"file:///etc/orvane.xml", 0},
	    {"/etc/orvane.ini", 0},
	    {"ftp://host/x", -1},
	    {"relative/path", -1},
	    {"https://", -1},
	    {"mailto:a@b", -1},
	    {"file://other.example.org/etc/orvane.xml", -1},
	};
	for (const auto &[uri, expected] : cases) {
		EXPECT_EQ(core->setProvisioningUri(uri), expected) << uri;
		if (expected == 0) EXPECT_EQ(core->getProvisioningUri(), uri);
	}
	// The empty string is no URI, yet it is accepted: it is the way to clear the setting.
	EXPECT_EQ(core->setProvisioningUri(""), 0);
	EXPECT_EQ(core->getProvisioningUri(), "");
}

// Fetches latest.txt below the configured root and compares it with the version passed to
// checkForUpdate. Errors come through the same callback as results, so a caller can wait for one
// answer in all these rows.
TEST(VersionCheck, ComparesTheFeedWithTheRunningVersion) {
	test::TempDir files;
	// The leading line feed and spaces belong to the test: the feed's first words are found after
	// blank space.
	test::writeFile(files.file("latest.txt"), "\n  6.1.10 https://example.org/orvane-6.1.10\n");
	std::filesystem::create_directories(files.file("garbled"));
	test::writeFile(files.file("garbled/latest.txt"), "<html>new version!</html>\n");
	test::StubServer stub("stub_http.py", {"--root", files.path()});
	ASSERT_GT(stub.port(), 0);

	// A root works with or without its final slash. 6.1.9 against 6.1.10 needs numeric comparison,
	// since as text "6.1.9" would be the greater. With 6.2.0-beta1 running, ahead of the feed, the
	// version reported is the running one and not the feed's 6.1.10.
	struct Case {
		std::string root, current;
		VersionUpdateCheckResult result;
		std::string version, url;
	} cases[] = {
	    {stub.url("/"), "6.1.9", VersionUpdateCheckResult::NewVersionAvailable, "6.1.10",
	     "https://example.org/orvane-6.1.10"},
	    {stub.url(""), "6.1.10", VersionUpdateCheckResult::UpToDate, "6.1.10", ""},
	    {stub.url("/"), "6.2.0-beta1", VersionUpdateCheckResult::UpToDate, "6.2.0-beta1", ""},
	    {stub.url("/missing"), "6.1.9", VersionUpdateCheckResult::Error, "", ""},
	    {stub.url("/garbled"), "6.1.9", VersionUpdateCheckResult::Error, "", ""},
	    {"", "6.1.9", VersionUpdateCheckResult::Error, "", ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.root + " " + c.current);
		test::TestCore core("[misc]\nversion_check_url_root=" + c.root + "\n");
		ASSERT_EQ(core->start(), 0);
		auto recorder = std::make_shared<Recorder>();
		core->addListener(recorder);
		core->checkForUpdate(c.current);
		ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return !recorder->versions.empty(); }));
		// A few more iterations after the first result, so that a second callback for the same
		// check would be counted by the next assertion.
		test::iterateFor({core.core().get()}, std::chrono::milliseconds(30));
		ASSERT_EQ(recorder->versions.size(), 1u);
		EXPECT_EQ(recorder->versions[0].result, c.result);
		EXPECT_EQ(recorder->versions[0].version, c.version);
		EXPECT_EQ(recorder->versions[0].url, c.url);
	}
}

// Checks comparison and feed parsing without a core or a server. Only the sign of compare()
// matters.
TEST(VersionCheck, ComparesNumericFields) {
	using tessaron::VersionCheck;
	EXPECT_GT(VersionCheck::compare("1.10.0", "1.9.3"), 0);
	EXPECT_LT(VersionCheck::compare("1.9.3", "1.10.0"), 0);
	// A missing field counts as zero, so "1.2" equals "1.2.0".
	EXPECT_EQ(VersionCheck::compare("1.2", "1.2.0"), 0);
	// What follows the hyphen is left out of the comparison: a build 123 commits on, or a release
	// candidate, equals its release.
	EXPECT_EQ(VersionCheck::compare("6.0.0-123-gabcdef", "6.0.0"), 0);
	EXPECT_EQ(VersionCheck::compare("5.2.0-rc.3", "5.2.0"), 0);
	EXPECT_GT(VersionCheck::compare("2", "1.99.99"), 0);

	std::string version, url;
	// A blank first line is skipped, CR LF ends a line as LF does, and lines after the version and
	// its URL are ignored.
	EXPECT_TRUE(VersionCheck::parseFeed("\r\n1.2.3 https://x/y\r\nignored", version, url));
	EXPECT_EQ(version, "1.2.3");
	EXPECT_EQ(url, "https://x/y");
	// Refused in turn: empty text, a version without a URL, a version that does not start with a
	// digit, and a third word on the line.
	for (const char *bad : {"", "1.2.3", "v1.2 https://x", "1.2 https://x extra"})
		EXPECT_FALSE(VersionCheck::parseFeed(bad, version, url)) << bad;
}

} // namespace provisioning_test
