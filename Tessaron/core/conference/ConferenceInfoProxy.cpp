/*
 * Shows the shared meetings to one view through two layers: a private stage that filters and
 * sorts, and the proxy itself, which cuts the result to the display limit. Changes in the list
 * reach the proxy as signals, most of them queued so that they are handled after the list has
 * finished changing. loadUntil takes a row the other way, from the list through the stage to the
 * shown rows, and raises the limit on the way.
 */
#include "ConferenceInfoProxy.hpp"

#include <QDate>

#include "ConferenceInfoCore.hpp"
#include "ConferenceInfoGui.hpp"
#include "ConferenceInfoList.hpp"
#include "core/App.hpp"
#include "core/setting/SettingsCore.hpp"
#include "tool/Utils.hpp"

class ConferenceInfoProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(ConferenceInfoList *list, Qt::SortOrder order) : SortFilterProxy(list, order), mList(list) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		auto meeting = getItemAtSource<ConferenceInfoList, ConferenceInfoCore>(sourceRow);
		// The marker is shown only when no meeting starts today, the list holds more than the
		// marker, and no search is running.
		if (!meeting) return !mList->haveCurrentDate() && mList->rowCount() > 1 && mFilterText.isEmpty();
		if (meeting->getDuration() == 0) return false;
		auto settings = App::getInstance()->getSettings();
		if (settings && !settings->getShowPastMeetings() &&
		    Utils::daysOffset(QDateTime::currentDateTimeUtc(), meeting->getDateTimeUtc()) < 0)
			return false;
		// An empty search text is contained in every subject and so lets all of them pass.
		if (!meeting->getSubject().contains(mFilterText, Qt::CaseInsensitive)) return false;
		switch (mFilterType) {
			case -1:
			case int(None):
				return true;
			case int(Future):
				// The end decides, not the start: a meeting from 10:00 to 11:00 still passes at
				// 10:30.
				return !(meeting->getEndDateTimeUtc() < QDateTime::currentDateTimeUtc());
			default:
				return false;
		}
	}

	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		auto left = getItemAtSource<ConferenceInfoList, ConferenceInfoCore>(sourceLeft.row());
		auto right = getItemAtSource<ConferenceInfoList, ConferenceInfoCore>(sourceRight.row());
		const QDate today = QDate::currentDate();
		if (left && right) return left->getDateTimeUtc() < right->getDateTimeUtc();
		// The marker sorts as today: it comes before a meeting of tomorrow and after one of
		// yesterday.
		if (right) return right->getDateTimeUtc().date() > today;
		if (left) return left->getDateTimeUtc().date() < today;
		return false;
	}

private:
	ConferenceInfoList *mList;
};

namespace {
// The application's meetings list, made by the first proxy that finds none.
QSharedPointer<ConferenceInfoList> sharedList() {
	auto app = App::getInstance();
	if (!app->getConferenceInfoList()) app->setConferenceInfoList(ConferenceInfoList::create());
	return app->getConferenceInfoList();
}
} // namespace

ConferenceInfoProxy::ConferenceInfoProxy(QObject *parent) : LimitProxy(parent), mList(sharedList()) {
	auto stage = new SortFilterList(mList.get(), Qt::AscendingOrder);
	// The list is shared by every proxy: the stage goes with this proxy.
	stage->setParent(this);
	setSourceModels(stage);
	// The flag changes inside the list's model reset, so the work waits in the queue until the
	// reset is over. The stage must be invalidated because the marker's visibility hangs on the
	// flag, not on its own row data.
	connect(
	    mList.get(), &ConferenceInfoList::haveCurrentDateChanged, this,
	    [this, stage]() {
		    stage->invalidate();
		    loadUntil(QSharedPointer<ConferenceInfoCore>());
	    },
	    Qt::QueuedConnection);
	// A removal can leave the marker alone in the list. Its own row has not changed, so the stage
	// would not test it again by itself.
	connect(
	    mList.get(), &ConferenceInfoList::rowsRemoved, this, [stage]() { stage->invalidate(); }, Qt::QueuedConnection);
	connect(
	    mList.get(), &ConferenceInfoList::confInfoUpdated, this,
	    [this](QSharedPointer<ConferenceInfoCore> core) {
		    // Each emission creates a new handle, so none is made when nobody listens.
		    if (isSignalConnected(QMetaMethod::fromSignal(&ConferenceInfoProxy::conferenceInfoUpdated)))
			    emit conferenceInfoUpdated(new ConferenceInfoGui(core));
	    },
	    Qt::QueuedConnection);
	connect(mList.get(), &ConferenceInfoList::accountConnectedChanged, this,
	        &ConferenceInfoProxy::accountConnectedChanged);
}

bool ConferenceInfoProxy::haveCurrentDate() const {
	return mList->haveCurrentDate();
}

bool ConferenceInfoProxy::getAccountConnected() const {
	return mList->getAccountConnected();
}

// Empties the shared list, and with it the rows of every other proxy.
void ConferenceInfoProxy::clear() {
	mList->resetData();
}

void ConferenceInfoProxy::invalidate() {
	if (auto stage = qobject_cast<SortFilterProxy *>(sourceModel())) stage->invalidate();
}

ConferenceInfoGui *ConferenceInfoProxy::getCurrentDateConfInfo(bool) {
	auto core = mList->getCurrentDateConfInfo(false);
	return core ? new ConferenceInfoGui(core) : nullptr;
}

int ConferenceInfoProxy::loadUntil(ConferenceInfoGui *confInfo) {
	QSharedPointer<ConferenceInfoCore> core;
	if (confInfo && confInfo->getCore()) {
		int row = -1;
		core = mList->get(confInfo->getCore(), &row).objectCast<ConferenceInfoCore>();
		// A given meeting that is no longer listed ends here; passed on as null it would be taken
		// for a request for today.
		if (!core) return -1;
	}
	return loadUntil(core);
}

int ConferenceInfoProxy::loadUntil(QSharedPointer<ConferenceInfoCore> confInfo) {
	auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
	if (!stage || !mList) return -1;
	int listRow = -1;
	if (confInfo)
		mList->get(confInfo.get(), &listRow);
	else
		listRow = mList->getCurrentDateIndex();
	if (listRow < 0) return -1;
	const int stageRow = stage->mapFromSource(mList->index(listRow, 0)).row();
	// A row that the stage filters out maps to an invalid index, whose row is -1.
	if (stageRow < 0) return -1;
	// With a limit of 20, a step of 20 and stage row 35, the limit becomes 55, which covers rows 0
	// to 54.
	if (getMaxDisplayItems() <= stageRow) setMaxDisplayItems(stageRow + getDisplayItemsStep());
	return mapFromSource(stage->index(stageRow, 0)).row();
}
