/*
 * Clears two bits of the calling thread's effective capabilities and puts the saved words back on
 * destruction. Capabilities belong to a thread, so the object must end on the thread that made it.
 */
#include "file-permissions.hh"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

namespace {
bool capabilities(bool set, __user_cap_data_struct (&data)[2]) {
	__user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
	return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
} // namespace

FilePermissionsHonoured::FilePermissionsHonoured() {
	__user_cap_data_struct data[2] = {};
	if (!capabilities(false, data)) return;
	mEffective[0] = data[0].effective;
	mEffective[1] = data[1].effective;
	// Both capabilities have numbers below 32, so only the first word changes; the permitted set
	// is kept, which lets the destructor raise them again.
	data[0].effective &= ~kOverrides;
	mActive = capabilities(true, data);
}

FilePermissionsHonoured::~FilePermissionsHonoured() {
	if (!mActive) return;
	__user_cap_data_struct data[2] = {};
	if (!capabilities(false, data)) return;
	data[0].effective = mEffective[0];
	data[1].effective = mEffective[1];
	capabilities(true, data);
}

} // namespace test
