/*
 * Keeps the rows of a conference by a round trip between two threads. lUpdateParticipants, raised
 * on binding and on the conference's change signals, makes the engine thread build new cores,
 * which then replace the rows in the GUI thread. The user's actions travel to the engine thread as
 * plain address text and are interpreted or matched there. Lists come from create, since the
 * relays between the threads are built on the shared pointer it sets.
 */
#include "ParticipantList.hpp"

#include <QDebug>
#include <QJSEngine>

#include <tessaron/address.hh>
#include <tessaron/call.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>

#include "ParticipantCore.hpp"
#include "ParticipantGui.hpp"
#include "core/App.hpp"
#include "model/conference/ConferenceModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<ParticipantList> ParticipantList::create() {
	QSharedPointer<ParticipantList> list(new ParticipantList(), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

QSharedPointer<ParticipantList> ParticipantList::create(const std::shared_ptr<ConferenceModel> &conferenceModel) {
	auto list = create();
	list->setConferenceModel(conferenceModel);
	return list;
}

ParticipantList::ParticipantList(QObject *parent) : ListProxy(parent) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ParticipantList::~ParticipantList() = default;

void ParticipantList::setSelf(QSharedPointer<ParticipantList> me) {
	mSelf = me;
	// lUpdateParticipants is a signal of the list itself, so relays left from the former
	// conference would answer it too.
	if (mConferenceModelConnection) mConferenceModelConnection->disconnect();
	mConferenceModelConnection = SafeConnection<ParticipantList, ConferenceModel>::create(me, mConferenceModel);
	if (!mConferenceModel) return;
	auto connection = mConferenceModelConnection;
	// The relays work on the conference of this pairing, whichever the list shows by the time they run.
	const auto model = mConferenceModel;
	connection->makeConnectToCore(&ParticipantList::lUpdateParticipants, [this, model, connection]() {
		connection->invokeToModel([this, model, connection]() {
			mustBeInTessaronThread(getClassName());
			const auto conference = model->getMonitor();
			if (!conference) return;
			QList<QSharedPointer<ParticipantCore>> participants;
			for (const auto &participant : conference->getParticipantList())
				participants.append(ParticipantCore::create(participant));
			if (const auto me = conference->getMe()) participants.append(ParticipantCore::create(me));
			connection->invokeToCore([this, model, participants]() {
				mustBeInMainThread(getClassName());
				// The list may have been given another conference meanwhile: rows built for A that
				// arrive when B is shown are dropped.
				if (model == mConferenceModel) resetData(participants);
			});
		});
	});
	connection->makeConnectToCore(&ParticipantList::lSetParticipantAdminStatus,
	                              [this, model, connection](ParticipantCore *participant, bool status) {
		                              if (!participant) return;
		                              // Read here, as the row's core belongs to the GUI thread and
		                              // may be replaced by a rebuild before the engine thread gets
		                              // to it.
		                              const QString address = participant->getSipAddress();
		                              connection->invokeToModel([model, address, status]() {
			                              const auto conference = model->getMonitor();
			                              if (!conference) return;
			                              for (const auto &candidate : conference->getParticipantList()) {
				                              const auto uri = candidate->getAddress();
				                              if (uri &&
				                                  Utils::coreStringToAppString(uri->asStringUriOnly()) == address) {
					                              model->setParticipantAdminStatus(candidate, status);
					                              return;
				                              }
			                              }
		                              });
	                              });
	// Every change of the participants rebuilds the rows.
	connection->makeConnectToModel(&ConferenceModel::participantAdminStatusChanged,
	                               [this]() { emit lUpdateParticipants(); });
	connection->makeConnectToModel(&ConferenceModel::participantAdded, [this]() { emit lUpdateParticipants(); });
	connection->makeConnectToModel(&ConferenceModel::participantRemoved, [this]() { emit lUpdateParticipants(); });
	// Comes after the connections, or the first request for rows would go unheard.
	emit lUpdateParticipants();
}

void ParticipantList::setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	mConferenceModel = conferenceModel;
	qDebug() << "[ParticipantList] : set Conference " << mConferenceModel.get();
	// The new relays ask for the rows of the new conference at once.
	if (auto me = mSelf.toStrongRef()) setSelf(me);
	// The rows asked for above return through the engine thread, so they arrive after this reset
	// and are not wiped by it.
	resetData();
}

bool ParticipantList::contains(const QString &address) const {
	const auto rows = getSharedList<ParticipantCore>();
	bool exists = false;
	// The captures by reference hold because the call blocks until the engine thread is done. The
	// rows were copied beforehand in the calling thread.
	App::postModelBlock([&]() {
		const auto wanted = ToolModel::interpretUrl(address);
		if (!wanted) return;
		for (const auto &row : rows) {
			const auto rowAddress = row ? ToolModel::interpretUrl(row->getSipAddress()) : nullptr;
			if (rowAddress && rowAddress->weakEqual(wanted)) {
				exists = true;
				return;
			}
		}
	});
	return exists;
}

void ParticipantList::addAddress(const QString &address) {
	// Placeholders count as rows here, so a second call with the same valid address stops at this
	// line.
	if (contains(address)) return;
	// A placeholder row until the next rebuild; it is not a participant of the engine yet.
	QSharedPointer<ParticipantCore> placeholder(new ParticipantCore(nullptr), &deferDeletion);
	// ListProxy::remove takes the row itself out; this class's own remove would ask the conference
	// to drop somebody who may not have joined.
	connect(placeholder.get(), &ParticipantCore::invitationTimeout, this,
	        [this](ParticipantCore *participant) { ListProxy::remove(participant); });
	placeholder->setSipAddress(address);
	add(placeholder);
	// With no conference the placeholder is still listed, but nobody is invited.
	if (const auto model = mConferenceModel) {
		mConferenceModelConnection->invokeToModel([model, address]() {
			const auto interpreted = ToolModel::interpretUrl(address);
			if (!interpreted) return;
			// An address that a running call already has is not invited a second time; its
			// placeholder row stays.
			for (const auto &call : CoreModel::getInstance()->getCore()->getCalls()) {
				const auto remote = call->getRemoteAddress();
				if (remote && remote->weakEqual(interpreted)) return;
			}
			model->addParticipant(interpreted);
		});
	}
	emit placeholder->lStartInvitation(30);
	emit countChanged();
}

void ParticipantList::remove(ParticipantCore *participant) {
	if (!participant || !mConferenceModel) return;
	const QString address = participant->getSipAddress();
	bool listed = false;
	// Matched by address and not by pointer, so a core from before a rebuild still finds its row.
	// The comparison is of exact text, unlike the one in contains.
	for (const auto &row : getSharedList<ParticipantCore>())
		if (row && row->getSipAddress() == address) listed = true;
	if (!listed) return;
	mConferenceModelConnection->invokeToModel([model = mConferenceModel, address]() {
		if (const auto interpreted = ToolModel::interpretUrl(address)) model->removeParticipant(interpreted);
	});
}

std::list<std::shared_ptr<tessaron::Address>> ParticipantList::getParticipants() const {
	std::list<std::shared_ptr<tessaron::Address>> addresses;
	// An address that cannot be interpreted gives a null entry, so the result has one entry per
	// non-null row.
	for (const auto &row : getSharedList<ParticipantCore>())
		if (row) addresses.push_back(ToolModel::interpretUrl(row->getSipAddress()));
	return addresses;
}

QVariant ParticipantList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role)) return QVariant();
	return handleAt<ParticipantGui, ParticipantCore>(index.row());
}
