/*
 * Checks how configuration text is read, edited and saved, by working on real files in a temporary
 * folder made for each test. A typical test writes the text, loads it into a Config, changes
 * entries in memory and calls sync, since the edits are expected on disk only after that. It then
 * compares the file byte for byte, or opens a second Config on the same path, which can know only
 * what was written. A factory file may lie under the user's file as a source of defaults and
 * locks. Other tests cover file modes, failed or killed saves, and loading from and dumping to
 * XML.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/config-impl.hh"
#include "file-permissions.hh"
#include "harness.hh"
#include "storage/database.hh"
#include "util/files.hh"

namespace config_test {

using tessaron::Config;
using tessaron::Factory;

namespace {
using test::modeOf;

// Writes the user's file, and the factory's when one is given, then opens both. An empty
// factoryText hands over an empty path instead of a file name. A second call with the same folder
// overwrites "rc", so a Config from an earlier call no longer matches the disk.
std::shared_ptr<Config> load(const test::TempDir &dir, const std::string &text, const std::string &factoryText = "") {
	test::writeFile(dir.file("rc"), text);
	if (!factoryText.empty()) test::writeFile(dir.file("factory"), factoryText);
	return Factory::get()->createConfigWithFactory(dir.file("rc"), factoryText.empty() ? "" : dir.file("factory"));
}
} // namespace

// The whole file is compared, so a lost comment, a reordered key or a changed blank line fails the
// test.
TEST(Config, RoundTripKeepsCommentsUnknownLinesAndOrder) {
	test::TempDir dir;
	const std::string text = "# top comment\n"
	                         "[sip]\n"
	                         "; a note\n"
	                         "b=2\n"
	                         "a=1\n"
	                         "this line means nothing\n"
	                         "\n"
	                         "[ui]\n"
	                         "theme=dark\n";
	auto config = load(dir, text);
	// "c" is new and lands after "a", the last entry of [sip], ahead of the meaningless line and
	// the blank one. "a" exists and is changed where it stands. "new" has no section yet, so it is
	// appended at the end after a separating blank line.
	config->setString("sip", "c", "3");
	config->setString("sip", "a", "10");
	config->setString("new", "k", "v");
	ASSERT_EQ(config->sync(), 0);
	EXPECT_EQ(test::readFile(dir.file("rc")), "# top comment\n"
	                                          "[sip]\n"
	                                          "; a note\n"
	                                          "b=2\n"
	                                          "a=10\n"
	                                          "c=3\n"
	                                          "this line means nothing\n"
	                                          "\n"
	                                          "[ui]\n"
	                                          "theme=dark\n"
	                                          "\n"
	                                          "[new]\n"
	                                          "k=v\n");
}

TEST(Config, TypedValuesEscapesAndDuplicates) {
	test::TempDir dir;
	// 0x1F is read as hexadecimal, 16 + 15 = 31. "12abc" is refused as a whole and gives the
	// default 7, not 12. "perhaps" is no boolean, so the default stands. The second [s] adds to
	// the first instead of making another section, which is why the list of names holds "s" once.
	auto config = load(dir, "[s]\nint=0x1F\nbad=12abc\nyes=on\nno=off\nmaybe=perhaps\ndup=1\ndup=2\nf=2.5\n"
	                        "[s]\nmerged=yes\n");
	EXPECT_EQ(config->getInt("s", "int", 0), 31);
	EXPECT_EQ(config->getInt("s", "bad", 7), 7);
	EXPECT_TRUE(config->getBool("s", "yes", false));
	EXPECT_FALSE(config->getBool("s", "no", true));
	EXPECT_TRUE(config->getBool("s", "maybe", true));
	EXPECT_EQ(config->getString("s", "dup", ""), "2");
	EXPECT_FLOAT_EQ(config->getFloat("s", "f", 0), 2.5f);
	EXPECT_TRUE(config->getBool("s", "merged", false));
	EXPECT_EQ(config->getSectionsNamesList(), std::list<std::string>({"s"}));

	// A line break would end the entry in a file read line by line, and the backslash is the
	// escape character itself, so both must survive the trip through the file.
	config->setString("s", "multi", "line 1\nline 2\\end");
	config->setStringList("s", "list", {"a", "b", "c"});
	config->sync();
	auto again = Factory::get()->createConfig(dir.file("rc"));
	EXPECT_EQ(again->getString("s", "multi", ""), "line 1\nline 2\\end");
	EXPECT_EQ(again->getStringList("s", "list", {}), std::list<std::string>({"a", "b", "c"}));
	// Of the two "dup" lines only the last is kept on saving, in step with the value read above.
	EXPECT_EQ(test::readFile(dir.file("rc")).find("dup=1"), std::string::npos);
}

// What a save writes reads back as it was: blanks at a value's ends (a password may have them), a file that starts
// with byte-order marks; a file written before blanks were escaped reads as it always did.
TEST(Config, ValuesReadBackAsTheyWereWritten) {
	test::TempDir dir;
	// "\\t" and "\\s\\t" are literal backslashes followed by letters. They must not come back as a
	// tab or a blank, so a save has to tell them apart from the escapes it writes itself.
	const std::string values[] = {" secret", "secret ", "\tsecret\t",    " ",     "\t \t", "in side", " \\s ",
	                              "\\t",     "a\\",     " line\nnext\t", "\\s\\t"};
	auto config = load(dir, "");
	// Each value gets a section of its own, numbered by its index, so one bad value cannot disturb
	// another and a failure prints which one it was.
	for (size_t i = 0; i < std::size(values); ++i)
		config->setString("auth_info_" + std::to_string(i), "passwd", values[i]);
	ASSERT_EQ(config->sync(), 0);
	auto again = Factory::get()->createConfig(dir.file("rc"));
	for (size_t i = 0; i < std::size(values); ++i)
		EXPECT_EQ(again->getString("auth_info_" + std::to_string(i), "passwd", "?"), values[i]) << i;

	// Pairs of a raw line and the value expected from it. Unescaped blanks around a value are
	// dropped, while \s and \t at its ends stand for a blank and a tab: \sa\t reads as blank, "a",
	// tab. Inside a value \s stays as it is, so a\sb is unchanged, and a doubled backslash gives
	// one, so \\s reads as \s.
	const struct {
		const char *line;
		const char *value;
	} written[] = {{"k=  padded\t", "padded"},
	               {"k=C:\\temp\\sub", "C:\\temp\\sub"},
	               {"k=a\\sb", "a\\sb"},
	               {"k=\\sa\\t", " a\t"},
	               {"k=\\\\s", "\\s"},
	               {"k=x\\", "x\\"},
	               // Hand-written, with a backslash a save never writes ("\t" inside, "\d"): the ends read as written.
	               {"k=C:\\temp\\s", "C:\\temp\\s"},
	               {"k=D:\\dir\\t", "D:\\dir\\t"},
	               // As a save writes "C:\temp " and "a\nb\t".
	               {"k=C:\\\\temp\\s", "C:\\temp "},
	               {"k=a\\nb\\t", "a\nb\t"}};
	// The default "?" is none of the expected values, so an entry that was not found cannot pass
	// for a match.
	for (const auto &c : written)
		EXPECT_EQ(load(dir, std::string("[s]\n") + c.line + "\n")->getString("s", "k", "?"), c.value) << c.line;

	const std::string bom = "\xEF\xBB\xBF";
	for (int marks = 1; marks <= 3; ++marks) {
		std::string text;
		for (int n = 0; n < marks; ++n)
			text += bom;
		// The marks stand directly before "[sip]". Were one left in place, the header would not
		// start with its bracket and the line would count as broken, hence the check on
		// brokenLines below.
		auto marked = load(dir, text + "[sip]\nk=v\n");
		EXPECT_EQ(marked->getString("sip", "k", ""), "v") << marks;
		EXPECT_TRUE(marked->impl().user.brokenLines().empty()) << marks;
	}
}

// A number too large for the type read is never read wrapped: the default is read, with a warning naming the entry.
TEST(Config, IntegersOutOfRangeReadTheDefault) {
	test::TempDir dir;
	// An empty optional means that the default, -1, is expected for that type.
	const struct {
		const char *text;
		std::optional<int> asInt;
		std::optional<int64_t> asInt64;
	} cases[] = {
	    {"2147483647", INT32_MAX, INT32_MAX},
	    {"-2147483648", INT32_MIN, INT32_MIN},
	    {"4294967296", std::nullopt, 4294967296},
	    {"3000000000", std::nullopt, 3000000000},
	    {"-2147483649", std::nullopt, -2147483649},
	    {"0xFFFFFFFF", std::nullopt, 0xFFFFFFFF},
	    {"9223372036854775807", std::nullopt, INT64_MAX},
	    {"9223372036854775808", std::nullopt, std::nullopt},
	    {"-9223372036854775809", std::nullopt, std::nullopt},
	};
	for (const auto &c : cases) {
		// Made anew for each case and before the load, so the count below covers this case alone.
		test::LogCapture logs;
		auto config = load(dir, std::string("[app]\nauto_download_incoming_files_max_size=") + c.text + "\n");
		EXPECT_EQ(config->getInt("app", "auto_download_incoming_files_max_size", -1), c.asInt.value_or(-1)) << c.text;
		EXPECT_EQ(config->impl().engineInt("app", "auto_download_incoming_files_max_size", -1), c.asInt.value_or(-1))
		    << c.text;
		EXPECT_EQ(config->getInt64("app", "auto_download_incoming_files_max_size", -1), c.asInt64.value_or(-1))
		    << c.text;
		// getInt and engineInt each warn once when the value does not fit an int, getInt64 once
		// when it does not fit 64 bits. 3000000000 gives 2 + 0 = 2 warnings, 9223372036854775808
		// gives 2 + 1 = 3. The count matters for 0xFFFFFFFF, which wrapped to an int would be -1,
		// the same as the default.
		const int warnings = (c.asInt ? 0 : 2) + (c.asInt64 ? 0 : 1);
		EXPECT_EQ(logs.count(tessaron::LogLevel::Warning, "app/auto_download_incoming_files_max_size"), warnings)
		    << c.text;
	}
}

// A configuration kept elsewhere behind a symbolic link (as dotfile managers do) stays so: a save replaces the file
// the link leads to, atomically and with that file's mode.
TEST(Config, ASaveWritesThroughALink) {
	test::TempDir dir;
	ASSERT_TRUE(tessaron::files::makePath(dir.file("dotfiles")));
	test::writeFile(dir.file("dotfiles/rc"), "[sip]\nk=old\n");
	ASSERT_EQ(::chmod(dir.file("dotfiles/rc").c_str(), 0600), 0);
	// Two links in a row: "rc" leads to "link" by an absolute path, and "link" to "dotfiles/rc" by
	// a relative one, which counts from the folder holding the link, not from the working
	// directory.
	ASSERT_EQ(::symlink("dotfiles/rc", dir.file("link").c_str()), 0);
	ASSERT_EQ(::symlink(dir.file("link").c_str(), dir.file("rc").c_str()), 0);
	auto config = Factory::get()->createConfig(dir.file("rc"));
	EXPECT_EQ(config->getString("sip", "k", ""), "old");
	config->setString("sip", "k", "new");
	ASSERT_EQ(config->sync(), 0);
	for (const char *name : {"rc", "link"}) {
		struct stat st {};
		// lstat looks at the link itself. stat would follow it and report a regular file even
		// where the link is intact.
		ASSERT_EQ(::lstat(dir.file(name).c_str(), &st), 0);
		EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
	}
	EXPECT_EQ(test::readFile(dir.file("dotfiles/rc")), "[sip]\nk=new\n");
	EXPECT_EQ(modeOf(dir.file("dotfiles/rc")), 0600u);
	// The temporary file is expected beside the link's target, and none may remain there after the
	// save.
	EXPECT_NE(::access(dir.file("dotfiles/rc.tmp").c_str(), F_OK), 0);
}

// A configuration of tens of thousands of sections (a large contact list or many accounts' leftovers) reads, edits
// and writes back as a small one does; each section and key is found by its name.
TEST(Config, ManySectionsAreFoundByName) {
	constexpr int kSections = 70000;
	test::TempDir dir;
	std::string text = "# many\n";
	for (int i = 0; i < kSections; ++i)
		text += "[section_" + std::to_string(i) + "]\nname=contact " + std::to_string(i) + "\nuri=sip:u" +
		        std::to_string(i) + "@example.org\ndup=old\ndup=" + std::to_string(i) + "\n";
	// The factory adds one key to a section the user has and one section the user lacks, so both
	// ways of joining are covered at full size.
	auto config = load(dir, text, "[section_5]\nfactory=1\n[factory_only]\nk=v\n");
	EXPECT_EQ(config->getString("section_0", "name", ""), "contact 0");
	EXPECT_EQ(config->getString("section_35000", "uri", ""), "sip:u35000@example.org");
	EXPECT_EQ(config->getString("section_69999", "dup", ""), "69999");
	EXPECT_EQ(config->getInt("section_5", "factory", 0), 1);
	const auto sections = config->getSectionsNamesList();
	ASSERT_EQ(sections.size(), kSections + 1u) << "the factory's sections join the user's once";
	EXPECT_EQ(sections.front(), "section_0");
	EXPECT_EQ(sections.back(), "factory_only");
	EXPECT_EQ(config->getKeysNamesList("section_5"), std::list<std::string>({"name", "uri", "dup", "factory"}));

	// The old section_1 goes first, which frees its name for section_2. From here on section_1
	// holds what section_2 held.
	config->cleanSection("section_1");
	config->impl().renameSection("section_2", "section_1");
	config->setString("section_1", "added", "yes");
	config->setString("section_69999", "name", "renamed");
	config->cleanEntry("section_3", "uri");
	ASSERT_EQ(config->sync(), 0);
	auto again = Factory::get()->createConfig(dir.file("rc"));
	EXPECT_EQ(again->getString("section_1", "name", ""), "contact 2");
	EXPECT_EQ(again->getString("section_1", "added", ""), "yes");
	EXPECT_FALSE(again->hasSection("section_2"));
	EXPECT_EQ(again->getString("section_69999", "name", ""), "renamed");
	EXPECT_FALSE(again->hasEntry("section_3", "uri"));
	// One section was removed and one renamed, so 70000 - 1 = 69999 remain. This Config was opened
	// without the factory file, so "factory_only" is not among them.
	EXPECT_EQ(again->getSectionsNamesList().size(), kSections - 1u);
	const std::string written = test::readFile(dir.file("rc"));
	EXPECT_NE(written.find("[section_1]\nname=contact 2\nuri=sip:u2@example.org\ndup=2\nadded=yes\n"),
	          std::string::npos)
	    << "an entry is added after the last of its section, a duplicate key keeps its last value";
}

// A lookup tries the user's entry first and falls back to the factory's. Edits and removals touch
// only the user's side.
TEST(Config, FactoryValuesAreDefaultsAndNeverWritten) {
	test::TempDir dir;
	auto config = load(dir, "[sip]\nuser_key=1\n", "[sip]\nfactory_key=f\nuser_key=0\n[only_factory]\nx=1\n");
	EXPECT_EQ(config->getString("sip", "factory_key", ""), "f");
	EXPECT_EQ(config->getInt("sip", "user_key", -1), 1);
	EXPECT_EQ(config->getSectionsNamesList(), std::list<std::string>({"sip", "only_factory"}));
	config->setString("sip", "factory_key", "mine");
	config->cleanEntry("sip", "user_key");
	config->sync();
	// With the user's 1 removed, the factory's 0 shows through instead of the caller's default -1.
	EXPECT_EQ(config->getInt("sip", "user_key", -1), 0);
	EXPECT_EQ(test::readFile(dir.file("factory")), "[sip]\nfactory_key=f\nuser_key=0\n[only_factory]\nx=1\n");
	EXPECT_EQ(test::readFile(dir.file("rc")), "[sip]\nfactory_key=mine\n");
}

// A factory key with the suffix "/readonly" locks the entry named before the slash and supplies
// the value the engine readers get. The plain getString and setString pass the lock by: they still
// see and change the user's value.
TEST(Config, ReadonlyLockOverridesEngineReadersAndRefusesEngineWriters) {
	test::TempDir dir;
	auto config = load(dir, "[misc]\nurl=user\n", "[misc]\nurl/readonly=locked\n");
	EXPECT_TRUE(config->isLocked("misc", "url"));
	auto &impl = config->impl();
	EXPECT_EQ(impl.engineString("misc", "url", ""), "locked");
	EXPECT_FALSE(impl.engineSet("misc", "url", "other"));
	EXPECT_EQ(config->getString("misc", "url", ""), "user");
	config->setString("misc", "url", "forced");
	EXPECT_EQ(config->getString("misc", "url", ""), "forced");
}

TEST(Config, BrokenLinesAreKeptAndTheRestLoads) {
	test::TempDir dir;
	auto config = load(dir, "orphan=before any section\n[ok]\nk=v\n[broken\n=novalue\n");
	EXPECT_EQ(config->getString("ok", "k", ""), "v");
	EXPECT_EQ(config->impl().user.brokenLines(), std::vector<int>({1, 4, 5}));
	config->setString("ok", "k2", "v2");
	config->sync();
	// "k2" follows "k", the last valid entry of [ok], so it comes before the broken lines rather
	// than at the end of the file.
	EXPECT_EQ(test::readFile(dir.file("rc")), "orphan=before any section\n[ok]\nk=v\nk2=v2\n[broken\n=novalue\n");
}

TEST(Config, NamesTheFileCannotHoldAreRefused) {
	test::TempDir dir;
	auto config = load(dir, "[a]\nk=v\n");
	// Written as they are, these would read back as something else: "a]\n[sip" would open a second
	// section, "k=v" would become key "k", "#k" and ";k" comments, "[k]" a header, and "k\nx=1"
	// two lines. A leading blank or an empty name would not survive either.
	const std::pair<const char *, const char *> names[] = {
	    {"a]\n[sip", "k"}, {"", "k"},   {"a", "k=v"},    {"a", "#k"}, {"a", ";k"},
	    {"a", "[k]"},      {"a", " k"}, {"a", "k\nx=1"}, {"a", ""},
	};
	for (const auto &[section, key] : names)
		config->setString(section, key, "injected");
	// The check must not go too far: a blank inside a section name and a slash in a key are valid,
	// and this is the only entry that reaches the file.
	config->setString("b c", "k/readonly", "1");
	config->sync();
	EXPECT_EQ(test::readFile(dir.file("rc")), "[a]\nk=v\n\n[b c]\nk/readonly=1\n");
}

// Opening alone creates the file and the folders above it, with no sync needed.
TEST(Config, MissingFileIsCreatedPrivate) {
	test::TempDir dir;
	auto config = Factory::get()->createConfig(dir.file("sub/folder/rc"));
	EXPECT_TRUE(config->isUsable());
	struct stat st {};
	ASSERT_EQ(::stat(dir.file("sub/folder/rc").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Whatever may hold a secret is the user's alone: made so when created, brought to it when found wider, a narrower
// mode kept.
TEST(Config, FilesThatMayHoldSecretsAreTheUsersAlone) {
	namespace files = tessaron::files;
	test::UsualMask mask;
	test::TempDir dir;
	EXPECT_TRUE(files::makePrivateFolder(dir.file("new/folder")));
	EXPECT_EQ(modeOf(dir.file("new")), 0700u);
	EXPECT_EQ(modeOf(dir.file("new/folder")), 0700u);
	::mkdir(dir.file("wide").c_str(), 0755);
	EXPECT_TRUE(files::makePrivateFolder(dir.file("wide")));
	EXPECT_EQ(modeOf(dir.file("wide")), 0700u);

	EXPECT_TRUE(files::makePrivateFile(dir.file("made/file")));
	EXPECT_EQ(modeOf(dir.file("made/file")), 0600u);
	test::writeFile(dir.file("kept"), "content");
	ASSERT_EQ(::chmod(dir.file("kept").c_str(), 0644), 0);
	EXPECT_TRUE(files::makePrivateFile(dir.file("kept")));
	EXPECT_EQ(modeOf(dir.file("kept")), 0600u);
	EXPECT_EQ(test::readFile(dir.file("kept")), "content");
	// A path with nothing at it counts as success, as there is nothing to protect.
	EXPECT_TRUE(files::keepPrivate(dir.file("missing")));

	// A save over a 0644 file, with a 0644 copy left by an interrupted save.
	test::writeFile(dir.file("saved"), "old");
	test::writeFile(dir.file("saved.tmp"), "half");
	ASSERT_EQ(::chmod(dir.file("saved").c_str(), 0644), 0);
	ASSERT_EQ(::chmod(dir.file("saved.tmp").c_str(), 0644), 0);
	ASSERT_TRUE(files::writeAtomically(dir.file("saved"), "new", 0600));
	EXPECT_EQ(modeOf(dir.file("saved")), 0600u);
	EXPECT_EQ(test::readFile(dir.file("saved")), "new");
	// The mode passed in works as an upper limit: 0644 was brought down to 0600 above, while 0400
	// is already narrower and is kept.
	ASSERT_EQ(::chmod(dir.file("saved").c_str(), 0400), 0);
	ASSERT_TRUE(files::writeAtomically(dir.file("saved"), "newer", 0600));
	EXPECT_EQ(modeOf(dir.file("saved")), 0400u);

	// A configuration holding a password is the user's alone from its loading on, before any save.
	test::writeFile(dir.file("rc"), "[auth_info_0]\nusername=alice\npasswd=secret\n");
	ASSERT_EQ(::chmod(dir.file("rc").c_str(), 0644), 0);
	auto config = Factory::get()->createConfig(dir.file("rc"));
	EXPECT_EQ(modeOf(dir.file("rc")), 0600u);

	// SQLite makes its side files with the database's mode; those an earlier run left wider are brought down.
	std::string error;
	auto made = tessaron::Database::open(dir.file("made.db"), {"CREATE TABLE t (id INTEGER)"}, error);
	ASSERT_TRUE(made) << error;
	// The write makes the -wal and -shm files exist. "made" must stay open while the modes are
	// read, because SQLite removes these files when the last connection closes.
	ASSERT_TRUE(made->exec("INSERT INTO t VALUES (1)"));
	for (const char *name : {"made.db", "made.db-wal", "made.db-shm"})
		EXPECT_EQ(modeOf(dir.file(name)), 0600u) << name;
	for (const char *name : {"wide.db", "wide.db-wal", "wide.db-shm", "wide.db-journal"}) {
		// SQLite takes an empty file for a new database, so these can be opened although they hold
		// nothing.
		test::writeFile(dir.file(name), "");
		ASSERT_EQ(::chmod(dir.file(name).c_str(), 0644), 0);
	}
	auto wide = tessaron::Database::open(dir.file("wide.db"), {"CREATE TABLE t (id INTEGER)"}, error);
	ASSERT_TRUE(wide) << error;
	EXPECT_EQ(modeOf(dir.file("wide.db")), 0600u);
	// Only the bits of group and others are checked here; the owner's bits are left open.
	for (const char *name : {"wide.db-wal", "wide.db-shm", "wide.db-journal"})
		EXPECT_EQ(modeOf(dir.file(name)) & 077, 0u) << name;
}

// A file that cannot be read (here mode 000) is never replaced by what the program holds in memory: neither by
// a sync, nor by the core's stop and end.
TEST(Config, UnreadableFileIsLeftAsItWas) {
	test::TempDir dir;
	const std::string text = "[proxy_0]\nreg_identity=sip:alice@test.local\n[auth_info_0]\nusername=alice\n";
	test::writeFile(dir.file("rc"), text);
	ASSERT_EQ(::chmod(dir.file("rc").c_str(), 0), 0);
	{
		// Root reads a file whatever its mode, so the test makes sense only while permissions are
		// in force. Declared first in the block, this outlives the core, whose destruction
		// therefore also runs under the same conditions.
		test::FilePermissionsHonoured permissions;
		ASSERT_TRUE(permissions.active());
		auto core = Factory::get()->createCore(dir.file("rc"), "", nullptr);
		auto config = core->getConfig();
		EXPECT_FALSE(config->isUsable());
		EXPECT_NE(config->getLoadError().find("cannot read configuration file"), std::string::npos);
		EXPECT_NE(core->start(), 0);
		// Gives the configuration an unsaved change, so that sync, stop and the core's end each
		// have something they could wrongly write.
		config->setInt("ui", "rc_version", 7);
		EXPECT_EQ(config->sync(), -1);
		core->stop();
	}
	// The mode is widened again only so that the test can read the content back.
	ASSERT_EQ(::chmod(dir.file("rc").c_str(), 0600), 0);
	EXPECT_EQ(test::readFile(dir.file("rc")), text);
}

TEST(Config, FailedSaveLeavesTheOldFileIntact) {
	test::TempDir dir;
	auto config = load(dir, "[a]\nk=old\n");
	config->setString("a", "k", "new");
	// A folder where the temporary file should go makes the write fail, even for root.
	::mkdir(dir.file("rc.tmp").c_str(), 0700);
	EXPECT_EQ(config->sync(), -1);
	EXPECT_EQ(test::readFile(dir.file("rc")), "[a]\nk=old\n");
	::rmdir(dir.file("rc.tmp").c_str());
	// No value is set again before this call: the change from the failed save is still pending in
	// memory and is written now.
	EXPECT_EQ(config->sync(), 0);
	EXPECT_EQ(test::readFile(dir.file("rc")), "[a]\nk=new\n");
}

// A process killed while it saves, at whatever moment, leaves either the old or the new file, complete.
TEST(Config, KillDuringSaveLeavesACompleteFile) {
	test::TempDir dir;
	// Both values are long and equally so, which makes a save last longer and a mixture or a
	// cut-off file show up in the comparison.
	const std::string a(200000, 'a'), b(200000, 'b');
	test::writeFile(dir.file("rc"), "[s]\nk=" + a + "\n");
	// The delay before the kill grows from 20 ms to 48 ms over the five rounds, so the signal
	// falls at different points of a save. Each child starts from whatever the one before it left
	// behind.
	for (int round = 0; round < 5; ++round) {
		const pid_t child = ::fork();
		if (child == 0) {
			auto config = Factory::get()->createConfig(dir.file("rc"));
			// The loop has no end, so the child never returns into the test framework; it is left
			// only through the kill. It writes "b" first, then "a" and "b" in turn.
			for (int i = 0;; ++i) {
				config->setString("s", "k", i % 2 ? a : b);
				config->sync();
			}
		}
		::usleep(20000 + round * 7000);
		::kill(child, SIGKILL);
		::waitpid(child, nullptr, 0);
		// The child has been waited for by now, so nothing is writing the file while it is read.
		const std::string content = test::readFile(dir.file("rc"));
		EXPECT_TRUE(content == "[s]\nk=" + a + "\n" || content == "[s]\nk=" + b + "\n") << "round " << round;
	}
}

TEST(Config, XmlConfigurationOverwriteRules) {
	test::TempDir dir;
	auto config = load(dir, "[proxy_default_values]\nreg_expires=3600\nrealm=old\n");
	// An existing entry is replaced only when marked overwrite="true": "reg_expires" becomes 600,
	// while "realm" stays "old". An empty element still creates its entry.
	EXPECT_EQ(config->loadFromXmlString(R"(<config xmlns="urn:tessaron:config:1">
  <section name="proxy_default_values">
    <entry name="reg_expires" overwrite="true">600</entry>
    <entry name="realm">new</entry>
    <entry name="transport"/>
  </section>
</config>)"),
	          0);
	EXPECT_EQ(config->getInt("proxy_default_values", "reg_expires", 0), 600);
	EXPECT_EQ(config->getString("proxy_default_values", "realm", ""), "old");
	EXPECT_TRUE(config->hasEntry("proxy_default_values", "transport"));
	// The closing tags are missing. The call fails and nothing is applied, not even the entry that
	// was complete before the text broke off.
	EXPECT_EQ(config->loadFromXmlString("<config><section name=\"x\"><entry name=\"k\">v</entry>"), -1);
	EXPECT_FALSE(config->hasSection("x"));

	config->setString("auth_info_0", "ha1", "secret-hash");
	const std::string dump = config->dumpAsXml();
	// The dump leaves out the value of "ha1" but still carries ordinary entries.
	EXPECT_EQ(dump.find("secret-hash"), std::string::npos);
	EXPECT_NE(dump.find("<entry name=\"reg_expires\">600</entry>"), std::string::npos);
}

} // namespace config_test
