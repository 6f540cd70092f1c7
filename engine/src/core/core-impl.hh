// Implementation side of Core: global state, event queue, timers, the engine thread and the services
// (SIP stack, stores, ...) that start and stop with the core.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <tessaron/config.hh>
#include <tessaron/core.hh>

#include "auth/credentials.hh"
#include "config/config-impl.hh"
#include "core/core-service.hh"
#include "core/event-queue.hh"
#include "core/log-upload.hh"
#include "core/protocol-context.hh"
#include "core/provisioning.hh"
#include "core/service-context.hh"
#include "core/timers.hh"
#include "net/http-worker.hh"
#include "net/net-loop.hh"
#include "storage/database.hh"
#include "video/video-preview.hh"

struct _TSFactory;

namespace tessaron {

class CallsService;
class ConferencesService;
class MeetingsService;
class ChatRoomsService;
class PayloadTypes;
class FriendsService;
class PresenceSubscriptions;
class RemoteDirectories;
namespace media {
class AudioDevices;
}

// What interpretUrl needs to know of the default account.
class AccountService;
class SipStack;

struct AddressContext {
	std::string domain;
	std::string internationalPrefix;
	bool dialEscapePlus = false;
};

struct Core::Impl {
	std::weak_ptr<Core> self;
	std::shared_ptr<Config> config;
	std::thread::id engineThread = std::this_thread::get_id();
	GlobalState state = GlobalState::Ready;
	EventQueue events;
	// A timer started outside iterate() (by an API call) wakes the engine thread, which then reads the next
	// deadline again; within iterate() the deadline is read once it returns.
	Timers timers{[this] { wakeOutsideIterate(); }};
	int iterateDepth = 0;
	// The pending write of the engine's configuration changes, 0 when none.
	Timers::Id configSave = 0;

	std::shared_ptr<NetLoop> net;
	std::unique_ptr<Database> mainDb;
	std::vector<std::unique_ptr<CoreService>> services;
	// Owned by services.
	SipStack *sipStack = nullptr;
	AccountService *accounts = nullptr;
	// Filled by the services that know the default account; empty until then.
	std::function<AddressContext()> addressContext;
	// Friend lists (friends.db) and chat rooms (message-history.db); owned by services.
	FriendsService *friends = nullptr;
	ChatRoomsService *chatRooms = nullptr;
	// The presence subscriptions of the friends; owned by services.
	PresenceSubscriptions *presence = nullptr;
	// Calls and call logs (call-history.db); owned by services.
	CallsService *calls = nullptr;
	// LDAP and CardDAV directories searched by MagicSearch; owned by services.
	RemoteDirectories *directories = nullptr;
	// The local conference; owned by services.
	ConferencesService *conferences = nullptr;
	// The accounts' meetings (tessaron.db); owned by services.
	MeetingsService *meetings = nullptr;
	// The audio payload types calls offer, from the configuration.
	std::unique_ptr<PayloadTypes> payloadTypes;

	std::string userAgent = "tessaron/" + Core::getVersion();
	std::string videoDisplayFilter;
	bool previewWindow = false;
	bool videoPreview = false;
	// The cameras and shared screens, opened once for the preview and the calls.
	video::VideoDevices videoDevices;
	// The local camera shown to the preview's window id.
	std::unique_ptr<video::VideoPreview> preview = std::make_unique<video::VideoPreview>(
	    videoDevices, [this] { return cfg().engineString("video", "device", ""); });
	bool friendListSubscription = true;
	CodecPriorityPolicy videoCodecPolicy = CodecPriorityPolicy::Basic;
	bool hidLogged = false;
	std::string zrtpSecretsFile; // set by the application; "" until then ("storage"/"zrtp_secrets_file")
	std::string userCertificatesPath;
	std::string rootCa;
	// What the SIP stack and the requests and sessions over it use of the core.
	ProtocolContext protocol{net, timers, events, config, userAgent, rootCa};

	// ---- HTTP services: the worker runs while the core is started.
	HttpWorker http{events, [this](HttpRequest &request) {
		                request.userAgent = userAgent;
		                request.caFile = rootCa;
	                }};
	Provisioning provisioning{*this};
	LogUpload logUpload{*this};
	// Filled by the service that holds the auth infos: credentials answering an HTTP digest challenge for the
	// identity username@domain in realm; empty when none match.
	std::function<std::optional<Credentials>(
	    const std::string &username, const std::string &domain, const std::string &realm)>
	    httpCredentials;
	// The sound devices and local sounds (a service in `services`), and the media factory over them.
	media::AudioDevices *audio = nullptr;
	std::shared_ptr<_TSFactory> tsFactory;
	// What the accounts, their auth infos, the sound devices and the payload types use of the core.
	ServiceContext serviceContext{protocol,
	                              http,
	                              self,
	                              [this](ServiceContext::ListenerCall fn) { notify(std::move(fn)); },
	                              [this](const char *method) { checkThread(method); },
	                              [this] { markConfigChanged(); }};

	~Impl();

	Config::Impl &cfg() const {
		return config->impl();
	}
	std::shared_ptr<Core> core() const {
		return self.lock();
	}
	// An API call made from another thread than the engine thread stops a debug build; a release build logs it and
	// runs the call.
	void checkThread(const char *method) const;
	using ListenerCall = ServiceContext::ListenerCall;
	// Queues a notification of every core listener, run by the next iterate().
	void notify(ListenerCall fn);
	// Notifies every core listener now: for events run by iterate() that follow object listeners.
	void notifyNow(const ListenerCall &fn);
	void setState(GlobalState state, const std::string &message);
	// The engine changed one of its own sections: the file is written once, with every change of the next
	// second (and at the latest by stop(), sync() or the core's end). Arming that write wakes the engine thread
	// when the change came from an API call.
	void markConfigChanged();
	void wakeOutsideIterate() {
		if (iterateDepth == 0) events.wake();
	}
	std::string dataPath(const std::string &storageKey, const std::string &defaultName) const;
	// The credentials kept for the host of a CardDAV book or directory just removed go, file and keyring, once no
	// book nor CardDAV directory is on that host (which of them each used is not known); a SIP account's that
	// answered there stay. Looked at after the call that removed it, as a form saves an edit by removing and adding.
	void forgetAddressBookCredentials(const std::string &uri);
};

} // namespace tessaron
