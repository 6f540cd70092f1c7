/*
 * Loads a configuration document over HTTP or from a local file and merges it into the core's
 * configuration. fetch submits a request or reads the file at once; both ways end in complete,
 * which applies the text and calls done with the outcome. mAttempt numbers the fetches: a result
 * whose number is no longer current is dropped and its done never runs, so a new fetch or a cancel
 * silences the one before.
 */
#include "core/provisioning.hh"

#include "core/core-impl.hh"
#include "logging/log.hh"
#include "net/url.hh"
#include "util/files.hh"

namespace tessaron {

namespace {
// The local path a "file://" URI (of this machine) or an absolute path names; "" otherwise.
std::string localPath(const std::string &uri) {
	if (!uri.empty() && uri[0] == '/') return uri;
	const auto parts = url::parse(uri);
	return parts && parts->scheme == "file" && parts->host.empty() ? parts->path : "";
}
} // namespace

bool Provisioning::isAcceptedUri(const std::string &uri) {
	const auto parts = url::parse(uri);
	// An http(s) URI is settled here, by its host alone; other schemes are left to localPath,
	// which accepts just "file".
	if (parts && (parts->scheme == "http" || parts->scheme == "https")) return !parts->host.empty();
	return !localPath(uri).empty();
}

bool Provisioning::apply(Config &config, const std::string &content, std::string &error) {
	// A UTF-8 byte order mark is stepped over, as it would hide the '<' that tells XML from INI.
	// The mark and leading blanks are skipped for this test only: the parser gets the whole text.
	// Blank text goes to the INI parser.
	size_t start = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
	start = content.find_first_not_of(" \t\r\n", start);
	if (start != std::string::npos && content[start] == '<') return config.impl().applyXml(content, error);
	return config.impl().applyIni(content, error);
}

void Provisioning::fetch(const std::string &uri, std::function<void(bool, const std::string &)> done) {
	const unsigned attempt = ++mAttempt;
	log::message("core", "fetching the configuration from " + log::redactUrl(uri));
	const std::string scheme = url::scheme(uri);
	if (scheme == "http" || scheme == "https") {
		HttpRequest request;
		request.url = uri;
		request.maxBodySize = MaxConfigurationDocument;
		request.onDone = [this, attempt, uri, done](const HttpResponse &response) {
			if (attempt != mAttempt) return;
			mRequest = 0;
			complete(uri, response.body, response.ok() ? "" : response.describe(), done);
		};
		mRequest = mCore.http.submit(std::move(request));
		return;
	}
	// A local file is small (or refused): read now, applied from iterate() like a download.
	const std::string path = localPath(uri);
	std::string content, error;
	if (path.empty())
		error = "only local file URIs are supported";
	else if (!files::readRegularFile(path, MaxConfigurationDocument, content, error))
		error = "cannot read " + path + ": " + error;
	mCore.events.push([this, attempt, uri, content, error, done] {
		// The number is tested when the event runs, so a cancel() after the file was read still
		// takes effect.
		if (attempt == mAttempt) complete(uri, content, error, done);
	});
}

void Provisioning::cancel() {
	// Needed besides the HTTP cancel: a file result waiting in the event queue has no request id.
	++mAttempt;
	if (mRequest) mCore.http.cancel(mRequest);
	mRequest = 0;
}

void Provisioning::complete(const std::string &uri,
                            const std::string &content,
                            const std::string &fetchError,
                            const std::function<void(bool, const std::string &)> &done) {
	std::string error = fetchError;
	// Fetch and parse failures share one string: a failed fetch skips the merge, and both are
	// reported below in the same way.
	if (error.empty()) apply(*mCore.config, content, error);
	if (!error.empty()) {
		log::warning("core", "provisioning from " + log::redactUrl(uri) + " failed: " + error);
		done(false, error);
		return;
	}
	// Read after the merge, so the fetched document can itself switch this on.
	if (mCore.cfg().engineBool("misc", "transient_provisioning", false)) mCore.config->cleanEntry("misc", "config-uri");
	mCore.markConfigChanged();
	log::message("core", "configuration provisioned from " + log::redactUrl(uri));
	done(true, "");
}

} // namespace tessaron
