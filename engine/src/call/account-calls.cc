// The call side of an account: its missed calls and the call logs of its identity, kept by the calls.
#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-log.hh>

#include "account/account-impl.hh"
#include "call/calls-service.hh"

namespace tessaron {

// The shared pointer from lock() stays in scope while the raw pointer is used, so the core cannot
// go away in the middle; an account whose core is gone counts 0.
int Account::getMissedCallsCount() const {
	const auto core = mImpl->core.lock();
	Core::Impl *c = core ? &core->impl() : nullptr;
	return c ? c->calls->missedCalls(*this) : 0;
}

void Account::resetMissedCallsCount() {
	if (const auto core = mImpl->core.lock()) core->impl().calls->resetMissedCalls(*this);
}

// Empty when the core is gone, the account has no identity address or the service has no log
// store. Otherwise withLocal() finds the logs by the identity, newest first.
std::list<std::shared_ptr<CallLog>> Account::getCallLogs() const {
	const auto core = mImpl->core.lock();
	Core::Impl *c = core ? &core->impl() : nullptr;
	const auto identity = mImpl->params->getIdentityAddress();
	if (!c || !identity || !c->calls->logs()) return {};
	return c->calls->logs()->withLocal(*identity);
}

std::list<std::shared_ptr<CallLog>>
Account::getCallLogsPage(const std::shared_ptr<const CallLog> &after,
                         int count,
                         const std::string &filter,
                         const std::list<std::shared_ptr<const Address>> &peers) const {
	const auto core = mImpl->core.lock();
	Core::Impl *c = core ? &core->impl() : nullptr;
	const auto identity = mImpl->params->getIdentityAddress();
	// count is tested before its cast to size_t below: -1 would become a huge number and ask for
	// the whole history.
	if (!c || !identity || !c->calls->logs() || count <= 0) return {};
	c->checkThread("Account::getCallLogsPage");
	return c->calls->logs()->page(*identity, after.get(), static_cast<size_t>(count), filter,
	                              {peers.begin(), peers.end()});
}

void Account::clearCallLogs() {
	const auto core = mImpl->core.lock();
	Core::Impl *c = core ? &core->impl() : nullptr;
	if (!c || !c->calls->logs()) return;
	c->checkThread("Account::clearCallLogs");
	// For an account without an identity getCallLogs() is empty, so nothing is deleted.
	c->calls->logs()->remove(getCallLogs());
}

} // namespace tessaron
