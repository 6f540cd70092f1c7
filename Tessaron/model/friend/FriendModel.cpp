/*
 * Reads and edits one engine contact through mMonitor, partly on the contact itself and partly on
 * its vCard, which is created on demand. Setters write to the engine first and then emit, and the
 * model listens to some of its own signals to keep the default address and the cached full name in
 * step. Events from the core model come back through onUpdated() and onRemoved(); after a removal
 * mMonitor is null, and the methods that need a contact return empty values or do nothing.
 */
#include "FriendModel.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUrl>

#include <tessaron/address.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/presence.hh>

#include "model/core/CoreModel.hpp"
#include "model/friend/ContactPhotos.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/providers/AvatarProvider.hpp"

namespace {
// The file a picture address names, when it lies in the avatars folder; empty otherwise. Pictures the user
// chose elsewhere are never the application's to delete.
QString avatarFileOf(const QString &picture) {
	const QString prefix = QStringLiteral("image://%1/").arg(AvatarProvider::ProviderId);
	const QString avatars = QDir::cleanPath(Paths::getAvatarsDirPath());
	QString path;
	// Three spellings are accepted: the image provider's address, a file address, and a plain
	// path, where a relative one is taken from the avatars folder.
	if (picture.startsWith(prefix))
		path = avatars + QLatin1Char('/') + picture.mid(prefix.size());
	else if (picture.startsWith(QLatin1String("file:")))
		path = QUrl(picture).toLocalFile();
	else
		path = picture;
	// Cleaning resolves ".." before the test: with the folder /a/avatars, the provider name
	// "../x.png" becomes /a/x.png and the result is empty.
	path = QDir::cleanPath(QDir(avatars).absoluteFilePath(path));
	// The added slash keeps a sibling such as /a/avatars2/x.png from matching, and the folder
	// itself as well.
	return path.startsWith(avatars + QLatin1Char('/')) ? path : QString();
}
} // namespace

FriendModel::FriendModel(const std::shared_ptr<tessaron::Friend> &contact, const QString &name, QObject *parent) :
    ::Listener<tessaron::Friend, tessaron::FriendListener>(contact, parent) {
	mustBeInTessaronThread(getClassName());
	// Connected directly and before anyone outside can connect, so the default address is already
	// repaired when later direct slots run.
	connect(this, &FriendModel::addressesChanged, this, &FriendModel::repairDefaultAddress, Qt::DirectConnection);
	connect(this, &FriendModel::defaultAddressChanged, this, &FriendModel::repairDefaultAddress, Qt::DirectConnection);
	if (contact) {
		// The name is written only when that changes the contact: a model is made for every contact shown, and
		// each write of a stored contact goes to the database.
		const std::string own = contact->getName();
		// A nameless contact is written only when a name was given; a named one only when it has
		// no vCard, and then with its own name. A contact "Bob" with a vCard is left alone even if
		// `name` is "Ann".
		if (own.empty() ? !name.isEmpty() : !contact->getVcard())
			contact->setName(own.empty() ? Utils::appStringToCoreString(name) : own);
		// The full name falls back from the vCard's to the contact's name, then to the
		// organisation. The cache is set without a signal, as nobody can be connected yet.
		if (const auto card = contact->getVcard()) mFullName = Utils::coreStringToAppString(card->getFullName());
		if (mFullName.isEmpty()) mFullName = Utils::coreStringToAppString(contact->getName());
		if (mFullName.isEmpty()) mFullName = Utils::coreStringToAppString(contact->getOrganization());
	}
	connect(this, &FriendModel::givenNameChanged, this, &FriendModel::refreshFullName, Qt::DirectConnection);
	connect(this, &FriendModel::familyNameChanged, this, &FriendModel::refreshFullName, Qt::DirectConnection);
	if (auto coreModel = CoreModel::getInstance()) {
		connect(coreModel.get(), &CoreModel::friendUpdated, this, &FriendModel::onUpdated);
		connect(coreModel.get(), &CoreModel::friendRemoved, this, &FriendModel::onRemoved);
	}
	// stored() goes to every model, so each compares the address with its own contact's photo;
	// several contacts sharing one address are all refreshed. getPictureUri() is asked again
	// because the value to show is now the local copy, not the address.
	connect(ContactPhotos::getInstance(), &ContactPhotos::stored, this, [this](const QString &photo) {
		if (mMonitor && Utils::coreStringToAppString(mMonitor->getPhoto()) == photo)
			emit pictureUriChanged(getPictureUri());
	});
}

FriendModel::~FriendModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

// Although const, this may change the contact by creating its card. The card is read again after
// the creation and can still be null, so callers test the result.
std::shared_ptr<tessaron::Vcard> FriendModel::vcard(const QString &name) const {
	if (!mMonitor) return nullptr;
	if (!mMonitor->getVcard()) mMonitor->createVcard(Utils::appStringToCoreString(name));
	return mMonitor->getVcard();
}

std::shared_ptr<tessaron::Vcard> FriendModel::vcard() const {
	return mMonitor ? vcard(Utils::coreStringToAppString(mMonitor->getName())) : nullptr;
}

// ---- reads

std::shared_ptr<tessaron::Friend> FriendModel::getFriend() const {
	return mMonitor;
}

std::list<std::shared_ptr<tessaron::Address>> FriendModel::getAddresses() const {
	return mMonitor ? mMonitor->getAddresses() : std::list<std::shared_ptr<tessaron::Address>>{};
}

std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> FriendModel::getPhoneNumbers() const {
	return mMonitor ? mMonitor->getPhoneNumbersWithLabel() : std::list<std::shared_ptr<tessaron::FriendPhoneNumber>>{};
}

std::list<std::shared_ptr<tessaron::FriendDevice>> FriendModel::getDevices() const {
	return mMonitor ? mMonitor->getDevices() : std::list<std::shared_ptr<tessaron::FriendDevice>>{};
}

bool FriendModel::getStarred() const {
	return mMonitor && mMonitor->getStarred();
}

tessaron::SecurityLevel FriendModel::getSecurityLevel() const {
	return mMonitor ? mMonitor->getSecurityLevel() : tessaron::SecurityLevel::None;
}

tessaron::SecurityLevel
FriendModel::getSecurityLevelForAddress(const std::shared_ptr<const tessaron::Address> &address) const {
	return mMonitor ? mMonitor->getSecurityLevelForAddress(address) : tessaron::SecurityLevel::None;
}

QString FriendModel::getDefaultAddress() const {
	const auto address = mMonitor ? mMonitor->getAddress() : nullptr;
	return address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
}

QString FriendModel::getDefaultFullAddress() const {
	const auto address = mMonitor ? mMonitor->getAddress() : nullptr;
	return address ? Utils::coreStringToAppString(address->asString()) : QString();
}

QString FriendModel::getName() const {
	if (!mMonitor) return QString();
	// Called for its side effect: the card exists before the name is read.
	vcard();
	return Utils::coreStringToAppString(mMonitor->getName());
}

QString FriendModel::getGivenName() const {
	const auto card = vcard();
	return card ? Utils::coreStringToAppString(card->getGivenName()) : QString();
}

QString FriendModel::getFamilyName() const {
	const auto card = vcard();
	return card ? Utils::coreStringToAppString(card->getFamilyName()) : QString();
}

QString FriendModel::getOrganization() const {
	const auto card = vcard();
	return card ? Utils::coreStringToAppString(card->getOrganization()) : QString();
}

QString FriendModel::getJob() const {
	const auto card = vcard();
	return card ? Utils::coreStringToAppString(card->getJobTitle()) : QString();
}

QString FriendModel::getPictureUri() const {
	const auto card = vcard();
	// Reading can start a download: a web picture not yet kept gives an empty string here, and
	// pictureUriChanged follows once ContactPhotos has stored it.
	return card ? ContactPhotos::getInstance()->pictureOf(Utils::coreStringToAppString(card->getPhoto())) : QString();
}

QString FriendModel::getVCardAsString() const {
	const auto card = vcard();
	return card ? Utils::coreStringToAppString(card->asVcard4String()) : QString();
}

QString FriendModel::getFullName() const {
	if (!mFullName.isEmpty()) return mFullName;
	return getGivenName() + QLatin1Char(' ') + getFamilyName();
}

TessaronEnums::Presence FriendModel::getPresence(const std::shared_ptr<tessaron::Friend> &contact) {
	return ToolModel::corePresenceModelToAppPresence(contact ? contact->getPresenceModel() : nullptr);
}

QString FriendModel::getPresenceNote(const std::shared_ptr<tessaron::Friend> &contact) {
	const auto presence = contact ? contact->getPresenceModel() : nullptr;
	if (!presence) return QString();
	// The first two letters of the locale name are the language: "fr_FR" asks for the note in
	// "fr".
	const auto note = presence->getNote(Utils::appStringToCoreString(QLocale().name().left(2)));
	return note ? Utils::coreStringToAppString(note->getContent()) : QString();
}

bool FriendModel::isThisFriend(const std::shared_ptr<tessaron::Friend> &contact) const {
	if (!mMonitor || !contact) return false;
	if (contact == mMonitor) return true;
	// The comparison goes one way: this contact's default address against all addresses of the
	// other. Without a default address only the identical object matches.
	const auto defaultAddress = mMonitor->getAddress();
	if (!defaultAddress) return false;
	for (const auto &address : contact->getAddresses())
		if (address->weakEqual(defaultAddress)) return true;
	return false;
}

// ---- writes

void FriendModel::setName(const QString &name) {
	// A missing card is created under the new name. No signal is emitted, and the cached full name
	// stays as it was.
	if (!vcard(name)) return;
	mMonitor->setName(Utils::appStringToCoreString(name));
}

void FriendModel::setGivenName(const QString &name) {
	const auto card = vcard();
	if (!card) return;
	card->setGivenName(Utils::appStringToCoreString(name));
	// refreshFullName() is connected directly to this signal, so the cached full name is up to
	// date when the emit returns. setFamilyName() works the same way.
	emit givenNameChanged(name);
}

void FriendModel::setFamilyName(const QString &name) {
	const auto card = vcard();
	if (!card) return;
	card->setFamilyName(Utils::appStringToCoreString(name));
	emit familyNameChanged(name);
}

void FriendModel::setOrganization(const QString &orga) {
	const auto card = vcard();
	if (!card) return;
	card->setOrganization(Utils::appStringToCoreString(orga));
	emit organizationChanged(orga);
}

void FriendModel::setJob(const QString &job) {
	const auto card = vcard();
	if (!card) return;
	card->setJobTitle(Utils::appStringToCoreString(job));
	emit jobChanged(job);
}

void FriendModel::setFullName(const QString &name) {
	// This stops repeated announcements: onUpdated() emits both name signals each time, yet
	// fullNameChanged goes out only for a different name.
	if (name == mFullName) return;
	mFullName = name;
	emit fullNameChanged(getFullName());
}

void FriendModel::refreshFullName() {
	QStringList names{getGivenName(), getFamilyName()};
	// Empty parts are dropped so that no stray space remains: "Ann" with no family name gives
	// "Ann". With both parts empty the cache is kept, for example an organisation's name chosen by
	// the constructor.
	names.removeAll(QString());
	if (!names.isEmpty()) setFullName(names.join(QLatin1Char(' ')));
}

void FriendModel::setStarred(bool starred) {
	if (!mMonitor) return;
	mustBeInTessaronThread(log().arg(QStringLiteral("void FriendModel::setStarred(bool)")));
	mMonitor->setStarred(starred);
	emit starredChanged(starred);
}

void FriendModel::setPictureUri(const QString &uri) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void FriendModel::setPictureUri(const QString&)")));
	if (!mMonitor) return;
	// This is the raw value held by the contact, while getPictureUri() gives the form shown, which
	// differs for a web address. The early return below compares the shown form, the deletion
	// works on the raw one.
	const QString old = Utils::coreStringToAppString(mMonitor->getPhoto());
	// A save writes back the picture it was shown: a web address stays the card's.
	if (uri == getPictureUri()) return;
	// A save writes the picture back unchanged: the file stays.
	if (!old.isEmpty() && old != uri) {
		const QString path = avatarFileOf(old);
		if (path.isEmpty())
			qDebug().noquote() << log().arg(QStringLiteral("The previous picture is not an avatar file: kept"));
		else if (!QFile::remove(path))
			qWarning().noquote() << log().arg(QStringLiteral("Cannot delete old avatar file at ") + path);
	}
	// A file that could not be deleted is only logged; the new picture is set all the same.
	mMonitor->setPhoto(Utils::appStringToCoreString(uri));
	emit pictureUriChanged(uri);
}

void FriendModel::setAddress(const std::shared_ptr<const tessaron::Address> &address) {
	if (!mMonitor || !address) return;
	mMonitor->setAddress(address);
	emit defaultAddressChanged();
}

void FriendModel::appendAddress(const std::shared_ptr<const tessaron::Address> &address) {
	if (!mMonitor || !address) return;
	mMonitor->addAddress(address);
	// The signal also runs repairDefaultAddress(), so the first address added to a contact without
	// a default becomes its default.
	emit addressesChanged();
}

void FriendModel::removeAddress(const std::shared_ptr<const tessaron::Address> &address) {
	if (!mMonitor || !address) return;
	mMonitor->removeAddress(address);
	emit addressesChanged();
}

void FriendModel::appendAddresses(const std::list<std::shared_ptr<tessaron::Address>> &addresses) {
	if (!mMonitor) return;
	for (const auto &address : addresses)
		if (address) mMonitor->addAddress(address);
	// One signal covers the whole batch, after null entries have been skipped; it is sent for an
	// empty list too.
	emit addressesChanged();
}

void FriendModel::resetAddresses(const std::list<std::shared_ptr<tessaron::Address>> &addresses) {
	if (!mMonitor) return;
	// The removals are silent and appendAddresses() sends the single signal, so listeners do not
	// see the contact without addresses in between.
	for (const auto &address : mMonitor->getAddresses())
		mMonitor->removeAddress(address);
	appendAddresses(addresses);
}

void FriendModel::clearAddresses() {
	if (!mMonitor) return;
	for (const auto &address : mMonitor->getAddresses())
		mMonitor->removeAddress(address);
	emit addressesChanged();
}

void FriendModel::appendPhoneNumber(const std::shared_ptr<tessaron::FriendPhoneNumber> &number) {
	if (!mMonitor || !number) return;
	mMonitor->addPhoneNumberWithLabel(number);
	emit phoneNumbersChanged();
}

void FriendModel::appendPhoneNumbers(const std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> &numbers) {
	if (!mMonitor) return;
	for (const auto &number : numbers)
		if (number) mMonitor->addPhoneNumberWithLabel(number);
	emit phoneNumbersChanged();
}

void FriendModel::removePhoneNumber(const QString &number) {
	if (!mMonitor) return;
	mMonitor->removePhoneNumber(Utils::appStringToCoreString(number));
	emit phoneNumbersChanged();
}

void FriendModel::resetPhoneNumbers(const std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> &numbers) {
	if (!mMonitor) return;
	// Removal goes by the bare number, so labels play no part. As with the addresses, the only
	// signal comes from the append that follows.
	for (const auto &number : mMonitor->getPhoneNumbers())
		mMonitor->removePhoneNumber(number);
	appendPhoneNumbers(numbers);
}

void FriendModel::clearPhoneNumbers() {
	if (!mMonitor) return;
	for (const auto &number : mMonitor->getPhoneNumbers())
		mMonitor->removePhoneNumber(number);
	emit phoneNumbersChanged();
}

void FriendModel::remove() {
	if (!mMonitor) return;
	// A reference of its own is needed: friendRemoved can reach onRemoved() of this very model,
	// which clears mMonitor.
	const auto contact = mMonitor;
	const auto list = contact->getFriendList();
	// The null test comes first because a contact in no list must not match when no address book
	// is set for new contacts. The contact leaves the list before the synchronisation starts, so
	// that it runs on the shortened list.
	if (list && list == SettingsModel::getCardDAVListForNewFriends()) {
		list->removeFriend(contact);
		list->synchronizeFriendsFromServer();
	}
	contact->remove();
	// Sent through the core model so that every model of this contact hears of it, this one
	// included.
	if (auto coreModel = CoreModel::getInstance()) emit coreModel->friendRemoved(contact);
}

void FriendModel::repairDefaultAddress() {
	if (!mMonitor || mMonitor->getAddress()) return;
	const auto addresses = mMonitor->getAddresses();
	// Set on the contact directly, without defaultAddressChanged, the signal this slot itself
	// serves. Listeners to addressesChanged should therefore read the default address again.
	if (!addresses.empty()) mMonitor->setAddress(addresses.front());
}

// ---- events

void FriendModel::onPresenceReceived(const std::shared_ptr<tessaron::Friend> &contact) {
	emit presenceReceived(getPresence(contact), getPresenceNote(contact));
}

void FriendModel::onUpdated(const std::shared_ptr<tessaron::Friend> &contact) {
	// The updated contact may be another object that matches by address; the values sent below are
	// still read from this model's own contact.
	if (!isThisFriend(contact)) return;
	emit givenNameChanged(getGivenName());
	emit familyNameChanged(getFamilyName());
	emit organizationChanged(getOrganization());
	emit jobChanged(getJob());
	emit pictureUriChanged(getPictureUri());
	// Sent last, when the detail signals are out and the full name has been refreshed. Addresses
	// and phone numbers have no signal of their own here.
	emit updated();
}

void FriendModel::onRemoved(const std::shared_ptr<tessaron::Friend> &contact) {
	if (!contact || !isThisFriend(contact)) return;
	// Cleared before the signal, so slots of removed() already find no contact, and a second
	// removal event no longer matches. The cached full name survives and getFullName() still
	// returns it.
	setMonitor(nullptr);
	emit removed();
}
