// The HTTP worker (TLS verification, redirects, user agent, cancellation) and the JSON reader used by the
// engine's HTTP clients.
#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/core-impl.hh"
#include "harness.hh"
#include "net/http-worker.hh"
#include "net/url.hh"
#include "stub-server.hh"
#include "util/json.hh"

namespace http_test {

using tessaron::HttpRequest;
using tessaron::HttpResponse;
using tessaron::Json;

namespace {
std::optional<HttpResponse> fetch(test::TestCore &core, HttpRequest request) {
	std::optional<HttpResponse> result;
	request.onDone = [&](const HttpResponse &response) { result = response; };
	core->impl().http.submit(std::move(request));
	test::waitFor(
	    {core.core().get()}, [&] { return result.has_value(); }, std::chrono::seconds(15));
	return result;
}

HttpRequest request(const std::string &url, const std::string &method = "GET", const std::string &body = "") {
	HttpRequest r;
	r.url = url;
	r.method = method;
	r.body = body;
	return r;
}

bool exists(const std::string &path) {
	struct stat st {};
	return ::stat(path.c_str(), &st) == 0;
}
} // namespace

TEST(HttpWorker, VerifiesServersAgainstTheRootCaAndNeverLeavesHttps) {
	test::TempDir dir;
	test::writeFile(dir.file("latest.txt"), "feed");
	test::StubServer secure("stub_http.py", {"--root", dir.path(), "--tls", dir.path()});
	test::StubServer plain("stub_http.py", {"--root", dir.path()});
	ASSERT_GT(secure.port(), 0);
	ASSERT_GT(plain.port(), 0);
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);

	auto untrusted = fetch(core, request(secure.url("/latest.txt", "https")));
	ASSERT_TRUE(untrusted);
	EXPECT_EQ(untrusted->status, 0);
	EXPECT_NE(untrusted->error.find("certificate"), std::string::npos) << untrusted->error;

	core->setRootCa(dir.file("cert.pem"));
	auto trusted = fetch(core, request(secure.url("/latest.txt", "https")));
	ASSERT_TRUE(trusted);
	EXPECT_EQ(trusted->status, 200) << trusted->error;
	EXPECT_EQ(trusted->body, "feed");

	auto downgraded = fetch(core, request(secure.url("/redirect?to=" + plain.url("/latest.txt"), "https")));
	ASSERT_TRUE(downgraded);
	EXPECT_EQ(downgraded->status, 0);
	EXPECT_NE(downgraded->error.find("refused"), std::string::npos) << downgraded->error;
}

TEST(HttpWorker, FollowsUpToFiveRedirectsWithBodiesAndUserAgent) {
	test::TempDir dir;
	test::writeFile(dir.file("latest.txt"), "feed");
	test::StubServer stub("stub_http.py", {"--root", dir.path()});
	ASSERT_GT(stub.port(), 0);
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	core->setUserAgent("Orvane", "1.2");

	auto five = fetch(core, request(stub.url("/hops/5/latest.txt")));
	ASSERT_TRUE(five);
	EXPECT_EQ(five->status, 200);
	EXPECT_EQ(five->body, "feed");
	auto six = fetch(core, request(stub.url("/hops/6/latest.txt")));
	ASSERT_TRUE(six);
	EXPECT_EQ(six->status, 0);
	EXPECT_EQ(six->error, "too many redirects (more than 5)");

	// A POST answered 302 continues as a GET without body, as browsers do.
	auto echoed = fetch(core, request(stub.url("/hops/1/echo"), "POST", "payload"));
	ASSERT_TRUE(echoed);
	const auto json = Json::parse(echoed->body);
	ASSERT_TRUE(json) << echoed->body;
	EXPECT_EQ((*json)["method"].asString(), "GET");
	EXPECT_EQ((*json)["body"].asString(), "");
	EXPECT_EQ((*json)["headers"]["User-Agent"].asString(), "Orvane/1.2");

	// A file body is streamed and sent again after a redirect; our Authorization header only goes to the
	// server it was meant for.
	test::StubServer other("stub_http.py", {"--root", dir.path()});
	ASSERT_GT(other.port(), 0);
	test::writeFile(dir.file("body.txt"), "file body");
	auto put = request(stub.url("/hops/1/echo"), "PUT");
	put.bodyFile = dir.file("body.txt");
	put.headers = {"Authorization: Digest for-this-server"};
	auto sameServer = fetch(core, put);
	ASSERT_TRUE(sameServer);
	auto seen = Json::parse(sameServer->body);
	ASSERT_TRUE(seen) << sameServer->body;
	EXPECT_EQ((*seen)["method"].asString(), "PUT");
	EXPECT_EQ((*seen)["body"].asString(), "file body");
	EXPECT_EQ((*seen)["headers"]["Authorization"].asString(), "Digest for-this-server");
	put.url = stub.url("/redirect?to=" + other.url("/echo"));
	auto otherServer = fetch(core, put);
	ASSERT_TRUE(otherServer);
	seen = Json::parse(otherServer->body);
	ASSERT_TRUE(seen) << otherServer->body;
	EXPECT_EQ((*seen)["body"].asString(), "file body");
	EXPECT_EQ((*seen)["headers"]["Authorization"].type(), Json::Type::Null);

	auto missing = fetch(core, request(stub.url("/nothing.txt")));
	ASSERT_TRUE(missing);
	EXPECT_EQ(missing->describe(), "HTTP 404 Not Found");
}

TEST(HttpWorker, CancelledOrStoppedRequestsNeverAnswer) {
	test::TempDir dir;
	test::writeFile(dir.file("big.bin"), std::string(4 << 20, 'x'));
	test::StubServer stub("stub_http.py", {"--root", dir.path()});
	ASSERT_GT(stub.port(), 0);
	test::TestCore core;

	// Before start: a transfer error, still delivered from iterate().
	auto early = fetch(core, request(stub.url("/big.bin")));
	ASSERT_TRUE(early);
	EXPECT_EQ(early->error, "the core is not started");

	ASSERT_EQ(core->start(), 0);
	int answers = 0;
	auto download = request(stub.url("/big.bin?slow=1"));
	download.responseFile = dir.file("download.bin");
	download.onDone = [&](const HttpResponse &) { ++answers; };
	const auto id = core->impl().http.submit(download);
	core->impl().http.cancel(id);
	core->impl().http.submit(download);
	core->stop();
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(200));
	EXPECT_EQ(answers, 0);
	EXPECT_FALSE(exists(dir.file("download.bin")));

	// A completed download lands in the file; one longer than its announced size is cut off and removed.
	ASSERT_EQ(core->start(), 0);
	download.url = stub.url("/big.bin");
	download.maxBodySize = 4 << 20;
	auto complete = fetch(core, download);
	ASSERT_TRUE(complete);
	EXPECT_EQ(complete->status, 200);
	EXPECT_EQ(test::readFile(dir.file("download.bin")).size(), 4u << 20);
	download.maxBodySize = (4 << 20) - 1;
	auto tooLong = fetch(core, download);
	ASSERT_TRUE(tooLong);
	EXPECT_EQ(tooLong->error, "the answer is larger than 4194303 bytes");
	EXPECT_FALSE(exists(dir.file("download.bin")));
}

// Credentials given in an address never travel in clear: over plain http to another machine only a Digest
// challenge is answered. The other machine is the stub server again, reached as a proxy for "orvane.test".
TEST(HttpWorker, CredentialsGoInClearOnlyOverHttpsOrToThisMachine) {
	test::TempDir dir;
	test::StubServer stub("stub_http.py", {"--root", dir.path()});
	ASSERT_GT(stub.port(), 0);
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	const std::string local = "http://user:secret@127.0.0.1:" + std::to_string(stub.port());
	const std::string remote = "http://user:secret@orvane.test";
	const struct {
		std::string url;
		int status;
	} cases[] = {
	    {local + "/auth/basic", 200},
	    {local + "/auth/digest", 200},
	    {remote + "/auth/basic", 401},
	    {remote + "/auth/digest", 200},
	};
	::setenv("http_proxy", stub.url("").c_str(), 1);
	for (const auto &c : cases) {
		auto answer = fetch(core, request(c.url));
		ASSERT_TRUE(answer) << c.url;
		EXPECT_EQ(answer->status, c.status) << c.url << ": " << answer->describe();
	}
	::unsetenv("http_proxy");
}

// A download is finished only once all of it is on the disk: a write that fails when the last bytes are flushed
// (here the file-size limit of the process) fails the download, and no partial file stays.
TEST(HttpWorker, ADownloadWhoseLastWriteFailsFails) {
	test::TempDir dir;
	test::writeFile(dir.file("small.bin"), std::string(3000, 's'));
	test::StubServer stub("stub_http.py", {"--root", dir.path()});
	ASSERT_GT(stub.port(), 0);
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto download = request(stub.url("/small.bin"));
	download.responseFile = dir.file("download.bin");
	download.kind = HttpRequest::Kind::Transfer;
	rlimit before{};
	ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
	const auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
	rlimit limited = before;
	limited.rlim_cur = 2000;
	ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
	auto answer = fetch(core, download);
	::setrlimit(RLIMIT_FSIZE, &before);
	std::signal(SIGXFSZ, sigxfsz);
	ASSERT_TRUE(answer);
	EXPECT_EQ(answer->status, 0);
	EXPECT_EQ(answer->error, "cannot write " + dir.file("download.bin") + ": File too large");
	EXPECT_FALSE(exists(dir.file("download.bin")));
}

TEST(HttpWorker, ReadsTheLinesOfAnAnswersHead) {
	HttpResponse response;
	const struct {
		const char *line;
		tessaron::HeadLine kind;
		int status;
		const char *reason;
		size_t headers;
	} lines[] = {
	    {"HTTP/1.1 100 Continue\r\n", tessaron::HeadLine::Status, 100, "Continue", 0},
	    {"Server: x\r\n", tessaron::HeadLine::Header, 100, "Continue", 1},
	    {"HTTP/1.1 401 Unauthorized\r\n", tessaron::HeadLine::Status, 401, "Unauthorized", 0},
	    {"  WWW-Authenticate :  Digest realm=\"a\"  \r\n", tessaron::HeadLine::Header, 401, "Unauthorized", 1},
	    {": no name\r\n", tessaron::HeadLine::Other, 401, "Unauthorized", 1},
	    {"\r\n", tessaron::HeadLine::Other, 401, "Unauthorized", 1},
	    {"HTTP/2 200\r\n", tessaron::HeadLine::Status, 200, "", 0},
	    {"HTTP/1.1 99999999999999999999 Overflow\r\n", tessaron::HeadLine::Status, 0, "", 0},
	    {"HTTP/1.1 20 Short\r\n", tessaron::HeadLine::Status, 0, "", 0},
	    {"HTTP/1.1 041 Low\r\n", tessaron::HeadLine::Status, 0, "", 0},
	};
	for (const auto &line : lines) {
		SCOPED_TRACE(line.line);
		EXPECT_EQ(tessaron::readHeadLine(line.line, response), line.kind);
		EXPECT_EQ(response.status, line.status);
		EXPECT_EQ(response.reason, line.reason);
		EXPECT_EQ(response.headers.size(), line.headers);
	}
	HttpResponse challenged;
	tessaron::readHeadLine("  WWW-Authenticate :  Digest realm=\"a\"  \r\n", challenged);
	EXPECT_EQ(challenged.header("www-authenticate"), "Digest realm=\"a\"");
}

TEST(Json, ReadsValidTextAndRefusesTheRest) {
	const auto value =
	    Json::parse(R"( {"a": [1, -2.5e1, true, null], "s": "x\"\u00e9\ud83d\ude00\n", "o": {"p": [[2], {}]}} )");
	ASSERT_TRUE(value);
	EXPECT_EQ((*value)["a"].items().size(), 4u);
	EXPECT_EQ((*value)["a"].items()[1].asNumber(), -25);
	EXPECT_EQ((*value)["s"].asString(), "x\"\xC3\xA9\xF0\x9F\x98\x80\n");
	EXPECT_TRUE((*value)["o"].isObject());
	EXPECT_EQ((*value)["o"]["p"].items().at(0).items().at(0).asNumber(), 2);
	EXPECT_TRUE((*value)["o"]["p"].items().at(1).isObject());
	EXPECT_TRUE((*value)["missing"]["deeper"].type() == Json::Type::Null);
	EXPECT_TRUE(Json::parse("[]")->isArray());

	for (const char *bad : {"", "{", "{\"a\" 1}", "1", "\"text\"", "[1, {]"})
		EXPECT_FALSE(Json::parse(bad)) << bad;
	EXPECT_FALSE(Json::parse(std::string(200, '[') + std::string(200, ']'))) << "nesting is limited";

	EXPECT_EQ(Json::object({{"k", "v\"\\\n\x01"}, {"e", ""}}), R"({"k":"v\"\\\n\u0001","e":""})");
	EXPECT_EQ(Json::parse(Json::object({{"k", "\xC3\xA9\t"}}))->operator[]("k").asString(), "\xC3\xA9\t");
}

// Under a locale that writes "1,5", a JSON number is still read with its decimal point.
TEST(Json, NumbersDoNotDependOnTheLocale) {
	test::TempDir locales;
	test::writeFile(locales.file("comma.src"), "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
	                                           "grouping 3;3\nEND LC_NUMERIC\n");
	::mkdir(locales.file("comma").c_str(), 0700);
	// Warnings for the categories left out are expected.
	const std::string build =
	    "localedef -c -i " + locales.file("comma.src") + " " + locales.file("comma") + " >/dev/null 2>&1";
	ASSERT_NE(std::system(build.c_str()), -1);
	::setenv("LOCPATH", locales.path().c_str(), 1);
	ASSERT_NE(std::setlocale(LC_NUMERIC, "comma"), nullptr);
	const double fromC = std::strtod("1.5", nullptr);
	const auto value = Json::parse(R"({"ratio": 1.5, "big": 2.5e3})");
	std::setlocale(LC_NUMERIC, "C");
	::unsetenv("LOCPATH");
	ASSERT_EQ(fromC, 1) << "the locale reads a decimal comma";
	ASSERT_TRUE(value);
	EXPECT_EQ((*value)["ratio"].asNumber(), 1.5);
	EXPECT_EQ((*value)["big"].asNumber(), 2500);
}

// The checks the clients' security rests on, as libcurl (which makes the requests) reads the URLs.
TEST(Url, SecureTransportOriginsAndRedirects) {
	using namespace tessaron;
	struct Case {
		const char *url;
		bool secureOrLocal;
		const char *origin; // "" when the text is no URL
	} cases[] = {
	    {"https://user:pw@Example.ORG:8443/p?q=1", true, "https://example.org:8443"},
	    {"HTTPS://example.org/a", true, "https://example.org:443"},
	    {"http://example.org/", false, "http://example.org:80"},
	    {"http://127.0.0.1:9/", true, "http://127.0.0.1:9"},
	    {"http://127.1/", true, "http://127.0.0.1:80"},
	    {"http://0x7f.1:8080/", true, "http://127.0.0.1:8080"},
	    {"http://[::1]:8080", true, "http://::1:8080"},
	    {"http://localhost/api", true, "http://localhost:80"},
	    {"http://127.0.0.1.example.org/", false, "http://127.0.0.1.example.org:80"},
	    {"http://example.org:80@127.0.0.1/", true, "http://127.0.0.1:80"},
	    {"http://[::1]evil.example.org/", false, ""},
	    {"/etc/x:y", false, ""},
	    {"https://", false, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.url);
		EXPECT_EQ(url::isSecureOrLocal(c.url), c.secureOrLocal);
		EXPECT_EQ(url::origin(c.url), c.origin);
	}
	EXPECT_EQ(url::scheme("HTTPS://x"), "https");
	EXPECT_EQ(url::scheme("/etc/x:y"), "");

	struct Redirect {
		const char *from, *to;
		const char *refusal; // "" when followed
	} redirects[] = {
	    {"https://a.example.org/", "https://b.example.org/", ""},
	    {"http://a.example.org/", "https://a.example.org/", ""},
	    {"http://a.example.org/", "http://b.example.org/", ""},
	    {"https://a.example.org/", "HTTP://a.example.org/", "it leaves https for plain http"},
	    {"https://a.example.org/", "file:///etc/passwd", "unsupported scheme"},
	    {"https://a.example.org/", "ftp://a.example.org/", "unsupported scheme"},
	};
	for (const auto &r : redirects) {
		SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
		std::string error;
		EXPECT_EQ(url::mayRedirect(r.from, r.to, error), *r.refusal == '\0');
		EXPECT_EQ(error, r.refusal);
	}

	EXPECT_EQ(url::encode("lap/2 é"), "lap%2F2%20%C3%A9");
	std::string decoded;
	EXPECT_TRUE(url::decode("%2Fetc%2f", decoded));
	EXPECT_EQ(decoded, "/etc/");
	EXPECT_FALSE(url::decode("%2x", decoded));
}

} // namespace http_test
