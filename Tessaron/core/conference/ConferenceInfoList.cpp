/*
 * Keeps the meetings as rows and refreshes them in a round trip between two threads. A request,
 * lUpdate, is raised on the GUI thread; rebuild then reads the meetings on the engine thread,
 * build drops those that do not concern the user, and install swaps the finished rows in on the
 * GUI thread. The updating flag goes up before the trip and install lowers it, so requests made
 * meanwhile are gathered into one. A null entry in mList is the marker for today, so code that
 * walks the rows has to expect a null core. setSelf has to run after construction, because the
 * connections need a shared pointer to the list.
 */
#include "ConferenceInfoList.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QPointer>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/core.hh>

#include "ConferenceInfoCore.hpp"
#include "ConferenceInfoGui.hpp"
#include "core/App.hpp"
#include "core/account/AccountCore.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// A null account counts as not connected, and so does one whose registration is still in progress
// or has failed.
bool isConnected(const std::shared_ptr<tessaron::Account> &account) {
	return account && account->getState() == tessaron::RegistrationState::Ok;
}
} // namespace

// setSelf comes last because the list can only keep a weak reference to itself once a shared
// pointer owns it.
QSharedPointer<ConferenceInfoList> ConferenceInfoList::create() {
	QSharedPointer<ConferenceInfoList> list(new ConferenceInfoList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

ConferenceInfoList::ConferenceInfoList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	// An object without parent that reaches QML could otherwise be garbage-collected there while
	// shared pointers still hold it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// A new day can change which meetings start today, and it makes the marker's section text
	// stale, since data computes it from the current date. The loop stops at the first null row
	// because rebuild adds one marker at most.
	connect(App::getInstance(), &App::currentDateChanged, this, [this]() {
		updateHaveCurrentDate();
		for (int row = 0; row < mList.size(); ++row) {
			if (!mList.at(row).objectCast<ConferenceInfoCore>()) {
				emit dataChanged(index(row, 0), index(row, 0));
				break;
			}
		}
	});
	// While the engine is stopped the list is empty; the engine that starts again is joined anew.
	connect(App::getInstance(), &App::coreStartedChanged, this, [this](bool started) {
		if (!started) {
			resetData();
			return;
		}
		// The connections are remade before the request, because lUpdate sends rebuild through
		// mCoreModelConnection.
		connectEngine();
		emit lUpdate();
	});
}

ConferenceInfoList::~ConferenceInfoList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mCoreModelConnection = nullptr;
	mSettingsModelConnection = nullptr;
}

void ConferenceInfoList::setSelf(QSharedPointer<ConferenceInfoList> me) {
	mSelf = me;
	// A request made while a rebuild runs leads to one more rebuild after it.
	connect(this, &ConferenceInfoList::lUpdate, this, [this]() {
		if (isUpdating()) {
			mUpdatePending = true;
			return;
		}
		// The flag is raised before the work is handed over. Five more requests during one rebuild
		// only set mUpdatePending five times and so cost a single further rebuild.
		setIsUpdating(true);
		if (mCoreModelConnection) mCoreModelConnection->invokeToModel([this]() { rebuild(); });
	});
	connect(this, &ListProxy::isUpdatingChanged, this, [this]() {
		if (isUpdating() || !mUpdatePending) return;
		// Cleared before the signal: if it stayed set, the end of each rebuild would start the
		// next one without end.
		mUpdatePending = false;
		emit lUpdate();
	});
	connectEngine();
	emit lUpdate();
}

void ConferenceInfoList::connectEngine() {
	// The reference is weak so that the list does not keep itself alive. It is empty until setSelf
	// has run, and then there is nothing to connect.
	auto me = mSelf.toStrongRef();
	if (!me) return;
	if (mCoreModelConnection) mCoreModelConnection->disconnect();
	if (mSettingsModelConnection) mSettingsModelConnection->disconnect();
	mCoreModelConnection = SafeConnection<ConferenceInfoList, CoreModel>::create(me, CoreModel::getInstance());
	mSettingsModelConnection =
	    SafeConnection<ConferenceInfoList, SettingsModel>::create(me, SettingsModel::getInstance());
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::conferenceInfoReceived,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<const tessaron::ConferenceInfo> &info) {
		    qInfo() << log().arg(QStringLiteral("conference info received"))
		            << Utils::coreStringToAppString(info ? info->getSubject() : std::string());
		    mCoreModelConnection->invokeToCore([this]() { emit lUpdate(); });
	    });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::defaultAccountChanged,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &account) {
		    // The account object is made on the engine thread and carried by value to the GUI
		    // thread, where setCurrentAccount stores it.
		    auto accountCore = account ? AccountCore::create(account) : nullptr;
		    mCoreModelConnection->invokeToCore([this, accountCore]() {
			    setCurrentAccount(accountCore);
			    emit lUpdate();
		    });
	    });
	// defaultAccountChanged tells only of later changes, so the account already in place is
	// fetched once here.
	mCoreModelConnection->invokeToModel([this]() {
		auto core = CoreModel::getInstance()->getCore();
		auto account = core ? core->getDefaultAccount() : nullptr;
		auto accountCore = account ? AccountCore::create(account) : nullptr;
		mCoreModelConnection->invokeToCore([this, accountCore]() { setCurrentAccount(accountCore); });
	});
	// rebuild does not read this setting. The model reset at its end makes the proxies filter
	// their rows again, and that is where past meetings are shown or hidden.
	mSettingsModelConnection->makeConnectToModel(&SettingsModel::showPastMeetingsChanged, [this](bool) {
		mSettingsModelConnection->invokeToCore([this]() { emit lUpdate(); });
	});
}

void ConferenceInfoList::setCurrentAccount(QSharedPointer<AccountCore> account) {
	// The former account is cut off before the pointer is replaced, so its registration changes no
	// longer ask for rebuilds.
	if (mCurrentAccountCore) disconnect(mCurrentAccountCore.get(), nullptr, this, nullptr);
	mCurrentAccountCore = account;
	if (!account) return;
	connect(account.get(), &AccountCore::registrationStateChanged, this, [this]() { emit lUpdate(); });
	connect(account.get(), &AccountCore::conferenceInformationUpdated, this, [this]() { emit lUpdate(); });
}

void ConferenceInfoList::rebuild() {
	mustBeInTessaronThread(getClassName());
	auto core = CoreModel::getInstance()->getCore();
	auto account = core ? core->getDefaultAccount() : nullptr;
	const bool connected = isConnected(account);
	QList<QSharedPointer<ConferenceInfoCore>> items;
	// Without a registered account the rows stay empty, but install still runs, which empties the
	// view and lowers the updating flag.
	if (connected) {
		const auto infos = tessaron::meetings::getConferenceInformationList(account);
		if (!infos.empty()) {
			// The marker is added before build has chosen. Three reported meetings of which two
			// concern the user give three rows; if none does, the marker stands alone and the
			// proxy's row count test hides it.
			items.append(nullptr);
			for (const auto &info : infos)
				if (auto item = build(info)) items.append(item);
		}
	}
	// The connection state is set before the rows, so a direct handler of accountConnectedChanged
	// still finds the previous rows.
	mCoreModelConnection->invokeToCore([this, connected, items]() {
		setAccountConnected(connected);
		install(items);
	});
}

QSharedPointer<ConferenceInfoCore> ConferenceInfoList::build(const std::shared_ptr<tessaron::ConferenceInfo> &info) {
	auto core = CoreModel::getInstance()->getCore();
	auto account = core ? core->getDefaultAccount() : nullptr;
	const auto me = account ? account->getParams()->getIdentityAddress() : nullptr;
	// Without an identity address there is nobody to compare the meeting with, so it is left out.
	if (!info || !me) return nullptr;
	// A meeting without organizer is nobody's: it concerns the user only as a participant. The meetings scheduled
	// here have the account's contact address as organizer.
	const auto organizer = info->getOrganizer();
	const auto contact = account->getContactAddress();
	bool concerned = organizer && (organizer->weakEqual(me) || (contact && organizer->weakEqual(contact)));
	for (const auto &participant : info->getParticipantInfos()) {
		if (concerned) break;
		concerned = participant->getAddress() && me->weakEqual(participant->getAddress());
	}
	return concerned ? ConferenceInfoCore::create(info) : nullptr;
}

void ConferenceInfoList::install(const QList<QSharedPointer<ConferenceInfoCore>> &items) {
	mustBeInMainThread(getClassName());
	beginResetModel();
	mList.clear();
	for (const auto &item : items) {
		connectItem(item);
		mList.append(item);
	}
	// Computed before the reset ends, because the proxies ask for this flag when they filter the
	// new rows.
	updateHaveCurrentDate();
	endResetModel();
	// Comes last: lowering the flag can emit a pending lUpdate at once, and the rows have to be
	// complete by then.
	setIsUpdating(false);
}

void ConferenceInfoList::connectItem(QSharedPointer<ConferenceInfoCore> core) {
	if (!core) return;
	connect(core.get(), &ConferenceInfoCore::removed, this, [this](ConferenceInfoCore *removed) {
		ListProxy::remove(removed);
		updateHaveCurrentDate();
	});
	// A shared pointer captured here would keep the core alive for as long as its own connection
	// stands. The guarded pointer does not, and a core that is no longer listed is ignored.
	QPointer<ConferenceInfoCore> item(core.get());
	connect(core.get(), &ConferenceInfoCore::dataSaved, this, [this, item]() {
		int row = -1;
		auto listed = item ? get(item.data(), &row) : nullptr;
		if (!listed) return;
		// A saved meeting may have moved into or out of today, so the flag is refreshed before the
		// change is announced.
		updateHaveCurrentDate();
		emit confInfoUpdated(listed.objectCast<ConferenceInfoCore>());
		emit dataChanged(index(row, 0), index(row, 0));
	});
}

void ConferenceInfoList::resetData() {
	beginResetModel();
	mList.clear();
	endResetModel();
}

// False for the marker's null core, so callers can pass any row.
bool ConferenceInfoList::startsToday(const QSharedPointer<ConferenceInfoCore> &core) const {
	return core && core->getDateTimeUtc().date() == QDate::currentDate();
}

void ConferenceInfoList::updateHaveCurrentDate() {
	for (const auto &item : mList) {
		if (startsToday(item.objectCast<ConferenceInfoCore>())) {
			setHaveCurrentDate(true);
			return;
		}
	}
	setHaveCurrentDate(false);
}

bool ConferenceInfoList::haveCurrentDate() const {
	return mHaveCurrentDate;
}

void ConferenceInfoList::setHaveCurrentDate(bool have) {
	// Only a real change is signalled, since each proxy answers by sorting and filtering anew.
	if (have == mHaveCurrentDate) return;
	mHaveCurrentDate = have;
	emit haveCurrentDateChanged();
}

bool ConferenceInfoList::getAccountConnected() const {
	return mAccountConnected;
}

void ConferenceInfoList::setAccountConnected(bool connected) {
	if (connected == mAccountConnected) return;
	mAccountConnected = connected;
	emit accountConnectedChanged(connected);
}

// With the rows marker, yesterday, today the flag is set and the result is 2; with marker and
// yesterday alone it is 0, the marker.
int ConferenceInfoList::getCurrentDateIndex() const {
	for (int row = 0; row < mList.size(); ++row) {
		auto core = mList.at(row).objectCast<ConferenceInfoCore>();
		if (mHaveCurrentDate ? startsToday(core) : !core) return row;
	}
	return -1;
}

QSharedPointer<ConferenceInfoCore> ConferenceInfoList::getCurrentDateConfInfo(bool enableCancelledConference) const {
	if (!mHaveCurrentDate) return nullptr;
	for (const auto &item : mList) {
		auto core = item.objectCast<ConferenceInfoCore>();
		// Also skips the marker, so core is not null below.
		if (!startsToday(core)) continue;
		if (enableCancelledConference ||
		    core->getConferenceInfoState() != TessaronEnums::ConferenceInfoState::Cancelled)
			return core;
	}
	return nullptr;
}

QVariant ConferenceInfoList::data(const QModelIndex &index, int role) const {
	if (!index.isValid() || index.row() < 0 || index.row() >= mList.size()) return QVariant();
	auto core = mList.at(index.row()).objectCast<ConferenceInfoCore>();
	if (role == 0) {
		if (core) return handleAt<ConferenceInfoGui, ConferenceInfoCore>(index.row());
		// The row of today has one handle without meeting, kept by the list.
		if (!mMarkerHandle) {
			// Made on first demand inside a const method, hence the mutable member and the
			// const_cast. C++ ownership keeps the QML engine from collecting the handle, and the
			// parent deletes it with the list.
			mMarkerHandle = new ConferenceInfoGui(QSharedPointer<ConferenceInfoCore>());
			QJSEngine::setObjectOwnership(mMarkerHandle, QJSEngine::CppOwnership);
			mMarkerHandle->setParent(const_cast<ConferenceInfoList *>(this));
		}
		return QVariant::fromValue(mMarkerHandle.data());
	}
	if (role == 1) {
		if (!core) return Utils::toDateMonthString(QDateTime::currentDateTimeUtc());
		const QDateTime start = core->getDateTimeUtc();
		// The year is added only when it differs from the current one: during 2030, a meeting in
		// May 2030 gets the short form and one in January 2031 the form with the year.
		return start.date().year() == QDate::currentDate().year() ? Utils::toDateMonthString(start)
		                                                          : Utils::toDateMonthAndYearString(start);
	}
	return QVariant();
}

QHash<int, QByteArray> ConferenceInfoList::roleNames() const {
	return {{0, "$modelData"}, {1, "$sectionMonth"}};
}
