// The functions of libcurl that the engine calls (HTTP requests, URL parsing), loaded on the first request: a start
// without provisioning or an update check maps neither libcurl nor what it links (LDAP, Kerberos, SSH, RTMP).
#pragma once

// Without it curl.h turns curl_easy_setopt and curl_easy_getinfo into macros, which the table's members would meet.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

#include "util/shared-library.hh"

namespace tessaron {

// clang-format off
#define TESSARON_CURL_FUNCTIONS(F) \
	F(curl_global_init) F(curl_free) F(curl_easy_init) F(curl_easy_cleanup) F(curl_easy_reset) \
	F(curl_easy_setopt) F(curl_easy_getinfo) F(curl_easy_strerror) F(curl_multi_init) F(curl_multi_cleanup) \
	F(curl_multi_add_handle) F(curl_multi_remove_handle) F(curl_multi_perform) F(curl_multi_poll) \
	F(curl_multi_timeout) F(curl_multi_wakeup) F(curl_multi_info_read) F(curl_slist_append) \
	F(curl_slist_free_all) F(curl_mime_init) F(curl_mime_free) F(curl_mime_addpart) F(curl_mime_name) \
	F(curl_mime_type) F(curl_mime_filename) F(curl_mime_filedata) F(curl_url) F(curl_url_cleanup) \
	F(curl_url_get) F(curl_url_set)
// clang-format on

struct CurlLibrary {
	TESSARON_CURL_FUNCTIONS(TESSARON_LIBRARY_MEMBER)

	// Resolves every function and initialises the library once for the process.
	bool resolve(SharedLibrary &library) {
		return TESSARON_CURL_FUNCTIONS(TESSARON_LIBRARY_RESOLVE) curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
	}
};

// nullptr when libcurl cannot be loaded; error (when given) then says why.
const CurlLibrary *curlLibrary(std::string *error = nullptr);

// A URL read by curl's parser, the reader the requests themselves go through.
class CurlUrl {
public:
	explicit CurlUrl(const CurlLibrary &curl) : mCurl(curl), mHandle(curl.curl_url()) {}
	~CurlUrl() {
		mCurl.curl_url_cleanup(mHandle);
	}
	CurlUrl(const CurlUrl &) = delete;
	CurlUrl &operator=(const CurlUrl &) = delete;

	// Reads text, relative to the URL set before when it is relative; false when it is no URL.
	bool set(const std::string &text, unsigned flags = 0) {
		return mHandle && mCurl.curl_url_set(mHandle, CURLUPART_URL, text.c_str(), flags) == CURLUE_OK;
	}
	// One part; "" when absent.
	std::string get(CURLUPart part, unsigned flags = 0) const {
		char *text = nullptr;
		if (mCurl.curl_url_get(mHandle, part, &text, flags) != CURLUE_OK || !text) return "";
		std::string result = text;
		mCurl.curl_free(text);
		return result;
	}

private:
	const CurlLibrary &mCurl;
	CURLU *mHandle;
};

} // namespace tessaron
