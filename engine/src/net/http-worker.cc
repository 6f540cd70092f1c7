/*
 * Runs HTTP requests on one background thread with curl's multi interface and returns their
 * answers through the event queue. submit() queues a job under mMutex; on the thread, begin() sets
 * up a Transfer, run() drives it, and finish() either starts the next redirect hop or passes the
 * answer to deliver(). mLive maps the ids callers may still cancel to their flags and is guarded
 * by mMutex, while mTransfers and the curl handles in it belong to the worker thread alone.
 * Cancelling therefore has two halves: the flag silences callbacks at once, and a posted job frees
 * the handles.
 */
#include "net/http-worker.hh"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "logging/log.hh"
#include "net/curl-library.hh"
#include "net/url.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// These limits apply to each hop, because configure() sets them anew: an Api request that follows
// five redirects may take six times 30 seconds.
constexpr long ConnectTimeoutMs = 10000;
constexpr long ApiTimeoutMs = 30000;
constexpr long LowSpeedSeconds = 30;
constexpr int MaxRedirects = 5;

// HTTP/2 answers carry no reason phrase; these stand in for the usual ones.
std::string standardReason(int status) {
	switch (status) {
		case 200:
			return "OK";
		case 201:
			return "Created";
		case 204:
			return "No Content";
		case 301:
			return "Moved Permanently";
		case 302:
			return "Found";
		case 303:
			return "See Other";
		case 304:
			return "Not Modified";
		case 307:
			return "Temporary Redirect";
		case 308:
			return "Permanent Redirect";
		case 400:
			return "Bad Request";
		case 401:
			return "Unauthorized";
		case 403:
			return "Forbidden";
		case 404:
			return "Not Found";
		case 409:
			return "Conflict";
		case 413:
			return "Payload Too Large";
		case 422:
			return "Unprocessable Content";
		case 429:
			return "Too Many Requests";
		case 500:
			return "Internal Server Error";
		case 501:
			return "Not Implemented";
		case 502:
			return "Bad Gateway";
		case 503:
			return "Service Unavailable";
		case 504:
			return "Gateway Timeout";
		default:
			return "";
	}
}
} // namespace

std::string HttpResponse::header(const std::string &name) const {
	// The first match wins, and an absent header looks the same as an empty one; headerValues()
	// serves fields that may be repeated.
	for (const auto &entry : headers)
		if (strings::lower(entry.first) == strings::lower(name)) return entry.second;
	return "";
}

std::list<std::string> HttpResponse::headerValues(const std::string &name) const {
	std::list<std::string> values;
	for (const auto &entry : headers)
		if (strings::lower(entry.first) == strings::lower(name)) values.push_back(entry.second);
	return values;
}

HeadLine readHeadLine(const std::string &text, HttpResponse &response) {
	const std::string line = strings::trim(text);
	if (line.compare(0, 5, "HTTP/") == 0) {
		// A new status line starts a new answer: what an interim 100 or a 401 that curl answers
		// itself left behind must not mix with the final one.
		response.headers.clear();
		response.body.clear();
		const auto space = line.find(' ');
		const std::string code = space == std::string::npos ? "" : line.substr(space + 1, 3);
		// For "HTTP/1.1 404 Not Found" the space is at 8, the code is "404" and index 12 holds the
		// blank before the reason. Three digits found imply that space + 4 is at most the line's
		// length, so the index and the later substr() stay in range; "2000" fails on its fourth
		// digit.
		const bool threeDigits =
		    code.size() == 3 &&
		    std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); }) &&
		    (space + 4 == line.size() || line[space + 4] == ' ');
		// RFC 9110 section 15: a status is from 100 to 599.
		const int status = threeDigits ? std::stoi(code) : 0;
		response.status = status >= 100 && status <= 599 ? status : 0;
		response.reason = response.status ? strings::trim(line.substr(space + 4)) : "";
		return HeadLine::Status;
	}
	const auto colon = line.find(':');
	const std::string name = colon == std::string::npos ? "" : strings::trim(line.substr(0, colon));
	// The blank line that ends the headers lands here too.
	if (name.empty()) return HeadLine::Other;
	response.headers.emplace_back(name, strings::trim(line.substr(colon + 1)));
	return HeadLine::Header;
}

std::string HttpResponse::describe() const {
	// Status 0 means that no usable HTTP answer came, and error says why.
	if (status == 0) return error;
	return strings::trim("HTTP " + std::to_string(status) + " " + reason);
}

// Shared by mLive, the Transfer and the queued events, so the flag outlives whichever goes first;
// being atomic, it is read without mMutex.
struct HttpWorker::Control {
	std::atomic<bool> cancelled{false};
};

// curl holds this object's address as callback data and private pointer, so it must not move:
// mTransfers keeps it behind a unique_ptr.
struct HttpWorker::Transfer {
	HttpWorker *worker = nullptr;
	Id id = 0;
	HttpRequest request;
	std::shared_ptr<Control> control;
	// The raw handles and files have no destructor to free them; release() must run before the
	// Transfer is erased.
	CURL *easy = nullptr;
	curl_slist *headerList = nullptr;
	curl_mime *mime = nullptr;
	FILE *bodyFile = nullptr;
	curl_off_t bodySize = 0;
	FILE *sink = nullptr;
	bool sinkOpened = false; // responseFile was opened (and is removed unless the request succeeds)
	// What the current hop sends; a redirect may turn a POST into a GET without body.
	std::string url;
	std::string method;
	bool withBody = true;
	int redirects = 0;
	HttpResponse response;
	// Bytes of the current answer, and the limit it went over ("" while within).
	size_t headerBytes = 0;
	size_t bodyBytes = 0;
	std::string overflow;
	std::string writeError; // why the response file could not be written
	char errorBuffer[CURL_ERROR_SIZE] = {};
	std::chrono::steady_clock::time_point lastProgress;
	bool progressed = false;
	size_t lastOffset = 0;

	// A body held in memory does not count, so such a request reports the progress of its
	// download.
	bool uploads() const {
		return withBody && (bodyFile || mime);
	}

	// Taking less than given ends the transfer: the answer went over a limit and is not read further.
	size_t refuse(const std::string &what, size_t limit) {
		// finish() looks at this before curl's result, which would only tell of a failed write.
		overflow = what + " larger than " + std::to_string(limit) + " bytes";
		return 0;
	}

	static size_t onHeader(char *data, size_t size, size_t count, void *user) {
		auto *t = static_cast<Transfer *>(user);
		const HeadLine kind = readHeadLine(std::string(data, size * count), t->response);
		if (kind == HeadLine::Status) t->headerBytes = t->bodyBytes = 0;
		// A declared length over the limit ends the transfer before any body is read. A missing or
		// unreadable length passes, and onBody() counts the real bytes.
		if (kind == HeadLine::Header && strings::lower(t->response.headers.back().first) == "content-length" &&
		    std::strtoull(t->response.headers.back().second.c_str(), nullptr, 10) > t->request.maxBodySize)
			return t->refuse("the answer is", t->request.maxBodySize);
		t->headerBytes += size * count;
		if (t->headerBytes > HttpLimits::Headers) return t->refuse("the answer's headers are", HttpLimits::Headers);
		return size * count;
	}

	static size_t onBody(char *data, size_t size, size_t count, void *user) {
		auto *t = static_cast<Transfer *>(user);
		const size_t length = size * count;
		// Counted before anything is stored, so the chunk that crosses the limit is dropped whole;
		// a body of exactly maxBodySize passes.
		t->bodyBytes += length;
		if (t->bodyBytes > t->request.maxBodySize) return t->refuse("the answer is", t->request.maxBodySize);
		if (t->sink && t->response.ok()) {
			// A short count returned to curl aborts the transfer, and writeError then gives
			// finish() the reason.
			const size_t written = std::fwrite(data, 1, length, t->sink);
			if (written < length) t->writeError = t->request.responseFile + ": " + std::strerror(errno);
			return written;
		}
		// A file's download keeps no more of an error page than a short reply.
		const size_t kept = t->sink ? HttpLimits::Reply : t->request.maxBodySize;
		// With kept at 100, 90 bytes stored and 30 arriving, 10 are appended; the inner min keeps
		// the unsigned subtraction from wrapping. The full length is still returned, so that curl
		// reads on.
		t->response.body.append(data, std::min(length, kept - std::min(kept, t->response.body.size())));
		return length;
	}

	static size_t onRead(char *buffer, size_t size, size_t count, void *user) {
		auto *t = static_cast<Transfer *>(user);
		const size_t n = std::fread(buffer, 1, size * count, t->bodyFile);
		// Zero means the end of the body to curl, so a read error needs the abort code to be told
		// apart from it.
		return (n == 0 && std::ferror(t->bodyFile)) ? CURL_READFUNC_ABORT : n;
	}

	// curl seeks back when it has to send the body again, for instance after an authentication
	// challenge.
	static int onSeek(void *user, curl_off_t offset, int origin) {
		auto *t = static_cast<Transfer *>(user);
		return fseeko(t->bodyFile, offset, origin) == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
	}

	static int onProgress(void *user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
		auto *t = static_cast<Transfer *>(user);
		// A non-zero return makes curl abort, which stops a cancelled transfer even before the job
		// posted by cancel() runs.
		if (t->control->cancelled) return 1;
		if (t->uploads())
			t->worker->progress(*t, static_cast<size_t>(ulNow), static_cast<size_t>(ulTotal));
		else
			t->worker->progress(*t, static_cast<size_t>(dlNow), static_cast<size_t>(dlTotal));
		return 0;
	}
};

HttpWorker::HttpWorker(EventQueue &events, std::function<void(HttpRequest &)> defaults) :
    mEvents(events), mDefaults(std::move(defaults)) {}

HttpWorker::~HttpWorker() {
	// A std::thread still joinable at its destruction would terminate the process.
	stop();
}

void HttpWorker::start() {
	mStarted = true;
}

bool HttpWorker::launch(std::string &error) {
	// After stop() the thread is no longer joinable, so a later start and request build a new
	// handle and thread. No lock is held here: calls that launch or stop the worker must not
	// overlap.
	if (mThread.joinable()) return true;
	mCurl = curlLibrary(&error);
	if (!mCurl) return false;
	mMulti = mCurl->curl_multi_init();
	if (!mMulti) {
		error = "the HTTP client could not be created";
		return false;
	}
	// Left true by an earlier stop(), it would end run() in its first round.
	mStopping = false;
	mThread = std::thread([this] { run(); });
	return true;
}

void HttpWorker::stop() {
	mStarted = false;
	{
		std::lock_guard<std::mutex> lock(mMutex);
		// Flags are set first, so that answers already waiting in the event queue stay silent too.
		// The lock must be gone before join(), since run() takes it in each round.
		mStopping = true;
		for (auto &entry : mLive)
			entry.second->cancelled = true;
		mLive.clear();
	}
	if (!mThread.joinable()) return;
	// Without a wake-up an idle thread could stay in its poll for as long as INT_MAX milliseconds.
	mCurl->curl_multi_wakeup(mMulti);
	mThread.join();
	// Only after the join: run() detaches its easy handles from the multi handle on its way out.
	mCurl->curl_multi_cleanup(mMulti);
	mMulti = nullptr;
	std::lock_guard<std::mutex> lock(mMutex);
	mJobs.clear();
}

void HttpWorker::post(std::function<void()> job) {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mJobs.push_back(std::move(job));
	}
	// A wake-up sent while the thread is not polling makes its next poll return at once, so a job
	// pushed just before the wait is not left lying.
	mCurl->curl_multi_wakeup(mMulti);
}

HttpWorker::Id HttpWorker::submit(HttpRequest request) {
	mDefaults(request);
	auto control = std::make_shared<Control>();
	// libcurl and the worker's thread come with the first request.
	std::string error = mStarted ? "" : "the core is not started";
	if (error.empty()) launch(error);
	Id id;
	{
		std::lock_guard<std::mutex> lock(mMutex);
		// A refused request gets an id as well, but never enters mLive, so cancel() ignores it.
		// Its error goes through mEvents like any other answer.
		id = ++mLastId;
		if (error.empty()) mLive[id] = control;
	}
	if (!error.empty()) {
		log::warning("http", request.method + " " + log::redactUrl(request.url) + " refused: " + error);
		mEvents.push([done = std::move(request.onDone), error] {
			HttpResponse response;
			response.error = error;
			if (done) done(response);
		});
		return id;
	}
	log::debug("http", request.method + " " + log::redactUrl(request.url));
	post([this, id, control, request = std::move(request)]() mutable {
		// Cancelled before the thread got to it: nothing is allocated, and the job that cancel()
		// posted finds no transfer.
		if (control->cancelled) return;
		auto transfer = std::make_unique<Transfer>();
		transfer->worker = this;
		transfer->id = id;
		transfer->control = control;
		transfer->request = std::move(request);
		begin(std::move(transfer));
	});
	return id;
}

void HttpWorker::cancel(Id id) {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		auto it = mLive.find(id);
		// Unknown, already answered or cancelled before. This also keeps post() from using the
		// multi handle after stop(), which empties mLive.
		if (it == mLive.end()) return;
		it->second->cancelled = true;
		mLive.erase(it);
	}
	post([this, id] {
		auto it = mTransfers.find(id);
		// The transfer may have finished with its answer still queued: the callback is silenced,
		// but a completed response file stays.
		if (it == mTransfers.end()) return;
		release(*it->second, false);
		mTransfers.erase(it);
	});
}

void HttpWorker::run() {
	pthread_setname_np(pthread_self(), "tsr-http");
	for (;;) {
		std::deque<std::function<void()>> jobs;
		bool stopping;
		{
			std::lock_guard<std::mutex> lock(mMutex);
			// Swapped out so that the jobs run without the lock and submit() is not held up by
			// file or curl work.
			jobs.swap(mJobs);
			stopping = mStopping;
		}
		if (stopping) break;
		for (auto &job : jobs)
			job();
		int running = 0;
		mCurl->curl_multi_perform(mMulti, &running);
		// Results are copied first, because finish() removes handles from the multi handle and
		// curl's message pointers do not survive that.
		std::vector<std::pair<CURL *, CURLcode>> done;
		int left = 0;
		while (CURLMsg *message = mCurl->curl_multi_info_read(mMulti, &left))
			if (message->msg == CURLMSG_DONE) done.emplace_back(message->easy_handle, message->data.result);
		for (const auto &[easy, result] : done) {
			Transfer *transfer = nullptr;
			mCurl->curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
			if (transfer) finish(*transfer, result);
		}
		// A redirected transfer was added again and needs a perform before waiting.
		if (!done.empty()) continue;
		// curl says when its transfers need it next; with none running the thread sleeps until a job is posted
		// (curl_multi_wakeup).
		long next = -1;
		mCurl->curl_multi_timeout(mMulti, &next);
		// If curl asks for 40 ms the wait is 40, for 2500 it is 1000; with no request from curl it
		// is 1000 while transfers run, else INT_MAX.
		const int wait = next >= 0 ? int(std::min<long>(next, 1000)) : running > 0 ? 1000 : INT_MAX;
		mCurl->curl_multi_poll(mMulti, nullptr, 0, wait, nullptr);
	}
	// Stopping delivers no answers; handles are freed and partial response files removed.
	for (auto &entry : mTransfers)
		release(*entry.second, false);
	mTransfers.clear();
}

void HttpWorker::begin(std::unique_ptr<Transfer> owned) {
	Transfer &t = *owned;
	const Id id = t.id;
	// Stored before anything can fail, because deliver() releases and erases the transfer through
	// this map. After fail() the reference t dangles, hence the return at each use.
	mTransfers[id] = std::move(owned);
	t.url = t.request.url;
	t.method = t.request.method;
	t.easy = mCurl->curl_easy_init();
	auto fail = [&](const std::string &error) {
		t.response.error = error;
		deliver(t);
	};
	if (!t.easy) return fail("the HTTP client could not be created");
	if (t.request.secureOnly && !url::isSecureOrLocal(t.url))
		return fail(log::redactUrl(t.url) + " refused: it must use https");
	if (t.request.formFile) {
		const auto &part = *t.request.formFile;
		// Tested here for an error that names the file; the result of curl_mime_filedata() below
		// is not looked at.
		if (::access(part.path.c_str(), R_OK) != 0) return fail("cannot read " + part.path);
		t.mime = mCurl->curl_mime_init(t.easy);
		curl_mimepart *mimePart = mCurl->curl_mime_addpart(t.mime);
		mCurl->curl_mime_name(mimePart, part.field.c_str());
		mCurl->curl_mime_filedata(mimePart, part.path.c_str());
		// Must follow curl_mime_filedata(), which sets the part's file name from the path.
		mCurl->curl_mime_filename(mimePart, part.fileName.c_str());
		if (!part.contentType.empty()) mCurl->curl_mime_type(mimePart, part.contentType.c_str());
	} else if (!t.request.bodyFile.empty()) {
		t.bodyFile = std::fopen(t.request.bodyFile.c_str(), "rb");
		struct stat st {};
		if (!t.bodyFile || ::fstat(fileno(t.bodyFile), &st) != 0) return fail("cannot read " + t.request.bodyFile);
		t.bodySize = st.st_size;
	}
	setHeaders(t, true);
	if (!t.request.responseFile.empty()) {
		// Opening truncates, so it comes after the other checks: a request refused by them leaves
		// an existing file as it was.
		t.sink = std::fopen(t.request.responseFile.c_str(), "wb");
		if (!t.sink) return fail("cannot write " + t.request.responseFile);
		// Kept apart from sink, which is null once closed, so that release() still knows there is
		// a file to remove.
		t.sinkOpened = true;
	}
	configure(t);
	mCurl->curl_multi_add_handle(mMulti, t.easy);
}

void HttpWorker::setHeaders(Transfer &t, bool withAuthorization) {
	// The old list is freed while curl may still point at it, so this runs only with the handle
	// outside the multi handle and before configure() sets the new list.
	mCurl->curl_slist_free_all(t.headerList);
	t.headerList = nullptr;
	for (const auto &header : t.request.headers)
		if (withAuthorization || strings::lower(header.substr(0, header.find(':'))) != "authorization")
			t.headerList = mCurl->curl_slist_append(t.headerList, header.c_str());
	// Streamed bodies go at once: waiting for "100 Continue" only delays servers that never send it.
	if (t.mime || t.bodyFile) t.headerList = mCurl->curl_slist_append(t.headerList, "Expect:");
}

void HttpWorker::configure(Transfer &t) {
	CURL *e = t.easy;
	// Clears the method and body options of the previous hop, while the handle keeps its
	// connections for reuse.
	mCurl->curl_easy_reset(e);
	t.errorBuffer[0] = '\0';
	mCurl->curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
	mCurl->curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
	// Keeps curl from using signals for timeouts, which does not suit a process with several
	// threads.
	mCurl->curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
	mCurl->curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
	// Redirects are followed here, one hop at a time, so that each target can be checked.
	mCurl->curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
	mCurl->curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
	mCurl->curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
	// An Api call has a total time limit. Other kinds may run for hours, as long as they do not
	// stay below 1 byte a second for 30 seconds.
	if (t.request.kind == HttpRequest::Kind::Api) {
		mCurl->curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ApiTimeoutMs);
	} else {
		mCurl->curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
		mCurl->curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
	}
	mCurl->curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
	mCurl->curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
	if (!t.request.caFile.empty()) mCurl->curl_easy_setopt(e, CURLOPT_CAINFO, t.request.caFile.c_str());
	if (!t.request.userAgent.empty()) mCurl->curl_easy_setopt(e, CURLOPT_USERAGENT, t.request.userAgent.c_str());
	// Credentials given in the URL answer the scheme the server asks for; over plain http to another machine only
	// Digest, which never puts the password on the wire (Basic would, in clear).
	mCurl->curl_easy_setopt(e, CURLOPT_HTTPAUTH, url::isSecureOrLocal(t.url) ? CURLAUTH_ANY : CURLAUTH_DIGEST);
	mCurl->curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
	mCurl->curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
	mCurl->curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
	mCurl->curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
	mCurl->curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
	// Without this curl does not call onProgress(), which carries cancellation as well as
	// progress.
	mCurl->curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
	mCurl->curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
	mCurl->curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

	if (t.method == "HEAD") {
		mCurl->curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
	} else if (t.withBody && t.mime) {
		mCurl->curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
	} else if (t.withBody && t.bodyFile) {
		// A 307 or 308 sends the same body again, and the previous hop may have read the file to
		// its end.
		std::rewind(t.bodyFile);
		mCurl->curl_easy_setopt(e, CURLOPT_POST, 1L);
		mCurl->curl_easy_setopt(e, CURLOPT_READFUNCTION, &Transfer::onRead);
		mCurl->curl_easy_setopt(e, CURLOPT_READDATA, &t);
		mCurl->curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, &Transfer::onSeek);
		mCurl->curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
		mCurl->curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, t.bodySize);
	} else if (t.withBody &&
	           (!t.request.body.empty() || t.method == "POST" || t.method == "PUT" || t.method == "PATCH")) {
		// Set even for an empty POST, or curl would ask a read callback for the body. The bytes
		// are not copied: request.body must stay unchanged until the transfer ends.
		mCurl->curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
		mCurl->curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
	}
	// A PUT or PATCH with a body is set up above as curl's POST; only its verb is replaced here.
	if (t.method != "GET" && t.method != "POST" && t.method != "HEAD")
		mCurl->curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
}

// True means the next hop is under way. False with an empty error means there was no target to
// follow, and the redirect answer itself is delivered; false with an error ends the request.
bool HttpWorker::redirect(Transfer &t, std::string &error) {
	char *location = nullptr;
	mCurl->curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
	if (!location) return false;
	// Copied because the pointer belongs to the handle, which configure() resets.
	const std::string target = location;
	std::string why;
	// The fifth redirect is still followed, the sixth refused.
	if (++t.redirects > MaxRedirects)
		error = "too many redirects (more than " + std::to_string(MaxRedirects) + ")";
	else if (!url::mayRedirect(t.url, target, why))
		error = "redirect to " + log::redactUrl(target) + " refused: " + why;
	else if (t.request.secureOnly && !url::isSecureOrLocal(target))
		error = "redirect to " + log::redactUrl(target) + " refused: it must use https";
	if (!error.empty()) return false;

	log::debug("http", "redirected to " + log::redactUrl(target));
	// A handle must leave the multi handle before it can be added again for the next hop.
	mCurl->curl_multi_remove_handle(mMulti, t.easy);
	const int status = t.response.status;
	// A POST answered with 302 becomes a GET without body, while a PUT keeps its method and body;
	// 303 turns both into GET but leaves HEAD alone. 307 and 308 repeat the request unchanged.
	if (status == 303 || ((status == 301 || status == 302) && t.method == "POST")) {
		if (t.method != "HEAD") t.method = "GET";
		t.withBody = false;
	}
	// Credentials in our own headers are for the server that was asked, not for another one.
	if (url::origin(target) != url::origin(t.url)) setHeaders(t, false);
	// Overwritten only after the origins were compared. A hop back to the first server changes
	// origin again, so Authorization does not return.
	t.url = target;
	t.response = HttpResponse{};
	if (t.sink) {
		// Flushed before the cut, or buffered bytes could reach the file after it.
		std::fflush(t.sink);
		if (::ftruncate(fileno(t.sink), 0) != 0) {
			error = "cannot write " + t.request.responseFile;
			return false;
		}
		std::rewind(t.sink);
	}
	configure(t);
	mCurl->curl_multi_add_handle(mMulti, t.easy);
	return true;
}

void HttpWorker::finish(Transfer &t, int result) {
	// Our own reasons come first: both kinds of abort reach curl as a mere write error.
	if (!t.overflow.empty()) {
		t.response = HttpResponse{};
		t.response.error = t.overflow;
		t.response.tooLarge = true;
	} else if (!t.writeError.empty()) {
		t.response = HttpResponse{};
		t.response.error = "cannot write " + t.writeError;
	} else if (result == CURLE_OK) {
		long status = 0;
		mCurl->curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
		t.response.status = static_cast<int>(status);
		if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
			std::string error;
			// The transfer is running again, so nothing here may touch or deliver it.
			if (redirect(t, error)) return;
			if (!error.empty()) {
				t.response = HttpResponse{};
				t.response.error = error;
			}
		}
		if (t.response.status != 0 && t.response.reason.empty()) t.response.reason = standardReason(t.response.status);
		// The file's last bytes may still sit in the stream's buffer: a download is done once they are written.
		if (t.sink && t.response.ok() && !closeSink(t)) {
			// Clearing the status makes deliver() treat the download as failed and remove the
			// file.
			t.response = HttpResponse{};
			t.response.error = "cannot write " + t.request.responseFile + ": " + std::strerror(errno);
		}
	} else {
		// The head may have set a status before the connection broke; left in place, it would pass
		// a cut-off answer for a complete one.
		t.response.status = 0;
		t.response.error = t.errorBuffer[0] ? t.errorBuffer : mCurl->curl_easy_strerror(static_cast<CURLcode>(result));
	}
	deliver(t);
}

// Ends a transfer: t is destroyed by the last line, so callers must return straight afterwards.
void HttpWorker::deliver(Transfer &t) {
	const std::string what = t.request.method + " " + log::redactUrl(t.request.url);
	if (t.response.status == 0)
		log::warning("http", what + " failed: " + t.response.error);
	else
		log::debug("http", what + ": " + t.response.describe());

	// Comes before the event is pushed, so the response file is closed by the time onDone can open
	// it.
	release(t, t.response.ok());
	// The request stays cancellable (and stop() still silences it) until its answer is handed over.
	const Id id = t.id;
	// The event owns all it needs of the transfer, but uses the worker's mutex and mLive even when
	// cancelled, so the worker must outlive it.
	mEvents.push([this, id, control = t.control, done = std::move(t.request.onDone), response = std::move(t.response)] {
		{
			std::lock_guard<std::mutex> lock(mMutex);
			mLive.erase(id);
		}
		// Called outside the lock, so the callback may itself submit or cancel requests.
		if (!control->cancelled && done) done(response);
	});
	mTransfers.erase(id);
}

void HttpWorker::release(Transfer &t, bool keepFile) {
	// The easy handle goes first, since it refers to the form and header list freed below.
	// Pointers are nulled so that a second call frees nothing twice.
	if (t.easy) {
		mCurl->curl_multi_remove_handle(mMulti, t.easy);
		mCurl->curl_easy_cleanup(t.easy);
		t.easy = nullptr;
	}
	mCurl->curl_mime_free(t.mime);
	t.mime = nullptr;
	mCurl->curl_slist_free_all(t.headerList);
	t.headerList = nullptr;
	if (t.bodyFile) std::fclose(t.bodyFile);
	t.bodyFile = nullptr;
	if (t.sink) std::fclose(t.sink);
	t.sink = nullptr;
	if (!keepFile && t.sinkOpened) std::remove(t.request.responseFile.c_str());
}

bool HttpWorker::closeSink(Transfer &t) {
	const bool flushed = std::fflush(t.sink) == 0 && !std::ferror(t.sink);
	// fclose() may change errno, and finish() reports the cause of the failed flush.
	const int flushError = errno;
	const bool closed = std::fclose(t.sink) == 0;
	// Nulled even after a failure, because fclose() has ended the stream and release() would close
	// it again.
	t.sink = nullptr;
	if (!flushed) errno = flushError;
	return flushed && closed;
}

void HttpWorker::progress(Transfer &t, size_t offset, size_t total) {
	if (!t.request.onProgress || total == 0) return;
	const auto now = std::chrono::steady_clock::now();
	// The first report with a known total goes out at once, later ones only when the offset has
	// grown and the interval has passed. The final offset may thus go unreported; onDone marks the
	// end.
	if (t.progressed && (offset <= t.lastOffset || now - t.lastProgress < t.request.progressInterval)) return;
	t.progressed = true;
	t.lastProgress = now;
	t.lastOffset = offset;
	// The callback is copied, as the transfer may be gone when the event runs.
	mEvents.push([control = t.control, report = t.request.onProgress, offset, total] {
		if (!control->cancelled) report(offset, total);
	});
}

} // namespace tessaron
