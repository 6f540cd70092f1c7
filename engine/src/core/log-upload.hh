// Uploads the log collection for Core::uploadLogCollection: the collected files, oldest first, are
// gzip-compressed into a temporary "<prefix>.log.gz" by a short-lived thread, then POSTed as
// multipart/form-data (field "File") by the core's HTTP worker. Owned by Core::Impl.
#pragma once

#include <list>
#include <string>
#include <thread>

#include <tessaron/core.hh>

#include "net/http-worker.hh"

namespace tessaron {

class LogUpload {
public:
	explicit LogUpload(Core::Impl &core) : mCore(core) {}
	~LogUpload();
	LogUpload(const LogUpload &) = delete;
	LogUpload &operator=(const LogUpload &) = delete;

	// Notifies InProgress, progress indications, then Delivered(url) or NotDelivered(error). Ignored (logged)
	// while an upload runs.
	void start();
	// The core stops: the upload is abandoned without further notification and the archive removed.
	void stop();

	// Concatenates the files into a gzip archive; "" or the reason it failed. Files that disappeared (rotated
	// away meanwhile) are skipped.
	static std::string compress(const std::list<std::string> &files, const std::string &archive);

private:
	void send(const std::string &url, const std::string &archive);
	void finish(Core::LogCollectionUploadState state, const std::string &info);

	Core::Impl &mCore;
	std::thread mCompressor;
	unsigned mAttempt = 0;
	bool mBusy = false;
	HttpWorker::Id mRequest = 0;
	std::string mArchive;
};

} // namespace tessaron
