// What the benchmarks' engine cores share: a temporary folder, an engine core of its own on loopback, a listener
// that answers calls and a conversation.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <tessaron/tessaron.hh>

namespace bench {

struct Folder {
	Folder() {
		std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
		path = ::mkdtemp(pattern.data());
	}
	~Folder() {
		std::error_code ignored;
		std::filesystem::remove_all(path, ignored);
	}
	std::string file(const std::string &name) const {
		return path + "/" + name;
	}
	std::string path;
};

// The video settings of a phone that films the test pattern (640x480, 25 frames a second) and shows what it gets.
constexpr const char *FilmingConfig = "[video]\ncapture=1\ndisplay=1\ndevice=Test pattern\n";

// A core of its own folder, SIP over UDP on loopback (port -1: none), one account `identity` that does not register;
// `filming`: with the test-pattern camera.
inline std::shared_ptr<tessaron::Core>
makeCore(const Folder &folder, const std::string &identity, int port, bool filming = false) {
	std::ofstream(folder.file("tessaronrc"))
	    << "[sip]\nbind_address=127.0.0.1\nsip_udp_port=" << port << "\nsip_tcp_port=-1\nsip_tls_port=0\n"
	    << (filming ? FilmingConfig : "") << "[sound]\nbackends=null\n[storage]\nmain_db=" << folder.file("tessaron.db")
	    << "\nfriends_db=" << folder.file("friends.db") << "\nchat_db=" << folder.file("message-history.db")
	    << "\ncall_logs_db=" << folder.file("call-history.db") << "\nzrtp_secrets_file=" << folder.file("zidcache")
	    << "\ndtls_certificate_file=" << folder.file("dtls-certificate.pem") << "\n";
	auto core = tessaron::Factory::get()->createCore(folder.file("tessaronrc"), "", nullptr);
	if (core->start() != 0) return nullptr;
	if (core->getAccountList().empty()) {
		auto params = core->createAccountParams();
		params->setIdentityAddress(tessaron::Factory::get()->createAddress(identity));
		params->enableRegister(false);
		core->addAccount(core->createAccount(params));
	}
	return core;
}

// Answers every call as soon as it comes.
class Answerer : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<tessaron::Core> &,
	                        const std::shared_ptr<tessaron::Call> &call,
	                        tessaron::Call::State state,
	                        const std::string &) override {
		if (state == tessaron::Call::State::IncomingReceived) call->accept();
	}
};

inline std::shared_ptr<tessaron::ChatRoom> roomWith(tessaron::Core &core, const std::string &peer) {
	auto params = core.createConferenceParams(nullptr);
	params->enableChat(true);
	return core.createChatRoom(params, {tessaron::Factory::get()->createAddress(peer)});
}

} // namespace bench
