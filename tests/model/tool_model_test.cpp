// The engine-thread helpers over a started engine with two accounts that do not register: address
// interpretation, display names, the contact look-up and its memory, local accounts, contact lists, calls asked
// for while the default account is not registered and refused addresses, the parameters of conversations and
// the conversations themselves, the presence conversions, the recordings' new files, the user agent, the codec update
// waiting on disk and the loading of downloaded codecs (only a library whose content is the one recorded at download),
// and the saved-messages rules.
#include "AccountFixture.hpp"
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "model/friend/FriendsManager.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/SavedMessages.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/config.hh>
#include <tessaron/factory.hh>
#include <tessaron/presence.hh>

using accounts::engineCore;

namespace {
// The first section is the default account through default_proxy=0, so Alice is both the default
// and the front of the account list, and Bob is the back. With reg_sendregister=0 neither account
// registers, which the tests on waiting calls and on isMe and isLocal rely on. Only Alice has a
// quoted display name, the one the display name test expects back.
const QString Accounts = "[sip]\ndefault_proxy=0\n"
                         "[app]\ndefault_domain=example.org\n"
                         "[proxy_0]\nreg_identity=\"Alice Liddell\" <sip:alice@example.org>\n"
                         "reg_proxy=<sip:127.0.0.1:5999>\nreg_sendregister=0\n"
                         "[proxy_1]\nreg_identity=sip:bob@other.org\nreg_proxy=<sip:127.0.0.1:5999>\n"
                         "reg_sendregister=0\n";

std::shared_ptr<tessaron::Address> address(const char *text) {
	return tessaron::Factory::get()->createAddress(text);
}

// A null address becomes the text "null", so a data row can expect a refused text in the same
// column as a URI. Only the URI is kept: a display name around it plays no part in the comparison.
QString uri(const std::shared_ptr<const tessaron::Address> &address) {
	return address ? QString::fromStdString(address->asStringUriOnly()) : QString("null");
}

// A contact of the application's list.
std::shared_ptr<tessaron::Friend> addContact(const char *name, const char *contactAddress) {
	// The contact goes into the list shared by the whole run, so it stays for the tests that
	// follow: Carol, added for the display names, is looked up again in accountsAndLists.
	auto contact = engineCore()->createFriend();
	contact->setName(name);
	contact->setAddress(address(contactAddress));
	ToolModel::getAppFriendList()->addFriend(contact);
	return contact;
}

// Changes the default account's parameters in place.
template <class Change> void changeDefaultAccount(Change change) {
	// The parameters are edited on a clone and take effect only when setParams accepts them, which
	// it reports with 0. The change outlasts the test that makes it, so the caller has to undo it.
	auto account = engineCore()->getDefaultAccount();
	auto params = account->getParams()->clone();
	change(params);
	QCOMPARE(account->setParams(params), 0);
}

// The name is joined without a separator, so the directory path must end with its own.
QString codecs(const QString &name) {
	return Paths::getCodecsDirPath() + name;
}

// Earlier content is replaced. A failed QVERIFY marks the test as failed but returns from this
// helper only, so the caller goes on. The file is closed on return, which puts the content on disk
// before the next step reads it.
void write(const QString &path, const QByteArray &content) {
	QFile file(path);
	QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(content);
}

// A file that cannot be opened reads as "<missing>", which keeps an absent file apart from an
// empty one in a failed comparison.
QByteArray read(const QString &path) {
	QFile file(path);
	return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The digest is the one of the library as it stands at this moment, so the call belongs after the
// copy and before any change meant to be noticed. It goes where ToolModel looks for it, as one
// line.
void recordDigest(const QString &library) {
	write(ToolModel::getCodecDigestFilePath(library), Utils::getFileChecksum(library).toLatin1() + "\n");
}
} // namespace

// QtTest runs the private slots in the order they are declared, and a slot with a matching _data
// function once for each of its rows. All of them share one engine, so contacts, lists and
// conversations made by one test are there for the next, and moving a test can change what it
// finds. The engine is reached through inEngine, which hands the lambda's result back to the test.
class ToolModelTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		startSettingsEngine(testFile("silence.wav"), Accounts);
	}

	void interpretUrl_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<QString>("address");
		QTest::newRow("user name") << "bob"
		                           << "sip:bob@example.org";
		// In a SIP URI, what follows the scheme without an "@" is the host, so this text taken
		// literally names a host called alice. The expected result has alice as the user and
		// example.org as the domain instead.
		QTest::newRow("sip and a user name, asked again without the scheme") << "sip:alice"
		                                                                     << "sip:alice@example.org";
		QTest::newRow("the retry is for the lower-case scheme only") << "SIP:alice"
		                                                             << "null";
		QTest::newRow("full address") << "sip:carol@other.org"
		                              << "sip:carol@other.org";
		QTest::newRow("without scheme") << "carol@other.org"
		                                << "sip:carol@other.org";
		QTest::newRow("spaces") << "not a uri"
		                        << "null";
		QTest::newRow("empty") << ""
		                       << "null";
	}
	void interpretUrl() {
		QFETCH(QString, text);
		QFETCH(QString, address);
		QCOMPARE(inEngine([&] { return uri(ToolModel::interpretUrl(text)); }), address);
	}

	void displayNames_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<QString>("name");
		QTest::newRow("contact") << "sip:carol@other.org"
		                         << "Carol Contact";
		// A contact named "Myself" exists with this very address, so the row shows that the
		// saved-messages name wins over a contact's name.
		QTest::newRow("saved messages, even with a contact") << "sip:selfchat@example.org"
		                                                     << "Favorites";
		// Only a letter that starts the text or follows a space is raised: "luc" after the hyphen
		// and "neil" after the apostrophe stay in lower case, and the double space is kept.
		QTest::newRow("own display name, every word capitalised once") << "\"jean-luc  o'neil\" <sip:jl@x.org>"
		                                                               << "Jean-luc  O'neil";
		QTest::newRow("local account's identity") << "sip:alice@example.org"
		                                          << "Alice Liddell";
		// There is no contact, no display name and no local account for this address, so the user
		// part is what remains, with its first letter raised.
		QTest::newRow("user name") << "sip:erin@x.org"
		                           << "Erin";
		// Without a user part the whole URI serves as the name, and the capital falls on the
		// scheme.
		QTest::newRow("URI") << "sip:x.org"
		                     << "Sip:x.org";
		// A text that cannot be read as an address comes back unchanged, without even a capital.
		QTest::newRow("not an address") << "not a uri"
		                                << "not a uri";
	}
	void displayNames() {
		QFETCH(QString, text);
		QFETCH(QString, name);
		// This function runs once for each row, on one contact list. Looking for Carol first keeps
		// the later rows from adding both contacts again.
		inEngine([] {
			if (!ToolModel::findFriendByAddress(QString("sip:carol@other.org"))) {
				addContact("Carol Contact", "sip:carol@other.org");
				addContact("Myself", "sip:selfchat@example.org");
			}
		});
		QCOMPARE(inEngine([&] { return ToolModel::getDisplayName(text); }), name);
		// The typed null pointer selects the overload that takes an address, whose answer for null
		// is an empty name.
		QCOMPARE(inEngine([] { return ToolModel::getDisplayName(std::shared_ptr<const tessaron::Address>()); }),
		         QString());
	}

	void contactLookUpIsRemembered() {
		auto friends = inEngine([] { return FriendsManager::getInstance(); });
		const QString dan = "sip:dan@other.org";
		// The miss is asked for twice on purpose: the address must be held exactly once among the
		// unknown ones, however often it is looked up.
		QVERIFY(!inEngine([&] { return ToolModel::findFriendByAddress(dan); }));
		QVERIFY(!inEngine([&] { return ToolModel::findFriendByAddress(dan); }));
		QCOMPARE(inEngine([&] { return friends->getOtherAddresses().count(dan); }), 1);

		// Adding the contact has to overrule the remembered miss: the same look-up now returns the
		// new contact, and the address counts as known.
		auto contact = inEngine([] { return addContact("Dan", "sip:dan@other.org"); });
		QCOMPARE(inEngine([&] { return ToolModel::findFriendByAddress(dan); }), contact);
		QVERIFY(inEngine([&] { return friends->isInKnownFriends(dan); }));
		// Removed, then announced: the look-up no longer answers from its memory.
		inEngine([&] {
			// The signal is emitted by hand after the removal. Both steps come before the checks,
			// which expect the known entry gone and the look-up empty again.
			contact->remove();
			emit CoreModel::getInstance()->friendRemoved(contact);
		});
		QVERIFY(!inEngine([&] { return friends->isInKnownFriends(dan); }));
		QVERIFY(!inEngine([&] { return ToolModel::findFriendByAddress(dan); }));
	}

	void accountsAndLists() {
		inEngine([] {
			auto accounts = engineCore()->getAccountList();
			QCOMPARE(accounts.size(), size_t(2));
			// The accounts keep the order of the settings, so front is proxy_0 and back is
			// proxy_1. The look-up also accepts an address wrapped in a display name, and gives
			// null both for a stranger and for a text that is no address.
			QCOMPARE(ToolModel::findAccount(QString("sip:bob@other.org")), accounts.back());
			QCOMPARE(ToolModel::findAccount(QString("Alice <sip:alice@example.org>")), accounts.front());
			QVERIFY(!ToolModel::findAccount(QString("sip:zed@other.org")));
			QVERIFY(!ToolModel::findAccount(QString("not a uri")));
			QCOMPARE(ToolModel::configAccountSection(accounts.front()), std::string("proxy_0"));
			QCOMPARE(ToolModel::configAccountSection(accounts.back()), std::string("proxy_1"));
			// This account was created but never added to the engine, so it has no numbered
			// section and gets the bare name "account".
			QCOMPARE(ToolModel::configAccountSection(engineCore()->createAccount(engineCore()->createAccountParams())),
			         std::string("account"));
			// No account has registered: none has a contact address to be recognised by.
			QVERIFY(!ToolModel::isMe(QString("sip:alice@example.org")));
			QVERIFY(!ToolModel::isLocal(QString("sip:alice@example.org")));
			QVERIFY(!ToolModel::getCallByRemoteAddress("sip:carol@other.org"));

			// This check must come before the first call of getLdapFriendList, which creates the
			// list when there is none. The second call has to return the same list, not another
			// one.
			QVERIFY(!engineCore()->getFriendListByName("ldap_friends"));
			auto ldap = ToolModel::getLdapFriendList();
			QCOMPARE(ldap->getType(), tessaron::FriendList::Type::ApplicationCache);
			QCOMPARE(ToolModel::getLdapFriendList(), ldap);
			auto app = ToolModel::getAppFriendList();
			QCOMPARE(app->getDisplayName(), std::string("app_friends"));
			QVERIFY(app->getType() != tessaron::FriendList::Type::ApplicationCache);
			auto carol = ToolModel::findFriendByAddress(QString("sip:carol@other.org"));
			// The same contact is tried against its own list, another list and no list at all: a
			// null list counts as not containing it.
			QVERIFY(ToolModel::friendIsInFriendList(app, carol));
			QVERIFY(!ToolModel::friendIsInFriendList(ldap, carol));
			QVERIFY(!ToolModel::friendIsInFriendList(nullptr, carol));
			auto number = ToolModel::makeTessaronNumber("work", "+33123456789");
			QCOMPARE(number->getLabel(), std::string("work"));
			QCOMPARE(number->getPhoneNumber(), std::string("+33123456789"));
		});
	}

	// The default account never registers here: a callable address waits, the last one asked for only.
	void callsWaitOrAreRefused_data() {
		QTest::addColumn<QString>("address");
		QTest::addColumn<bool>("waiting");
		QTest::addColumn<QString>("error");
		QTest::newRow("waits") << "sip:carol@other.org" << true << "";
		QTest::newRow("not an address") << "not a uri" << false
		                                << "The calling address is not an interpretable SIP address : not a uri";
		// The mixed case of "SelfChat" is deliberate: the refusal must not depend on how the user
		// name is written.
		QTest::newRow("saved messages") << "sip:SelfChat@example.org" << false
		                                << "Calls to the saved messages contact are not allowed";
	}
	void callsWaitOrAreRefused() {
		QFETCH(QString, address);
		QFETCH(bool, waiting);
		QFETCH(QString, error);
		// The spy is in place before the call is asked for, so a call created at any point up to
		// the final count would be seen, including one set off by the registration signal.
		QSignalSpy created(CoreModel::getInstance().get(), &CoreModel::callCreated);
		inEngine([&] {
			QString errorMessage;
			// The flag starts as the opposite of what the row expects. For the waiting row it
			// starts false and must come back true, so the comparison passes only if createCall
			// really writes it.
			bool isWaiting = !waiting;
			QVERIFY(!ToolModel::createCall(address, {}, {}, {}, tessaron::MediaEncryption::None, &errorMessage,
			                               &isWaiting));
			QCOMPARE(isWaiting, waiting);
			QCOMPARE(errorMessage, error);
			// A registration change that does not register the default account keeps the call waiting.
			auto bob = engineCore()->getAccountList().back();
			emit CoreModel::getInstance()->accountRegistrationStateChanged(engineCore(), bob,
			                                                               tessaron::RegistrationState::Progress, "");
		});
		QCOMPARE(created.count(), 0);
	}

	void chatParameters() {
		// The parameters are flattened into one text: backend, security level, group, ephemeral.
		// "1 0 0 0" thus means backend 1, security level 0, no group and no ephemeral messages,
		// and "none" means that no parameters were given for this peer.
		auto params = [](const char *peer) {
			auto conference = ToolModel::getChatRoomParams(nullptr, address(peer));
			if (!conference) return QString("none");
			return QString("%1 %2 %3 %4")
			    .arg(int(conference->getChatParams()->getBackend()))
			    .arg(int(conference->getSecurityLevel()))
			    .arg(conference->groupEnabled())
			    .arg(conference->getChatParams()->ephemeralEnabled());
		};
		inEngine([&] {
			// The default account talks in clear with anyone while end-to-end encryption is not available.
			QCOMPARE(params("sip:carol@other.org"), "1 0 0 0");
			QCOMPARE(params("sip:dave@example.org"), "1 0 0 0");
			QVERIFY(!ToolModel::isEndToEndEncryptedChatAvailable());
			// Only the account's mandatory encryption changes here, and the same two peers are
			// asked again: Dave goes from "1 0 0 0" to "2 2 0 0", and Carol, from another domain,
			// gets nothing.
			changeDefaultAccount([](auto &p) { p->setInstantMessagingEncryptionMandatory(true); });
			// In secure mode only with its own domain (also the settings' one), end-to-end.
			QCOMPARE(params("sip:dave@example.org"), "2 2 0 0");
			QCOMPARE(params("sip:carol@other.org"), "none");
			changeDefaultAccount([](auto &p) { p->setInstantMessagingEncryptionMandatory(false); });
		});
	}

	void conversations() {
		inEngine([] {
			// The transport parameter is there to be ignored: the conversation created with it is
			// found again by the plain address.
			auto peer = address("sip:carol@other.org;transport=tcp");
			// There must be no conversation with Carol yet, or the creation below would prove
			// nothing.
			QVERIFY(!ToolModel::lookupChatForAddress(peer));
			auto created = ToolModel::createChatForAddress(peer);
			QVERIFY(created);
			QCOMPARE(CoreModel::getInstance()->mChatRoomBeingCreated, created);
			QCOMPARE(ToolModel::lookupChatForAddress(peer), created);
			// The caller's address is left as it was.
			QCOMPARE(peer->asString(), std::string("sip:carol@other.org;transport=tcp"));
			QCOMPARE(ToolModel::lookupChatForAddress(address("sip:carol@other.org")), created);
			QVERIFY(!ToolModel::lookupChatForAddress(address("sip:dan@other.org")));
			QVERIFY(
			    SavedMessages::isSavedMessages(ToolModel::createChatForAddress(address("sip:selfchat@example.org"))));
			QVERIFY(!SavedMessages::isSavedMessages(created));
		});
	}

	void presenceRoundTrip_data() {
		QTest::addColumn<TessaronEnums::Presence>("presence");
		for (auto presence :
		     {TessaronEnums::Presence::Online, TessaronEnums::Presence::Busy, TessaronEnums::Presence::DoNotDisturb,
		      TessaronEnums::Presence::Offline, TessaronEnums::Presence::Away})
			QTest::newRow(qPrintable(QVariant::fromValue(presence).toString())) << presence;
	}
	void presenceRoundTrip() {
		QFETCH(TessaronEnums::Presence, presence);
		inEngine([&] {
			auto model = ToolModel::appPresenceToCorePresenceModel(presence, "back soon");
			// The basic status is Open for all five values, Offline and Away included, so it
			// cannot tell them apart: the difference has to come from the rest of the model.
			QCOMPARE(model->getBasicStatus(), tessaron::PresenceBasicStatus::Open);
			QCOMPARE(QVariant::fromValue(ToolModel::corePresenceModelToAppPresence(model)),
			         QVariant::fromValue(presence));
			// The text given with the presence ends up as the single note of the model's first
			// service.
			QCOMPARE(model->getNthService(0)->getNbNotes(), 1u);
			QCOMPARE(model->getNthService(0)->getNthNote(0)->getContent(), std::string("back soon"));
		});
	}
	void presenceEdges() {
		inEngine([] {
			// Undefined has no counterpart in the engine: the result is null even though a note
			// was given.
			QVERIFY(!ToolModel::appPresenceToCorePresenceModel(TessaronEnums::Presence::Undefined, "note"));
			QCOMPARE(QVariant::fromValue(ToolModel::corePresenceModelToAppPresence(nullptr)),
			         QVariant::fromValue(TessaronEnums::Presence::Undefined));
			auto closed = engineCore()->createPresenceModel();
			// A closed status without any activity reads as Undefined, not as Offline.
			closed->setBasicStatus(tessaron::PresenceBasicStatus::Closed);
			QCOMPARE(QVariant::fromValue(ToolModel::corePresenceModelToAppPresence(closed)),
			         QVariant::fromValue(TessaronEnums::Presence::Undefined));
			auto onThePhone = engineCore()->createPresenceModel();
			onThePhone->setBasicStatus(tessaron::PresenceBasicStatus::Open);
			onThePhone->setActivity(tessaron::PresenceActivity::Type::OnThePhone, "");
			// The message has to be announced before the conversion that logs it, and QtTest fails
			// the test if it never comes. The 11 is the activity type set just above, printed as a
			// number.
			QTest::ignoreMessage(QtWarningMsg, "[ToolModel]: unhandled core activity type : 11");
			QCOMPARE(QVariant::fromValue(ToolModel::corePresenceModelToAppPresence(onThePhone)),
			         QVariant::fromValue(TessaronEnums::Presence::Undefined));
			auto otherDnd = engineCore()->createPresenceModel();
			otherDnd->setBasicStatus(tessaron::PresenceBasicStatus::Open);
			// An activity of type Other reads as DoNotDisturb whatever its description says.
			otherDnd->setActivity(tessaron::PresenceActivity::Type::Other, "anything");
			QCOMPARE(QVariant::fromValue(ToolModel::corePresenceModelToAppPresence(otherDnd)),
			         QVariant::fromValue(TessaronEnums::Presence::DoNotDisturb));
		});
	}

	void audioDevices() {
		inEngine([] {
			// A null device still gives a usable map, with an empty id and a placeholder for the
			// name.
			const QVariantMap unknown = ToolModel::createVariant(nullptr);
			QCOMPARE(unknown.value("id").toString(), QString());
			QCOMPARE(unknown.value("display_name").toString(), "Unknown device name");
			QVERIFY(!ToolModel::findAudioDevice("null:nothing", tessaron::AudioDevice::Capabilities::CapabilityRecord));
		});
	}

	// A recording's file is always a new one: started within the second of another of the same peer's, it is
	// numbered after the time.
	void recordFilesAreNew() {
		const auto fileFor = [] {
			return inEngine([] { return QString::fromStdString(ToolModel::recordFileFor(address("sip:bob@x.org"))); });
		};
		const QString first = fileFor();
		// The name alone reserves nothing: the first file has to exist on disk for the second call
		// to find its name taken, and its folder may not be there yet.
		QVERIFY(QDir().mkpath(QFileInfo(first).path()));
		write(first, "a recording");
		const QString second = fileFor();
		// The "-2" is optional because the clock may pass to the next second between the two
		// calls. Within one second the names end in "10-20-30_bob_.mkv" and "10-20-30-2_bob_.mkv";
		// otherwise the times differ and no number is needed.
		static const QRegularExpression name("/\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(-2)?_bob_\\.mkv$");
		QVERIFY2(second != first && name.match(first).hasMatch() && name.match(second).hasMatch(),
		         qPrintable(first + " " + second));
		QFile::remove(first);
	}

	void userAgent() {
		QTemporaryDir folder;
		// The file holds the device name a\b (c) l'x. In the user agent the backslash and both
		// parentheses are each preceded by a backslash, since bare parentheses delimit a comment
		// there, and the apostrophe is dropped, as it is from the system's name.
		write(folder.filePath("rc"), "[ui]\ndevice_name=a\\b (c) l'x\n");
		auto config = tessaron::Factory::get()->createConfig(Utils::appStringToCoreString(folder.filePath("rc")));
		QCOMPARE(ToolModel::computeUserAgent(config),
		         QString("Orvane-Desktop/0.1.0 (a\\\\b \\(c\\) lx) %1 Qt/%2 TessaronSDK")
		             .arg(Utils::getOsProduct().remove('\''), QString(qVersion())));
	}

	void updateWaitingOnDisk() {
		write(codecs("libopenh264.so"), "old");
		// The ".in" library takes the place of the old one and its digest follows under the new
		// name.
		write(codecs("libopenh264.so.in"), "new");
		write(codecs("libopenh264.so.in.sha256"), "digest of new");
		// These two must stay where they are: neither has ".so" directly before ".in".
		write(codecs("libfoo.so.2.in"), "left");
		write(codecs("libfoo.in"), "left");
		App::postModelBlock([]() { ToolModel::updateCodecs(); });
		QCOMPARE(read(codecs("libopenh264.so")), "new");
		QCOMPARE(read(codecs("libopenh264.so.sha256")), "digest of new");
		QVERIFY(!QFile::exists(codecs("libopenh264.so.in")));
		QCOMPARE(read(codecs("libfoo.so.2.in")), "left");
		QCOMPARE(read(codecs("libfoo.in")), "left");
		// The loading test comes next and goes through the same directory, so nothing may be left
		// there for it to find.
		for (const QString name : {"libopenh264.so", "libopenh264.so.sha256", "libfoo.so.2.in", "libfoo.in"})
			QFile::remove(codecs(name));
	}

	void onlyRecordedLibrariesAreLoaded() {
		// A real library with its digest, the same library changed after its download, and a plain file.
		QFile::copy("/lib/x86_64-linux-gnu/libXau.so.6", codecs("libgood.so"));
		recordDigest(codecs("libgood.so"));
		QFile::copy("/lib/x86_64-linux-gnu/libXau.so.6", codecs("libchanged.so"));
		// The digest is recorded before the bytes are appended, so it describes the content as it
		// was and no longer fits the file.
		recordDigest(codecs("libchanged.so"));
		QFile changed(codecs("libchanged.so"));
		QVERIFY(changed.open(QIODevice::Append));
		changed.write("tampered");
		// Closing writes the appended bytes out before the loader reads the file.
		changed.close();
		QFile::copy("/lib/x86_64-linux-gnu/libXau.so.6", codecs("libunknown.so"));
		write(codecs("H264.txt"), "http://example.org/codec.so.bz2");

		// These four announcements are the assertions of the test: each text must match in full,
		// and one that never comes is a failure. A library without a digest is refused with the
		// same words as a changed one.
		QTest::ignoreMessage(QtInfoMsg, "[ToolModel] Loaded `libgood.so` symbols…");
		QTest::ignoreMessage(QtWarningMsg,
		                     "[ToolModel] Codec `libchanged.so` does not match its recorded download; not loaded.");
		QTest::ignoreMessage(QtWarningMsg,
		                     "[ToolModel] Codec `libunknown.so` does not match its recorded download; not loaded.");
		QTest::ignoreMessage(QtInfoMsg, "[ToolModel] Found codec file `H264.txt` that is not a library");
		App::postModelBlock([]() { ToolModel::loadDownloadedCodecs(); });
	}

	void savedMessagesTexts_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<bool>("saved");
		// The scheme may be missing, secure or in capitals, the user name may be in any case, and
		// the address may stand in angle brackets after a name.
		for (const char *text : {"sip:selfchat@host", "sips:SelfChat@host", "selfchat@host", "Me <sip:selfchat@host>",
		                         "SIP:selfchat@host"})
			QTest::newRow(text) << QString(text) << true;
		// The user name has to match as a whole and be followed by a host: "selfchat2" is someone
		// else, and "selfchat" alone is no address.
		for (const char *text :
		     {"selfchat", "tel:selfchat", "sip:selfchat2@host", "sip:alice@host", "alice@host selfchat@host", ""})
			QTest::newRow(text) << QString(text) << false;
	}
	void savedMessagesTexts() {
		QFETCH(QString, text);
		QFETCH(bool, saved);
		QCOMPARE(SavedMessages::isSavedMessages(text), saved);
	}
	void savedMessagesObjects() {
		inEngine([] {
			QVERIFY(SavedMessages::isSavedMessages(
			    std::shared_ptr<const tessaron::Address>(address("sip:SELFCHAT@x.org"))));
			QVERIFY(!SavedMessages::isSavedMessages(std::shared_ptr<const tessaron::Address>()));
			auto contact = engineCore()->createFriend();
			contact->addAddress(address("sip:someone@x.org"));
			QVERIFY(!SavedMessages::isSavedMessages(std::shared_ptr<const tessaron::Friend>(contact)));
			// One matching address among several is enough: the contact keeps its first, ordinary
			// address and still becomes the saved-messages one.
			contact->addAddress(address("sip:selfchat@x.org"));
			QVERIFY(SavedMessages::isSavedMessages(std::shared_ptr<const tessaron::Friend>(contact)));
			QVERIFY(!SavedMessages::isSavedMessages(std::shared_ptr<tessaron::ChatRoom>()));
		});
	}
};

// The class is defined in a source file, so its meta-object code has to be included after it.
TESSARON_TEST_MAIN(ToolModelTest)
#include "tool_model_test.moc"
