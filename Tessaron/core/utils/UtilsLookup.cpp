// AppUtils: engine look-ups handed to QML as asynchronous values (conversations among them), and the contact and
// conversation pages of the main window.
#include "core/utils/AppUtils.hpp"

#include <list>

#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include "core/App.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountGui.hpp"
#include "core/call-history/CallHistoryCore.hpp"
#include "core/call-history/CallHistoryGui.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/friend/FriendGui.hpp"
#include "core/variant/VariantObject.hpp"
#include "model/call-history/CallHistoryModel.hpp"
#include "model/call/CallModel.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/friend/ContactPhotos.hpp"
#include "model/tool/ToolModel.hpp"

namespace {
// Null unless the core is in the state On, so the look-ups relying on it answer with an empty
// result while the engine starts or stops.
std::shared_ptr<tessaron::Core> runningCore() {
	auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
	return core && core->getGlobalState() == tessaron::GlobalState::On ? core : nullptr;
}

// Starts the computation, run in the engine thread, and hands the object to QML.
template <typename Computation> VariantObject *requested(VariantObject *value, Computation &&computation) {
	// The computation is connected before the request is emitted: the other way round, the signal
	// would have no receiver and the value would keep its default.
	value->makeRequest(std::forward<Computation>(computation));
	value->requestValue();
	return value;
}

// The value is asked again whenever a contact with this address is created, changed or removed.
void followContactsOf(VariantObject *value, const QString &address) {
	auto coreModel = CoreModel::getInstance();
	// Without a core model there is nothing to follow: the value keeps the answer of its first
	// request.
	if (!coreModel) return;
	// Runs for each contact signal, in the thread that emits it. The address is kept as text and
	// interpreted only when the contact has an address to compare; a contact without one never
	// matches.
	const auto concernsAddress = [address](const std::shared_ptr<tessaron::Friend> &contact) {
		const auto contactAddress = contact ? contact->getAddress() : nullptr;
		const auto interpreted = contactAddress ? ToolModel::interpretUrl(address) : nullptr;
		return interpreted && interpreted->weakEqual(contactAddress);
	};
	value->makeUpdateCond(coreModel.get(), &CoreModel::friendCreated, concernsAddress);
	value->makeUpdateCond(coreModel.get(), &CoreModel::friendUpdated, concernsAddress);
	value->makeUpdateCond(coreModel.get(), &CoreModel::friendRemoved, concernsAddress);
}

// The engine's contact of the address, when the core runs.
std::shared_ptr<tessaron::Friend> engineContact(const QString &address,
                                                std::shared_ptr<const tessaron::Address> *interpreted) {
	// The friend list is only tested for presence, the search itself goes through the core. The
	// interpreted address is filled in for the caller, who may rely on it whenever a contact is
	// returned.
	auto core = runningCore();
	if (!core || !ToolModel::getAppFriendList()) return nullptr;
	*interpreted = ToolModel::interpretUrl(address);
	return *interpreted ? core->findFriend(*interpreted) : nullptr;
}
} // namespace

VariantObject *AppUtils::getDisplayName(const QString &address) {
	QStringList parts = address.split(QLatin1Char(':'));
	if (parts.first() == QLatin1String("sip")) parts.removeFirst();
	// Only the bare text sip gets here with nothing left; an empty address still has one empty
	// part and gives an empty default.
	if (parts.isEmpty()) return nullptr;
	const QString userPart = parts.first().split(QLatin1Char('@')).first();
	return requested(new VariantObject(QStringLiteral("getDisplayName"), userPart),
	                 [address]() { return ToolModel::getDisplayName(address); });
}

VariantObject *AppUtils::interpretUrl(const QString &uri) {
	auto value = new VariantObject(QStringLiteral("interpretUrl"), uri);
	if (uri.contains(QLatin1Char('@'))) {
		// Taken as written: only the scheme is added when missing.
		static const QRegularExpression sipScheme(QStringLiteral("^sips?:"), QRegularExpression::CaseInsensitiveOption);
		if (!uri.contains(sipScheme)) value->setDefaultValue(QStringLiteral("sip:") + uri);
		return value;
	}
	// A text without @, such as a number, is left to the engine thread. The typed text is the
	// value until then, and remains so when it cannot be interpreted.
	return requested(value, [uri]() {
		const auto address = ToolModel::interpretUrl(uri);
		return address ? Utils::coreStringToAppString(address->asStringUriOnly()) : uri;
	});
}

// Reads false until the engine thread has answered, so a view must not take the first false as
// final.
VariantObject *AppUtils::isMe(const QString &address) {
	return requested(new VariantObject(QStringLiteral("isMe"), false),
	                 [address]() { return ToolModel::isMe(address); });
}

VariantObject *AppUtils::isLocal(const QString &address) {
	return requested(new VariantObject(QStringLiteral("isLocal"), false),
	                 [address]() { return ToolModel::isLocal(address); });
}

// The account handle is built in the engine thread. While the answer is pending, and when no
// account matches, the value is an invalid QVariant, which QML sees as undefined.
VariantObject *AppUtils::findLocalAccountByAddress(const QString &address) {
	return requested(new VariantObject(QStringLiteral("findLocalAccountByAddress")), [address]() {
		const auto account = ToolModel::findAccount(address);
		return account ? QVariant::fromValue(new AccountGui(AccountCore::create(account))) : QVariant();
	});
}

// Three results are possible: an invalid value while the core or the friend list is not ready, an
// empty string when the address is unreadable or unknown, and otherwise what ContactPhotos gives
// for the contact's photo.
VariantObject *AppUtils::findAvatarByAddress(const QString &address) {
	auto value = new VariantObject(QStringLiteral("findAvatarByAddress"), QString());
	// The triggers come before the first request, so that a contact changed in the meantime still
	// causes a new computation.
	followContactsOf(value, address);
	return requested(value, [address]() {
		auto core = runningCore();
		auto list = core ? ToolModel::getAppFriendList() : nullptr;
		if (!list) return QVariant();
		const auto interpreted = ToolModel::interpretUrl(address);
		// Wrapped explicitly because all the returns of the lambda must have the same type.
		if (!interpreted) return QVariant(QString());
		auto contact = list->findFriendByAddress(interpreted);
		// The application's own list has priority; the core is asked only when that list does not
		// know the address.
		if (!contact) contact = core->findFriend(interpreted);
		return QVariant(contact
		                    ? ContactPhotos::getInstance()->pictureOf(Utils::coreStringToAppString(contact->getPhoto()))
		                    : QString());
	});
}

// Follows the contacts too: when the contact is removed, the look-up runs again and the value can
// go back to undefined.
VariantObject *AppUtils::findFriendByAddress(const QString &address) {
	auto value = new VariantObject(QStringLiteral("findFriendByAddress"));
	followContactsOf(value, address);
	return requested(value, [address]() {
		const auto contact = runningCore() ? ToolModel::findFriendByAddress(address) : nullptr;
		return contact ? QVariant::fromValue(new FriendGui(FriendCore::create(contact, true, 0))) : QVariant();
	});
}

// The level of the contact as a whole. No trigger is installed, so a later change of the level
// does not refresh the value.
VariantObject *AppUtils::getFriendSecurityLevel(const QString &address) {
	return requested(new VariantObject(QStringLiteral("getFriendSecurityLevel")), [address]() {
		std::shared_ptr<const tessaron::Address> interpreted;
		const auto contact = engineContact(address, &interpreted);
		return contact ? QVariant::fromValue(TessaronEnums::fromTessaron(contact->getSecurityLevel())) : QVariant();
	});
}

// The level of this one address of the contact, which is why the interpreted address is needed
// here besides the contact.
VariantObject *AppUtils::getFriendAddressSecurityLevel(const QString &address) {
	return requested(new VariantObject(QStringLiteral("getFriendAddressSecurityLevel")), [address]() {
		std::shared_ptr<const tessaron::Address> interpreted;
		const auto contact = engineContact(address, &interpreted);
		return contact
		           ? QVariant::fromValue(TessaronEnums::fromTessaron(contact->getSecurityLevelForAddress(interpreted)))
		           : QVariant();
	});
}

// Has no default, so QML can tell undefined, not answered yet, from false, no account. It is
// computed again when an account is added or removed, and does not require the core to be in the
// state On.
VariantObject *AppUtils::haveAccount() {
	auto value = new VariantObject(QStringLiteral("haveAccount"));
	if (auto coreModel = CoreModel::getInstance()) {
		value->makeUpdate(coreModel.get(), &CoreModel::accountAdded);
		value->makeUpdate(coreModel.get(), &CoreModel::accountRemoved);
	}
	return requested(value, []() {
		auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
		return core && !core->getAccountList().empty();
	});
}

VariantObject *AppUtils::encodeTextToQmlRichFormat(const QString &text,
                                                   const QString &textPartToBold,
                                                   const QVariantMap &options,
                                                   ChatGui *chat) {
	// The model is taken from the handle now, in the calling thread. The lambda captures the model
	// and not the handle, which QML may have released when the computation runs.
	const auto chatModel = chat && chat->getCore() ? chat->getCore()->getModel() : nullptr;
	return requested(new VariantObject(QStringLiteral("encodeTextToQmlRichFormat")), [=]() {
		return ToolModel::encodeTextToQmlRichFormat(text, textPartToBold, options,
		                                            chatModel ? chatModel->getMonitor() : nullptr);
	});
}

// Makes two hops: the engine thread tells whether the contact is known, then the GUI thread opens
// its page, or the creation page filled with the address.
void AppUtils::openContactAtAddress(const QString &address) {
	App::postModelAsync([address]() {
		const bool known = ToolModel::findFriendByAddress(address) != nullptr;
		App::postCoreAsync([address, known]() {
			// Looked up only now, since the main window may have been replaced or closed while the
			// engine answered.
			QQuickWindow *window = getMainWindow();
			if (!window) return;
			if (known)
				QMetaObject::invokeMethod(window, "displayContactPage", Q_ARG(QVariant, address));
			else
				QMetaObject::invokeMethod(window, "displayCreateContactPage", Q_ARG(QVariant, QString()),
				                          Q_ARG(QVariant, address));
		});
	});
}

void AppUtils::openChat(const QVariant &chat) {
	QQuickWindow *window = getMainWindow();
	// Comes before the checks: the window is brought to the front even when the conversation
	// handle turns out to be empty, and a null window is accepted.
	smartShowWindow(window);
	const auto handle = chat.value<ChatGui *>();
	const auto core = handle ? handle->getSharedCore() : nullptr;
	if (!window || !core) return;
	emit core->messageOpen();
	// Read here and passed by copy, so that the engine thread does not have to query the GUI
	// object.
	const QString localAddress = core->getLocalAddress();
	App::postModelAsync([core, localAddress]() {
		// The window gets a handle of its own: the one given may be gone by then.
		const auto open = [core]() {
			// The lambda runs in the engine thread, called directly or by the signal below, so the
			// window has to be reached through the GUI thread.
			App::postCoreAsync([core]() {
				if (auto mainWindow = getMainWindow())
					QMetaObject::invokeMethod(mainWindow, "openChat",
					                          Q_ARG(QVariant, QVariant::fromValue(new ChatGui(core))));
			});
		};
		auto coreModel = CoreModel::getInstance();
		auto engineCore = coreModel ? coreModel->getCore() : nullptr;
		const auto account = ToolModel::findAccount(localAddress);
		const auto defaultAccount = engineCore ? engineCore->getDefaultAccount() : nullptr;
		// With an unknown account or no default one there is no switch to wait for, so the
		// conversation opens at once.
		if (!account || !defaultAccount || account == defaultAccount) {
			open();
			return;
		}
		// A conversation of another account: shown once that account is the default one.
		QObject::connect(coreModel.get(), &CoreModel::defaultAccountChanged, coreModel.get(), open,
		                 Qt::SingleShotConnection);
		// Must follow the connection, or the change could be signalled before anyone listens. A
		// default account was found above, so both the core model and the core are set here.
		engineCore->setDefaultAccount(account);
	});
}

// ---- conversations

namespace {
const QString ChatHolder = QStringLiteral("lookupCurrentCallChat");

// A null room gives an invalid value, so QML never gets a handle around nothing.
QVariant chatHandle(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	return chatRoom ? QVariant::fromValue(new ChatGui(ChatCore::create(chatRoom))) : QVariant();
}

// The one-to-one conversation with `peer` that `create` makes, logged; `failed` runs when none could be made.
template <typename Create, typename Failed> QVariant created(const QString &peer, Create &&create, Failed &&failed) {
	qInfo().noquote() << "[Utils] Did not find existing chat room, create one";
	if (auto chatRoom = create()) {
		qInfo().noquote() << "[Utils] Chatroom created with" << peer;
		return chatHandle(chatRoom);
	}
	qWarning().noquote() << "[Utils] Failed to create 1-1 conversation with" << peer << "!";
	failed();
	return QVariant();
}
} // namespace

// Gives null when the call has no model. Otherwise the conversation is looked up first and created
// only if missing.
VariantObject *AppUtils::getCurrentCallChat(CallGui *call) {
	const auto callModel = call && call->getCore() ? call->getCore()->getModel() : nullptr;
	if (!callModel) return nullptr;
	return requested(new VariantObject(ChatHolder), [callModel]() {
		const auto found = ToolModel::lookupCurrentCallChat(callModel);
		// A conference never gets a one-to-one conversation: its look-up result is returned as it
		// is, even when empty.
		if (found || callModel->getConference()) return chatHandle(found);
		// The address only serves the log here, and a failure is only logged, unlike in
		// getChatForAddress().
		return created(
		    Utils::uriOnly(callModel->getMonitor()->getRemoteAddress()),
		    [callModel]() { return ToolModel::createCurrentCallChat(callModel); }, []() {});
	});
}

VariantObject *AppUtils::getChatForAddress(const QString &address) {
	return requested(new VariantObject(ChatHolder), [address]() {
		auto peer = ToolModel::interpretUrl(address);
		if (!peer) return QVariant();
		// Done before the look-up, so that searching and creating use the same form of the
		// address.
		peer->clean();
		if (auto found = ToolModel::lookupChatForAddress(peer)) return chatHandle(found);
		const QString uri = Utils::uriOnly(peer);
		return created(
		    uri, [peer]() { return ToolModel::createChatForAddress(peer); },
		    [uri]() {
			    // The failure is noticed in the engine thread, while the popup and the calls
			    // window belong to the GUI thread.
			    App::postCoreAsync([uri]() {
				    // The address is what the user typed: shown as text.
				    showInformationPopup(
				        Utils::tr("information_popup_error_title"),
				        Utils::tr("information_popup_chatroom_creation_error_message").arg(uri.toHtmlEscaped()), false,
				        App::getInstance()->getOrCreateCallsWindow());
			    });
		    });
	});
}

// A missing log or core gives null at once; a log without a model or a room gives an undefined
// value later.
VariantObject *AppUtils::getChatForCallLog(CallHistoryGui *callLog) {
	if (!callLog || !callLog->getCore()) return nullptr;
	const auto model = callLog->getCore()->getModel();
	return requested(new VariantObject(ChatHolder),
	                 [model]() { return model ? chatHandle(model->getChatRoom()) : QVariant(); });
}

VariantObject *AppUtils::createGroupChat(const QString &subject, const QStringList &participantAddresses) {
	return requested(new VariantObject(ChatHolder), [subject, participantAddresses]() {
		std::list<std::shared_ptr<tessaron::Address>> participants;
		// An unreadable address is logged and left out, and the group is still requested with the
		// others: of three addresses with one unreadable, two are passed on.
		for (const QString &text : participantAddresses) {
			if (auto address = ToolModel::interpretUrl(text))
				participants.push_back(address);
			else
				qWarning().noquote() << "Could not interpret address" << text;
		}
		return chatHandle(ToolModel::createGroupChatRoom(subject, participants));
	});
}
