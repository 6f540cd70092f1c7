// One contact as every view, picker, call, history and chat object of the interface sees it: plain copies of the
// engine contact's values (names, organisation, job, picture, star, SIP addresses, phone numbers, devices with
// their trust levels, presence, vCard) and where the contact comes from (the application's list, an LDAP
// directory, a CardDAV address book, the saved-messages contact). QML edits the copies; save() writes them into
// the engine, undo() reads them back, remove() deletes the engine contact. Built in the engine thread by create()
// and used in the GUI thread afterwards; an edit copy (the copy constructor) carries the values between the
// threads. QML reaches it through FriendGui or a search list row.
#pragma once

#include <QColor>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

namespace tessaron {
class Friend;
}
class CoreModel;
class FriendModel;

class FriendCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QVariantList allAddresses READ getAllAddresses NOTIFY allAddressesChanged)
	Q_PROPERTY(QVariantList phoneNumbers READ getPhoneNumbers NOTIFY phoneNumberChanged)
	Q_PROPERTY(QVariantList addresses READ getAddresses NOTIFY addressChanged)
	Q_PROPERTY(QVariantList devices READ getDevices NOTIFY devicesChanged)
	Q_PROPERTY(int verifiedDeviceCount MEMBER mVerifiedDeviceCount NOTIFY verifiedDevicesChanged)
	Q_PROPERTY(QString givenName READ getGivenName WRITE setGivenName NOTIFY givenNameChanged)
	Q_PROPERTY(QString familyName READ getFamilyName WRITE setFamilyName NOTIFY familyNameChanged)
	Q_PROPERTY(QString fullName READ getFullName NOTIFY fullNameChanged)
	Q_PROPERTY(QString organization READ getOrganization WRITE setOrganization NOTIFY organizationChanged)
	Q_PROPERTY(QString job READ getJob WRITE setJob NOTIFY jobChanged)
	Q_PROPERTY(QString defaultAddress READ getDefaultAddress WRITE setDefaultAddress NOTIFY defaultAddressChanged)
	Q_PROPERTY(QString defaultFullAddress READ getDefaultFullAddress WRITE setDefaultFullAddress NOTIFY
	               defaultFullAddressChanged)
	Q_PROPERTY(TessaronEnums::Presence presence MEMBER mPresence NOTIFY presenceChanged)
	Q_PROPERTY(QUrl presenceIcon READ getPresenceIcon NOTIFY presenceChanged)
	Q_PROPERTY(QColor presenceColor READ getPresenceColor NOTIFY presenceChanged)
	Q_PROPERTY(QString presenceStatus READ getPresenceStatus NOTIFY presenceChanged)
	Q_PROPERTY(QString presenceNote MEMBER mPresenceNote NOTIFY presenceChanged)
	Q_PROPERTY(bool isSaved READ getIsSaved NOTIFY isSavedChanged)
	Q_PROPERTY(bool isStored READ getIsStored NOTIFY isStoredChanged)
	Q_PROPERTY(QString pictureUri READ getPictureUri WRITE setPictureUri NOTIFY pictureUriChanged)
	Q_PROPERTY(bool starred READ getStarred WRITE lSetStarred NOTIFY starredChanged)
	Q_PROPERTY(bool readOnly READ getReadOnly CONSTANT)
	Q_PROPERTY(bool isLdap READ isLdap CONSTANT)
	Q_PROPERTY(bool isAppFriend READ isAppFriend CONSTANT)
	Q_PROPERTY(bool isCardDAV READ isCardDAV CONSTANT)
	Q_PROPERTY(bool isSavedMessages READ isSavedMessages CONSTANT)

public:
	// Engine thread: the object of an engine contact (a new empty contact for none), connected and handed to the
	// GUI thread. `isStored` and `sourceFlags` (bits of TessaronEnums::MagicSearchSource) tell where a search
	// result comes from; other callers pass true and 0.
	static QSharedPointer<FriendCore>
	create(const std::shared_ptr<tessaron::Friend> &contact, bool isStored = true, int sourceFlags = 0);
	FriendCore(const std::shared_ptr<tessaron::Friend> &contact, bool isStored, int sourceFlags);
	// The edit copy: the editable values only, no model and no connection.
	FriendCore(const FriendCore &friendCore);
	~FriendCore() override;

	// Gives the object its own pointer and its connections to the engine side: to its model (the engine's
	// changes of the contact, the star request) and to the application core (address interpretation, device
	// refreshes at the end of calls, the announcement of a save). Runs again when a save gives a new model.
	void setSelf(QSharedPointer<FriendCore> me);

	// Any thread.
	std::shared_ptr<FriendModel> getModel() const;
	// GUI thread: both objects show the same engine contact.
	bool wrapsSameContact(const FriendCore &other) const;

	QString getGivenName() const;
	void setGivenName(const QString &name);
	QString getFamilyName() const;
	void setFamilyName(const QString &name);
	// The saved-messages name for that contact.
	QString getFullName() const;
	void setFullName(const QString &name);
	// The full name the engine derives from the names: not an edit, the saved state stays.
	void onFullNameChanged(const QString &name);
	QString getOrganization() const;
	void setOrganization(const QString &orga);
	QString getJob() const;
	void setJob(const QString &job);
	bool getStarred() const;
	void onStarredChanged(bool starred);
	Q_INVOKABLE QString getVCard() const;

	QVariantList getPhoneNumbers() const;
	Q_INVOKABLE QVariant getPhoneNumberAt(int index) const;
	Q_INVOKABLE void appendPhoneNumber(const QString &label, const QString &number);
	Q_INVOKABLE void removePhoneNumber(int index);
	Q_INVOKABLE void setPhoneNumberAt(int index, const QString &label, const QString &phoneNumber);
	void resetPhoneNumbers(const QVariantList &newList);

	QVariantList getAddresses() const;
	Q_INVOKABLE QVariant getAddressAt(int index) const;
	// A text the engine cannot read is refused with a toast.
	Q_INVOKABLE void appendAddress(const QString &addr);
	Q_INVOKABLE void removeAddress(int index);
	Q_INVOKABLE void setAddressAt(int index, QString label, QString address);
	void resetAddresses(const QVariantList &newList);

	// The phone numbers that are not the user part of a SIP address, then the SIP addresses.
	QVariantList getAllAddresses() const;

	QVariantList getDevices() const;
	void setDevices(const QVariantList &devices);
	Q_INVOKABLE TessaronEnums::SecurityLevel getSecurityLevelForAddress(const QString &address) const;
	// Counts the verified devices; always announces the count.
	void updateVerifiedDevicesCount();

	QString getDefaultAddress() const;
	void setDefaultAddress(const QString &address);
	QString getDefaultFullAddress() const;
	void setDefaultFullAddress(const QString &address);

	QString getPictureUri() const;
	void setPictureUri(const QString &uri);
	void onPictureUriChanged(const QString &uri);

	void setPresence(TessaronEnums::Presence presence, const QString &presenceNote);
	QUrl getPresenceIcon() const;
	QColor getPresenceColor() const;
	QString getPresenceStatus() const;

	bool getIsSaved() const;
	void setIsSaved(bool isSaved);
	bool getIsStored() const;
	void setIsStored(bool isStored);
	bool getReadOnly() const;
	bool isLdap() const;
	bool isAppFriend() const;
	bool isCardDAV() const;
	bool isSavedMessages() const;

	// ---- edit copy and engine synchronisation
	// GUI thread: takes the values of `contact`, announcing each change; ends saved when there is a model.
	void reset(const FriendCore &contact);
	// Engine thread: writes this object's values into the model's contact in one edit.
	void writeIntoModel(std::shared_ptr<FriendModel> model) const;
	// Engine thread: this object's values become those of the model's contact (no signal).
	void writeFromModel(const std::shared_ptr<FriendModel> &model);

	// ---- save, undo, removal (GUI thread; their outcome comes back later)
	Q_INVOKABLE void save();
	Q_INVOKABLE void undo();
	Q_INVOKABLE void remove();

	DECLARE_ABSTRACT_OBJECT(FriendCore)

signals:
	void friendUpdated();
	void givenNameChanged(QString name);
	void familyNameChanged(QString name);
	void fullNameChanged(QString name);
	void starredChanged();
	void phoneNumberChanged();
	void addressChanged();
	void organizationChanged();
	void jobChanged();
	void pictureUriChanged();
	void saved();
	void isSavedChanged(bool isSaved);
	void isStoredChanged();
	void removed(FriendCore *contact);
	void defaultAddressChanged();
	void defaultFullAddressChanged();
	void allAddressesChanged();
	void devicesChanged();
	void verifiedDevicesChanged();
	void lSetStarred(bool starred);
	void presenceChanged();

private:
	using ModelConnection = SafeConnection<FriendCore, FriendModel>;
	using CoreModelConnection = SafeConnection<FriendCore, CoreModel>;

	// The previous model stops listening and goes; `contact` is the new model's contact.
	void setModel(std::shared_ptr<FriendModel> model, const tessaron::Friend *contact);
	// The model's relays, on a new model connection.
	void connectModel(QSharedPointer<FriendCore> me);
	// The application core's relays, once per connection to it.
	void connectCoreModel();
	// Engine thread: the two kinds of save.
	void saveExisting(const QSharedPointer<ModelConnection> &connection, FriendCore *copy, bool isDirectoryContact);
	void saveNew(const QSharedPointer<CoreModelConnection> &connection, FriendCore *copy);

	TessaronEnums::Presence mPresence = TessaronEnums::Presence::Undefined;
	QString mPresenceNote = QStringLiteral("");
	QString mGivenName;
	QString mFamilyName;
	QString mFullName;
	QString mOrganization;
	QString mJob;
	bool mStarred = false;
	QVariantList mPhoneNumberList;
	QVariantList mAddressList;
	QVariantList mDeviceList;
	int mVerifiedDeviceCount = 0;
	QString mDefaultAddress;
	QString mDefaultFullAddress;
	QString mPictureUri;
	bool mIsSaved = false;
	bool mIsStored = false;
	QString mVCardString;
	bool mIsLdap = false;
	bool mIsCardDAV = false;
	bool mIsAppFriend = false;
	QWeakPointer<FriendCore> mSelf;
	bool mIsSavedMessages = false;
	// Replaced in the GUI thread by a save while the engine thread may read it: under the lock.
	mutable QMutex mModelLock;
	std::shared_ptr<FriendModel> mFriendModel;
	// The engine contact of the model, for comparisons in the GUI thread only (never dereferenced).
	const tessaron::Friend *mContactIdentity = nullptr;
	QSharedPointer<ModelConnection> mFriendModelConnection;
	QSharedPointer<CoreModelConnection> mCoreModelConnection;
	bool mCoreModelRelays = false;
};
