#include <tessaron/account.hh>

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
std::string NatPolicy::getRef() const {
	return mRef;
}

} // namespace tessaron
