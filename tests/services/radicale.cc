/*
 * Runs a CardDAV server as a child process and acts as a second HTTP client of it through libcurl.
 * The constructor returns once the server listens or the attempts are used up, and the port stays
 * 0 in the latter case. Each public operation goes through request(), which uses a fresh curl
 * handle and blocks until the transfer ends, so no connection or login carries over between calls.
 */
#include "radicale.hh"

#include <curl/curl.h>

#include "ports.hh"
#include "test-paths.hh"

namespace test {

namespace {
// libcurl may deliver one answer in several pieces, so they are appended. Returning any other
// count than the one received would abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *user) {
	static_cast<std::string *>(user)->append(data, size * count);
	return size * count;
}
} // namespace

Radicale::Radicale(const std::string &folder) : mFolder(folder) {
	mPort = onFreePort([&](int port) {
		mProcess = std::make_unique<ChildProcess>(std::vector<std::string>{TESTS_SOURCE_DIR "/services/run-services.sh",
		                                                                   "radicale", folder, std::to_string(port)},
		                                          folder + "/radicale.log");
		if (mProcess->waitUntilListening(port)) return true;
		// The child of a failed attempt is ended before the next port is tried; after the last
		// failure mProcess stays null.
		mProcess.reset();
		return false;
	});
}

Radicale::~Radicale() {
	mProcess.reset();
}

std::string Radicale::url() const {
	return "http://127.0.0.1:" + std::to_string(mPort);
}

std::string Radicale::addressBook(const std::string &user) const {
	return url() + "/" + user + "/contacts/";
}

int Radicale::request(const std::string &user,
                      const std::string &method,
                      const std::string &path,
                      const std::string &body,
                      std::string *answer) {
	CURL *curl = curl_easy_init();
	if (!curl) return 0;
	const std::string address = url() + path;
	const std::string credentials = user + ":" + password(user);
	std::string received;
	curl_slist *headers = nullptr;
	if (method == "PUT") headers = curl_slist_append(headers, "Content-Type: text/vcard; charset=utf-8");
	if (method == "PROPFIND") {
		headers = curl_slist_append(headers, "Depth: 1");
		headers = curl_slist_append(headers, "Content-Type: application/xml");
	}
	curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
	// This replaces only the method word; whether a body is sent depends on POSTFIELDS below.
	curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
	curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.c_str());
	// libcurl keeps the pointer and does not copy the list, so it is freed only after the
	// transfer. For GET and DELETE it is null, which adds no headers.
	curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
	curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
	curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
	// Radicale takes seconds to parse a card with a large photo, many more on a loaded machine: only a server that
	// stops answering (nothing moves for 30 s, the bound of the engine's own transfers) is given up.
	curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
	curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
	curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
	if (!body.empty()) {
		// The body is not copied either and must outlive the transfer. Its size is given
		// explicitly because libcurl would otherwise stop at the first zero byte.
		curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
		curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
	}
	long status = 0;
	// An HTTP error such as 404 is still CURLE_OK here and returns its status; 0 is left for
	// transfers that failed.
	if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
	curl_slist_free_all(headers);
	curl_easy_cleanup(curl);
	if (answer) *answer = received;
	return static_cast<int>(status);
}

int Radicale::put(const std::string &user, const std::string &path, const std::string &vcard) {
	return request(user, "PUT", path, vcard, nullptr);
}

int Radicale::get(const std::string &user, const std::string &path, std::string &body) {
	return request(user, "GET", path, "", &body);
}

int Radicale::remove(const std::string &user, const std::string &path) {
	return request(user, "DELETE", path, "", nullptr);
}

std::string Radicale::listing(const std::string &user) {
	std::string body;
	// Depth 1 covers the address book and its direct members. The raw XML is returned unparsed and
	// the status is dropped, so a failed request may give an empty text.
	request(user, "PROPFIND", "/" + user + "/contacts/",
	        "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>", &body);
	return body;
}

std::string Radicale::log() const {
	return logText(mFolder + "/radicale.log");
}

} // namespace test
