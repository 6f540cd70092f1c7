/*
 * Opens a library, looks up its functions and keeps the first error met.
 */
#include "util/shared-library.hh"

#include <dlfcn.h>

#include "logging/log.hh"

namespace tessaron {

SharedLibrary::SharedLibrary(const char *soname) : mSoname(soname) {
	// RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
	// the library's symbols from libraries loaded later.
	mHandle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
	if (mHandle) {
		log::message("library", "Loaded " + mSoname);
		return;
	}
	const char *reason = ::dlerror();
	fail(mSoname + " could not be loaded: " + (reason ? reason : "unknown reason"), mError);
}

void SharedLibrary::fail(std::string text, std::string &error) {
	log::error("library", text);
	error = std::move(text);
}

void *SharedLibrary::symbol(const char *name) {
	if (!mHandle) return nullptr;
	::dlerror();
	void *found = ::dlsym(mHandle, name);
	// Only the first missing function is logged and kept.
	if (!found && mError.empty()) fail(mSoname + " has no function " + name, mError);
	return found;
}

} // namespace tessaron
