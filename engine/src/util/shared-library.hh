// A system library opened on first use, for the libraries that only some features need (HTTP, LDAP, video codecs,
// sound files): a start that uses none of them neither maps them nor runs their initialisers. Each such library has
// a table of the functions the engine calls, filled when it is first asked for (see net/curl-library.hh).
#pragma once

#include <string>

namespace tessaron {

class SharedLibrary {
public:
	// soname: the name the library is installed under ("libcurl.so.4"). Opened at once, kept for the process's life.
	explicit SharedLibrary(const char *soname);
	SharedLibrary(const SharedLibrary &) = delete;
	SharedLibrary &operator=(const SharedLibrary &) = delete;

	// Why it could not be opened or a function was missing; "" while all went well.
	const std::string &error() const {
		return mError;
	}
	// Sets function to the library's symbol name; false (and error() set) when there is none.
	template <typename Function> bool resolve(const char *name, Function &function) {
		function = reinterpret_cast<Function>(symbol(name));
		return function != nullptr;
	}

	// Logs text as the error of a library and keeps it in error.
	static void fail(std::string text, std::string &error);

private:
	void *symbol(const char *name);

	std::string mSoname;
	void *mHandle = nullptr;
	std::string mError;
};

// A table's member for the function name of its library, of the function's type; and its resolution, in a table's
// resolve(SharedLibrary &library): "return LIST(TESSARON_LIBRARY_RESOLVE) true;".
#define TESSARON_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define TESSARON_LIBRARY_RESOLVE(name) library.resolve(#name, name) &&

// The function table Api of a library, filled by Api::resolve(SharedLibrary &) on the first call from any thread;
// nullptr when the library, one of its functions or its initialisation is missing, error then says why (logged).
template <typename Api> const Api *loadLibrary(const char *soname, std::string *error) {
	struct Loaded {
		SharedLibrary library;
		Api api{};
		std::string error;
		explicit Loaded(const char *name) : library(name) {
			if (library.error().empty() && !api.resolve(library) && library.error().empty())
				SharedLibrary::fail(std::string(name) + " could not be initialised", error);
			if (error.empty()) error = library.error();
		}
	};
	static const Loaded loaded(soname);
	if (error) *error = loaded.error;
	return loaded.error.empty() ? &loaded.api : nullptr;
}

} // namespace tessaron
