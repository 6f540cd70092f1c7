// Helpers for writing XML text by hand.
#pragma once

#include <string>

namespace tessaron {
namespace xml {

// Escapes the five XML special characters for element content and attribute values.
std::string escape(const std::string &text);

} // namespace xml
} // namespace tessaron
