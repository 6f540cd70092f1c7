/*
 * Adds up the waiting events from the engine's counters and keeps the blink wish for the subclass
 * that shows them.
 */
#include "AbstractEventCountNotifier.hpp"

#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"

int AbstractEventCountNotifier::getEventCount() const {
	mustBeInTessaronThread(getClassName());
	auto coreModel = CoreModel::getInstance();
	auto core = coreModel ? coreModel->getCore() : nullptr;
	if (!core) return 0;
	int count = core->getMissedCallsCount();
	auto settings = SettingsModel::getInstance();
	// Either kind of chat is enough: 2 missed calls and 3 unread messages give 5, or 2 with both
	// kinds off.
	if (settings && (settings->getStandardChatEnabled() || settings->getSecureChatEnabled()))
		count += core->getUnreadChatMessageCountFromActiveLocals();
	return count;
}

int AbstractEventCountNotifier::getCurrentEventCount() const {
	return getEventCount();
}

bool AbstractEventCountNotifier::isBlinkWanted() {
	auto coreModel = CoreModel::getInstance();
	auto settings = SettingsModel::getInstance();
	// The setting is read only once the core model is initialized.
	return !coreModel || !coreModel->isInitialized() || !settings || settings->isSystrayNotificationBlinkEnabled();
}

void AbstractEventCountNotifier::setBlinkWanted(bool blink) {
	mustBeInMainThread(getClassName());
	mBlinkWanted = blink;
}
