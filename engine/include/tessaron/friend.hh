// Contacts: a Friend (one vCard plus what the engine stores beside it), its phone numbers with labels, the
// devices seen in its presence, and the vCard itself. Used by the application's contact models and search.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Address;
class Core;
class Friend;
class FriendList;
class PresenceModel;

class FriendListener : public Listener {
public:
	virtual void onPresenceReceived(const std::shared_ptr<Friend> &contact) {}
};

class FriendPhoneNumber : public Object {
public:
	FriendPhoneNumber(const std::string &phoneNumber, const std::string &label);
	std::string getPhoneNumber() const;
	void setPhoneNumber(const std::string &number);
	// The vCard TEL TYPE, "" when none.
	std::string getLabel() const;
	void setLabel(const std::string &label);

private:
	std::string mPhoneNumber;
	std::string mLabel;
};

class FriendDevice : public Object {
public:
	FriendDevice(const std::shared_ptr<const Address> &address,
	             const std::string &displayName,
	             SecurityLevel securityLevel = SecurityLevel::None);
	std::shared_ptr<const Address> getAddress() const;
	std::string getDisplayName() const;
	// EndToEndEncrypted for a ZRTP peer met in a call, EndToEndEncryptedAndVerified once its code was confirmed;
	// None for a device known by its presence alone.
	SecurityLevel getSecurityLevel() const;

private:
	std::shared_ptr<const Address> mAddress;
	std::string mDisplayName;
	SecurityLevel mSecurityLevel;
};

// A vCard 4.0 (RFC 6350); vCard 3.0 text is read too.
class Vcard : public Object {
public:
	~Vcard() override;
	std::shared_ptr<Vcard> clone() const;
	std::string getFullName() const;
	void setFullName(const std::string &name);
	// N component 2.
	std::string getGivenName() const;
	void setGivenName(const std::string &name);
	// N component 1.
	std::string getFamilyName() const;
	void setFamilyName(const std::string &name);
	std::string getOrganization() const;
	void setOrganization(const std::string &organization);
	std::string getJobTitle() const;
	void setJobTitle(const std::string &title);
	std::string getPhoto() const;
	void setPhoto(const std::string &uri);
	// IMPP (and X-SIP) addresses, in card order.
	std::list<std::shared_ptr<Address>> getSipAddresses() const;
	std::string getUid() const;
	// CardDAV entity tag and resource URL of the card.
	std::string getEtag() const;
	std::string getUrl() const;
	std::string asVcard4String() const;

	struct Impl;
	explicit Vcard(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class Friend : public Object, public Listenable<FriendListener> {
public:
	enum class Capability { None = 0, GroupChat = 1, VeskX3Dh = 2, EphemeralMessages = 4 };

	~Friend() override;
	// Null when the friend is in no list of a core.
	std::shared_ptr<Core> getCore() const;
	// The vCard FN; without a name, the display name of the first address, else "".
	std::string getName() const;
	int setName(const std::string &name);
	// Null when the friend has none.
	std::shared_ptr<Vcard> getVcard() const;
	// Gives the friend a vCard (FN = name) when it has none and the name is not empty.
	bool createVcard(const std::string &name);
	// The first SIP address, may be null.
	std::shared_ptr<const Address> getAddress() const;
	// Replaces the first address (adds it when there is none); -1 for a null or invalid address.
	int setAddress(const std::shared_ptr<const Address> &address);
	std::list<std::shared_ptr<Address>> getAddresses() const;
	// Ignored when an equal address (weakEqual) is already there.
	void addAddress(const std::shared_ptr<const Address> &address);
	void removeAddress(const std::shared_ptr<const Address> &address);
	std::list<std::string> getPhoneNumbers() const;
	std::list<std::shared_ptr<FriendPhoneNumber>> getPhoneNumbersWithLabel() const;
	void addPhoneNumber(const std::string &phoneNumber);
	void addPhoneNumberWithLabel(const std::shared_ptr<FriendPhoneNumber> &phoneNumber);
	void removePhoneNumber(const std::string &phoneNumber);
	void removePhoneNumberWithLabel(const std::shared_ptr<const FriendPhoneNumber> &phoneNumber);
	// One device per contact of the friend's presence services, and one per ZRTP peer (ZID) its addresses were met
	// with in calls, with the verdict of the ZRTP cache. A presence contact at an address with ZRTP peers is one of
	// them, not one more.
	std::list<std::shared_ptr<FriendDevice>> getDevices() const;
	bool getStarred() const;
	void setStarred(bool starred);
	// From the ZRTP peers met at the friend's addresses (or at that address): None when there are none,
	// EndToEndEncryptedAndVerified when every one was verified, EndToEndEncrypted otherwise.
	SecurityLevel getSecurityLevel() const;
	SecurityLevel getSecurityLevelForAddress(const std::shared_ptr<const Address> &address) const;
	// The vCard PHOTO URI.
	std::string getPhoto() const;
	void setPhoto(const std::string &uri);
	std::string getOrganization() const;
	void setOrganization(const std::string &organization);
	std::string getJobTitle() const;
	void setJobTitle(const std::string &title);
	std::string getRefKey() const;
	void setRefKey(const std::string &key);
	// The latest presence received for any of its addresses or phone numbers; null before any.
	std::shared_ptr<const PresenceModel> getPresenceModel() const;
	std::shared_ptr<const PresenceModel> getPresenceModelForUriOrTel(const std::string &uriOrTel) const;
	bool subscribesEnabled() const;
	void enableSubscribes(bool enable);
	// False for every capability: no group chat, end-to-end encryption or ephemeral advertisement is known.
	bool hasCapability(Capability capability) const;
	std::shared_ptr<FriendList> getFriendList() const;
	// Between edit() and done() changes are kept in memory and stored once, at done().
	void edit();
	void done();
	// Removes the friend from its list; no effect when it is in none.
	void remove();
	// The friend's vCard 4.0 text.
	std::string dumpVcard() const;

	struct Impl;
	explicit Friend(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
