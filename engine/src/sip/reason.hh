// The engine's Reason for a SIP final response status, shared by every request the engine makes.
#pragma once

#include <tessaron/enums.hh>

namespace tessaron {

// 401/407 Unauthorized, 403 Forbidden, 404/604 NotFound, 503 IOError, 504 ServerTimeout, ...; other failures
// Unknown; a success None.
Reason reasonFromStatus(int code);

} // namespace tessaron
