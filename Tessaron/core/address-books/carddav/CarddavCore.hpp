// One CardDAV address book as QML shows and edits it: six values held here until save() sends them to the
// engine thread, where the paired CarddavModel writes them and synchronises the book; the outcome comes back as
// saved(success, message). The stored credentials are never read back: the user name, password and realm show
// only what was typed. A password or a realm needs a user name, whose absence usernameError names instead of the
// credentials being dropped; the realm may stay empty, the server's challenge then tells it. serverProblem tells
// why the book's last exchange with its server failed (empty when it worked). Built in the engine thread, then
// lives in the GUI thread.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class CarddavModel;
namespace tessaron {
class FriendList;
}

class CarddavCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayName NOTIFY displayNameChanged)
	Q_PROPERTY(QString uri READ getUri WRITE setUri NOTIFY uriChanged)
	Q_PROPERTY(QString username READ getUsername WRITE setUsername NOTIFY usernameChanged)
	Q_PROPERTY(QString password READ getPassword WRITE setPassword NOTIFY passwordChanged)
	Q_PROPERTY(QString realm READ getRealm WRITE setRealm NOTIFY realmChanged)
	Q_PROPERTY(bool storeNewFriendsInIt READ getStoreNewFriendsInIt WRITE setStoreNewFriendsInIt NOTIFY
	               storeNewFriendsInItChanged)
	Q_PROPERTY(QString usernameError READ getUsernameError NOTIFY credentialsErrorChanged)
	Q_PROPERTY(QString serverProblem READ getServerProblem NOTIFY serverProblemChanged)

public:
	// Engine thread: a core on the list (a new address book when null), handed to the GUI thread.
	static QSharedPointer<CarddavCore> create(const std::shared_ptr<tessaron::FriendList> &carddavFriendList);
	explicit CarddavCore(const std::shared_ptr<tessaron::FriendList> &carddavFriendList);
	~CarddavCore() override;
	void setSelf(QSharedPointer<CarddavCore> me);

	QString getDisplayName() const;
	void setDisplayName(const QString &displayName);
	QString getUri() const;
	void setUri(const QString &uri);
	QString getUsername() const;
	void setUsername(const QString &username);
	QString getPassword() const;
	void setPassword(const QString &password);
	QString getRealm() const;
	void setRealm(const QString &realm);
	bool getStoreNewFriendsInIt() const;
	void setStoreNewFriendsInIt(bool store);
	QString getUsernameError() const;
	QString getServerProblem() const;

	// Unregisters the address book.
	Q_INVOKABLE void remove();
	// Puts "https://" before a URL without http(s) scheme, then, when the credentials are complete, sends the
	// values; `saved` follows once the synchronisation has ended (cardDAVAddressBookSynchronized on the settings
	// first when it worked). A password or a realm without user name sets usernameError and sends nothing.
	Q_INVOKABLE void save();
	// A name and a URL are given.
	Q_INVOKABLE bool isValid() const;

	DECLARE_ABSTRACT_OBJECT(CarddavCore)

signals:
	void displayNameChanged();
	void uriChanged();
	void usernameChanged();
	void passwordChanged();
	void realmChanged();
	void storeNewFriendsInItChanged();
	void saved(bool success, QString message);
	void credentialsErrorChanged();
	void serverProblemChanged();

private:
	// Names the missing user name; true when none is missing.
	bool checkCredentials();
	void setUsernameError(const QString &error);

	QString mDisplayName;
	QString mUri;
	QString mUsername;
	QString mPassword;
	QString mRealm;
	bool mStoreNewFriendsInIt = false;
	QString mUsernameError;
	QString mServerProblem;
	std::shared_ptr<CarddavModel> mCarddavModel;
	QSharedPointer<SafeConnection<CarddavCore, CarddavModel>> mCarddavModelConnection;
};
