// The "application/simple-message-summary" body of a message-waiting NOTIFY (RFC 3842), read into a
// MessageWaitingIndication.
#pragma once

#include <memory>
#include <string>

#include <tessaron/account.hh>

namespace tessaron {

// Null when the body has no valid "Messages-Waiting" line; unknown lines are skipped, a malformed count line
// is dropped with the rest kept.
std::shared_ptr<MessageWaitingIndication> parseMessageSummary(const std::string &body);

} // namespace tessaron
