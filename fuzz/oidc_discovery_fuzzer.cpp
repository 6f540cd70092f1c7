// Fuzz target of the OpenID Connect discovery document as the sign-in reads it: a document that can be used names
// two endpoints reached securely.
#include <QtGlobal>

#include "OidcDiscovery.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	const auto discovery =
	    OidcDiscovery::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
	if (discovery.problem == OidcDiscovery::Problem::None &&
	    (!OidcDiscovery::isSecure(discovery.authorization) || !OidcDiscovery::isSecure(discovery.token)))
		qFatal("an endpoint of a usable discovery document is not reached securely");
	return 0;
}
