// Fuzz target of the reading of a REFER's NOTIFY: the status line of its message/sipfrag body, which tells how
// the transfer goes. A status read is a SIP status with a reason on one line, and the sipfrag the engine sends
// for it is read back as the same.
#include "fuzz-input.hh"
#include "sip/header-values.hh"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	int code = 0;
	std::string reason;
	if (!tessaron::header::sipfragStatus(std::string(reinterpret_cast<const char *>(data), size), code, reason))
		return 0;
	fuzz::check(code >= 100 && code <= 699, "a sipfrag's status is a SIP status");
	fuzz::check(reason.find_first_of("\r\n") == std::string::npos, "a sipfrag's reason is on one line");
	int again = 0;
	std::string reasonAgain;
	fuzz::check(tessaron::header::sipfragStatus("SIP/2.0 " + std::to_string(code) + " " + reason + "\r\n", again,
	                                            reasonAgain) &&
	                again == code && reasonAgain == reason,
	            "a status written as a sipfrag reads back the same");
	return 0;
}
