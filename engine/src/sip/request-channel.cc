/*
 * Builds the fixed identity of a request sequence, with a fresh Call-ID and From tag for each
 * channel.
 */
#include "sip/request-channel.hh"

#include <openssl/rand.h>

#include "util/uuid.hh"

namespace tessaron {

namespace {
uint32_t randomCseq() {
	uint32_t value = 0;
	RAND_bytes(reinterpret_cast<unsigned char *>(&value), sizeof value);
	// Gives 1 to 65536, which leaves ample room to count up below the 2^31 limit of CSeq.
	return value % 65536 + 1;
}
} // namespace

RequestChannel::RequestChannel(std::string requestUri,
                               std::string to,
                               const SipSender &sender,
                               std::shared_ptr<const CredentialStore> credentials) :
    requestUri(std::move(requestUri)),
    to(std::move(to)), from(sender.address), routing(sender.routing()), callId(uuid::generate()),
    fromTag(uuid::generate().substr(0, 8)), cseq(randomCseq()),
    authenticator(std::move(credentials), sender.user, sender.domain) {}

} // namespace tessaron
