// Fuzz target of the head of an HTTP answer as the engine's HTTP clients read it: lines (cut at line feeds, as
// curl hands them) read into the answer, then its WWW-Authenticate challenges answered for a CardDAV request from
// a password. A status is from 100 to 599 or none; a header read has a name; the answer is one line.
#include <algorithm>
#include <cctype>

#include "auth/http-authorization.hh"
#include "fuzz-input.hh"
#include "net/http-worker.hh"

using namespace tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const std::string text(reinterpret_cast<const char *>(data), size);
	HttpResponse response;
	for (size_t start = 0; start < text.size();) {
		const size_t end = std::min(text.find('\n', start), text.size());
		const std::string line = text.substr(start, end - start + 1);
		start = end + 1;
		const HeadLine kind = readHeadLine(line, response);
		if (kind == HeadLine::Status)
			fuzz::check(response.status == 0 || (response.status >= 100 && response.status <= 599),
			            "a status is from 100 to 599 or none");
		if (kind == HeadLine::Header) {
			const auto &[name, value] = response.headers.back();
			std::string upper = name;
			for (char &c : upper)
				c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
			const auto values = response.headerValues(upper);
			fuzz::check(!name.empty() && std::find(values.begin(), values.end(), value) != values.end(),
			            "a header read has a name and is found by it in any case");
		}
	}
	const std::string authorization = httpAuthorization(
	    [](const std::string &, const std::string &, const std::string &realm) {
		    Credentials credentials;
		    credentials.username = "alice";
		    credentials.password = "secret";
		    credentials.realm = realm;
		    return std::optional<Credentials>(credentials);
	    },
	    "alice", "example.org", response, "PROPFIND", "/dav/alice/");
	fuzz::check(authorization.find_first_of("\r\n") == std::string::npos, "an HTTP answer to a challenge is one line");
	return 0;
}
