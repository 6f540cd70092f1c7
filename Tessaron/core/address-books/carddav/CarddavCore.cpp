/*
 * Holds the editable fields of one CardDAV address book for the GUI and passes saving and removal
 * to its engine-side model. The object is built and wired in the engine thread, then lives in the
 * GUI thread. save completes the URI, checks the credentials and sends copies of the fields to the
 * engine thread; the model's answer returns through the handler installed by setSelf, which
 * updates the server problem and then emits saved. Setters change the local fields alone, so
 * nothing reaches the engine before save.
 */
#include "CarddavCore.hpp"

#include <QJSEngine>

#include <tessaron/friend-list.hh>

#include "core/App.hpp"
#include "core/setting/SettingsCore.hpp"
#include "model/address-books/CarddavModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<CarddavCore> CarddavCore::create(const std::shared_ptr<tessaron::FriendList> &carddavFriendList) {
	QSharedPointer<CarddavCore> core(new CarddavCore(carddavFriendList), &deferDeletion);
	core->setSelf(core);
	// Last step in the engine thread: the object is wired before the GUI thread takes it over, and
	// after the move this thread may no longer move it.
	core->moveToThread(App::getInstance()->thread());
	return core;
}

CarddavCore::CarddavCore(const std::shared_ptr<tessaron::FriendList> &carddavFriendList) : QObject(nullptr) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	mCarddavModel = CarddavModel::create(carddavFriendList, nullptr);
	// A null friend list leaves the name, URI and server problem empty, while the model is made
	// all the same. Username, password and realm start empty in either case, as they are not read
	// back.
	if (carddavFriendList) {
		mDisplayName = Utils::coreStringToAppString(carddavFriendList->getDisplayName());
		mUri = Utils::coreStringToAppString(carddavFriendList->getUri());
		mServerProblem = Utils::coreStringToAppString(carddavFriendList->getServerProblem());
	}
	mStoreNewFriendsInIt = mCarddavModel->storeNewFriendsInIt();
}

CarddavCore::~CarddavCore() {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// The connection goes before the model it was made on.
	mCarddavModelConnection = nullptr;
	mCarddavModel = nullptr;
}

void CarddavCore::setSelf(QSharedPointer<CarddavCore> me) {
	mCarddavModelConnection = SafeConnection<CarddavCore, CarddavModel>::create(me, mCarddavModel);
	// The answer arrives in the engine thread and is carried to the GUI thread, which owns the
	// fields.
	mCarddavModelConnection->makeConnectToModel(&CarddavModel::saved, [this](bool success, QString message) {
		mCarddavModelConnection->invokeToCore([this, success, message]() {
			if (success)
				if (auto settings = App::getInstance()->getSettings()) emit settings->cardDAVAddressBookSynchronized();
			// Success wipes an earlier problem. The field is updated before saved goes out, so
			// that a listener to saved reads the present state.
			const QString problem = success ? QString() : message;
			if (problem != mServerProblem) {
				mServerProblem = problem;
				emit serverProblemChanged();
			}
			emit saved(success, message);
		});
	});
}

QString CarddavCore::getDisplayName() const {
	return mDisplayName;
}

void CarddavCore::setDisplayName(const QString &displayName) {
	if (mDisplayName == displayName) return;
	mDisplayName = displayName;
	emit displayNameChanged();
}

QString CarddavCore::getUri() const {
	return mUri;
}

void CarddavCore::setUri(const QString &uri) {
	if (mUri == uri) return;
	mUri = uri;
	emit uriChanged();
}

QString CarddavCore::getUsername() const {
	return mUsername;
}

void CarddavCore::setUsername(const QString &username) {
	if (mUsername == username) return;
	mUsername = username;
	emit usernameChanged();
	// Checked again only while an error is showing: typing never raises the first error, which
	// comes from save, but a correction clears it at once. The password and realm setters do the
	// same.
	if (!mUsernameError.isEmpty()) checkCredentials();
}

QString CarddavCore::getPassword() const {
	return mPassword;
}

void CarddavCore::setPassword(const QString &password) {
	if (mPassword == password) return;
	mPassword = password;
	emit passwordChanged();
	if (!mUsernameError.isEmpty()) checkCredentials();
}

QString CarddavCore::getRealm() const {
	return mRealm;
}

void CarddavCore::setRealm(const QString &realm) {
	if (mRealm == realm) return;
	mRealm = realm;
	emit realmChanged();
	if (!mUsernameError.isEmpty()) checkCredentials();
}

bool CarddavCore::getStoreNewFriendsInIt() const {
	return mStoreNewFriendsInIt;
}

void CarddavCore::setStoreNewFriendsInIt(bool store) {
	if (mStoreNewFriendsInIt == store) return;
	mStoreNewFriendsInIt = store;
	emit storeNewFriendsInItChanged();
}

QString CarddavCore::getUsernameError() const {
	return mUsernameError;
}

QString CarddavCore::getServerProblem() const {
	return mServerProblem;
}

void CarddavCore::setUsernameError(const QString &error) {
	if (mUsernameError == error) return;
	mUsernameError = error;
	emit credentialsErrorChanged();
}

// A password or realm calls for a username. A realm alone gives the error; all three empty pass,
// and so does a username alone. The verdict is also stored as the error text shown to the user.
bool CarddavCore::checkCredentials() {
	const bool needed = !mPassword.isEmpty() || !mRealm.isEmpty();
	setUsernameError(needed && mUsername.isEmpty() ? tr("carddav_username_required_error") : QString());
	return mUsernameError.isEmpty();
}

void CarddavCore::remove() {
	mCarddavModelConnection->invokeToModel([this]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		mCarddavModel->remove();
	});
}

void CarddavCore::save() {
	if (!mUri.startsWith(QLatin1String("http://")) && !mUri.startsWith(QLatin1String("https://")))
		setUri(QStringLiteral("https://") + mUri);
	if (!checkCredentials()) return;
	// Copies are taken in the GUI thread, so that edits made while the engine thread works do not
	// reach this save.
	const std::string displayName = Utils::appStringToCoreString(mDisplayName);
	const std::string uri = Utils::appStringToCoreString(mUri);
	const std::string username = Utils::appStringToCoreString(mUsername);
	const std::string password = Utils::appStringToCoreString(mPassword);
	const std::string realm = Utils::appStringToCoreString(mRealm);
	const bool store = mStoreNewFriendsInIt;
	mCarddavModelConnection->invokeToModel([this, displayName, uri, username, password, realm, store]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		mCarddavModel->save(displayName, uri, username, password, realm, store);
	});
}

// Looks at the name and URI alone; credentials are left to save, which in turn does not call this.
bool CarddavCore::isValid() const {
	return !mDisplayName.isEmpty() && !mUri.isEmpty();
}
