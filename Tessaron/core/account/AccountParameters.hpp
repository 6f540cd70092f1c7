// The connection parameters of an account that the account settings page edits, saves and undoes
// together. A plain value: AccountCore keeps the edited values and the engine's, and hands copies to the
// engine thread for a save or brings them back from there for a reload.
#pragma once

#include <QString>

class AccountModel;

struct AccountParameters {
	QString mwiServerAddress;
	// "UDP", "TCP", "TLS" or "DTLS".
	QString transport;
	QString registrarUri;
	QString outboundProxyUri;
	QString stunServer;
	bool iceEnabled = false;
	QString turnServer;
	QString turnUsername;
	// Only what the user typed: the engine never gives a password back. An empty one keeps the known password.
	QString turnPassword;
	// What the engine tells of the TURN password, not written: whether one is known, why the desktop's keyring
	// cannot keep it ("" while it can), and whether that keyring stays locked.
	bool turnPasswordKnown = false;
	QString keyringError;
	bool keyringLocked = false;
	bool avpfEnabled = false;
	bool bundleModeEnabled = false;
	int expire = 0;
	QString conferenceFactoryAddress;
	QString audioVideoConferenceFactoryAddress;
	QString veskServerUrl;
	QString ccmpServerUrl;
	QString voicemailAddress;

	// What the engine-side model holds now. Engine thread.
	static AccountParameters read(const AccountModel &model);
	// Writes into the model, in the engine's order, each value that differs from `current` (what the engine
	// held when they were edited); the transport before the registrar, so that the registrar's transport wins.
	// False when the model refused one of them (it said why with setValueFailed). Engine thread.
	bool writeChanges(AccountModel &model, const AccountParameters &current) const;
};
