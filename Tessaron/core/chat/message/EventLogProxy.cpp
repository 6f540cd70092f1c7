/*
 * Serves a message view from its own EventLogList, through a proxy that itself hides and reorders
 * nothing. Requests go down through list(), the source model cast back to its type, and do nothing
 * when that cast gives null. Answers come back as list signals connected in setSourceModel, where
 * toProxyRow converts their rows before they are emitted again. The display limits and the step
 * are kept here and adjusted to each other, and a found row raises the limit before it is
 * announced.
 */
#include "EventLogProxy.hpp"

#include "ChatMessageCore.hpp"
#include "EventLogCore.hpp"
#include "EventLogGui.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Utils.hpp"

EventLogProxy::EventLogProxy(QObject *parent) : QSortFilterProxyModel(parent) {
	connect(this, &EventLogProxy::rowsInserted, this, &EventLogProxy::countChanged);
	connect(this, &EventLogProxy::rowsRemoved, this, &EventLogProxy::countChanged);
	connect(this, &EventLogProxy::modelReset, this, &EventLogProxy::countChanged);
	// The base class keeps only a raw pointer to its source, so mList is what keeps the list alive
	// as long as the proxy.
	mList = EventLogList::create();
	setSourceModel(mList.get());
}

// Cuts the connections before the members go: QObject would do it only after them, leaving time
// for a list signal to run a lambda on a half-destroyed proxy.
EventLogProxy::~EventLogProxy() {
	for (const auto &connection : mListConnections)
		disconnect(connection);
}

EventLogList *EventLogProxy::list() const {
	return qobject_cast<EventLogList *>(sourceModel());
}

// A row outside the list gives an invalid source index, which maps to row -1, so -1 stands for "no
// row" throughout.
int EventLogProxy::toProxyRow(int listRow) const {
	auto *source = sourceModel();
	if (listRow < 0 || !source) return -1;
	return mapFromSource(source->index(listRow, 0)).row();
}

void EventLogProxy::setSourceModel(QAbstractItemModel *model) {
	// The old list's connections go first, otherwise a list set twice would have each of its
	// answers announced twice.
	for (const auto &connection : mListConnections)
		disconnect(connection);
	mListConnections.clear();
	if (auto *newList = qobject_cast<EventLogList *>(model)) {
		mListConnections.append(connect(this, &EventLogProxy::displayItemsStepChanged, newList,
		                                [this, newList]() { newList->setDisplayItemsStep(mDisplayItemsStep); }));
		mListConnections.append(connect(newList, &EventLogList::messageWithFilterFound, this, [this](int i) {
			const int row = toProxyRow(i);
			// The test is on the list's row: with the default limit of -1, loadUntil(-1) would
			// pass its own check and set a limit of 4.
			if (i != -1) loadUntil(row);
			emit indexWithFilterFound(row);
		}));
		mListConnections.append(connect(newList, &EventLogList::foundMessagById, this, [this](int i) {
			if (i == -1) {
				AppUtils::showInformationPopup(tr("info_popup_error_title"),
				                               tr("info_popup_reply_message_not_found_error"), false);
				return;
			}
			const int row = toProxyRow(i);
			loadUntil(row);
			qInfo().noquote() << log().arg(QStringLiteral("Found index by id, request highlight at index")) << row;
			emit foundMessagById(row);
		}));
		mListConnections.append(connect(newList, &EventLogList::eventInsertedByUser, this,
		                                [this](int i) { emit eventInsertedByUser(toProxyRow(i)); }));
		mListConnections.append(connect(newList, &EventLogList::modelUpdated, this, &EventLogProxy::modelUpdated));
	}
	QSortFilterProxyModel::setSourceModel(model);
}

ChatGui *EventLogProxy::getChatGui() const {
	auto *source = list();
	return source ? source->getChat() : nullptr;
}

void EventLogProxy::setChatGui(ChatGui *chat) {
	if (auto *source = list()) source->setChatGui(chat);
}

int EventLogProxy::getCount() const {
	return rowCount();
}

int EventLogProxy::getInitialDisplayItems() const {
	return mInitialDisplayItems;
}

// A limit at or below the new value is raised to it: from the defaults, 20 gives initial 20 and
// limit 20. The two setters call each other, and storing the value before the call lets the
// equality check end the recursion.
void EventLogProxy::setInitialDisplayItems(int initialItems) {
	if (mInitialDisplayItems == initialItems) return;
	mInitialDisplayItems = initialItems;
	if (mMaxDisplayItems <= initialItems) setMaxDisplayItems(initialItems);
	if (mDisplayItemsStep <= 0) setDisplayItemsStep(initialItems);
	emit initialDisplayItemsChanged();
}

int EventLogProxy::getMaxDisplayItems() const {
	return mMaxDisplayItems;
}

void EventLogProxy::setMaxDisplayItems(int maxItems) {
	if (mMaxDisplayItems == maxItems) return;
	auto *source = sourceModel();
	const int listCount = source ? source->rowCount() : 0;
	const int before = getDisplayCount(listCount);
	mMaxDisplayItems = maxItems;
	if (mInitialDisplayItems > maxItems) setInitialDisplayItems(maxItems);
	if (mDisplayItemsStep <= 0) setDisplayItemsStep(maxItems);
	emit maxDisplayItemsChanged();
	// The rows are evaluated again only when the count under the limit changes: with 30 rows,
	// going from 20 to 40 moves it from 20 to 30, while 40 to 50 leaves it at 30.
	if (source && getDisplayCount(listCount) != before) invalidate();
}

int EventLogProxy::getDisplayItemsStep() const {
	return mDisplayItemsStep;
}

void EventLogProxy::setDisplayItemsStep(int step) {
	// Zero and negative steps are ignored, so loadUntil always adds a positive margin.
	if (step <= 0 || mDisplayItemsStep == step) return;
	mDisplayItemsStep = step;
	emit displayItemsStepChanged();
}

QString EventLogProxy::getFilterText() const {
	return mFilterText;
}

void EventLogProxy::setFilterText(const QString &filter) {
	if (mFilterText == filter) return;
	// The text is what the searches look for: it hides no row.
	mFilterText = filter;
	invalidateFilter();
	emit filterTextChanged();
}

bool EventLogProxy::isAtNewestEnd() const {
	auto *source = list();
	return source && source->isAtNewestEnd();
}

void EventLogProxy::setAtNewestEnd(bool atNewestEnd) {
	auto *source = list();
	// The flag lives in the list, so the comparison is made there and the signal goes out only on
	// a real change.
	if (!source || source->isAtNewestEnd() == atNewestEnd) return;
	source->setAtNewestEnd(atNewestEnd);
	emit atNewestEndChanged();
}

// A negative limit means no limit: 30 rows give 20 with a limit of 20, 0 with a limit of 0 and 30
// with -1.
int EventLogProxy::getDisplayCount(int listCount, int maxCount) {
	return maxCount >= 0 && maxCount < listCount ? maxCount : listCount;
}

int EventLogProxy::getDisplayCount(int listCount) const {
	return getDisplayCount(listCount, mMaxDisplayItems);
}

void EventLogProxy::displayMore() {
	if (auto *source = list()) source->displayMore();
}

// A limit of 20 covers rows 0 to 19, so row 20 already raises it, to 25 with a step of 5.
void EventLogProxy::loadUntil(int index) {
	if (index >= mMaxDisplayItems) setMaxDisplayItems(index + mDisplayItemsStep);
}

// The range check uses the proxy's own rows, then the row is mapped to the list's before the entry
// is fetched.
QSharedPointer<EventLogCore> EventLogProxy::getAt(int i) const {
	auto *source = list();
	if (!source || i < 0 || i >= rowCount()) return nullptr;
	const int row = mapToSource(index(i, 0)).row();
	return source->getAt(row).objectCast<EventLogCore>();
}

QSharedPointer<EventLogCore> EventLogProxy::getEventCoreAtIndex(int i) const {
	return getAt(i);
}

EventLogGui *EventLogProxy::getEventAtIndex(int i) {
	const auto entry = getAt(i);
	return entry ? new EventLogGui(entry) : nullptr;
}

int EventLogProxy::findFirstUnreadIndex() {
	auto *source = list();
	if (!source) return 0;
	const int listRow = source->findFirstUnreadIndex();
	// 0 also stands for "nothing unread", so the caller cannot tell it from an unread message in
	// row 0.
	if (listRow == -1) return 0;
	const int row = toProxyRow(listRow);
	loadUntil(row);
	return row;
}

void EventLogProxy::markIndexAsRead(int proxyIndex) {
	const auto entry = getAt(proxyIndex);
	// Entries that carry no chat message are passed over; for the others the signal is a request
	// to the message core.
	if (const auto message = entry ? entry->getChatMessageCore() : nullptr) emit message->lMarkAsRead();
}

void EventLogProxy::findIndexCorrespondingToFilter(int startIndex, bool forward, bool isFirstResearch) {
	auto *source = list();
	// With no filter text or no list the call ends without emitting indexWithFilterFound, so a
	// caller must not wait for an answer. A start outside the rows, such as -1, is handed to the
	// list as it is.
	if (mFilterText.isEmpty() || !source) return;
	const int listRow =
	    startIndex >= 0 && startIndex < rowCount() ? mapToSource(index(startIndex, 0)).row() : startIndex;
	source->findChatMessageWithFilter(mFilterText, listRow, forward, isFirstResearch);
}

void EventLogProxy::findChatMessageById(QString messageId) {
	if (auto *source = list()) source->findChatMessageById(messageId);
}
