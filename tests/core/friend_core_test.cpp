// The contact object over a started engine: what it shows of an engine contact, its editing, and its save (in
// place, copied into the application's list, merged into the contact sharing an address, new, refused), undo,
// removal, and what a restart of the engine keeps; the engine's changes reach it through its relays, each save is
// announced once.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "ThreadSignalSpy.hpp"
#include "core/friend/FriendCore.hpp"
#include "core/friend/FriendGui.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/friend/FriendModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

#include <tessaron/address.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>

using accounts::inEngine;
using Source = TessaronEnums::MagicSearchSource;

using accounts::engineCore;

namespace {
std::shared_ptr<tessaron::Address> address(const QString &text) {
	return tessaron::Factory::get()->createAddress(text.toStdString());
}

// Builds a contact that is in no list yet. It uses the engine core directly, so the tests call it
// inside inEngine. An empty name or phone is left unset, and the first address becomes the default
// one of the contact object.
std::shared_ptr<tessaron::Friend> newContact(const QString &name, const QStringList &sips, const QString &phone = {}) {
	auto contact = engineCore()->createFriend();
	if (!name.isEmpty()) contact->setName(name.toStdString());
	for (const auto &sip : sips)
		contact->addAddress(address(sip));
	if (!phone.isEmpty()) contact->addPhoneNumber(phone.toStdString());
	return contact;
}

std::shared_ptr<tessaron::Friend> appContact(const QString &name, const QStringList &sips, const QString &phone = {}) {
	auto contact = newContact(name, sips, phone);
	ToolModel::getAppFriendList()->addFriend(contact);
	return contact;
}

// The object is created in the engine thread and then used from the test's. The source flags say
// where the contact was found: LdapServers makes it a read-only directory result, while 0 names no
// source.
QSharedPointer<FriendCore> objectOf(const std::shared_ptr<tessaron::Friend> &contact, int sourceFlags = 0) {
	return inEngine([&] { return FriendCore::create(contact, true, sourceFlags); });
}

// Flattens the entries to "label: address", so that one comparison checks labels, addresses and
// order together. An entry without a label starts with the colon, as in ": +331".
QStringList addressesOf(const QVariantList &entries) {
	QStringList texts;
	for (const auto &entry : entries)
		texts << entry.toMap().value("label").toString() + ": " + entry.toMap().value("address").toString();
	return texts;
}

// Every contact of the application list, "name <first address>".
QStringList appContacts() {
	// The list is read in the engine thread and only plain strings come back, which the test
	// thread can compare freely.
	return inEngine([] {
		QStringList names;
		for (const auto &contact : ToolModel::getAppFriendList()->getFriends()) {
			// A contact may have no address; it is then listed as "name <>" instead of a null
			// pointer being followed.
			const auto first = contact->getAddress();
			names << QString::fromStdString(contact->getName() + " <" + (first ? first->asStringUriOnly() : "") + ">");
		}
		return names;
	});
}
} // namespace

class FriendCoreTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		// The tests share this engine and its contact list, and a contact left by one is still
		// there for the next. New tests should use names and addresses of their own.
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig) + "[app]\ndefault_domain=example.org\n");
		QVERIFY(accounts::addAccount("me", "", "", false));
		inEngine([] { engineCore()->setDefaultAccount(engineCore()->getAccountList().front()); });
	}

	void valuesOfAnEngineContact() {
		auto object = objectOf(inEngine([] {
			auto contact = newContact(" Ann  Marie Lee ", {"sip:ann@example.org", "sip:ann@work.org"});
			contact->addPhoneNumberWithLabel(tessaron::Factory::get()->createFriendPhoneNumber("ann", "work"));
			contact->addPhoneNumber("+33 6 11 22 33 44");
			contact->setStarred(true);
			return contact;
		}));
		// The full name completes the missing given and family names.
		QCOMPARE(object->getGivenName(), "Ann");
		// The first word is the given name and the rest the family name, without the surplus
		// spaces: " Ann  Marie Lee " gives "Ann" and "Marie Lee".
		QCOMPARE(object->getFamilyName(), "Marie Lee");
		QCOMPARE(object->getDefaultAddress(), "sip:ann@example.org");
		QCOMPARE(addressesOf(object->getAddresses()),
		         (QStringList{"SIP address: sip:ann@example.org", "SIP address: sip:ann@work.org"}));
		QCOMPARE(addressesOf(object->getPhoneNumbers()), (QStringList{"work: ann", "Phone: +33 6 11 22 33 44"}));
		// A number that is the user part of an address is not shown twice.
		QCOMPARE(addressesOf(object->getAllAddresses()),
		         (QStringList{"Phone: +33 6 11 22 33 44", "SIP address: sip:ann@example.org",
		                      "SIP address: sip:ann@work.org"}));
		QVERIFY(object->getStarred());
		// Saved and stored hold for an object made from an engine contact even though this one is
		// in no list. Membership of the application's list is told by isAppFriend alone.
		QVERIFY(object->getIsSaved());
		QVERIFY(object->getIsStored());
		QVERIFY(!object->isAppFriend());
		QVERIFY(!object->getReadOnly());
		QVERIFY(object->getSecurityLevelForAddress("sip:ann@example.org") == TessaronEnums::SecurityLevel::None);

		// Directory results are read-only; a new contact has nothing.
		QVERIFY(objectOf(inEngine([] { return newContact("Dir", {"sip:dir@example.org"}); }),
		                 static_cast<int>(Source::LdapServers))
		            ->getReadOnly());
		QVERIFY(objectOf(inEngine([] { return newContact("Dav", {"sip:dav@example.org"}); }),
		                 static_cast<int>(Source::RemoteCardDAV))
		            ->isCardDAV());
		FriendGui handle;
		auto empty = handle.getCore();
		QVERIFY(!empty->getIsSaved() && !empty->getIsStored() && !empty->getStarred() && !empty->getReadOnly());
		QVERIFY(!handle.getIsStored());
		QVERIFY(empty->property("presence").value<TessaronEnums::Presence>() == TessaronEnums::Presence::Undefined);
	}

	void presenceAndSavedState() {
		FriendGui handle;
		auto object = handle.getCore();
		QSignalSpy presence(object, &FriendCore::presenceChanged);
		object->setPresence(TessaronEnums::Presence::Away, "Lunch");
		object->setPresence(TessaronEnums::Presence::Away, "Lunch");
		object->setPresence(TessaronEnums::Presence::Away, "Back soon");
		// The second call repeats both presence and note and is silent; the third changes only the
		// note and still signals, hence 2.
		QCOMPARE(presence.size(), 2);
		// The status text follows the presence, not the note: it is the general text for Away,
		// although the note is "Back soon".
		QCOMPARE(object->getPresenceStatus(), AppUtils::getPresenceStatus(TessaronEnums::Presence::Away));
		QStringList order;
		// Both signals write into one list, which shows their order. Stored has to come first, so
		// that whoever reacts to the saved signal already finds the stored state announced.
		connect(object, &FriendCore::isStoredChanged, this, [&] { order << "stored"; });
		connect(object, &FriendCore::isSavedChanged, this, [&] { order << "saved"; });
		QSignalSpy stored(&handle, &FriendGui::isStoredChanged);
		object->setIsSaved(true);
		QCOMPARE(order, (QStringList{"stored", "saved"}));
		QCOMPARE(stored.size(), 1);
	}

	void editing() {
		FriendGui handle;
		auto object = handle.getCore();
		QSignalSpy given(object, &FriendCore::givenNameChanged);
		object->setGivenName("Zoe  Ann ");
		QCOMPARE(object->getGivenName(), "Zoe Ann");
		// The getter drops the surplus spaces, but the signal carries the text exactly as it was
		// typed.
		QCOMPARE(given.last().first().toString(), "Zoe  Ann ");
		QVERIFY(!object->getIsSaved());

		QSignalSpy addresses(object, &FriendCore::addressChanged);
		QSignalSpy all(object, &FriendCore::allAddressesChanged);
		QSignalSpy defaults(object, &FriendCore::defaultAddressChanged);
		object->appendAddress("zoe");
		// A bare user name is completed asynchronously, so the result has to be waited for. The
		// new address then serves as the default one, although defaultAddressChanged was not
		// emitted.
		QTRY_COMPARE(addresses.size(), 1);
		QCOMPARE(all.size(), 1);
		QCOMPARE(defaults.size(), 0);
		QCOMPARE(object->getDefaultAddress(), "sip:zoe@test.local");
		// Not an address: nothing added.
		object->appendAddress("not an address");
		// That nothing happened can be checked only once pending work has come back; without this
		// wait the count would be compared too early and pass whatever the outcome.
		accounts::settle();
		QCOMPARE(addresses.size(), 1);
		// A user name is interpreted; a full address is kept as typed; the same address changes nothing.
		object->setAddressAt(0, "", "zoe2");
		QTRY_COMPARE(addressesOf(object->getAddresses()), QStringList{"SIP address: sip:zoe2@test.local"});
		object->setAddressAt(0, "work", "sip:Zoe@Other.org");
		// No wait is needed here, unlike for "zoe2": a full address is taken over during the call,
		// capitals included.
		QCOMPARE(addressesOf(object->getAddresses()), QStringList{"work: sip:Zoe@Other.org"});
		// With the address unchanged, the new label is dropped too, so "work" stays. The next call
		// names position 3 in a list of one and is ignored.
		object->setAddressAt(0, "home", "sip:Zoe@Other.org");
		object->setAddressAt(3, "", "sip:x@example.org");
		accounts::settle();
		QCOMPARE(addressesOf(object->getAddresses()), QStringList{"work: sip:Zoe@Other.org"});

		object->appendPhoneNumber("", "+331");
		// Phone numbers follow the same rule: the same number with another label leaves the entry
		// as it was, with its empty label.
		object->setPhoneNumberAt(0, "mobile", "+331");
		QCOMPARE(addressesOf(object->getPhoneNumbers()), QStringList{": +331"});
		// The flag is set by hand so that the removal below can be seen to clear it. An index of
		// -1 counts as an edit and signals once.
		object->setIsSaved(true);
		QSignalSpy numbers(object, &FriendCore::phoneNumberChanged);
		object->removePhoneNumber(-1);
		QCOMPARE(numbers.size(), 1);
		QVERIFY(!object->getIsSaved());

		object->appendAddress("zoe");
		QTRY_COMPARE(object->getAddresses().size(), 2);
		object->removeAddress(1);
		QCOMPARE(object->getDefaultAddress(), QString());
	}

	// A new contact is created once, announced once; its later saves write it in place, each announced once.
	void newContactSavedEditedUndoneRestartedAndRemoved() {
		// These spies run through the whole test, so the numbers expected below are running
		// totals: created stays at 1 while updated goes from 1 to 2 with the second save.
		auto coreModel = CoreModel::getInstance();
		ThreadSignalSpy created(coreModel.get(), &CoreModel::friendCreated);
		ThreadSignalSpy updated(coreModel.get(), &CoreModel::friendUpdated);
		FriendGui handle;
		auto object = handle.getSharedCore();
		object->setGivenName("Yan");
		object->setFamilyName("Ho");
		object->appendAddress("sip:yan@example.org");
		// The address arrives asynchronously. Creating the contact before it is there would save
		// it without an address.
		QTRY_COMPARE(object->getAddresses().size(), 1);
		QSignalSpy saved(object.get(), &FriendCore::saved);
		// The object already has names, so the argument is not used: the list shows "Yan Ho".
		handle.createContact("ignored");
		QTRY_VERIFY(object->getIsSaved());
		QTRY_COMPARE(updated.size(), 1);
		QCOMPARE(created.size(), 1);
		QCOMPARE(saved.size(), 1);
		QVERIFY(object->getIsStored());
		QCOMPARE(object->getDefaultFullAddress(), "sip:yan@example.org");
		QVERIFY(appContacts().contains("Yan Ho <sip:yan@example.org>"));

		object->setJob("Pilot");
		object->save();
		QTRY_COMPARE(saved.size(), 2);
		// Both totals are compared after things have settled, so that a second announcement of the
		// same save, or a second creation, would be caught.
		accounts::settle();
		QCOMPARE(updated.size(), 2);
		QCOMPARE(created.size(), 1);
		QVERIFY(object->getVCard().contains("TITLE:Pilot"));

		QSignalSpy job(object.get(), &FriendCore::jobChanged);
		object->setJob("Sailor");
		object->setGivenName("Yanis");
		object->undo();
		QTRY_COMPARE(object->getJob(), "Pilot");
		QCOMPARE(object->getGivenName(), "Yan");
		QVERIFY(object->getIsSaved());
		// Two signals: one for the edit to "Sailor" and one for the return to "Pilot". Undo goes
		// back to the last saved values, not to the empty ones the object began with.
		QCOMPARE(job.size(), 2);

		// The star is set through the engine, and the contact saved with it.
		object->setProperty("starred", true);
		QTRY_VERIFY(object->getStarred());
		// No save() was called: setting the star saves by itself and brings the total to 3. The
		// engine's own contact is checked next, since the object alone would not prove that the
		// star was written.
		QTRY_COMPARE(saved.size(), 3);
		QVERIFY(inEngine([] {
			return ToolModel::getAppFriendList()->findFriendByAddress(address("sip:yan@example.org"))->getStarred();
		}));

		accounts::startCore();
		QVERIFY(appContacts().contains("Yan Ho <sip:yan@example.org>"));
		QVERIFY(inEngine([] {
			const auto contact = ToolModel::getAppFriendList()->findFriendByAddress(address("sip:yan@example.org"));
			return contact && contact->getVcard()->getJobTitle() == "Pilot";
		}));

		// The earlier object was made over the engine before the restart, so the contact is looked
		// up again and given a new object.
		auto again = objectOf(inEngine(
		    [] { return ToolModel::getAppFriendList()->findFriendByAddress(address("sip:yan@example.org")); }));
		QSignalSpy removedSpy(again.get(), &FriendCore::removed);
		again->remove();
		QTRY_COMPARE(removedSpy.size(), 1);
		QCOMPARE(removedSpy.first().first().value<FriendCore *>(), again.get());
		QVERIFY(!appContacts().contains("Yan Ho <sip:yan@example.org>"));
		// Removal empties the list entry but leaves the object's stored state true, so that state
		// does not tell whether the contact is still in the list.
		QVERIFY(again->getIsStored());
	}

	// A directory result sharing an address with an application contact is saved into that contact; a new contact
	// sharing its second address merges likewise.
	void savesIntoTheApplicationContactSharingAnAddress() {
		auto coreModel = CoreModel::getInstance();
		// Added before the spies exist, so that they count only what the save below causes.
		inEngine([] { appContact("Xia", {"sip:xia@example.org"}); });
		auto directory = objectOf(inEngine([] { return newContact("Xia (directory)", {"sip:xia@example.org"}); }),
		                          static_cast<int>(Source::LdapServers));
		ThreadSignalSpy created(coreModel.get(), &CoreModel::friendCreated);
		ThreadSignalSpy updated(coreModel.get(), &CoreModel::friendUpdated);
		directory->setJob("Dancer");
		directory->save();
		QTRY_VERIFY(directory->getIsSaved());
		// The save changes what the object stands for: it began as a directory result and is now
		// the application's contact, no longer marked as LDAP.
		QTRY_VERIFY(directory->isAppFriend());
		QVERIFY(!directory->isLdap());
		QCOMPARE(created.size(), 0);
		// Only a lower bound is checked, as the merge may announce more than one update. Creations
		// must be exactly 0.
		QVERIFY(updated.size() >= 1);
		// The filter looks at names and addresses in any case, so a copy left beside the original,
		// such as "Xia (directory)", would make this 2.
		QCOMPARE(appContacts().filter("xia", Qt::CaseInsensitive).size(), 1);

		FriendGui handle;
		auto object = handle.getCore();
		object->setGivenName("Xia");
		// The address unknown to the list is put first on purpose: the match is found only if the
		// search goes on past the first address.
		object->appendAddress("sip:unknown@other.org");
		object->appendAddress("sip:xia@example.org");
		QTRY_COMPARE(object->getAddresses().size(), 2);
		object->save();
		QTRY_VERIFY(object->getIsSaved());
		accounts::settle();
		QCOMPARE(created.size(), 0);
		QCOMPARE(appContacts().filter("xia", Qt::CaseInsensitive).size(), 1);
	}

	// A contact the list refuses (here: nothing in it) is not reported as saved.
	void refusedContactIsNotReportedSaved() {
		auto coreModel = CoreModel::getInstance();
		ThreadSignalSpy created(coreModel.get(), &CoreModel::friendCreated);
		FriendGui handle;
		auto object = handle.getCore();
		QSignalSpy saved(object, &FriendCore::saved);
		object->setIsSaved(false);
		object->save();
		accounts::settle();
		QCOMPARE(saved.size(), 0);
		QVERIFY(!object->getIsSaved());
		// A refused creation leaves the object without a model, just as it was before the save.
		QVERIFY(!object->getModel());

		auto empty =
		    objectOf(inEngine([] { return engineCore()->createFriend(); }), static_cast<int>(Source::LdapServers));
		QSignalSpy emptySaved(empty.get(), &FriendCore::saved);
		// Here an engine contact already exists and only its copy into the list is refused. The
		// object must keep this very model and not switch to the rejected copy.
		const auto model = empty->getModel();
		empty->save();
		accounts::settle();
		QCOMPARE(emptySaved.size(), 0);
		QCOMPARE(empty->getModel(), model);
		QVERIFY(!empty->isAppFriend());
		QCOMPARE(created.size(), 0);
	}
};

TESSARON_TEST_MAIN(FriendCoreTest)
#include "friend_core_test.moc"
