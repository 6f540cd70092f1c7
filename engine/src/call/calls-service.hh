// The core's calls (engine thread): the list of calls until they are Released, placing calls from an account,
// taking the incoming ones the INVITE sessions open, the limit of calls, the time-out of an unanswered
// incoming call, the ringtone and the ringback, the call logs (call-history.db) and the missed-call counters
// of the accounts (tessaron.db).
#pragma once

#include <list>
#include <memory>
#include <string>

#include <tessaron/call.hh>

#include "call/call-log-store.hh"
#include "core/core-impl.hh"
#include "dtls/identity.hh"
#include "sip/call-sessions.hh"
#include "zrtp/cache.hh"

namespace tessaron {

class AccountService;
class AuthInfoStore;

class CallsService : public CoreService {
public:
	CallsService(Core::Impl &core, SipStack &stack, AccountService &accounts);
	~CallsService() override;

	bool start(std::string &error) override;
	// Ends every call (End notified) and lets the sessions go.
	void stop() override;

	Core::Impl &core() const {
		return mCore;
	}
	AuthInfoStore &authInfos() const;
	// The INVITE dialogs, for what else than calls opens one (a meeting's allocation).
	const std::shared_ptr<CallSessions> &sessions() const {
		return mSessions;
	}
	bool started() const {
		return mLogs != nullptr;
	}
	const std::list<std::shared_ptr<Call>> &calls() const {
		return mCalls;
	}
	// A new outgoing call (OutgoingInit), or null with the reason logged. The calls going on are held first (see
	// holdOthers); a call placed to join `joining` (a local conference inviting) holds none of that conference's.
	std::shared_ptr<Call> invite(const std::shared_ptr<const Address> &address,
	                             const std::shared_ptr<const CallParams> &params,
	                             const std::shared_ptr<Conference> &joining = nullptr);
	// Parameters of a new call: audio, microphone on, the core's media encryption, the default account.
	std::shared_ptr<CallParams> defaultParams() const;
	// Null before start.
	CallLogStore *logs() const {
		return mLogs.get();
	}
	int missedCalls(const Account &account) const;
	void resetMissedCalls(const Account &account);
	// The core's media encryption or its mandatory flag changed: incoming calls follow it.
	void encryptionChanged();
	// The ZRTP cache of the calls (Core::getZrtpSecretsFile()); null when it cannot be opened (the calls then
	// take no ZRTP).
	const std::shared_ptr<zrtp::Cache> &zrtpCache() const {
		return mZrtpCache;
	}
	// Core::setZrtpSecretsFile() named another file: the calls to come use it.
	void zrtpCacheChanged();
	// The DTLS-SRTP certificate of this install ("storage"/"dtls_certificate_file", else "dtls-certificate.pem"
	// in the data folder); null before the calls start or when it can be neither read nor made.
	const std::shared_ptr<dtls::Identity> &dtlsIdentity() const {
		return mDtlsIdentity;
	}
	// The "video" settings ask for video (capture or display on): incoming calls take a video line.
	bool videoWanted() const;
	// Those settings changed: incoming calls follow them.
	void videoChanged();

	// ---- for the calls
	// A call is placed, answered or taken off hold: the others going on are put on hold, as phones do (the user
	// talks to one party at a time); a conference the user is in is left (its members go on hearing each other),
	// except the one the call joins or belongs to.
	void holdOthers(const Call &call, const std::shared_ptr<Conference> &joining);
	// The call ended: its log is stored, a missed call counted for its account.
	void ended(Call &call);
	// The call is released: it leaves the list (onLastCallEnded after the last one).
	void released(const std::shared_ptr<Call> &call);
	// Plays the ringtone while a call rings and no other is going on (a beep every 10 s when one is), the
	// ringback while an outgoing call rings without early media; stops them otherwise.
	void updateTones();
	// A call's state changed, before its listeners hear it: the core wires it to the conferences.
	std::function<void(const std::shared_ptr<Call> &call, Call::State state)> stateChanged;

private:
	void incoming(const std::shared_ptr<CallSession> &session, const CallSession::Event &event);
	void add(const std::shared_ptr<Call> &call);
	int maxCalls() const;
	// What a call asking for this encryption offers and requires of SRTP ("rtp"/"srtp_suites") or ZRTP.
	SrtpPolicy srtpPolicy(MediaEncryption requested) const;
	void openZrtpCache();
	void openDtlsIdentity();

	// A call taken or established is going on.
	bool busy() const;
	// The busy tone after a call refused as busy, three pips after an established call (tone indications on,
	// no other call going on).
	void playEndTone(const Call::Impl &call);

	enum class Tone { None, Ring, Ringback, Waiting };

	Core::Impl &mCore;
	SipStack &mStack;
	AccountService &mAccounts;
	std::shared_ptr<CallSessions> mSessions;
	std::unique_ptr<CallLogStore> mLogs;
	std::list<std::shared_ptr<Call>> mCalls;
	Tone mTone = Tone::None;
	std::shared_ptr<zrtp::Cache> mZrtpCache;
	std::shared_ptr<dtls::Identity> mDtlsIdentity;
};

} // namespace tessaron
