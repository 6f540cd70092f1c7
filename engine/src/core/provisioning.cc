#include "core/provisioning.hh"

#include <cerrno>
#include <cstring>

#include "config/ini-document.hh"
#include "core/core-impl.hh"
#include "logging/log.hh"
#include "util/files.hh"
#include "util/url.hh"

namespace tessaron {

namespace {
// The local path a "file://" URI or an absolute path names; "" when it names another host or is malformed.
std::string localPath(const std::string &uri) {
	if (url::scheme(uri) != "file") return uri;
	std::string rest = uri.substr(7);
	if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
	std::string path;
	if (rest.empty() || rest[0] != '/' || !url::decode(rest, path)) return "";
	return path;
}
} // namespace

bool Provisioning::isAcceptedUri(const std::string &uri) {
	const std::string scheme = url::scheme(uri);
	if (scheme == "http" || scheme == "https" || scheme == "file") {
		const auto rest = uri.find("://");
		return rest == scheme.size() && uri.size() > rest + 3;
	}
	return uri.size() > 1 && uri[0] == '/';
}

bool Provisioning::apply(Config &config, const std::string &content, std::string &error) {
	size_t start = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
	start = content.find_first_not_of(" \t\r\n", start);
	if (start != std::string::npos && content[start] == '<') {
		if (config.loadFromXmlString(content) == 0) return true;
		error = "the XML configuration cannot be parsed";
		return false;
	}
	IniDocument document;
	document.parse(content);
	if (!document.brokenLines().empty()) {
		error = "the configuration cannot be parsed (line " + std::to_string(document.brokenLines().front()) + ")";
		return false;
	}
	if (document.sections().empty()) {
		error = "the configuration is empty";
		return false;
	}
	for (const auto &section : document.sections())
		for (const auto &key : document.keys(section))
			config.impl().set(section, key, document.get(section, key).value_or(""));
	return true;
}

void Provisioning::fetch(const std::string &uri, std::function<void(bool, const std::string &)> done) {
	const unsigned attempt = ++mAttempt;
	log::message("core", "fetching the configuration from " + log::redactUrl(uri));
	const std::string scheme = url::scheme(uri);
	if (scheme == "http" || scheme == "https") {
		HttpRequest request;
		request.url = uri;
		request.onDone = [this, attempt, uri, done](const HttpResponse &response) {
			if (attempt != mAttempt) return;
			mRequest = 0;
			complete(uri, response.body, response.ok() ? "" : response.describe(), done);
		};
		mRequest = mCore.http.submit(std::move(request));
		return;
	}
	// A local file is small: read now, applied from iterate() like a download.
	const std::string path = localPath(uri);
	std::string content, error;
	if (path.empty())
		error = "only local file URIs are supported";
	else if (!files::readAll(path, content))
		error = "cannot read " + path + ": " + std::strerror(errno);
	mCore.events.push([this, attempt, uri, content, error, done] {
		if (attempt == mAttempt) complete(uri, content, error, done);
	});
}

void Provisioning::cancel() {
	++mAttempt;
	if (mRequest) mCore.http.cancel(mRequest);
	mRequest = 0;
}

void Provisioning::complete(const std::string &uri,
                            const std::string &content,
                            const std::string &fetchError,
                            const std::function<void(bool, const std::string &)> &done) {
	std::string error = fetchError;
	if (error.empty()) apply(*mCore.config, content, error);
	if (!error.empty()) {
		log::warning("core", "provisioning from " + log::redactUrl(uri) + " failed: " + error);
		done(false, error);
		return;
	}
	if (mCore.cfg().engineBool("misc", "transient_provisioning", false)) mCore.config->cleanEntry("misc", "config-uri");
	mCore.markConfigChanged();
	log::message("core", "configuration provisioned from " + log::redactUrl(uri));
	done(true, "");
}

} // namespace tessaron
