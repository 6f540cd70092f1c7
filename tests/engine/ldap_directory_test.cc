#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <algorithm>

#include "harness.hh"
#include "ldap/ldap-mapping.hh"
#include "slapd.hh"
#include "stub-server.hh"

namespace ldap_directory_test {

using tessaron::LdapParams;
using tessaron::MagicSearch;
using tessaron::RemoteContactDirectory;
using Source = tessaron::MagicSearch::Source;
using Aggregation = tessaron::MagicSearch::Aggregation;
namespace ldap = tessaron::ldap;

namespace {
constexpr int kLdap = static_cast<int>(Source::LdapServers);

TEST(LdapFilter, SearchTextIsEscapedAndEmptyTextMatchesAll) {
	const struct {
		std::string pattern, text, expected;
	} cases[] = {
	    {"(sn=*%s*)", "dup", "(sn=*dup*)"},
	    {"(sn=*%s*)", "", "(sn=*)"},
	    {"(|(cn=*%s*)(mail=%s*))", "a*b", "(|(cn=*a\\2ab*)(mail=a\\2ab*))"},
	    {"(cn=%s)", "x)(uid=*", "(cn=x\\29\\28uid=\\2a)"},
	    {"(cn=%s)", "back\\slash", "(cn=back\\5cslash)"},
	    {"(cn=%s)", std::string("nul\0byte", 8), "(cn=nul\\00byte)"},
	    {"(cn=%s)", "Dupré", "(cn=Dupré)"},
	};
	for (const auto &c : cases)
		EXPECT_EQ(ldap::makeFilter(c.pattern, c.text), c.expected) << c.pattern << " / " << c.text;
	EXPECT_EQ(ldap::attributeList(" cn, sn,,cn ,mail"), (std::vector<std::string>{"cn", "sn", "mail"}));
}

TEST(LdapFilter, EntriesBecomeNamesAddressesAndNumbers) {
	const ldap::Entry entry = {{"givenname", {"Jean"}},
	                           {"sn", {"Dupont"}},
	                           {"labeleduri", {"sip:jean@orvane.test", "SIPS:jd@orvane.test"}},
	                           {"telephonenumber", {"+33 1 23 45 67 89"}},
	                           {"mail", {"jean@mail.test"}},
	                           {"uid", {"jdupont"}}};
	const auto contact = ldap::toContact(entry, {"givenName", "missing", "sn"},
	                                     {"labeledURI", "telephoneNumber", "mail", "uid"}, "orvane.test");
	EXPECT_EQ(contact.name, "Jean Dupont");
	EXPECT_EQ(contact.sipAddresses,
	          (std::vector<std::string>{"sip:jean@orvane.test", "SIPS:jd@orvane.test", "sip:+33123456789@orvane.test",
	                                    "sip:jean@mail.test", "sip:jdupont@orvane.test"}));
	EXPECT_EQ(contact.phoneNumbers, (std::vector<std::string>{"+33 1 23 45 67 89"}));
	// Without a domain, numbers and user names give no address.
	const auto bare = ldap::toContact(entry, {"sn"}, {"telephoneNumber", "uid"}, "");
	EXPECT_TRUE(bare.sipAddresses.empty());
	EXPECT_EQ(bare.phoneNumbers.size(), 1u);
}

// An entry of many values (a server's answers are bounded in bytes, not in values) keeps each address and number
// once, in the order first met.
TEST(LdapFilter, AnEntryOfManyValuesKeepsEachOnceInOrder) {
	constexpr int kDistinct = 50000;
	ldap::Entry entry;
	auto &values = entry["telephonenumber"];
	std::vector<std::string> numbers, addresses;
	for (int i = 0; i < kDistinct; ++i) {
		values.push_back("+33 1 " + std::to_string(i));
		values.push_back("+33 1 " + std::to_string(i / 2));
		numbers.push_back("+33 1 " + std::to_string(i));
		addresses.push_back("sip:+331" + std::to_string(i) + "@orvane.test");
	}
	const auto contact = ldap::toContact(entry, {}, {"telephoneNumber"}, "orvane.test");
	EXPECT_EQ(contact.phoneNumbers, numbers);
	EXPECT_EQ(contact.sipAddresses, addresses);
}

// The name attributes give the name; the surname alone, the usual setting, is completed from the person's
// attributes, which every search asks for.
TEST(LdapFilter, ASurnameAloneIsCompletedFromThePersonsNames) {
	const ldap::Entry full = {
	    {"displayname", {"Jean D."}}, {"cn", {"Jean Dupont"}}, {"givenname", {"Jean"}}, {"sn", {"Dupont"}}};
	const ldap::Entry noDisplay = {{"cn", {"Jean Dupont"}}, {"givenname", {"Jean"}}, {"sn", {"Dupont"}}};
	const ldap::Entry parts = {{"givenname", {"Jean"}}, {"sn", {"Dupont"}}};
	const ldap::Entry surname = {{"sn", {"Dupont"}}};
	const struct {
		const ldap::Entry &entry;
		std::vector<std::string> nameAttributes;
		std::string expected;
	} cases[] = {
	    {full, {"sn"}, "Jean D."},           {noDisplay, {"sn"}, "Jean Dupont"},
	    {parts, {"sn"}, "Jean Dupont"},      {surname, {"sn"}, "Dupont"},
	    {full, {"cn"}, "Jean Dupont"},       {full, {"sn", "givenName"}, "Dupont Jean"},
	    {parts, {"missing"}, "Jean Dupont"}, {ldap::Entry{}, {"sn"}, ""},
	};
	for (const auto &c : cases) {
		const auto contact = ldap::toContact(c.entry, c.nameAttributes, {}, "");
		EXPECT_EQ(contact.name, c.expected) << c.nameAttributes.front();
	}
	const auto contact = ldap::toContact(full, {"sn"}, {}, "");
	EXPECT_EQ(contact.givenName, "Jean");
	EXPECT_EQ(contact.familyName, "Dupont");
	EXPECT_EQ(ldap::searchedAttributes({"sn"}, {"mobile", "SN", "labeledURI"}),
	          (std::vector<std::string>{"sn", "mobile", "SN", "labeledURI", "displayName", "cn", "givenName"}));
}

TEST(RemoteDirectories, RegisteredDirectoriesOutliveTheCore) {
	test::TempDir folder;
	const std::string rc = folder.file("tessaronrc");
	test::writeFile(rc, "[storage]\nmain_db=" + folder.file("main.db") + "\nfriends_db=" + folder.file("friends.db") +
	                        "\nchat_db=" + folder.file("chat.db") + "\ncall_logs_db=" + folder.file("calls.db") + "\n");
	{
		auto core = tessaron::Factory::get()->createCore(rc, "", nullptr);
		auto params = core->createLdapParams();
		params->setServer("ldap://directory.test");
		params->setBindDn("cn=reader");
		params->setPassword("s3cret");
		params->enableTls(true);
		params->setBaseObject("ou=people");
		params->setSipDomain("orvane.test");
		params->setDebugLevel(tessaron::Ldap::DebugLevel::Verbose);
		auto ldap = core->createLdapRemoteContactDirectory(params);
		ldap->setLimit(7);
		ldap->setDelay(300);
		ldap->enable(false);
		// Removing a directory never added is harmless.
		core->removeRemoteContactDirectory(ldap);
		core->addRemoteContactDirectory(ldap);
		core->addRemoteContactDirectory(ldap);
		auto dropped = core->createCardDavRemoteContactDirectory("https://dav.test/dropped/");
		core->addRemoteContactDirectory(dropped);
		core->addRemoteContactDirectory(core->createCardDavRemoteContactDirectory("https://dav.test/book/"));
		core->removeRemoteContactDirectory(dropped);
		ASSERT_EQ(core->getRemoteContactDirectories().size(), 2u);
		ASSERT_EQ(core->start(), 0);
		// A registered directory's settings are changed in place.
		params->setFilter("(cn=*%s*)");
		core->stop();
	}
	auto core = tessaron::Factory::get()->createCore(rc, "", nullptr);
	const auto directories = core->getRemoteContactDirectories();
	ASSERT_EQ(directories.size(), 2u);
	const auto &ldap = directories.front();
	ASSERT_EQ(ldap->getType(), RemoteContactDirectory::Type::Ldap);
	const auto params = ldap->getLdapRemoteContactDirectory();
	EXPECT_EQ(ldap->getServerUrl(), "ldap://directory.test");
	EXPECT_EQ(params->getBindDn(), "cn=reader");
	EXPECT_EQ(params->getPassword(), "s3cret");
	EXPECT_TRUE(params->tlsEnabled());
	EXPECT_EQ(params->getBaseObject(), "ou=people");
	EXPECT_EQ(params->getFilter(), "(cn=*%s*)");
	EXPECT_EQ(params->getSipDomain(), "orvane.test");
	EXPECT_EQ(params->getDebugLevel(), tessaron::Ldap::DebugLevel::Verbose);
	EXPECT_EQ(ldap->getLimit(), 7u);
	EXPECT_EQ(ldap->getDelay(), 300u);
	EXPECT_EQ(ldap->getTimeout(), 5u);
	EXPECT_FALSE(ldap->enabled());
	EXPECT_EQ(directories.back()->getType(), RemoteContactDirectory::Type::CardDav);
	EXPECT_EQ(directories.back()->getServerUrl(), "https://dav.test/book/");
	EXPECT_EQ(directories.back()->getLdapRemoteContactDirectory(), nullptr);
}

class SearchRecorder : public tessaron::MagicSearchListener {
public:
	void onSearchResultsReceived(const std::shared_ptr<MagicSearch> &) override {
		++received;
	}
	// What the search held when its local results came, and whether the whole search had come before.
	void onLocalResultsReceived(const std::shared_ptr<MagicSearch> &search) override {
		localResults = search->getLastSearch().size();
		localBeforeWhole = received == 0;
		++local;
	}
	void onLdapHaveMoreResults(const std::shared_ptr<MagicSearch> &,
	                           const std::shared_ptr<RemoteContactDirectory> &directory) override {
		moreIn.push_back(directory);
	}
	void onMoreResultsAvailable(const std::shared_ptr<MagicSearch> &, Source source) override {
		moreFrom.push_back(source);
	}
	int received = 0;
	int local = 0;
	size_t localResults = 0;
	bool localBeforeWhole = false;
	std::vector<std::shared_ptr<RemoteContactDirectory>> moreIn;
	std::vector<Source> moreFrom;
};

// Searches of a core in the directories the test adds.
class DirectorySearch : public testing::Test {
protected:
	void SetUp() override {
		ASSERT_EQ(core->start(), 0);
		search = core->createMagicSearch();
		search->addListener(recorder);
	}
	// A directory of the test server with the settings these tests read its people with.
	std::shared_ptr<LdapParams> addDirectory(const std::string &server) {
		auto params = core->createLdapParams();
		params->setServer(server);
		params->setBaseObject(test::Slapd::kBase);
		params->setFilter("(|(sn=*%s*)(cn=*%s*))");
		params->setNameAttribute("cn");
		params->setSipAttribute("labeledURI,telephoneNumber,mobile");
		params->setSipDomain("orvane.test");
		params->setDelay(0);
		core->addRemoteContactDirectory(core->createLdapRemoteContactDirectory(params));
		return params;
	}
	// A friend of the user's own list, whose name starts as some of the directory's people's.
	void addDupuy() {
		auto friends = core->createFriendList();
		core->addFriendList(friends);
		auto local = core->createFriend();
		local->setName("Dupuy");
		local->addAddress(tessaron::Factory::get()->createAddress("sip:dupuy@orvane.test"));
		friends->addFriend(local);
	}
	// Runs one search of the LDAP source (and the friends when asked) to its end.
	std::vector<std::string> run(const std::string &text, int sources = kLdap) {
		const int before = recorder->received;
		search->getContactsListAsync(text, "", sources, Aggregation::Friend);
		EXPECT_TRUE(test::waitFor({core.core().get()}, [&] { return recorder->received > before; }));
		std::vector<std::string> lines;
		for (const auto &result : search->getLastSearch()) {
			const auto contact = result->getFriend();
			std::string line = contact ? contact->getName() : "";
			for (const auto &address : contact ? contact->getAddresses() : decltype(contact->getAddresses()){})
				line += " " + address->asStringUriOnly();
			for (const auto &number : contact ? contact->getPhoneNumbers() : std::list<std::string>{})
				line += " [" + number + "]";
			lines.push_back(line + " " + std::to_string(result->getSourceFlags()));
		}
		std::sort(lines.begin(), lines.end());
		return lines;
	}

	test::TestCore core;
	std::shared_ptr<MagicSearch> search;
	std::shared_ptr<SearchRecorder> recorder = std::make_shared<SearchRecorder>();
};

// The same in the directory of the test's slapd.
class LdapSearch : public DirectorySearch {
protected:
	void SetUp() override {
		ASSERT_TRUE(slapd.isRunning()) << slapd.log();
		DirectorySearch::SetUp();
	}

	test::TempDir services;
	test::Slapd slapd{services.path()};
};
} // namespace

TEST_F(LdapSearch, PartOfANameFindsThePeopleWithTheirAddressesAndNumbers) {
	addDirectory(slapd.url());
	EXPECT_EQ(run("dup"),
	          (std::vector<std::string>{
	              "Jean Dupont sip:jean.dupont@orvane.test sip:+33123456789@orvane.test [+33 1 23 45 67 89] 4",
	              "Marie Dupuis sip:0611223344@orvane.test [06 11 22 33 44] 4",
	              "Paul Dupré sip:+33600000001@orvane.test [+33 6 00 00 00 01] 4"}));
	EXPECT_TRUE(recorder->moreFrom.empty());
	// The text is a value, never part of the filter: brackets match themselves, a star matches nothing.
	EXPECT_EQ(run("(paris)"), (std::vector<std::string>{"Alice Martin (Paris) sip:alice.martin@orvane.test 4"}));
	EXPECT_EQ(run("*"), std::vector<std::string>{});
	EXPECT_EQ(run("Dupré").size(), 1u);
}

TEST_F(LdapSearch, TheLimitCutsTheResultsAndSaysThereAreMore) {
	auto params = addDirectory(slapd.url());
	params->setMaxResults(2);
	EXPECT_EQ(run("dup").size(), 2u);
	ASSERT_EQ(recorder->moreFrom, std::vector<Source>{Source::LdapServers});
	ASSERT_EQ(recorder->moreIn.size(), 1u);
	EXPECT_EQ(recorder->moreIn.front()->getLdapRemoteContactDirectory(), params);
	// A text shorter than the minimum asks nothing.
	params->setMinChars(4);
	EXPECT_EQ(run("dup"), std::vector<std::string>{});
	EXPECT_EQ(recorder->moreFrom.size(), 1u);
}

TEST_F(LdapSearch, AWrongPasswordGivesAWarningAndTheSearchStillCompletes) {
	test::LogCapture log;
	addDupuy();
	auto params = addDirectory(slapd.url());
	params->setBindDn(test::Slapd::kAdmin);
	params->setPassword("wrong");
	EXPECT_EQ(run("dup", kLdap | static_cast<int>(Source::Friends)),
	          (std::vector<std::string>{"Dupuy sip:dupuy@orvane.test 1"}));
	EXPECT_TRUE(log.contains(tessaron::LogLevel::Warning,
	                         slapd.url() + ": bind as \"" + std::string(test::Slapd::kAdmin) + "\" failed"));
	params->setPassword(test::Slapd::kPassword);
	EXPECT_EQ(run("dupuis").size(), 1u);
}

// A directory's delay holds no local result back: the user's contacts come at once, the directory's people when it
// answers, in the whole search. A search that asks no directory (its text too short for it) comes once, whole.
TEST_F(LdapSearch, TheLocalResultsComeWithoutWaitingForTheDirectory) {
	addDupuy();
	auto params = addDirectory(slapd.url());
	params->setDelay(2000);
	const int both = kLdap | static_cast<int>(Source::Friends);
	EXPECT_EQ(run("dup", both).size(), 4u);
	EXPECT_EQ(recorder->local, 1);
	EXPECT_TRUE(recorder->localBeforeWhole);
	EXPECT_EQ(recorder->localResults, 1u);

	params->setMinChars(4);
	recorder->received = 0;
	EXPECT_EQ(run("dup", both), (std::vector<std::string>{"Dupuy sip:dupuy@orvane.test 1"}));
	EXPECT_EQ(recorder->local, 1);
}

TEST_F(LdapSearch, EncryptedConnectionsCheckTheServerCertificate) {
	test::LogCapture log;
	auto params = addDirectory(slapd.url());
	params->enableTls(true);
	const auto directory = core->getRemoteContactDirectories().back();
	// The test CA is not one the system trusts: the directory tells why it was not searched, until it is.
	EXPECT_EQ(run("dupuis"), std::vector<std::string>{});
	EXPECT_TRUE(log.contains(tessaron::LogLevel::Warning, slapd.url() + ": StartTLS failed"));
	// What is known, once: the handshake failed, and the likely cause (the library names none).
	EXPECT_EQ(directory->getServerProblem(),
	          "StartTLS failed: the TLS handshake with the server failed; the server's certificate may not be signed "
	          "by an authority this computer trusts");
	core->setRootCa(slapd.caFile());
	EXPECT_EQ(run("dupuis").size(), 1u);
	EXPECT_EQ(directory->getServerProblem(), "");
	params->enableTls(false);
	params->setServer(slapd.secureUrl());
	EXPECT_EQ(run("dupuis").size(), 1u);
	// A certificate check turned off takes any server certificate.
	core->setRootCa("");
	params->setServerCertificatesVerificationMode(tessaron::Ldap::CertVerificationMode::Disabled);
	EXPECT_EQ(run("dupuis").size(), 1u);
}

// A directory that ignores the size limit it is sent, or answers with huge entries, is read only up to the local
// bounds: the settings' number of entries, and 4 MiB of values.
TEST_F(DirectorySearch, AServerIgnoringTheLimitsIsReadOnlyUpToTheBounds) {
	const struct {
		int entries;
		int valueSize;
		int maxResults;
		size_t found;
	} cases[] = {{200, 10, 5, 5}, {3, 3000000, 10, 1}};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.entries) + " entries of " + std::to_string(c.valueSize) + " bytes");
		test::StubServer flood("ldap_flood.py",
		                       {"--entries", std::to_string(c.entries), "--value-size", std::to_string(c.valueSize)});
		ASSERT_GT(flood.port(), 0);
		for (const auto &directory : core->getRemoteContactDirectories())
			core->removeRemoteContactDirectory(directory);
		auto params = addDirectory("ldap://127.0.0.1:" + std::to_string(flood.port()));
		params->setNameAttribute("cn");
		params->setSipAttribute("mobile");
		params->setFilter("(cn=*%s*)");
		params->setMaxResults(c.maxResults);
		// Only the bounds end the search: a loaded machine may take longer than the default 5 s to make, send and
		// read megabytes of entries (still within the wait for the answer).
		params->setTimeout(20);
		recorder->moreFrom.clear();
		test::LogCapture log;
		EXPECT_EQ(run("p").size(), c.found) << log.text(tessaron::LogLevel::Warning);
		EXPECT_EQ(recorder->moreFrom, std::vector<Source>{Source::LdapServers});
	}
}

} // namespace ldap_directory_test
