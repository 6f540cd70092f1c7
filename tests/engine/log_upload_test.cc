// Upload of the log collection: the archive the server receives, progress indications, failures.
#include <gtest/gtest.h>

#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.hh"
#include "stub-server.hh"

namespace log_upload_test {

using tessaron::Core;
using State = tessaron::Core::LogCollectionUploadState;

namespace {
class Recorder : public tessaron::CoreListener {
public:
	void
	onLogCollectionUploadStateChanged(const std::shared_ptr<Core> &, State state, const std::string &info) override {
		states.emplace_back(state, info);
	}
	void onLogCollectionUploadProgressIndication(const std::shared_ptr<Core> &, size_t offset, size_t total) override {
		progress.emplace_back(offset, total);
	}
	// A last state other than InProgress ends the wait, so a failed upload stops it just as a
	// delivered one does; with no state yet the upload counts as unfinished.
	bool finished() const {
		return !states.empty() && states.back().first != State::InProgress;
	}
	std::vector<std::pair<State, std::string>> states;
	std::vector<std::pair<size_t, size_t>> progress;
};

// Inflates 64 KiB at a time while zlib reports Z_OK. Only Z_STREAM_END, given once the gzip
// trailer's checksum and length match, counts as success; cut or damaged data gives the marker
// text, which cannot equal the expected logs.
std::string gunzip(const std::string &data) {
	z_stream stream{};
	// 15 is the largest window (32 KiB); adding 16 makes zlib accept a gzip header only, so raw
	// deflate or zlib-wrapped data is refused.
	inflateInit2(&stream, 15 + 16);
	stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
	stream.avail_in = static_cast<uInt>(data.size());
	std::string out;
	char buffer[65536];
	int result;
	do {
		stream.next_out = reinterpret_cast<Bytef *>(buffer);
		stream.avail_out = sizeof buffer;
		result = inflate(&stream, Z_NO_FLUSH);
		out.append(buffer, sizeof buffer - stream.avail_out);
	} while (result == Z_OK);
	inflateEnd(&stream);
	return result == Z_STREAM_END ? out : "<not a complete gzip stream>";
}

// sin_port stays 0, so the kernel picks a free port, and getsockname reads it back. The socket
// never listens and is closed, leaving no listener of this test behind the port.
int closedPort() {
	const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof address;
	::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
	::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
	::close(fd);
	return ntohs(address.sin_port);
}

// A collection of two files written by the test; collecting stays off so nothing else is added.
class LogUploadTest : public ::testing::Test {
protected:
	void SetUp() override {
		Core::enableLogCollection(tessaron::LogCollectionState::Disabled);
		Core::setLogCollectionPath(collection.path());
		Core::setLogCollectionPrefix("upload");
		// A fixed seed gives the same bytes on every run. Random bytes hardly compress, so the
		// archive stays near 1.5 MB, large enough for its progress to be worth measuring.
		std::mt19937 random(7);
		older.resize(1500000);
		for (auto &c : older)
			c = static_cast<char>(random());
		test::writeFile(collection.file("upload2.log"), older);
		test::writeFile(collection.file("upload1.log"), newer);
	}
	// The prefix and path are static settings of Core that outlive the test, so they must not keep
	// pointing at the temporary folder.
	void TearDown() override {
		Core::setLogCollectionPrefix("tessaron");
		Core::setLogCollectionPath("");
	}
	test::TempDir collection;
	test::TempDir server;
	std::string older;
	const std::string newer = "2024-05-01 10:20:30:000 [app] MESSAGE newest line\n";
};
} // namespace

TEST_F(LogUploadTest, DeliversTheGzippedCollectionOldestFirst) {
	test::StubServer stub("stub_http.py", {"--root", server.path()});
	ASSERT_GT(stub.port(), 0);
	test::TestCore core("[misc]\nlog_collection_upload_server_url=" + stub.url("/upload?slow=1") + "\n");
	ASSERT_EQ(core->start(), 0);
	auto recorder = std::make_shared<Recorder>();
	core->addListener(recorder);

	const auto began = std::chrono::steady_clock::now();
	core->uploadLogCollection();
	ASSERT_TRUE(test::waitFor(
	    {core.core().get()}, [&] { return recorder->finished(); }, std::chrono::seconds(20)));
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

	ASSERT_EQ(recorder->states.size(), 2u);
	EXPECT_EQ(recorder->states[0], std::make_pair(State::InProgress, std::string()));
	EXPECT_EQ(recorder->states[1].first, State::Delivered) << recorder->states[1].second;
	const std::string url = recorder->states[1].second;
	const std::string prefix = stub.url("/uploads/upload_");
	ASSERT_EQ(url.compare(0, prefix.size(), prefix), 0) << url;
	ASSERT_EQ(url.substr(url.size() - 7), ".log.gz");
	// Cutting the server's /uploads/ address off the URL leaves the file's name, which is then
	// read from the server's own folder.
	const std::string archive = test::readFile(server.file("uploads/" + url.substr(stub.url("/uploads/").size())));
	EXPECT_EQ(gunzip(archive), older + newer);

	ASSERT_FALSE(recorder->progress.empty());
	for (size_t i = 0; i < recorder->progress.size(); ++i) {
		EXPECT_LE(recorder->progress[i].first, recorder->progress[i].second);
		// The total is strictly above the archive's size, so it counts more than the file's own
		// bytes.
		EXPECT_GT(recorder->progress[i].second, archive.size());
		if (i > 0) EXPECT_GT(recorder->progress[i].first, recorder->progress[i - 1].first);
	}
	// The extra one allows for an indication at the very start: 2.3 s gives 11 + 1, so 12 at most.
	EXPECT_LE(recorder->progress.size(), static_cast<size_t>(seconds * 5) + 1) << "at most 5 indications a second";
	struct stat st {};
	EXPECT_NE(::stat(collection.file("upload.log.gz").c_str(), &st), 0) << "the temporary archive is removed";
}

TEST_F(LogUploadTest, ReportsWhyNothingWasDelivered) {
	test::StubServer stub("stub_http.py", {"--root", server.path()});
	ASSERT_GT(stub.port(), 0);
	const struct {
		std::string url;
		std::string message; // start of the message
	} cases[] = {
	    {stub.url("/status/500/upload"), "HTTP 500 Internal Server Error"},
	    {"http://127.0.0.1:" + std::to_string(closedPort()) + "/upload", "Failed to connect to 127.0.0.1"},
	    {"", "no upload server configured"},
	};
	// Each case takes its own core, as the upload address comes from the core's configuration.
	// Even the empty address passes through InProgress, so two states are expected in each case.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.url);
		test::TestCore core("[misc]\nlog_collection_upload_server_url=" + c.url + "\n");
		ASSERT_EQ(core->start(), 0);
		auto recorder = std::make_shared<Recorder>();
		core->addListener(recorder);
		core->uploadLogCollection();
		ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return recorder->finished(); }));
		ASSERT_EQ(recorder->states.size(), 2u);
		EXPECT_EQ(recorder->states[0].first, State::InProgress);
		EXPECT_EQ(recorder->states[1].first, State::NotDelivered);
		// Only the start is compared, so the detail after it may vary.
		EXPECT_EQ(recorder->states[1].second.compare(0, c.message.size(), c.message), 0) << recorder->states[1].second;
	}
}

} // namespace log_upload_test
