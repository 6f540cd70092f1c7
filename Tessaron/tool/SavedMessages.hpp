// The conversation with oneself ("saved messages"): its peer has the reserved user name "selfchat" on any
// domain. Recognised here in every form an address reaches the application (text, engine address, contact,
// chat room) and named once for the display-name rules, call creation, conversations and contacts.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

namespace tessaron {
class Address;
class ChatRoom;
class Friend;
} // namespace tessaron

class SavedMessages {
	Q_DECLARE_TR_FUNCTIONS(SavedMessages)
public:
	static constexpr const char *mUsername = "selfchat";

	SavedMessages() = delete;

	// The first user part of the text that precedes an "@" is the reserved one (any case).
	static bool isSavedMessages(const QString &address);
	static bool isSavedMessages(const std::shared_ptr<const tessaron::Address> &address);
	// One of the contact's addresses is the saved-messages address.
	static bool isSavedMessages(const std::shared_ptr<const tessaron::Friend> &contact);
	// A one-to-one room whose peer or one of whose participants is the saved-messages address; never a group.
	static bool isSavedMessages(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	// Translated at each call, in the language loaded then.
	static QString getDisplayName();
};
