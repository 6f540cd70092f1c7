// Core method of the log collection upload (the collection itself is set up by the static functions).
#include "core/core-impl.hh"

#include "core/log-upload.hh"

namespace tessaron {

void Core::uploadLogCollection() {
	mImpl->checkThread("Core::uploadLogCollection");
	mImpl->logUpload.start();
}

} // namespace tessaron
