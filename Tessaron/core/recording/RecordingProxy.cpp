/*
 * Puts a sorting and filtering stage between a private RecordingList and the paging of LimitProxy.
 * The proxy relays the list's reset notice and turns its loading signal into a property. reload()
 * only emits the list's lUpdate; the new rows arrive later, when the scan has come back from the
 * engine thread.
 */
#include "RecordingProxy.hpp"

#include "RecordingCore.hpp"
#include "RecordingList.hpp"

class RecordingProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		if (filterShowsAll()) return true;
		auto recording = getItemAtSource<RecordingList, RecordingCore>(sourceRow);
		const QRegularExpression search = filterTextExpression();
		return recording && (search.match(recording->getDisplayName()).hasMatch() ||
		                     search.match(recording->getFileName()).hasMatch());
	}

	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		auto left = getItemAtSource<RecordingList, RecordingCore>(sourceLeft.row());
		auto right = getItemAtSource<RecordingList, RecordingCore>(sourceRight.row());
		if (!left || !right) return false;
		// Written as ascending order; the descending order given to the stage reverses both the
		// date and the file name.
		if (left->getDateTime() == right->getDateTime()) return left->getFileName() < right->getFileName();
		return left->getDateTime() < right->getDateTime();
	}
};

RecordingProxy::RecordingProxy(QObject *parent) : LimitProxy(parent) {
	mList = RecordingList::create();
	connect(mList.get(), &RecordingList::listAboutToBeReset, this, &RecordingProxy::listAboutToBeReset);
	connect(mList.get(), &RecordingList::loadingChanged, this, [this](bool loading) {
		// mLoading starts as true, so the first change QML is told about is the end of the first
		// scan.
		if (loading == mLoading) return;
		mLoading = loading;
		emit loadingChanged();
	});
	auto stage = new SortFilterList(mList.get(), Qt::DescendingOrder);
	stage->setParent(this);
	setSourceModels(stage);
}

RecordingProxy::~RecordingProxy() = default;

bool RecordingProxy::isLoading() const {
	return mLoading;
}

void RecordingProxy::reload() {
	emit mList->lUpdate();
}

void RecordingProxy::removeAll() {
	mList->removeAll();
}
