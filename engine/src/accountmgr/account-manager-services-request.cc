/*
 * Sends one account-manager request over HTTP and turns its answer into a listener callback.
 * submit() checks the request and the service URL, send() builds the HTTP call, and answer() sorts
 * the response into a retry with credentials, a success or a failure. The inFlight flag spans that
 * whole path, the retry included, and is cleared in succeed() or fail() before listeners run, so a
 * listener may submit the same request again. The HTTP callback holds a shared pointer to the
 * request, which keeps it alive until the answer.
 */
#include "accountmgr/request-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/misc.hh>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "auth/http-authorization.hh"
#include "core/core-impl.hh"
#include "logging/log.hh"
#include "net/http-worker.hh"
#include "net/url.hh"
#include "util/json.hh"

namespace tessaron {

namespace {
using Type = AccountManagerServicesRequest::Type;

// Epoch seconds from a number or an ISO 8601 UTC/offset date ("2024-05-01T10:20:30Z", "...+02:00"); 0 else (a
// number no time can be, an infinity among them, too).
time_t timestamp(const Json &value) {
	if (value.isNumber()) {
		const double seconds = value.asNumber();
		// The bounds come before the cast because converting a double outside the range of time_t
		// is undefined; a NaN fails the comparisons and gives 0 as well.
		return seconds > -1e15 && seconds < 1e15 ? static_cast<time_t>(seconds) : 0;
	}
	std::tm tm{};
	int consumed = 0;
	const std::string &text = value.asString();
	// %n stores how many characters were read and is not part of the returned count, hence the 6.
	// For "2024-05-01T10:20:30Z" consumed is 19.
	if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
	                &tm.tm_min, &tm.tm_sec, &consumed) != 6)
		return 0;
	// struct tm counts years from 1900 and months from 0, so May 2024 becomes 124 and 4.
	tm.tm_year -= 1900;
	tm.tm_mon -= 1;
	// timegm() reads the fields as UTC, where mktime() would apply the machine's own time zone.
	time_t result = timegm(&tm);
	size_t pos = static_cast<size_t>(consumed);
	// Fractions of a second are stepped over so that an offset behind them is still found.
	if (pos < text.size() && text[pos] == '.')
		while (++pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
		}
	int hours = 0, minutes = 0;
	// An offset ahead of UTC is subtracted: 10:20:30+02:00 takes off 7200 seconds and gives
	// 08:20:30 UTC. A "Z" has no sign and leaves the time as it is.
	if (pos < text.size() && (text[pos] == '+' || text[pos] == '-') &&
	    std::sscanf(text.c_str() + pos + 1, "%2d:%2d", &hours, &minutes) == 2)
		result -= (text[pos] == '+' ? 1 : -1) * (hours * 3600 + minutes * 60);
	return result;
}

} // namespace

AccountManagerServicesRequest::AccountManagerServicesRequest(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

AccountManagerServicesRequest::~AccountManagerServicesRequest() = default;

AccountManagerServicesRequest::Impl &AccountManagerServicesRequest::impl() const {
	return *mImpl;
}

AccountManagerServicesRequest::Type AccountManagerServicesRequest::getType() const {
	return mImpl->type;
}

void AccountManagerServicesRequest::submit() {
	auto core = mImpl->core.lock();
	if (!core) {
		log::warning("accountmgr", "request submitted after its core was destroyed; nothing sent");
		return;
	}
	core->impl().checkThread("AccountManagerServicesRequest::submit");
	if (mImpl->inFlight) {
		log::warning("accountmgr", "request submitted again while in flight; ignored");
		return;
	}
	// Set before the early failures too: they are reported from the event queue, and until then a
	// second submit() is refused.
	mImpl->inFlight = true;
	const auto self = getSharedFromThis<AccountManagerServicesRequest>();
	if (!mImpl->invalid.empty()) return mImpl->failLater(self, *core, 0, mImpl->invalid);

	std::string base = core->getAccountCreatorUrl();
	if (base.empty())
		return mImpl->failLater(self, *core, 0, "no account-manager service URL configured (account_creator/url)");
	// Passwords and account data travel here: plain http is only accepted towards this machine.
	if (!url::isSecureOrLocal(base))
		return mImpl->failLater(self, *core, 0, "the account-manager service URL must use https");
	// The request paths are relative, so the base has to end in a slash.
	if (base.back() != '/') base += '/';
	mImpl->send(self, *core, base + mImpl->path, "");
}

void AccountManagerServicesRequest::Impl::send(const Self &self,
                                               Core &core,
                                               const std::string &link,
                                               const std::string &authorization) {
	HttpRequest request;
	request.method = method;
	request.url = link;
	request.body = body;
	request.secureOnly = true;
	request.headers = {"Accept: application/json"};
	if (!body.empty()) request.headers.push_back("Content-Type: application/json");
	if (!language.empty()) request.headers.push_back("Accept-Language: " + language);
	if (identity) request.headers.push_back("From: " + identity->asStringUriOnly());
	if (!authorization.empty()) request.headers.push_back("Authorization: " + authorization);
	const bool authenticated = !authorization.empty();
	// The authenticated flag travels with the response so that answer() can tell a first challenge
	// from a refusal of credentials already sent.
	request.onDone = [self, link, authenticated](const HttpResponse &response) {
		self->mImpl->answer(self, link, response, authenticated);
	};
	core.impl().http.submit(std::move(request));
}

void AccountManagerServicesRequest::Impl::answer(const Self &self,
                                                 const std::string &link,
                                                 const HttpResponse &response,
                                                 bool authenticated) {
	// One retry at most: a 401 to a request that carried credentials falls through and is reported
	// as an error, which prevents an endless exchange.
	if (response.status == 401 && identity && !authenticated) {
		if (!authenticate(self, link, response)) fail(self, 401, "no credentials", nullptr);
		return;
	}
	// Status 0 means there was no HTTP answer, so the text comes from the transport.
	if (response.status == 0) return fail(self, 0, response.error, nullptr);
	if (response.ok()) return succeed(self, response);

	const auto json = Json::parse(response.body);
	std::string message = json ? (*json)["message"].asString() : "";
	if (message.empty()) message = response.reason;
	std::shared_ptr<Dictionary> errors;
	if (json && (*json)["errors"].isObject()) {
		errors = std::make_shared<Dictionary>();
		for (const auto &[field, value] : (*json)["errors"].members()) {
			// A field with several messages keeps its first: {"phone": ["taken", "too short"]} is
			// passed on as phone = taken.
			const Json &first = value.isArray() && !value.items().empty() ? value.items().front() : value;
			errors->setString(field, first.asString());
		}
	}
	fail(self, response.status, message, errors);
}

bool AccountManagerServicesRequest::Impl::authenticate(const Self &self,
                                                       const std::string &link,
                                                       const HttpResponse &response) {
	auto core = this->core.lock();
	// The authorization is computed over the method and the target of this link, so the second
	// send has to use the same two.
	const std::string authorization =
	    core ? httpAuthorization(core->impl().httpCredentials, identity->getUsername(), identity->getDomain(), response,
	                             method, url::requestTarget(link))
	         : "";
	if (!authorization.empty()) {
		send(self, *core, link, authorization);
		return true;
	}
	log::warning("accountmgr", "no credentials for " + identity->asStringUriOnly());
	return false;
}

void AccountManagerServicesRequest::Impl::succeed(const Self &self, const HttpResponse &response) {
	inFlight = false;
	const auto json = Json::parse(response.body);
	// Used for a body that is not JSON, which lets the cases below look up fields without a check
	// and end with empty data.
	const Json empty;
	const Json &root = json ? *json : empty;
	std::string data;
	switch (type) {
		case Type::AccountCreationRequestToken:
			data = root["validation_url"].asString();
			break;
		case Type::AccountCreationTokenFromAccountCreationRequestToken:
			data = root["token"].asString();
			break;
		case Type::CreateAccountUsingToken:
			if (!root["username"].asString().empty() && !root["domain"].asString().empty())
				data = "sip:" + root["username"].asString() + "@" + root["domain"].asString();
			break;
		case Type::LinkPhoneNumberUsingCode:
			data = root["phone"].asString();
			break;
		case Type::LinkEmailUsingCode:
			data = root["email"].asString();
			break;
		case Type::GetDevicesList: {
			// Anything but an array leaves data empty and ends as an unreadable answer; an empty
			// array is a success with no devices.
			if (!root.isArray()) break;
			std::list<std::shared_ptr<AccountDevice>> devices;
			for (const auto &item : root.items())
				if (item.isObject())
					devices.push_back(std::make_shared<AccountDevice>(item["uuid"].asString(), item["name"].asString(),
					                                                  item["user_agent"].asString(),
					                                                  timestamp(item["update_time"])));
			self->notifyListeners([&](const auto &listener) { listener->onDevicesListFetched(self, devices); });
			return;
		}
		// The remaining types have no result to hand over, so the body is not looked at and the
		// listener gets an empty string.
		default:
			self->notifyListeners([&](const auto &listener) { listener->onRequestSuccessful(self, ""); });
			return;
	}
	if (data.empty())
		return fail(self, response.status, "the account-manager service gave an answer that cannot be read", nullptr);
	self->notifyListeners([&](const auto &listener) { listener->onRequestSuccessful(self, data); });
}

void AccountManagerServicesRequest::Impl::failLater(const Self &self,
                                                    Core &core,
                                                    int status,
                                                    const std::string &message) {
	core.impl().events.push([self, status, message] { self->mImpl->fail(self, status, message, nullptr); });
}

void AccountManagerServicesRequest::Impl::fail(const Self &self,
                                               int status,
                                               const std::string &message,
                                               std::shared_ptr<const Dictionary> errors) {
	inFlight = false;
	log::warning("accountmgr", "request " + std::to_string(static_cast<int>(type)) +
	                               " failed: " + (status ? std::to_string(status) + " " : "") + message);
	self->notifyListeners([&](const auto &listener) { listener->onRequestError(self, status, message, errors); });
}

} // namespace tessaron
