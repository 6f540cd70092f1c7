/*
 * Keeps the list of calls shown in the GUI in step with the engine's calls. The engine thread
 * gathers the calls and turns each into a CallCore; the rows, the current call and the have-call
 * flag are then changed in the GUI thread, reached through mModelConnection. Both a full reload
 * and the report of a new call obtain their objects from coreOf, so a call already listed can be
 * recognised. From then on the state changes of each CallCore choose the current call and take
 * released ones out.
 */
#include "CallList.hpp"

#include <QJSEngine>

#include <tessaron/account.hh>
#include <tessaron/call.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>

#include "CallCore.hpp"
#include "CallGui.hpp"
#include "core/App.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<CallList> CallList::create() {
	QSharedPointer<CallList> list(new CallList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

CallList::CallList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

CallList::~CallList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
	mCurrentCall = nullptr;
}

void CallList::setSelf(QSharedPointer<CallList> me) {
	mModelConnection = SafeConnection<CallList, CoreModel>::create(me, CoreModel::getInstance());
	mModelConnection->makeConnectToCore(&CallList::lUpdate,
	                                    [this]() { mModelConnection->invokeToModel([this]() { reload(); }); });
	mModelConnection->makeConnectToCore(&CallList::lMergeAll,
	                                    [this]() { mModelConnection->invokeToModel([this]() { mergeAll(); }); });
	mModelConnection->makeConnectToModel(&CoreModel::firstCallStarted,
	                                     [this]() { mModelConnection->invokeToCore([this]() { emit lUpdate(); }); });
	// The rows are not touched here: each call leaves the list through onStateChanged when it
	// reaches Released.
	mModelConnection->makeConnectToModel(&CoreModel::lastCallEnded, [this]() {
		mModelConnection->invokeToCore([this]() {
			setHaveCall(false);
			setCurrentCall(nullptr);
		});
	});
	mModelConnection->makeConnectToModel(&CoreModel::callCreated, [this](const std::shared_ptr<tessaron::Call> &call) {
		auto core = coreOf(call);
		mModelConnection->invokeToCore([this, core]() {
			// The reload of the engine's first call may have listed it already.
			if (get(core.get())) return;
			// Must come before add: the count is still 0 for a first call, and would be 1
			// afterwards. Later calls do not take over as current by being created.
			if (getCount() == 0) setCurrentCallCore(core);
			add(core);
		});
	});
	// Emitted once the handlers above are in place, so that it is heard; it brings in calls that
	// began before this list existed.
	emit lUpdate();
}

// Called in the engine thread only, which keeps mCores to one thread. The state handler is
// connected where the object is made, so asking again for the same call does not connect it twice.
QSharedPointer<CallCore> CallList::coreOf(const std::shared_ptr<tessaron::Call> &call) {
	mustBeInTessaronThread(getClassName());
	return mCores.coreOf(call, [this](const std::shared_ptr<tessaron::Call> &made) {
		auto core = CallCore::create(made);
		connect(core.get(), &CallCore::stateChanged, this, &CallList::onStateChanged);
		return core;
	});
}

CallGui *CallList::getCallGui(const QSharedPointer<CallCore> &call) const {
	return call ? handleOf<CallGui>(call) : nullptr;
}

// Without an engine core, both results stay empty and the GUI side ends with no rows, no current
// call and the flag false. The current call is also null when the engine names none.
void CallList::reload() {
	mustBeInTessaronThread(getClassName());
	auto core = CoreModel::getInstance()->getCore();
	QList<QSharedPointer<CallCore>> calls;
	QSharedPointer<CallCore> current;
	if (core) {
		const auto engineCurrent = core->getCurrentCall();
		for (const auto &call : core->getCalls()) {
			auto callCore = coreOf(call);
			if (call == engineCurrent) current = callCore;
			calls.append(callCore);
		}
	}
	mModelConnection->invokeToCore([this, calls, current]() {
		mustBeInMainThread(getClassName());
		// The calls already listed keep their rows: only another set of calls renews the list.
		if (getSharedList<CallCore>() != calls) resetData<CallCore>(calls);
		setHaveCall(!calls.isEmpty());
		setCurrentCallCore(current);
	});
}

void CallList::mergeAll() {
	auto core = CoreModel::getInstance()->getCore();
	if (!core) return;
	const auto calls = core->getCalls();
	// A conference we run already holds the calls.
	for (const auto &call : calls) {
		const auto conference = call->getConference();
		const auto me = conference ? conference->getMe() : nullptr;
		// One call in a conference where we are admin ends the whole merge; being an ordinary
		// member of one does not.
		if (me && me->isAdmin()) return;
	}
	const auto account = core->getDefaultAccount();
	const bool remote = account && account->getParams()->getAudioVideoConferenceFactoryAddress();
	const QString subject = remote ? tr("remote_group_call") : tr("local_group_call");
	QString why;
	auto conference = ToolModel::createConference(subject, &why);
	if (!conference) {
		qWarning().noquote() << log().arg(QStringLiteral("Failed to merge calls"));
		// Told in the call window, where the merge was asked for, with the reason when there is one.
		mModelConnection->invokeToCore([why]() {
			AppUtils::showInformationPopup(tr("info_popup_error_title"),
			                               why.isEmpty() ? tr("info_popup_merge_calls_failed_message") : why, false,
			                               AppUtils::getOrCreateCallsWindow());
		});
		return;
	}
	conference->addParticipants(calls);
}

CallGui *CallList::getCurrentCall() const {
	return getCallGui(mCurrentCall);
}

QSharedPointer<CallCore> CallList::getCurrentCallCore() const {
	return mCurrentCall;
}

void CallList::setCurrentCall(CallGui *call) {
	setCurrentCallCore(call ? call->getSharedCore() : nullptr);
}

void CallList::setCurrentCallCore(QSharedPointer<CallCore> call) {
	if (mCurrentCall == call) return;
	mCurrentCall = call;
	emit currentCallChanged();
}

bool CallList::getHaveCall() const {
	return mHaveCall;
}

void CallList::setHaveCall(bool haveCall) {
	if (mHaveCall == haveCall) return;
	mHaveCall = haveCall;
	emit haveCallChanged();
}

// Gives the first listed call other than the current one. On a release it must run before the
// current call is changed, since the call that is ending is still listed and is skipped only for
// being current.
QSharedPointer<CallCore> CallList::getNextCall() const {
	for (const auto &call : getSharedList<CallCore>())
		if (call != mCurrentCall) return call;
	return nullptr;
}

QSharedPointer<CallCore> CallList::getFirstIncommingPendingCall() const {
	for (const auto &call : getSharedList<CallCore>())
		if (call && call->getState() == TessaronEnums::CallState::IncomingReceived) return call;
	return nullptr;
}

QVariant CallList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.model() != this || index.column() < 0) return QVariant();
	return handleAt<CallGui, CallCore>(index.row());
}

void CallList::onStateChanged() {
	// sender() is null unless a signal led here, so a direct call does nothing.
	auto sender = qobject_cast<CallCore *>(QObject::sender());
	if (!sender) return;
	switch (sender->getState()) {
		case TessaronEnums::CallState::StreamsRunning:
		case TessaronEnums::CallState::Resuming:
			setCurrentCallCore(get(sender).objectCast<CallCore>());
			break;
		case TessaronEnums::CallState::Released: {
			auto item = get(sender).objectCast<CallCore>();
			if (!item) return;
			disconnect(item.get(), nullptr, this, nullptr);
			if (item == mCurrentCall) {
				// With A current and B paused, the release of A asks B to resume, makes B current
				// and then removes A. With no other call, next is null and the current call is
				// cleared.
				auto next = getNextCall();
				// Only a call on hold here is taken up again: a ringing call, a call being placed or a call
				// the peer holds is left as it is.
				if (next && next->getState() == TessaronEnums::CallState::Paused) emit next->lSetPaused(false);
				setCurrentCallCore(next);
			}
			remove(item);
			break;
		}
		default:
			break;
	}
}
