/*
 * Sends the log files to a configured server in two asynchronous stages: a thread compresses them,
 * then the HTTP worker posts the archive. The thread changes no member; it pushes its outcome to
 * the event queue, and the handler there calls send or finish. start and stop both advance
 * mAttempt, and a completion that carries an older number returns without effect. mBusy and
 * mArchive stay set from the launch of the thread until finish or stop clears them.
 */
#include "core/log-upload.hh"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/core-impl.hh"
#include "logging/log-collection.hh"
#include "logging/log.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
using State = Core::LogCollectionUploadState;

// The name given to the server, stamped with the local time to the second; the file on disk keeps
// the unstamped name chosen in start().
std::string archiveName(const std::string &prefix) {
	const std::time_t now = std::time(nullptr);
	std::tm tm{};
	localtime_r(&now, &tm);
	char stamp[32];
	std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
	return prefix + "_" + stamp + ".log.gz";
}

} // namespace

LogUpload::~LogUpload() {
	// Destroying a joinable std::thread terminates the process, and the compressor still uses this
	// object, so it has to be joined here.
	stop();
}

// The error text also steers the loops: once it is set, no more input is read and the partial
// archive is deleted at the end.
std::string LogUpload::compress(const std::list<std::string> &files, const std::string &archive) {
	gzFile out = gzopen(archive.c_str(), "wb");
	if (!out) return "cannot write " + archive + ": " + std::strerror(errno);
	std::string error;
	std::vector<char> buffer(64 * 1024);
	for (const auto &path : files) {
		FILE *in = std::fopen(path.c_str(), "rb");
		if (!in) {
			if (errno == ENOENT) continue;
			error = "cannot read " + path + ": " + std::strerror(errno);
			break;
		}
		size_t n;
		while (error.empty() && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
			if (gzwrite(out, buffer.data(), static_cast<unsigned>(n)) != static_cast<int>(n))
				error = "cannot write " + archive;
		// fread returns 0 both at the end of the file and on a failure; ferror tells them apart.
		if (error.empty() && std::ferror(in)) error = "cannot read " + path;
		std::fclose(in);
		if (!error.empty()) break;
	}
	// gzclose writes out what zlib still holds, so a full disk may show up only here. An earlier
	// error is kept, being closer to the cause.
	if (gzclose(out) != Z_OK && error.empty()) error = "cannot write " + archive;
	if (!error.empty()) std::remove(archive.c_str());
	return error;
}

void LogUpload::start() {
	if (mBusy) {
		log::warning("core", "a log upload is already in progress");
		return;
	}
	// Sent before the checks below, so a refused upload also shows listeners InProgress and then
	// NotDelivered.
	mCore.notify([](const auto &listener, const auto &core) {
		listener->onLogCollectionUploadStateChanged(core, State::InProgress, "");
	});
	const std::string url = mCore.cfg().engineString("misc", "log_collection_upload_server_url", "");
	if (url.empty()) return finish(State::NotDelivered, "no upload server configured");
	if (!mCore.http.isRunning()) return finish(State::NotDelivered, "the core is not started");

	auto &collection = LogCollection::instance();
	collection.flush();
	const auto files = collection.files();
	if (files.empty()) return finish(State::NotDelivered, "no log files to upload");
	std::string dir = collection.path();
	if (dir.empty()) dir = ".";
	const std::string archive = dir + "/" + collection.prefix() + ".log.gz";

	mBusy = true;
	// Set only from here on: the early calls to finish() above have no archive to remove.
	mArchive = archive;
	const unsigned attempt = ++mAttempt;
	// A compressor that has ended stays joinable until joined, and assigning to a joinable
	// std::thread terminates the process.
	if (mCompressor.joinable()) mCompressor.join();
	mCompressor = std::thread([this, attempt, files, archive, url] {
		const std::string error = compress(files, archive);
		mCore.events.push([this, attempt, archive, url, error] {
			// Compared when the event runs, not in the compressor thread, so a stop() made in
			// between is noticed.
			if (attempt != mAttempt) return;
			if (!error.empty()) return finish(State::NotDelivered, error);
			send(url, archive);
		});
	});
}

void LogUpload::send(const std::string &url, const std::string &archive) {
	log::message("core", "uploading the log collection to " + log::redactUrl(url));
	HttpRequest request;
	request.method = "POST";
	request.url = url;
	request.kind = HttpRequest::Kind::Transfer;
	request.maxBodySize = HttpLimits::Reply;
	request.formFile =
	    HttpRequest::FormFile{"File", archiveName(LogCollection::instance().prefix()), archive, "application/gzip"};
	request.onProgress = [this](size_t offset, size_t total) {
		mCore.notify([offset, total](const auto &listener, const auto &core) {
			listener->onLogCollectionUploadProgressIndication(core, offset, total);
		});
	};
	const unsigned attempt = mAttempt;
	request.onDone = [this, attempt](const HttpResponse &response) {
		if (attempt != mAttempt) return;
		// The request is over: stop() must find no id left to cancel.
		mRequest = 0;
		if (response.status == 200 || response.status == 201) {
			const std::string body = strings::trim(response.body);
			// The reply body is passed on as the upload's URL; when it is blank, the Location
			// header takes its place.
			finish(State::Delivered, body.empty() ? response.header("Location") : body);
		} else {
			finish(State::NotDelivered, response.describe());
		}
	};
	mRequest = mCore.http.submit(std::move(request));
}

void LogUpload::finish(State state, const std::string &info) {
	if (!mArchive.empty()) std::remove(mArchive.c_str());
	mArchive.clear();
	// Cleared before the listeners are told, so that one of them can start the next upload from
	// its callback.
	mBusy = false;
	if (state == State::Delivered)
		log::message("core", "log collection uploaded");
	else
		log::warning("core", "log collection not uploaded: " + info);
	mCore.notify([state, info](const auto &listener, const auto &core) {
		listener->onLogCollectionUploadStateChanged(core, state, info);
	});
}

void LogUpload::stop() {
	// Advanced first: if the running attempt was 3, it is now 4, and an event still queued with 3
	// does nothing.
	++mAttempt;
	// Blocks until the compression has ended; the archive can be removed only after its writer is
	// done.
	if (mCompressor.joinable()) mCompressor.join();
	if (mRequest) mCore.http.cancel(mRequest);
	mRequest = 0;
	if (!mArchive.empty()) std::remove(mArchive.c_str());
	mArchive.clear();
	mBusy = false;
}

} // namespace tessaron
