// Typed and stored address texts read as engine addresses. Needs no application object: the fuzz target of the
// reading runs it on the engine alone.
#pragma once

#include <memory>
#include <string>

namespace tessaron {
class Address;
class Core;
} // namespace tessaron

class UrlInterpreter {
public:
	// The engine address of a text in the engine's encoding with the core's rules (no international prefix
	// applied), or null; "sip:alice" is retried as "alice".
	static std::shared_ptr<tessaron::Address> interpret(const tessaron::Core &core, const std::string &address);
};
