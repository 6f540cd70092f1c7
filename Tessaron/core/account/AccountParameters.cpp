/*
 * Copies an account's settings out of the engine-side model and writes edits back. read takes a
 * snapshot; writeChanges, called on the edited values, compares them with such a snapshot and
 * calls the model's setter where they differ. A new editable parameter needs a line in both
 * functions, or its edits are dropped without a word.
 */
#include "AccountParameters.hpp"

#include "model/account/AccountModel.hpp"
#include "tool/TessaronEnums.hpp"

// turnPassword stays empty, which writeChanges takes as nothing to write.
AccountParameters AccountParameters::read(const AccountModel &model) {
	AccountParameters values;
	values.mwiServerAddress = model.getMwiServerAddress();
	values.transport = TessaronEnums::toString(model.getTransport());
	values.registrarUri = model.getRegistrarUri();
	values.outboundProxyUri = model.getOutboundProxyUri();
	values.stunServer = model.getStunServer();
	values.iceEnabled = model.getIceEnabled();
	values.turnServer = model.getTurnServer();
	values.turnUsername = model.getTurnUsername();
	values.turnPasswordKnown = model.getTurnPasswordKnown();
	values.keyringError = model.getKeyringError();
	values.keyringLocked = model.getKeyringLocked();
	values.avpfEnabled = model.getAvpfEnabled();
	values.bundleModeEnabled = model.getBundleModeEnabled();
	values.expire = model.getExpire();
	values.conferenceFactoryAddress = model.getConferenceFactoryAddress();
	values.audioVideoConferenceFactoryAddress = model.getAudioVideoConferenceFactoryAddress();
	values.veskServerUrl = model.getVeskServerUrl();
	values.ccmpServerUrl = model.getCcmpServerUrl();
	values.voicemailAddress = model.getVoicemailAddress();
	return values;
}

// The comparison is with the snapshot, not with the model's present state. If expire was 3600 in
// both and the model has since moved to 1800, nothing is written and 1800 stays; an edit to 600 is
// written over it.
bool AccountParameters::writeChanges(AccountModel &model, const AccountParameters &current) const {
	bool accepted = true;
	// A refusal is remembered but stops nothing: of three changes with the second refused, the
	// third is still written and the result is false. Earlier writes are not taken back.
	const auto write = [&accepted](bool changed, auto &&setter) {
		if (changed && !setter()) accepted = false;
	};
	write(mwiServerAddress != current.mwiServerAddress, [&] { return model.setMwiServerAddress(mwiServerAddress); });
	// Letter case does not count as a change: "tls" against "TLS" writes nothing.
	write(transport.compare(current.transport, Qt::CaseInsensitive) != 0, [&] {
		TessaronEnums::TransportType type;
		TessaronEnums::fromString(transport, &type);
		return model.setTransport(TessaronEnums::toTessaron(type), true);
	});
	write(registrarUri != current.registrarUri, [&] { return model.setRegistrarUri(registrarUri); });
	write(outboundProxyUri != current.outboundProxyUri, [&] { return model.setOutboundProxyUri(outboundProxyUri); });
	write(stunServer != current.stunServer, [&] { return model.setStunServer(stunServer); });
	write(iceEnabled != current.iceEnabled, [&] { return model.setIceEnabled(iceEnabled); });
	write(turnServer != current.turnServer, [&] { return model.setTurnServer(turnServer); });
	// The user before the password, which is kept for that user.
	write(turnUsername != current.turnUsername, [&] { return model.setTurnUsername(turnUsername); });
	// There is no known password to compare with, so whatever was typed is written, even if it
	// equals the one in use.
	write(!turnPassword.isEmpty(), [&] { return model.setTurnPassword(turnPassword); });
	write(avpfEnabled != current.avpfEnabled, [&] { return model.setAvpfEnabled(avpfEnabled); });
	write(bundleModeEnabled != current.bundleModeEnabled,
	      [&] { return model.setBundleModeEnabled(bundleModeEnabled); });
	write(expire != current.expire, [&] { return model.setExpire(expire); });
	write(conferenceFactoryAddress != current.conferenceFactoryAddress,
	      [&] { return model.setConferenceFactoryAddress(conferenceFactoryAddress); });
	write(audioVideoConferenceFactoryAddress != current.audioVideoConferenceFactoryAddress,
	      [&] { return model.setAudioVideoConferenceFactoryAddress(audioVideoConferenceFactoryAddress); });
	write(veskServerUrl != current.veskServerUrl, [&] { return model.setVeskServerUrl(veskServerUrl); });
	write(ccmpServerUrl != current.ccmpServerUrl, [&] { return model.setCcmpServerUrl(ccmpServerUrl); });
	write(voicemailAddress != current.voicemailAddress, [&] { return model.setVoicemailAddress(voicemailAddress); });
	return accepted;
}
