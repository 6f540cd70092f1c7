// The engine-thread side of one contact: wraps the engine contact, listens to its presence, offers its names,
// organisation, job, addresses, phone numbers, devices, star, picture, presence and vCard, keeps its default
// address valid, derives its full name, removes it from the engine and replaces its picture file. It also turns
// the application's contact events (CoreModel::friendUpdated, friendRemoved) concerning its contact into signals
// of its own. Owned by the contact object and by the call-log entry; engine thread only.
#pragma once

#include <QObject>
#include <QString>
#include <list>
#include <memory>

#include <tessaron/friend.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

namespace tessaron {
class Address;
class FriendDevice;
class FriendPhoneNumber;
} // namespace tessaron

class FriendModel : public ::Listener<tessaron::Friend, tessaron::FriendListener>,
                    public tessaron::FriendListener,
                    public AbstractObject {
	Q_OBJECT
public:
	// `name` becomes the contact's name when the contact has none. The presence callback arrives only once the
	// creator has handed the model its own shared pointer (setSelf).
	FriendModel(const std::shared_ptr<tessaron::Friend> &contact,
	            const QString &name = QString(),
	            QObject *parent = nullptr);
	~FriendModel() override;

	// ---- reads; a model whose contact is gone (removed) answers as for no contact
	std::shared_ptr<tessaron::Friend> getFriend() const;
	std::list<std::shared_ptr<tessaron::Address>> getAddresses() const;
	std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> getPhoneNumbers() const;
	std::list<std::shared_ptr<tessaron::FriendDevice>> getDevices() const;
	bool getStarred() const;
	tessaron::SecurityLevel getSecurityLevel() const;
	tessaron::SecurityLevel getSecurityLevelForAddress(const std::shared_ptr<const tessaron::Address> &address) const;
	// URI-only and full forms of the default address; empty without one.
	QString getDefaultAddress() const;
	QString getDefaultFullAddress() const;
	QString getName() const;
	QString getGivenName() const;
	QString getFamilyName() const;
	QString getOrganization() const;
	QString getJob() const;
	QString getPictureUri() const;
	QString getVCardAsString() const;
	// The cached full name, or the given and family names joined by one space.
	QString getFullName() const;
	static TessaronEnums::Presence getPresence(const std::shared_ptr<tessaron::Friend> &contact);
	// The note in the language of the default locale; empty without one.
	static QString getPresenceNote(const std::shared_ptr<tessaron::Friend> &contact);
	// The very contact, or one with an address weakly equal to this contact's default address.
	bool isThisFriend(const std::shared_ptr<tessaron::Friend> &contact) const;

	// ---- writes (nothing without a contact); the contact object brackets them with edit() and done()
	void setName(const QString &name);
	void setGivenName(const QString &name);
	void setFamilyName(const QString &name);
	void setOrganization(const QString &orga);
	void setJob(const QString &job);
	// The cache only; emits fullNameChanged when it changes.
	void setFullName(const QString &name);
	void setStarred(bool starred);
	// Deletes the previous picture file when it lies in the avatars folder.
	void setPictureUri(const QString &uri);
	void setAddress(const std::shared_ptr<const tessaron::Address> &address);
	void appendAddress(const std::shared_ptr<const tessaron::Address> &address);
	void removeAddress(const std::shared_ptr<const tessaron::Address> &address);
	void appendAddresses(const std::list<std::shared_ptr<tessaron::Address>> &addresses);
	void resetAddresses(const std::list<std::shared_ptr<tessaron::Address>> &addresses);
	void clearAddresses();
	void appendPhoneNumber(const std::shared_ptr<tessaron::FriendPhoneNumber> &number);
	void appendPhoneNumbers(const std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> &numbers);
	void removePhoneNumber(const QString &number);
	void resetPhoneNumbers(const std::list<std::shared_ptr<tessaron::FriendPhoneNumber>> &numbers);
	void clearPhoneNumbers();
	// Removes the contact from the engine (and from the address book of new contacts, synchronised) and
	// announces it (CoreModel::friendRemoved).
	void remove();

	// ---- engine callback
	void onPresenceReceived(const std::shared_ptr<tessaron::Friend> &contact) override;

	DECLARE_ABSTRACT_OBJECT(FriendModel)

public slots:
	void onUpdated(const std::shared_ptr<tessaron::Friend> &contact);
	void onRemoved(const std::shared_ptr<tessaron::Friend> &contact);

signals:
	void pictureUriChanged(QString uri);
	void starredChanged(bool starred);
	void addressesChanged();
	void defaultAddressChanged();
	void phoneNumbersChanged();
	void fullNameChanged(QString name);
	void givenNameChanged(QString name);
	void familyNameChanged(QString name);
	void organizationChanged(QString orga);
	void jobChanged(QString job);
	void presenceReceived(TessaronEnums::Presence presence, QString presenceNote);
	void updated();
	void removed();

private:
	// The contact's vCard, created (named `name`) when it has none; null when the engine makes none.
	std::shared_ptr<tessaron::Vcard> vcard(const QString &name) const;
	std::shared_ptr<tessaron::Vcard> vcard() const;
	void repairDefaultAddress();
	void refreshFullName();

	QString mFullName;
};
