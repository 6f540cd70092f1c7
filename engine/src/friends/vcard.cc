/*
 * Backs the public Vcard object with plain card data, an etag and a URL held in one owned Impl.
 * Accessors work straight on that data, and the codec is called only to write it out as text.
 */
#include "friends/vcard-impl.hh"

#include <tessaron/address.hh>

namespace tessaron {

// Only the card data is filled in; etag and url start empty.
std::shared_ptr<Vcard> Vcard::Impl::create(VcardData data) {
	auto impl = std::make_unique<Impl>();
	impl->data = std::move(data);
	return std::make_shared<Vcard>(std::move(impl));
}

// The raw pointer is taken from the member because the parameter is null after the move.
Vcard::Vcard(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

// Defined where Impl is complete, as unique_ptr needs for deleting it.
Vcard::~Vcard() = default;

Vcard::Impl &Vcard::impl() const {
	return *mImpl;
}

// Copies etag and url by hand, since create() takes the data alone: a field added to Impl must be
// copied here too.
std::shared_ptr<Vcard> Vcard::clone() const {
	auto copy = Impl::create(mImpl->data);
	copy->mImpl->etag = mImpl->etag;
	copy->mImpl->url = mImpl->url;
	return copy;
}

std::string Vcard::getFullName() const {
	return mImpl->data.fullName;
}
void Vcard::setFullName(const std::string &name) {
	mImpl->data.fullName = name;
}
std::string Vcard::getGivenName() const {
	return mImpl->data.givenName;
}
void Vcard::setGivenName(const std::string &name) {
	mImpl->data.givenName = name;
}
std::string Vcard::getFamilyName() const {
	return mImpl->data.familyName;
}
void Vcard::setFamilyName(const std::string &name) {
	mImpl->data.familyName = name;
}
std::string Vcard::getOrganization() const {
	return mImpl->data.organization;
}
void Vcard::setOrganization(const std::string &organization) {
	mImpl->data.organization = organization;
}
std::string Vcard::getJobTitle() const {
	return mImpl->data.jobTitle;
}
void Vcard::setJobTitle(const std::string &title) {
	mImpl->data.jobTitle = title;
}
std::string Vcard::getPhoto() const {
	return mImpl->data.photo;
}
void Vcard::setPhoto(const std::string &uri) {
	mImpl->data.photo = uri;
}

// Parsed anew at each call. Texts that do not parse are left out here but stay in the data, so
// asVcard4String() still writes them.
std::list<std::shared_ptr<Address>> Vcard::getSipAddresses() const {
	std::list<std::shared_ptr<Address>> addresses;
	for (const auto &text : mImpl->data.sipAddresses)
		if (auto address = Address::parse(text)) addresses.push_back(address);
	return addresses;
}

std::string Vcard::getUid() const {
	return mImpl->data.uid;
}
std::string Vcard::getEtag() const {
	return mImpl->etag;
}
std::string Vcard::getUrl() const {
	return mImpl->url;
}

std::string Vcard::asVcard4String() const {
	return vcard::write(mImpl->data);
}

} // namespace tessaron
