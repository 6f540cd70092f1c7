// Schema of tessaron.db: meetings and small per-account state.
#pragma once

#include <string>
#include <vector>

namespace tessaron {
namespace mainDb {

const std::vector<std::string> &migrations();

} // namespace mainDb
} // namespace tessaron
