// The core's HTTP(S) client: one thread ("tsr-http") driving a libcurl multi handle while the core is
// started. Requests are submitted from the engine thread; progress and results come back through the
// core's event queue, so every callback runs inside iterate(). Used by provisioning, the version check,
// the log upload and the account-manager service.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "core/event-queue.hh"

namespace tessaron {

struct HttpResponse {
	// 0 when no HTTP answer came (the reason is then in error).
	int status = 0;
	std::string reason;
	std::string error;
	// No answer because it went over the request's maxBodySize (error says by how much).
	bool tooLarge = false;
	std::list<std::pair<std::string, std::string>> headers;
	std::string body;

	bool ok() const {
		return status >= 200 && status < 300;
	}
	// First value of the header (case-insensitive name), "" when absent.
	std::string header(const std::string &name) const;
	std::list<std::string> headerValues(const std::string &name) const;
	// "HTTP 404 Not Found", or the transfer error when no answer came.
	std::string describe() const;
};

// One line of an answer's head as curl hands it: a status line ("HTTP/1.1 200 OK") starts a new answer (one after
// an interim 1xx or an authentication round replaces the previous), a "name: value" line adds a header (name and
// value trimmed), other lines are skipped. Status: a status line, whose code is 0 unless it is from 100 to 599.
enum class HeadLine { Status, Header, Other };
HeadLine readHeadLine(const std::string &line, HttpResponse &response);

// The largest answer bodies the engine's clients take, by kind of request. A provisioned configuration takes
// the limit of configuration documents, a file download the size its sender announced.
namespace HttpLimits {
constexpr size_t Json = 1 << 20;         // the answer of a JSON service
constexpr size_t Reply = 64 << 10;       // a short text: the answer to an upload, a release feed
constexpr size_t Headers = 64 << 10;     // the header lines of any answer
constexpr size_t File = 524288000;       // a file of a chat message whose sender announced no size
constexpr size_t AddressBook = 16 << 20; // a CardDAV answer: vCards with their photos
} // namespace HttpLimits

struct HttpRequest {
	// Api: the whole exchange must end within 30 s. Transfer (uploads, downloads): no overall limit, but
	// aborted when less than one byte per second moves for 30 s.
	enum class Kind { Api, Transfer };
	struct FormFile {
		std::string field;
		std::string fileName;
		std::string path;
		std::string contentType;
	};

	std::string method = "GET";
	std::string url;
	std::list<std::string> headers;   // "Name: value"
	std::string body;                 // sent unless bodyFile or formFile is set
	std::string bodyFile;             // request body streamed from this file
	std::optional<FormFile> formFile; // multipart/form-data body holding this one file part
	std::string responseFile;         // a 2xx body is streamed to this file instead of memory (all of it is on
	                                  // the disk when the request succeeds)
	Kind kind = Kind::Api;
	// A longer answer body (to memory or to responseFile) ends the request with an error.
	size_t maxBodySize = HttpLimits::Json;
	// Passwords or account data travel in the request: it goes, and follows redirects, only over https or
	// over plain http to this machine.
	bool secureOnly = false;
	// Offsets of the request body when one is sent from a file, else of the response body.
	std::function<void(size_t offset, size_t total)> onProgress;
	std::chrono::milliseconds progressInterval{200};
	std::function<void(const HttpResponse &response)> onDone;

	// Filled from the core at submission.
	std::string userAgent;
	std::string caFile;
};

struct CurlLibrary;

class HttpWorker {
public:
	using Id = uint64_t;

	// defaults fills the core-wide fields (user agent, root CA) of each submitted request.
	HttpWorker(EventQueue &events, std::function<void(HttpRequest &)> defaults);
	~HttpWorker();
	HttpWorker(const HttpWorker &) = delete;
	HttpWorker &operator=(const HttpWorker &) = delete;

	// Takes requests from now on; libcurl and the worker's thread wait for the first one.
	void start();
	// Aborts every transfer; no callback of a request submitted before runs afterwards.
	void stop();
	bool isRunning() const {
		return mStarted;
	}

	// Exactly one onDone follows (from iterate()) unless the request is cancelled or the worker stopped;
	// while the worker is not running, or libcurl cannot be loaded, it reports a transfer error.
	Id submit(HttpRequest request);
	// No callback of the request runs afterwards; a partial response file is removed.
	void cancel(Id id);

private:
	struct Control;
	struct Transfer;
	// Loads libcurl and starts the thread, once; false (error says why) when libcurl cannot be loaded.
	bool launch(std::string &error);
	void run();
	void post(std::function<void()> job);
	void setHeaders(Transfer &transfer, bool withAuthorization);
	void configure(Transfer &transfer);
	void begin(std::unique_ptr<Transfer> transfer);
	void finish(Transfer &transfer, int result);
	bool redirect(Transfer &transfer, std::string &error);
	void release(Transfer &transfer, bool keepFile);
	// Writes what the response file's stream still holds and closes it; false (errno set) when that failed.
	static bool closeSink(Transfer &transfer);
	void deliver(Transfer &transfer);
	void progress(Transfer &transfer, size_t offset, size_t total);

	EventQueue &mEvents;
	std::function<void(HttpRequest &)> mDefaults;
	bool mStarted = false;
	const CurlLibrary *mCurl = nullptr;
	std::thread mThread;
	void *mMulti = nullptr;
	std::mutex mMutex;
	std::deque<std::function<void()>> mJobs;
	bool mStopping = false;
	std::map<Id, std::shared_ptr<Control>> mLive;
	Id mLastId = 0;
	// Worker-thread side.
	std::map<Id, std::unique_ptr<Transfer>> mTransfers;
};

} // namespace tessaron
