// The text of libre's pointer-length strings.
#pragma once

#include <re.h>

#include <string>

namespace tessaron {

// The characters a pl points at; "" for an unset one.
inline std::string plText(const struct pl &pl) {
	return pl.p ? std::string(pl.p, pl.l) : std::string();
}

} // namespace tessaron
