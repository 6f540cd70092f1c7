/*
 * Holds the GUI-side state of one contact and keeps it in step with a FriendModel that works on
 * the engine's contact in the engine thread. create() builds the object, setSelf() links it to the
 * model and to the application core, and changes then cross between the threads as values. Edits
 * of names, addresses and numbers stay in the local fields until save() hands a copy to the engine
 * thread, which writes it into the present contact, one sharing an address, or a new one. undo()
 * reads the model back over the edits. Both threads reach the model pointer, so getModel() and
 * setModel() guard it with a lock.
 */
#include "FriendCore.hpp"

#include <QJSEngine>
#include <QMutexLocker>
#include <algorithm>

#include <tessaron/address.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/friend.hh>

#include "core/App.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/core/CoreModel.hpp"
#include "model/friend/FriendModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/SavedMessages.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// A scoped enum does not convert to int by itself; the cast lets a source be tested as a bit of
// the source flags.
int sourceBit(TessaronEnums::MagicSearchSource source) {
	return static_cast<int>(source);
}

// The entries the engine side hands over: built in the engine thread, swapped in in the GUI thread.
QVariantList deviceEntries(const FriendModel &model) {
	QVariantList devices;
	for (const auto &device : model.getDevices()) {
		// A device may come without an address. It is still listed, with an empty string in that
		// place, so the verified count includes it when its level qualifies.
		const auto address = device->getAddress();
		devices.append(
		    Utils::createFriendDeviceVariant(Utils::coreStringToAppString(device->getDisplayName()),
		                                     address ? Utils::coreStringToAppString(address->asString()) : QString(),
		                                     TessaronEnums::fromTessaron(device->getSecurityLevel())));
	}
	return devices;
}

// Reads engine addresses, so it is called in the engine thread; the returned list holds strings
// and can be handed to the GUI thread. Entries carry the URI-only form, without a display name.
QVariantList addressEntries(const std::list<std::shared_ptr<tessaron::Address>> &addresses) {
	QVariantList entries;
	for (const auto &address : addresses)
		entries.append(Utils::createFriendAddressVariant(FriendCore::tr("sip_address"),
		                                                 Utils::coreStringToAppString(address->asStringUriOnly())));
	return entries;
}

// `defaultLabel` replaces every label when given, an empty label otherwise.
QVariantList phoneEntries(const std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> &numbers,
                          const QString &defaultLabel,
                          bool replaceEveryLabel) {
	QVariantList entries;
	for (const auto &number : numbers) {
		// With replaceEveryLabel false, the labels "work" and "" become "work" and defaultLabel;
		// with true, both become defaultLabel. An empty defaultLabel, as writeFromModel() passes,
		// leaves missing labels empty.
		QString label = replaceEveryLabel ? QString() : Utils::coreStringToAppString(number->getLabel());
		if (label.isEmpty()) label = defaultLabel;
		entries.append(
		    Utils::createFriendAddressVariant(label, Utils::coreStringToAppString(number->getPhoneNumber())));
	}
	return entries;
}

// The first application contact that has one of the entries' addresses (other than `own`).
std::shared_ptr<tessaron::Friend> mergeTarget(const QVariantList &addresses,
                                              const std::shared_ptr<tessaron::FriendList> &appList,
                                              const std::shared_ptr<tessaron::Friend> &own) {
	if (!appList) return nullptr;
	for (const auto &entry : addresses) {
		// An entry the engine cannot interpret is skipped, so one malformed address does not keep
		// the later ones from finding a contact.
		const auto address = ToolModel::interpretUrl(Utils::friendAddressOf(entry));
		if (!address) continue;
		auto found = appList->findFriendByAddress(address);
		// A contact already in the list matches its own addresses; without this test it would be
		// chosen as the target of its own merge. The search then goes on with the next address.
		if (found && found != own) return found;
	}
	return nullptr;
}

// The model gets its own shared pointer right after construction, because that pointer does not
// exist yet while the constructor runs. Code that drops a new model without passing it to
// setModel() calls setSelf(nullptr) to undo this.
std::shared_ptr<FriendModel> newModel(const std::shared_ptr<tessaron::Friend> &contact) {
	auto model = Utils::makeQObject_ptr<FriendModel>(contact, QString());
	model->setSelf(model);
	return model;
}

// Opens a popup, so the engine-side save steps reach it through invokeToCore().
void showNotSaved() {
	AppUtils::showInformationPopup(FriendCore::tr("information_popup_error_title"),
	                               FriendCore::tr("information_popup_contact_not_saved_message"), false);
}
} // namespace

// Runs in the engine thread when a contact is given, since the constructor checks for it. The
// relays are set up first and the move comes last: Qt lets an object be pushed to another thread
// only from the one it lives in. The last reference may be dropped in either thread while the
// destructor insists on the main one, hence the deferDeletion deleter.
QSharedPointer<FriendCore>
FriendCore::create(const std::shared_ptr<tessaron::Friend> &contact, bool isStored, int sourceFlags) {
	QSharedPointer<FriendCore> core(new FriendCore(contact, isStored, sourceFlags), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

FriendCore::FriendCore(const std::shared_ptr<tessaron::Friend> &contact, bool isStored, int sourceFlags) :
    QObject(nullptr) {
	// The shared pointer owns the object. Without this mark the QML engine could take ownership of
	// a parentless object returned to it and delete it during garbage collection.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	if (contact) {
		mustBeInTessaronThread(getClassName());
		mFriendModel = newModel(contact);
		// Kept as a raw address to compare contacts by identity; it is not dereferenced, so
		// wrapsSameContact() needs neither the lock nor the engine thread.
		mContactIdentity = contact.get();
		// Applied in the thread the object lives in once it got there; dropped with the object.
		const auto presence = FriendModel::getPresence(contact);
		const QString note = FriendModel::getPresenceNote(contact);
		if (presence != mPresence || note != mPresenceNote)
			QMetaObject::invokeMethod(
			    this, [this, presence, note]() { setPresence(presence, note); }, Qt::QueuedConnection);
		// The fields are assigned directly rather than through the setters, which would clear the
		// saved flag and announce changes of an object that is still being built.
		mPictureUri = mFriendModel->getPictureUri();
		mFullName = mFriendModel->getFullName();
		auto defaultAddress = contact->getAddress();
		const auto addresses = contact->getAddresses();
		// A contact with addresses but no default one takes its first address as default. With no
		// address at all both default strings stay empty.
		if (!defaultAddress && !addresses.empty()) defaultAddress = addresses.front();
		if (const auto card = contact->getVcard()) {
			mOrganization = Utils::coreStringToAppString(card->getOrganization());
			mJob = Utils::coreStringToAppString(card->getJobTitle());
			mGivenName = Utils::coreStringToAppString(card->getGivenName());
			mFamilyName = Utils::coreStringToAppString(card->getFamilyName());
			mVCardString = Utils::coreStringToAppString(card->asVcard4String());
		}
		mAddressList = addressEntries(addresses);
		if (defaultAddress) {
			mDefaultAddress = Utils::coreStringToAppString(defaultAddress->asStringUriOnly());
			mDefaultFullAddress = Utils::coreStringToAppString(defaultAddress->asString());
		}
		mPhoneNumberList = phoneEntries(contact->getPhoneNumbersWithLabel(), tr("device_id"), false);
		mDeviceList = deviceEntries(*mFriendModel);
		// Counts over mDeviceList, so it has to follow the assignment above.
		updateVerifiedDevicesCount();
		// Used when the vCard gives neither part of the name. "Ann Marie Lee" yields the given
		// name "Ann" and the family name "Marie Lee"; a single word yields a given name and an
		// empty family name. A full name made of spaces alone gives no parts, and takeFirst() must
		// not run on an empty list.
		if (mGivenName.isEmpty() && mFamilyName.isEmpty() && !mFullName.isEmpty()) {
			QStringList parts = mFullName.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
			if (!parts.isEmpty()) {
				mGivenName = parts.takeFirst();
				mFamilyName = parts.join(QLatin1Char(' '));
			}
		}
		mStarred = contact->getStarred();
		// A wrapped contact starts as saved because its fields equal the model's. Whether it is
		// stored is a separate matter that the caller decides, for instance for a search result.
		mIsSaved = true;
		mIsStored = isStored;
		// Either sign is enough: membership in the LDAP list, or the LDAP bit in the flags of the
		// search that produced the contact.
		mIsLdap = ToolModel::friendIsInFriendList(ToolModel::getLdapFriendList(), contact) ||
		          (sourceFlags & sourceBit(TessaronEnums::MagicSearchSource::LdapServers));
		mIsCardDAV = sourceFlags & sourceBit(TessaronEnums::MagicSearchSource::RemoteCardDAV);
		mIsAppFriend = ToolModel::friendIsInFriendList(ToolModel::getAppFriendList(), contact);
		mIsSavedMessages = SavedMessages::isSavedMessages(std::shared_ptr<const tessaron::Friend>(contact));
	}
	// getAllAddresses() is computed from both lists, so a change in either one has to announce the
	// combined list too.
	connect(this, &FriendCore::addressChanged, this, &FriendCore::allAddressesChanged, Qt::DirectConnection);
	connect(this, &FriendCore::phoneNumberChanged, this, &FriendCore::allAddressesChanged, Qt::DirectConnection);
}

// Makes a detached snapshot of the editable fields for save() and undo(). It has no model, no
// connections and no identity, so work on it in the engine thread does not touch the live object,
// and destroying it releases no model. Presence, devices, star and vCard text are not carried
// over; a new editable field must be added here or save() will write it empty.
FriendCore::FriendCore(const FriendCore &friendCore) : QObject(nullptr) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mAddressList = friendCore.mAddressList;
	mPhoneNumberList = friendCore.mPhoneNumberList;
	mDefaultAddress = friendCore.mDefaultAddress;
	mDefaultFullAddress = friendCore.mDefaultFullAddress;
	mGivenName = friendCore.mGivenName;
	mFamilyName = friendCore.mFamilyName;
	mFullName = friendCore.mFullName;
	mOrganization = friendCore.mOrganization;
	mJob = friendCore.mJob;
	mPictureUri = friendCore.mPictureUri;
	mIsSaved = friendCore.mIsSaved;
	mIsStored = friendCore.mIsStored;
	mIsLdap = friendCore.mIsLdap;
	mIsCardDAV = friendCore.mIsCardDAV;
	mIsAppFriend = friendCore.mIsAppFriend;
	mIsSavedMessages = friendCore.mIsSavedMessages;
}

FriendCore::~FriendCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	// The connections go first, so that this object's hold on the relays has ended before the
	// model is told to let go.
	mFriendModelConnection = nullptr;
	mCoreModelConnection = nullptr;
	setModel(nullptr, nullptr);
}

// Returns a counted copy taken under the lock. The caller may go on using the model after a
// concurrent setModel() has replaced it, and must not assume that a second call gives the same
// one.
std::shared_ptr<FriendModel> FriendCore::getModel() const {
	QMutexLocker locker(&mModelLock);
	return mFriendModel;
}

// The null test keeps two new, still contactless objects from counting as the same contact.
bool FriendCore::wrapsSameContact(const FriendCore &other) const {
	return mContactIdentity && mContactIdentity == other.mContactIdentity;
}

// Takes the model together with the contact it wraps, so that the identity and the model change in
// one call. It does not connect the new model: setSelf() has to follow for its relays. Passing
// null for both detaches the object, as the destructor does.
void FriendCore::setModel(std::shared_ptr<FriendModel> model, const tessaron::Friend *contact) {
	mContactIdentity = contact;
	std::shared_ptr<FriendModel> previous;
	{
		QMutexLocker locker(&mModelLock);
		previous = std::move(mFriendModel);
		mFriendModel = std::move(model);
	}
	// Registered as its contact's listener, the previous model holds itself: it is asked to let go (in the
	// engine thread), once the lock is released.
	if (previous) emit previous->removeListener();
}

// ---- relays

void FriendCore::setSelf(QSharedPointer<FriendCore> me) {
	if (!me) return;
	mSelf = me;
	// The model decides how much is connected. An object for a new contact passes here twice:
	// first without a model, then again after saveNew() has set one, when the connection to the
	// application core already exists and is reused.
	if (getModel()) {
		connectModel(me);
		if (!mCoreModelConnection) mCoreModelConnection = CoreModelConnection::create(me, CoreModel::getInstance());
		connectCoreModel();
	} else {
		// Without a model only the address editing and the save of a new contact use it: no relay yet.
		mCoreModelConnection = CoreModelConnection::create(me, CoreModel::getInstance());
		mCoreModelRelays = false;
	}
}

void FriendCore::connectModel(QSharedPointer<FriendCore> me) {
	const auto model = getModel();
	// The relays of a previous model end with its connection.
	if (mFriendModelConnection) mFriendModelConnection->disconnect();
	mFriendModelConnection = ModelConnection::create(me, model);
	// The relays run in the engine thread, possibly while the object goes away in the GUI thread: they reach it
	// only through the connection, which holds both ends while a hop runs.
	QWeakPointer<ModelConnection> connection = mFriendModelConnection;
	auto toCore = [connection](auto &&update) {
		if (auto locked = connection.toStrongRef()) locked->invokeToCore(std::forward<decltype(update)>(update));
	};
	// The relays hold the model as a bare pointer: those on its signals run while it is emitting,
	// and the star request reaches it through invokeToModel().
	FriendModel *raw = model.get();
	auto &relays = mFriendModelConnection;
	relays->makeConnectToModel(&FriendModel::updated, [this, toCore]() { toCore([this]() { emit friendUpdated(); }); });
	relays->makeConnectToModel(&FriendModel::removed, [this, toCore]() { toCore([this]() { emit removed(this); }); });
	relays->makeConnectToModel(&FriendModel::presenceReceived,
	                           [this, toCore, raw](TessaronEnums::Presence presence, QString note) {
		                           // The devices are read here, in the engine thread, before the
		                           // hop. What crosses to the GUI thread is a finished list of
		                           // values, not engine objects.
		                           const QVariantList devices = deviceEntries(*raw);
		                           toCore([this, presence, note, devices]() {
			                           setPresence(presence, note);
			                           setDevices(devices);
			                           updateVerifiedDevicesCount();
		                           });
	                           });
	relays->makeConnectToModel(&FriendModel::pictureUriChanged,
	                           [this, toCore](QString uri) { toCore([this, uri]() { onPictureUriChanged(uri); }); });
	relays->makeConnectToModel(&FriendModel::starredChanged, [this, toCore](bool starred) {
		toCore([this, starred]() { onStarredChanged(starred); });
	});
	// The setters used for given name, family name, organization and job also clear the saved flag
	// when the value differs; an equal value returns at once. The full name and the picture have
	// handlers of their own that leave the flag alone.
	relays->makeConnectToModel(&FriendModel::givenNameChanged,
	                           [this, toCore](QString name) { toCore([this, name]() { setGivenName(name); }); });
	relays->makeConnectToModel(&FriendModel::familyNameChanged,
	                           [this, toCore](QString name) { toCore([this, name]() { setFamilyName(name); }); });
	relays->makeConnectToModel(&FriendModel::organizationChanged,
	                           [this, toCore](QString orga) { toCore([this, orga]() { setOrganization(orga); }); });
	relays->makeConnectToModel(&FriendModel::fullNameChanged,
	                           [this, toCore](QString name) { toCore([this, name]() { onFullNameChanged(name); }); });
	relays->makeConnectToModel(&FriendModel::jobChanged,
	                           [this, toCore](QString job) { toCore([this, job]() { setJob(job); }); });
	// The list is rebuilt from the model in the engine thread and replaces the local one as a
	// whole, so address edits not yet saved are overwritten by it.
	relays->makeConnectToModel(&FriendModel::addressesChanged, [this, toCore, raw]() {
		const QVariantList addresses = addressEntries(raw->getAddresses());
		toCore([this, addresses]() { resetAddresses(addresses); });
	});
	relays->makeConnectToModel(&FriendModel::phoneNumbersChanged, [this, toCore, raw]() {
		const QVariantList numbers = phoneEntries(raw->getPhoneNumbers(), tr("device_id"), true);
		toCore([this, numbers]() { resetPhoneNumbers(numbers); });
	});
	relays->makeConnectToModel(&FriendModel::objectNameChanged, [this](const QString &name) {
		qDebug().noquote() << log().arg(QStringLiteral("object name changed ") + name);
	});
	// A star request changes nothing locally. It goes to the model, and mStarred follows when
	// starredChanged comes back through the relay above.
	relays->makeConnectToCore(&FriendCore::lSetStarred, [connection, raw](bool starred) {
		if (auto locked = connection.toStrongRef())
			locked->invokeToModel([raw, starred]() { raw->setStarred(starred); });
	});
}

// A save that gives a new model runs setSelf again: the relays of the application core are not added twice (one
// save, one announcement).
void FriendCore::connectCoreModel() {
	// The flag rather than the connection is tested, because an object without a model already has
	// a connection to the application core but no relays on it.
	if (mCoreModelRelays) return;
	mCoreModelRelays = true;
	QWeakPointer<CoreModelConnection> connection = mCoreModelConnection;
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::callStateChanged,
	    [this, connection](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Call> &,
	                       tessaron::Call::State state, const std::string &) {
		    // The call is not compared with this contact: the device list is read again at the end
		    // of any call, and once more when that call is released.
		    if (state != tessaron::Call::State::End && state != tessaron::Call::State::Released) return;
		    auto locked = connection.toStrongRef();
		    // This runs in the engine thread, where the object could be going away. It is touched
		    // only between tryLock() and unlock(); the slower reading of the devices then works on
		    // the model's own shared pointer.
		    if (!locked || !locked->tryLock()) return;
		    const auto model = getModel();
		    locked->unlock();
		    if (!model) return;
		    const QVariantList devices = deviceEntries(*model);
		    locked->invokeToCore([this, devices]() {
			    setDevices(devices);
			    updateVerifiedDevicesCount();
		    });
	    });
	mCoreModelConnection->makeConnectToCore(&FriendCore::saved, [this, connection]() {
		auto locked = connection.toStrongRef();
		const auto model = getModel();
		if (!locked || !model) return;
		// The model is captured by shared pointer, so it stays alive until the engine thread gets
		// to this step, even if the object has been given another model by then.
		locked->invokeToModel([model]() {
			if (auto coreModel = CoreModel::getInstance()) emit coreModel->friendUpdated(model->getFriend());
		});
	});
}

// ---- names and values

QString FriendCore::getGivenName() const {
	return mGivenName;
}

void FriendCore::setGivenName(const QString &name) {
	if (name == mGivenName) return;
	// simplified() trims the ends and folds inner white space: "  Ann   Marie " is kept as "Ann
	// Marie".
	mGivenName = name.simplified();
	emit givenNameChanged(name);
	setIsSaved(false);
}

QString FriendCore::getFamilyName() const {
	return mFamilyName;
}

void FriendCore::setFamilyName(const QString &name) {
	if (name == mFamilyName) return;
	mFamilyName = name.simplified();
	emit familyNameChanged(name);
	setIsSaved(false);
}

QString FriendCore::getFullName() const {
	return mIsSavedMessages ? SavedMessages::getDisplayName() : mFullName;
}

void FriendCore::setFullName(const QString &name) {
	if (name == mFullName) return;
	mFullName = name.simplified();
	emit fullNameChanged(name);
	setIsSaved(false);
}

// Takes a full name reported by the model. Unlike setFullName() it leaves the saved flag alone,
// since the value comes from the contact itself and is no pending edit.
void FriendCore::onFullNameChanged(const QString &name) {
	if (name == mFullName) return;
	mFullName = name.simplified();
	emit fullNameChanged(name);
}

QString FriendCore::getOrganization() const {
	return mOrganization;
}

void FriendCore::setOrganization(const QString &orga) {
	if (orga == mOrganization) return;
	mOrganization = orga;
	emit organizationChanged();
	setIsSaved(false);
}

QString FriendCore::getJob() const {
	return mJob;
}

void FriendCore::setJob(const QString &job) {
	if (job == mJob) return;
	mJob = job;
	emit jobChanged();
	setIsSaved(false);
}

bool FriendCore::getStarred() const {
	return mStarred;
}

void FriendCore::onStarredChanged(bool starred) {
	mStarred = starred;
	save();
	emit starredChanged();
}

QString FriendCore::getVCard() const {
	return mVCardString;
}

QString FriendCore::getPictureUri() const {
	return mPictureUri;
}

void FriendCore::setPictureUri(const QString &uri) {
	if (uri == mPictureUri) return;
	mPictureUri = uri;
	emit pictureUriChanged();
	setIsSaved(false);
}

// Counterpart of setPictureUri() for changes reported by the model: it keeps the saved flag and
// announces even an unchanged URI, so a picture replaced under the same URI is still signalled.
void FriendCore::onPictureUriChanged(const QString &uri) {
	mPictureUri = uri;
	emit pictureUriChanged();
}

QString FriendCore::getDefaultAddress() const {
	return mDefaultAddress;
}

// Does not clear the saved flag, unlike the setters for names, job or picture. The same holds for
// the full form below.
void FriendCore::setDefaultAddress(const QString &address) {
	if (address == mDefaultAddress) return;
	mDefaultAddress = address;
	emit defaultAddressChanged();
}

QString FriendCore::getDefaultFullAddress() const {
	return mDefaultFullAddress;
}

void FriendCore::setDefaultFullAddress(const QString &address) {
	if (address == mDefaultFullAddress) return;
	mDefaultFullAddress = address;
	emit defaultFullAddressChanged();
}

// ---- phone numbers

QVariantList FriendCore::getPhoneNumbers() const {
	return mPhoneNumberList;
}

// An index out of range gives an invalid QVariant, which QML sees as undefined, instead of the
// assertion or crash of an unchecked list access.
QVariant FriendCore::getPhoneNumberAt(int index) const {
	return index >= 0 && index < mPhoneNumberList.size() ? mPhoneNumberList.at(index) : QVariant();
}

// The number is kept as typed. In contrast to an address it is not interpreted by the engine
// first; its conversion takes place in writeIntoModel().
void FriendCore::appendPhoneNumber(const QString &label, const QString &number) {
	mPhoneNumberList.append(Utils::createFriendAddressVariant(label, number));
	emit phoneNumberChanged();
	setIsSaved(false);
}

void FriendCore::removePhoneNumber(int index) {
	if (index >= 0 && index < mPhoneNumberList.size()) mPhoneNumberList.removeAt(index);
	emit phoneNumberChanged();
	setIsSaved(false);
}

void FriendCore::setPhoneNumberAt(int index, const QString &label, const QString &phoneNumber) {
	if (index < 0 || index >= mPhoneNumberList.size()) return;
	const QVariantMap entry = mPhoneNumberList.at(index).toMap();
	if (entry.value(QStringLiteral("address")) == QVariant(phoneNumber)) return;
	// An empty label means that the caller changes the number alone, so the entry's present label
	// is carried over.
	mPhoneNumberList.replace(
	    index, Utils::createFriendAddressVariant(
	               label.isEmpty() ? entry.value(QStringLiteral("label")).toString() : label, phoneNumber));
	emit phoneNumberChanged();
	setIsSaved(false);
}

// Replaces the list without clearing the saved flag: it serves the model's reports and reset(),
// neither of which is an edit by the user.
void FriendCore::resetPhoneNumbers(const QVariantList &newList) {
	mPhoneNumberList = newList;
	emit phoneNumberChanged();
}

// ---- SIP addresses

QVariantList FriendCore::getAddresses() const {
	return mAddressList;
}

QVariant FriendCore::getAddressAt(int index) const {
	return index >= 0 && index < mAddressList.size() ? mAddressList.at(index) : QVariant();
}

// Interpreting text needs the engine, so the entry appears after two hops: to the engine thread
// and back with both string forms. An address typed by the user is therefore not in the list when
// this returns. The captured connection keeps itself alive for the second hop.
void FriendCore::appendAddress(const QString &addr) {
	if (addr.isEmpty() || !mCoreModelConnection) return;
	auto connection = mCoreModelConnection;
	connection->invokeToModel([this, addr, connection]() {
		const auto address = ToolModel::interpretUrl(addr);
		const QString full = address ? Utils::coreStringToAppString(address->asString()) : QString();
		const QString uriOnly = address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
		connection->invokeToCore([this, full, uriOnly]() {
			// Both strings are empty when the text could not be interpreted; the list, the
			// defaults and the saved flag then stay as they were.
			if (uriOnly.isEmpty()) {
				AppUtils::showInformationPopup(tr("information_popup_error_title"),
				                               tr("information_popup_invalid_address_message"), false);
				return;
			}
			mAddressList.append(Utils::createFriendAddressVariant(tr("sip_address"), uriOnly));
			// The first address of a contact without defaults becomes the default in both forms.
			// Later ones find the strings filled and leave them.
			if (mDefaultFullAddress.isEmpty()) mDefaultFullAddress = full;
			if (mDefaultAddress.isEmpty()) mDefaultAddress = uriOnly;
			emit addressChanged();
			setIsSaved(false);
		});
	});
}

void FriendCore::removeAddress(int index) {
	if (index < 0 || index >= mAddressList.size()) return;
	const QString address = Utils::friendAddressOf(mAddressList.at(index));
	// A default must not outlive its entry. With entries A and B and A as the full default,
	// removing A leaves it empty, and save() then picks B.
	if (address == mDefaultFullAddress) mDefaultFullAddress.clear();
	if (address == mDefaultAddress) mDefaultAddress.clear();
	mAddressList.removeAt(index);
	emit addressChanged();
	setIsSaved(false);
}

void FriendCore::setAddressAt(int index, QString label, QString address) {
	if (index < 0 || index >= mAddressList.size()) return;
	const QVariantMap entry = mAddressList.at(index).toMap();
	if (label.isEmpty()) label = entry.value(QStringLiteral("label")).toString();
	const QString oldAddress = entry.value(QStringLiteral("address")).toString();
	// The answer replaces the entry only when it still holds the address the request was made for.
	auto apply = [this, index, label, oldAddress](const QString &newAddress) {
		// Entries can move while the engine works. If a request was made for index 1 and entry 0
		// is removed meanwhile, index 1 holds another address or is past the end, and the answer
		// is dropped rather than written over the wrong entry.
		if (index >= mAddressList.size() || Utils::friendAddressOf(mAddressList.at(index)) != oldAddress) return;
		mAddressList.replace(index, Utils::createFriendAddressVariant(label, newAddress));
		emit addressChanged();
		setIsSaved(false);
	};
	// Text that is not a bare user name is taken as it stands and applied at once. A bare user
	// name must first be completed by the engine, which needs the hop below.
	if (!Utils::isUsername(address)) {
		if (address != oldAddress) apply(address);
		return;
	}
	if (!mCoreModelConnection) return;
	auto connection = mCoreModelConnection;
	connection->invokeToModel([address, oldAddress, connection, apply]() {
		const auto interpreted = ToolModel::interpretUrl(address);
		if (!interpreted) {
			connection->invokeToCore([]() {
				AppUtils::showInformationPopup(tr("information_popup_error_title"),
				                               tr("information_popup_invalid_address_message"), false);
			});
			return;
		}
		const QString newAddress = Utils::coreStringToAppString(interpreted->asStringUriOnly());
		// apply changes the list and emits signals, so it is carried through the engine step
		// untouched and run back in the GUI thread.
		if (newAddress != oldAddress) connection->invokeToCore([apply, newAddress]() { apply(newAddress); });
	});
}

void FriendCore::resetAddresses(const QVariantList &newList) {
	mAddressList = newList;
	emit addressChanged();
}

// Lists phone numbers before SIP addresses and drops each number that is also the user name of an
// address, so the same destination is not offered twice. With the numbers 100 and 200 and an
// address whose user name is 100, the result is 200 followed by that address. The stored lists are
// not changed.
QVariantList FriendCore::getAllAddresses() const {
	QVariantList phones = mPhoneNumberList;
	for (const auto &entry : mAddressList) {
		const QString user = Utils::getUsername(Utils::friendAddressOf(entry));
		phones.erase(std::remove_if(phones.begin(), phones.end(),
		                            [&user](const QVariant &phone) { return Utils::friendAddressOf(phone) == user; }),
		             phones.end());
	}
	return phones + mAddressList;
}

// ---- devices

QVariantList FriendCore::getDevices() const {
	return mDeviceList;
}

// Does not recount the verified devices: callers run updateVerifiedDevicesCount() right after it,
// or the count would still describe the old list.
void FriendCore::setDevices(const QVariantList &devices) {
	mDeviceList = devices;
	emit devicesChanged();
}

// Compares strings exactly. The entries are built from the full form of the device address, so the
// URI-only form of an address with a display name or parameters finds nothing and gives None, as
// an unknown device does.
TessaronEnums::SecurityLevel FriendCore::getSecurityLevelForAddress(const QString &address) const {
	for (const auto &device : mDeviceList) {
		const QVariantMap entry = device.toMap();
		if (entry.value(QStringLiteral("address")).toString() == address)
			return entry.value(QStringLiteral("securityLevel")).value<TessaronEnums::SecurityLevel>();
	}
	return TessaronEnums::SecurityLevel::None;
}

void FriendCore::updateVerifiedDevicesCount() {
	mVerifiedDeviceCount = 0;
	for (const auto &device : mDeviceList)
		if (device.toMap().value(QStringLiteral("securityLevel")).value<TessaronEnums::SecurityLevel>() ==
		    TessaronEnums::SecurityLevel::EndToEndEncryptedAndVerified)
			++mVerifiedDeviceCount;
	emit verifiedDevicesChanged();
}

// ---- presence

void FriendCore::setPresence(TessaronEnums::Presence presence, const QString &presenceNote) {
	mustBeInMainThread(log().arg(QStringLiteral("void FriendCore::setPresence(TessaronEnums::Presence, const "
	                                            "QString&)")));
	const bool presenceChanged = presence != mPresence;
	mPresence = presence;
	if (presenceNote == mPresenceNote) {
		if (presenceChanged) emit this->presenceChanged();
		return;
	}
	mPresenceNote = presenceNote;
	emit this->presenceChanged();
}

QUrl FriendCore::getPresenceIcon() const {
	return AppUtils::getPresenceIcon(mPresence);
}

QColor FriendCore::getPresenceColor() const {
	return AppUtils::getPresenceColor(mPresence);
}

QString FriendCore::getPresenceStatus() const {
	return AppUtils::getPresenceStatus(mPresence);
}

// ---- saved state and origin

bool FriendCore::getIsSaved() const {
	return mIsSaved;
}

// Saved means free of pending edits, stored means kept in a list. Becoming saved implies stored,
// but clearing the flag leaves stored as it is: an edited contact is still in its list.
void FriendCore::setIsSaved(bool isSaved) {
	if (isSaved == mIsSaved) return;
	mIsSaved = isSaved;
	if (isSaved) setIsStored(true);
	emit isSavedChanged(isSaved);
}

bool FriendCore::getIsStored() const {
	return mIsStored;
}

void FriendCore::setIsStored(bool isStored) {
	if (isStored == mIsStored) return;
	mIsStored = isStored;
	emit isStoredChanged();
}

// Directory results and the saved-messages contact are read-only. Once saveExisting() has put a
// directory contact into the application list it clears both directory flags, and the contact
// becomes editable.
bool FriendCore::getReadOnly() const {
	return mIsLdap || mIsCardDAV || mIsSavedMessages;
}

bool FriendCore::isLdap() const {
	return mIsLdap;
}

bool FriendCore::isAppFriend() const {
	return mIsAppFriend;
}

bool FriendCore::isCardDAV() const {
	return mIsCardDAV;
}

bool FriendCore::isSavedMessages() const {
	return mIsSavedMessages;
}

// ---- edit copy and engine synchronisation

void FriendCore::reset(const FriendCore &contact) {
	// The setters are used instead of plain assignments so that each changed field is announced to
	// the GUI.
	resetAddresses(contact.mAddressList);
	resetPhoneNumbers(contact.mPhoneNumberList);
	setDefaultAddress(contact.mDefaultAddress);
	setDefaultFullAddress(contact.mDefaultFullAddress);
	setGivenName(contact.mGivenName);
	setFamilyName(contact.mFamilyName);
	setOrganization(contact.mOrganization);
	setFullName(contact.getFullName());
	setJob(contact.mJob);
	setPictureUri(contact.mPictureUri);
	// Has to be last, because the setters above clear the saved flag. With a model the values
	// count as saved; without one the object still describes an unsaved contact.
	setIsSaved(getModel() != nullptr);
}

// Called on the snapshot made by save(), not on the live object, so edits made in the GUI
// meanwhile cannot mix into what is written.
void FriendCore::writeIntoModel(std::shared_ptr<FriendModel> model) const {
	mustBeInTessaronThread(log().arg(QStringLiteral("void FriendCore::writeIntoModel(std::shared_ptr<FriendModel>)")));
	const auto contact = model ? model->getFriend() : nullptr;
	if (!contact) return;
	// The writes to the contact lie between edit() and done(). An early return added in between
	// would leave the edit unfinished.
	contact->edit();
	// Builds the displayed name from the first source that has something: "Ann" and "Lee" give
	// "Ann Lee", "Lee" alone gives "Lee" without a leading space, and with both parts empty the
	// full name, then the organization, is used.
	QString name = mGivenName;
	if (!mGivenName.isEmpty() && !mFamilyName.isEmpty()) name += QLatin1Char(' ');
	name += mFamilyName;
	if (name.isEmpty()) name = mFullName;
	if (name.isEmpty()) name = mOrganization;
	model->setName(name);
	std::list<std::shared_ptr<tessaron::Address>> addresses;
	for (const auto &entry : mAddressList)
		addresses.push_back(
		    tessaron::Factory::get()->createAddress(Utils::appStringToCoreString(Utils::friendAddressOf(entry))));
	model->resetAddresses(addresses);
	model->setAddress(ToolModel::interpretUrl(mDefaultFullAddress));
	std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> numbers;
	for (const auto &entry : mPhoneNumberList) {
		const QVariantMap phone = entry.toMap();
		numbers.push_back(ToolModel::makeTessaronNumber(phone.value(QStringLiteral("label")).toString(),
		                                                phone.value(QStringLiteral("address")).toString()));
	}
	model->resetPhoneNumbers(numbers);
	model->setGivenName(mGivenName);
	model->setFamilyName(mFamilyName);
	model->setOrganization(mOrganization);
	model->setFullName(mFullName);
	model->setJob(mJob);
	model->setPictureUri(mPictureUri);
	contact->done();
	// Announced after done(), so that listeners, such as the friendUpdated relay of
	// connectModel(), find the finished contact.
	emit model->updated();
}

// Assigns the fields without signals, which suits the detached copy made by undo(). On the live
// object it would change GUI data from the engine thread; reset() passes the values on to that
// object later.
void FriendCore::writeFromModel(const std::shared_ptr<FriendModel> &model) {
	mustBeInTessaronThread(
	    log().arg(QStringLiteral("void FriendCore::writeFromModel(const std::shared_ptr<FriendModel>&)")));
	mAddressList = addressEntries(model->getAddresses());
	mDefaultAddress = model->getDefaultAddress();
	mDefaultFullAddress = model->getDefaultFullAddress();
	mPhoneNumberList = phoneEntries(model->getPhoneNumbers(), QString(), false);
	mGivenName = model->getGivenName();
	mFamilyName = model->getFamilyName();
	mOrganization = model->getOrganization();
	mJob = model->getJob();
	mPictureUri = model->getPictureUri();
}

// ---- save, undo, removal

void FriendCore::save() {
	mustBeInMainThread(getClassName() + QStringLiteral("::save()"));
	// writeIntoModel() turns mDefaultFullAddress into the contact's address, so it is brought in
	// line with the list before the snapshot is taken: cleared when there are no addresses, set to
	// the first entry when it matches none.
	if (mAddressList.isEmpty()) {
		mDefaultFullAddress.clear();
		emit defaultFullAddressChanged();
	} else if (std::none_of(mAddressList.begin(), mAddressList.end(), [this](const QVariant &entry) {
		           return Utils::friendAddressOf(entry) == mDefaultFullAddress;
	           })) {
		mDefaultFullAddress = Utils::friendAddressOf(mAddressList.first());
		emit defaultFullAddressChanged();
	}
	// Deleted in the GUI thread once the engine step is done with it, or dropped with the step.
	QSharedPointer<FriendCore> copy(new FriendCore(*this), &deferDeletion);
	if (getModel()) {
		// The connection is copied into the step because the member may be replaced by setSelf()
		// before the step has run.
		auto connection = mFriendModelConnection;
		if (!connection) return;
		// Read here in the GUI thread and passed by value, as a finished save changes these flags
		// in this same thread.
		const bool directory = mIsLdap || mIsCardDAV;
		connection->invokeToModel(
		    [this, connection, copy, directory]() { saveExisting(connection, copy.get(), directory); });
	} else {
		auto connection = mCoreModelConnection;
		if (!connection) return;
		connection->invokeToModel([this, connection, copy]() { saveNew(connection, copy.get()); });
	}
}

// Engine thread. In place for a contact of the application list (or of the list for new contacts) that is not
// a directory result; otherwise into the application list: into the contact sharing an address, or a new one.
void FriendCore::saveExisting(const QSharedPointer<ModelConnection> &connection,
                              FriendCore *copy,
                              bool isDirectoryContact) {
	mustBeInTessaronThread(getClassName() + QStringLiteral("::save()"));
	const auto model = getModel();
	const auto contact = model ? model->getFriend() : nullptr;
	const auto newContactsList = SettingsModel::getCardDAVListForNewFriends();
	const auto appList = ToolModel::getAppFriendList();
	const bool staysInPlace = ToolModel::friendIsInFriendList(appList, contact) ||
	                          (newContactsList && contact && contact->getFriendList() == newContactsList);
	if (staysInPlace && !isDirectoryContact) {
		copy->writeIntoModel(model);
		// Read after the write so that the text contains the new values, and in the engine thread
		// because it comes from the model.
		const QString vCard = model->getVCardAsString();
		connection->invokeToCore([this, vCard]() {
			mVCardString = vCard;
			setIsSaved(true);
			emit saved();
		});
		return;
	}
	// The contact itself is excluded: what is sought is another application contact that already
	// has one of these addresses and can take the data.
	auto target = mergeTarget(copy->mAddressList, appList, contact);
	const bool merged = target != nullptr;
	auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
	if (!target && core) target = core->createFriend();
	if (!target || !appList) return;
	auto targetModel = newModel(target);
	copy->writeIntoModel(targetModel);
	// A merge target is already in the application list, so addFriend() is skipped for it. A new
	// contact counts as accepted only with the status OK.
	const bool accepted = merged || appList->addFriend(target) == tessaron::FriendList::Status::OK;
	if (!accepted) {
		// The object keeps what it wrapped: a contact the list refused is not reported as saved.
		qWarning().noquote() << log().arg(QStringLiteral("The contact list refused the contact: not saved"));
		targetModel->setSelf(nullptr);
		connection->invokeToCore([]() { showNotSaved(); });
		return;
	}
	// The relays of the contact left behind end here: what the announcement brings is the new contact's.
	connection->disconnect();
	auto coreModel = CoreModel::getInstance();
	if (merged) {
		emit coreModel->friendUpdated(target);
	} else {
		appList->updateSubscriptions();
		emit coreModel->friendCreated(target);
	}
	// Runs in the GUI thread. setModel() has to precede setSelf(), which connects whatever model
	// it finds. The flags change together with the model, because the object now stands for an
	// application contact and not for the directory result it came from.
	connection->invokeToCore([this, targetModel, identity = target.get()]() {
		setModel(targetModel, identity);
		mIsAppFriend = true;
		mIsLdap = false;
		mIsCardDAV = false;
		setSelf(mSelf.toStrongRef());
		setIsSaved(true);
		emit saved();
	});
}

// Engine thread. Into the application contact sharing an address, or as a new contact of the list for new
// contacts (the application list when there is none).
void FriendCore::saveNew(const QSharedPointer<CoreModelConnection> &connection, FriendCore *copy) {
	mustBeInTessaronThread(getClassName() + QStringLiteral("::save()"));
	auto coreModel = CoreModel::getInstance();
	auto core = coreModel ? coreModel->getCore() : nullptr;
	const auto appList = ToolModel::getAppFriendList();
	if (!core || !appList) return;
	// There is no contact of its own to exclude yet, so any application contact sharing an address
	// is taken and the edits go into it instead of creating a duplicate.
	if (auto target = mergeTarget(copy->mAddressList, appList, nullptr)) {
		auto targetModel = newModel(target);
		copy->writeIntoModel(targetModel);
		const QString vCard = targetModel->getVCardAsString();
		emit coreModel->friendUpdated(target);
		connection->invokeToCore([this, targetModel, vCard, identity = target.get()]() {
			setModel(targetModel, identity);
			mVCardString = vCard;
			setIsSaved(true);
			emit saved();
			// Connected only now: the merge is already announced.
			setSelf(mSelf.toStrongRef());
		});
		return;
	}
	auto target = core->createFriend();
	auto targetModel = newModel(target);
	copy->writeIntoModel(targetModel);
	const QString vCard = targetModel->getVCardAsString();
	// The search above looks in the application list, but a new contact goes to the CardDAV list
	// chosen for new friends when there is one.
	auto destination = SettingsModel::getCardDAVListForNewFriends();
	if (!destination) destination = appList;
	const bool accepted = destination->addFriend(target) == tessaron::FriendList::Status::OK;
	// Subscriptions, synchronisation and the announcement wait for the list's acceptance, so a
	// refused contact is not presented to the rest of the application as created.
	if (accepted) {
		destination->updateSubscriptions();
		if (destination->getType() == tessaron::FriendList::Type::CardDAV) destination->synchronizeFriendsFromServer();
		emit coreModel->friendCreated(target);
	} else {
		qWarning().noquote() << log().arg(QStringLiteral("The contact list refused the new contact: not saved"));
		targetModel->setSelf(nullptr);
	}
	// The hop is made after a refusal too, since the popup belongs in the GUI thread. The object
	// then keeps no model and stays unsaved, so the user can correct it and save again.
	connection->invokeToCore([this, targetModel, vCard, accepted, identity = target.get()]() {
		if (!accepted) {
			showNotSaved();
			return;
		}
		mVCardString = vCard;
		setModel(targetModel, identity);
		setSelf(mSelf.toStrongRef());
		setIsSaved(true);
		emit saved();
	});
}

// Discards edits by reading the model in the engine thread into a separate copy, then applying
// that copy in the GUI thread. Without a model there is nothing to go back to, and the edits stay.
void FriendCore::undo() {
	const auto model = getModel();
	auto connection = mFriendModelConnection;
	if (!model || !connection) return;
	QSharedPointer<FriendCore> reloaded(new FriendCore(*this), &deferDeletion);
	connection->invokeToModel([this, model, reloaded, connection]() {
		reloaded->writeFromModel(model);
		connection->invokeToCore([this, reloaded]() { reset(*reloaded); });
	});
}

// Asks the model to remove the contact and changes nothing here. The object learns the outcome
// through the relay of FriendModel::removed, which emits its own removed signal. An unsaved new
// contact has no model, so the call does nothing.
void FriendCore::remove() {
	const auto model = getModel();
	auto connection = mFriendModelConnection;
	if (!model || !connection) return;
	connection->invokeToModel([model]() { model->remove(); });
}
