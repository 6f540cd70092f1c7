/*
 * Decides whether an address, contact or chat room belongs to the conversation with oneself. Each
 * overload reduces its argument to user names for isReservedUsername(); the contact and room
 * overloads go through the address one, where a null pointer gives false.
 */
#include "SavedMessages.hpp"

#include <QRegularExpression>

#include <tessaron/address.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference.hh>
#include <tessaron/friend.hh>

#include "tool/Utils.hpp"

namespace {
bool isReservedUsername(const QString &username) {
	return username.compare(QString::fromUtf8(SavedMessages::mUsername), Qt::CaseInsensitive) == 0;
}
} // namespace

bool SavedMessages::isSavedMessages(const QString &address) {
	// Not anchored, so "<sip:SelfChat@host>" yields "SelfChat" and matches, while a bare
	// "selfchat" without "@" does not.
	static const QRegularExpression userPart(QStringLiteral("(?:sips?:)?([^@:;<>\\s]+)@"));
	const QRegularExpressionMatch match = userPart.match(address);
	return match.hasMatch() && isReservedUsername(match.captured(1));
}

bool SavedMessages::isSavedMessages(const std::shared_ptr<const tessaron::Address> &address) {
	return address && isReservedUsername(Utils::coreStringToAppString(address->getUsername()));
}

bool SavedMessages::isSavedMessages(const std::shared_ptr<const tessaron::Friend> &contact) {
	if (!contact) return false;
	for (const auto &address : contact->getAddresses())
		if (isSavedMessages(std::shared_ptr<const tessaron::Address>(address))) return true;
	return false;
}

bool SavedMessages::isSavedMessages(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	// Groups are ruled out first, since one with the reserved address among its participants would
	// otherwise pass the loop below.
	if (!chatRoom || chatRoom->hasCapability(static_cast<int>(tessaron::ChatRoom::Capabilities::Conference)))
		return false;
	if (isSavedMessages(chatRoom->getPeerAddress())) return true;
	// Reached when the peer address is not the reserved one; a single matching participant is
	// enough.
	for (const auto &participant : chatRoom->getParticipants())
		if (participant && isSavedMessages(participant->getAddress())) return true;
	return false;
}

QString SavedMessages::getDisplayName() {
	return tr("saved_messages_contact_name");
}
