#include "CallHistoryList.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QPointer>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-log.hh>
#include <tessaron/core.hh>

#include "CallHistoryCore.hpp"
#include "CallHistoryGui.hpp"
#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"

namespace {
std::shared_ptr<const tessaron::Address> identityOf(const std::shared_ptr<tessaron::Account> &account) {
	const auto params = account ? account->getParams() : nullptr;
	return params ? params->getIdentityAddress() : nullptr;
}
} // namespace

QSharedPointer<CallHistoryList> CallHistoryList::create() {
	QSharedPointer<CallHistoryList> list(new CallHistoryList(nullptr), &QObject::deleteLater);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

CallHistoryList::CallHistoryList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

CallHistoryList::~CallHistoryList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
}

void CallHistoryList::setSelf(QSharedPointer<CallHistoryList> me) {
	mModelConnection = SafeConnection<CallHistoryList, CoreModel>::create(me, CoreModel::getInstance());
	mModelConnection->makeConnectToCore(&CallHistoryList::lUpdate, [this](bool signalReset) {
		mustBeInMainThread(log().arg(QStringLiteral("void CallHistoryList::lUpdate(bool)")));
		if (signalReset) emit listAboutToBeReset();
		mModelConnection->invokeToModel([this]() { load(); });
	});
	mModelConnection->makeConnectToModel(
	    &CoreModel::defaultAccountChanged,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &) {
		    mModelConnection->invokeToCore([this]() { emit lUpdate(true); });
	    });
	mModelConnection->makeConnectToModel(
	    &CoreModel::callLogUpdated,
	    [this](const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::CallLog> &callLog) {
		    const auto identity = identityOf(core ? core->getDefaultAccount() : nullptr);
		    const auto local = callLog ? callLog->getLocalAddress() : nullptr;
		    if (identity && local && local->weakEqual(identity)) {
			    mModelConnection->invokeToCore([this]() { emit lUpdate(false); });
			    return;
		    }
		    qInfo().noquote() << log().arg(QStringLiteral("call log does not refer to current account, return"));
	    });
	mModelConnection->makeConnectToCore(&CallHistoryList::lRemoveEntriesForAddress, [this](const QString &address) {
		mModelConnection->invokeToModel([this, address]() {
			auto core = CoreModel::getInstance()->getCore();
			const auto identity = identityOf(core ? core->getDefaultAccount() : nullptr);
			const auto peer = ToolModel::interpretUrl(address);
			if (!identity || !peer) return;
			for (const auto &callLog : core->getCallHistory(peer, identity))
				core->removeCallLog(callLog);
			// A load under way may have read them before: the list is read again after the removal.
			mModelConnection->invokeToCore([this]() { emit lUpdate(false); });
		});
	});
	mModelConnection->makeConnectToCore(&CallHistoryList::lRemoveAllEntries, [this]() {
		mModelConnection->invokeToModel([this]() {
			auto core = CoreModel::getInstance()->getCore();
			auto account = core ? core->getDefaultAccount() : nullptr;
			if (!account) return;
			account->clearCallLogs();
			mModelConnection->invokeToCore([this]() { emit lUpdate(false); });
		});
	});
	emit lUpdate(true);
}

void CallHistoryList::load() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void CallHistoryList::load()")));
	QList<QSharedPointer<CallHistoryCore>> entries;
	auto core = CoreModel::getInstance()->getCore();
	if (auto account = core ? core->getDefaultAccount() : nullptr) {
		for (const auto &callLog : account->getCallLogs()) {
			auto entry = createCallHistoryCore(callLog);
			toConnect(entry.get());
			entries.prepend(entry);
		}
	}
	mModelConnection->invokeToCore([this, entries]() {
		mustBeInMainThread(log().arg(QStringLiteral("void CallHistoryList::load()")));
		resetData<CallHistoryCore>(entries);
	});
}

QSharedPointer<CallHistoryCore>
CallHistoryList::createCallHistoryCore(const std::shared_ptr<tessaron::CallLog> &callLog) {
	return CallHistoryCore::create(callLog);
}

void CallHistoryList::toConnect(CallHistoryCore *data) {
	// Queued from the engine thread: the entry may be gone by the time it arrives.
	QPointer<CallHistoryCore> entry(data);
	connect(data, &CallHistoryCore::removed, this, [this, entry]() {
		if (entry) ListProxy::remove(entry.data());
	});
}

void CallHistoryList::removeAllEntries() {
	beginResetModel();
	for (int row = int(mList.size()) - 1; row >= 0; --row)
		if (auto entry = mList.at(row).objectCast<CallHistoryCore>()) entry->remove();
	mList.clear();
	endResetModel();
	emit lRemoveAllEntries();
}

void CallHistoryList::removeEntriesWithFilter(const QString &address) {
	// Only the chosen peer's entries: nothing for an empty address, and no entry of another peer whose name or
	// address merely contains the text.
	if (address.isEmpty()) return;
	for (int row = int(mList.size()) - 1; row >= 0; --row) {
		auto entry = mList.at(row).objectCast<CallHistoryCore>();
		if (entry && entry->getRemoteAddress() == address) entry->remove();
	}
	emit lRemoveEntriesForAddress(address);
}

void CallHistoryList::remove(const int &row) {
	if (auto entry = getAt(row).objectCast<CallHistoryCore>()) entry->remove();
}

QVariant CallHistoryList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.model() != this || index.column() < 0) return QVariant();
	return handleAt<CallHistoryGui, CallHistoryCore>(index.row());
}
