// The engine's Reason for a SIP final response status, shared by every request the engine makes.
#pragma once

#include <string>

#include <tessaron/enums.hh>

namespace tessaron {

// 401/407 Unauthorized, 403 Forbidden, 404/604 NotFound, 503 IOError, 504 ServerTimeout, ...; other failures
// Unknown; a success None.
Reason reasonFromStatus(int code);

// The SIP status a Reason header names for the SIP protocol (RFC 3326: "SIP;cause=200;text=\"...\""); 0 when
// it names none.
int sipCause(const std::string &reasonHeader);

} // namespace tessaron
