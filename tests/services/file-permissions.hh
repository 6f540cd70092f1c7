// File permissions honoured even when the tests run as root (as CI does): the calling thread gives up the
// capabilities that let root read and write any file (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) from its effective
// set, and takes them back when the object goes. Threads started meanwhile by this thread inherit the reduced
// set. Without those capabilities to begin with (an ordinary user), nothing changes.
#pragma once

namespace test {

class FilePermissionsHonoured {
public:
	FilePermissionsHonoured();
	~FilePermissionsHonoured();
	FilePermissionsHonoured(const FilePermissionsHonoured &) = delete;
	FilePermissionsHonoured &operator=(const FilePermissionsHonoured &) = delete;
	// False when the capabilities could not be given up: a mode 000 file may still be readable.
	bool active() const {
		return mActive;
	}

private:
	bool mActive = false;
	unsigned mEffective[2] = {0, 0};
};

} // namespace test
