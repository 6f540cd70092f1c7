/*
 * Keeps the STUN, TURN and ICE settings of one policy and answers which server to contact. The
 * setters store what they are given without checking it, and a switch is independent of its server
 * text, so an enabled service can have an empty server.
 */
#include <tessaron/account.hh>

#include "media/stun-binding.hh"
#include "util/strings.hh"

namespace tessaron {

NatPolicy::NatPolicy(const std::string &ref) : mRef(ref) {}

bool NatPolicy::stunEnabled() const {
	return mStun;
}
void NatPolicy::enableStun(bool enable) {
	mStun = enable;
}
std::string NatPolicy::getStunServer() const {
	return mStunServer;
}
void NatPolicy::setStunServer(const std::string &server) {
	mStunServer = server;
}
bool NatPolicy::iceEnabled() const {
	return mIce;
}
void NatPolicy::enableIce(bool enable) {
	mIce = enable;
}
bool NatPolicy::turnEnabled() const {
	return mTurn;
}
void NatPolicy::enableTurn(bool enable) {
	mTurn = enable;
}
std::string NatPolicy::getTurnServer() const {
	return mTurnServer;
}
void NatPolicy::setTurnServer(const std::string &server) {
	mTurnServer = server;
}
// The TURN server wins when both are set; with neither, the result is empty.
std::string NatPolicy::getRelayServer() const {
	return mTurnServer.empty() ? mStunServer : mTurnServer;
}
std::string NatPolicy::getStunServerUsername() const {
	return mStunServerUsername;
}
void NatPolicy::setStunServerUsername(const std::string &username) {
	mStunServerUsername = username;
}
// Host, port and tls are filled in by the parser and dropped, as the answer is just whether the
// URI can be read. The scheme is compared in lower case, so "TURNS:" counts.
bool NatPolicy::isTurnServerUri(const std::string &uri) {
	const std::string scheme = strings::lower(uri.substr(0, uri.find(':')));
	std::string host;
	uint16_t port = 0;
	bool tls = false;
	return (scheme == "turn" || scheme == "turns") && media::StunBinding::parseServer(uri, host, port, tls);
}
std::string NatPolicy::getRef() const {
	return mRef;
}

} // namespace tessaron
