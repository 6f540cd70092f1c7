#pragma once

#include <string>

namespace tessaron {
namespace uuid {

// A random (version 4) UUID in its canonical text form.
std::string generate();

} // namespace uuid
} // namespace tessaron
