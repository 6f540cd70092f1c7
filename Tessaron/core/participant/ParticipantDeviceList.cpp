/*
 * Keeps the list of devices of one conference, as ParticipantDeviceCore rows, for the interface.
 * Cores are built in the engine thread, while the rows are changed in the GUI thread, so each
 * update is prepared on one side and handed to the other. Setting a conference empties the list,
 * reconnects it and asks for a full reading; after that, single devices come and go by the
 * conference's signals. The full address of a device is the key that ties an engine device to its
 * row.
 */
#include "ParticipantDeviceList.hpp"

#include <QDebug>
#include <QJSEngine>

#include <tessaron/address.hh>
#include <tessaron/conference.hh>

#include "ParticipantDeviceCore.hpp"
#include "ParticipantDeviceGui.hpp"
#include "core/App.hpp"
#include "model/conference/ConferenceModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<ParticipantDeviceList> ParticipantDeviceList::create() {
	QSharedPointer<ParticipantDeviceList> list(new ParticipantDeviceList(), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

// Unlike the plain create(), this one must be called in the main thread, which
// setConferenceModel() checks.
QSharedPointer<ParticipantDeviceList>
ParticipantDeviceList::create(const std::shared_ptr<ConferenceModel> &conferenceModel) {
	auto list = create();
	list->setConferenceModel(conferenceModel);
	return list;
}

ParticipantDeviceList::ParticipantDeviceList(QObject *parent) : ListProxy(parent) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ParticipantDeviceList::~ParticipantDeviceList() = default;

// Runs once at creation and again at each change of conference. The old connection is cut first,
// otherwise devices of the previous conference would still reach the list. mSelf is a weak
// reference, so the list does not keep itself alive.
void ParticipantDeviceList::setSelf(QSharedPointer<ParticipantDeviceList> me) {
	mSelf = me;
	if (mConferenceModelConnection) mConferenceModelConnection->disconnect();
	mConferenceModelConnection = SafeConnection<ParticipantDeviceList, ConferenceModel>::create(me, mConferenceModel);
	if (!mConferenceModel) return;
	auto connection = mConferenceModelConnection;
	// The handlers run in the engine thread and use this copy, because mConferenceModel may be
	// replaced in the GUI thread at the same time.
	const auto model = mConferenceModel;
	connection->makeConnectToModel(&ConferenceModel::participantDeviceAdded,
	                               [this, connection](const std::shared_ptr<tessaron::ParticipantDevice> &device) {
		                               // Built before it is known whether the device is listed,
		                               // since building needs the engine thread and searching the
		                               // rows needs the GUI thread. A device that a full reading
		                               // has already brought in is found there, and the extra core
		                               // is dropped.
		                               auto core = ParticipantDeviceCore::create(device, false);
		                               connection->invokeToCore([this, core]() {
			                               // A device is listed once: two rows would mean two tiles and two renderers
			                               // for it.
			                               if (findDeviceByUniqueAddress(core->getUniqueAddress())) return;
			                               qDebug() << "[ParticipantDeviceList] : add a device";
			                               add(core);
		                               });
	                               });
	connection->makeConnectToModel(
	    &ConferenceModel::participantDeviceRemoved,
	    [this, connection](const std::shared_ptr<tessaron::Conference> &,
	                       const std::shared_ptr<const tessaron::ParticipantDevice> &device) {
		    const auto address = device->getAddress();
		    // Must be the same text form as the core's unique address, asString(), or the row
		    // would not be found. It is taken here because the engine device should not be read
		    // from the GUI thread.
		    const QString text = address ? Utils::coreStringToAppString(address->asString()) : QString();
		    connection->invokeToCore([this, text]() {
			    const auto found = findDeviceByUniqueAddress(text);
			    qDebug() << "[ParticipantDeviceList] : remove a device" << found;
			    if (!remove(found))
				    qWarning().noquote() << log().arg(QStringLiteral("Unable to remove")) << found
				                         << "as it is not part of the list";
		    });
	    });
	connection->makeConnectToModel(
	    &ConferenceModel::conferenceStateChanged,
	    [this, model, connection](const std::shared_ptr<tessaron::Conference> &, tessaron::Conference::State state) {
		    qDebug() << "[ParticipantDeviceList] new state = " << int(state);
		    // The reading asked for by setConferenceModel() may have come before the conference
		    // was created, so the whole list is read again at this point.
		    if (state != tessaron::Conference::State::Created) return;
		    qDebug() << "[ParticipantDeviceList] : build devices";
		    auto devices = buildDevices(model);
		    connection->invokeToCore([this, devices]() {
			    qDebug() << "[ParticipantDeviceList] : set devices" << devices.size();
			    setDevices(devices);
		    });
	    });
	connection->makeConnectToCore(&ParticipantDeviceList::lSetConferenceModel,
	                              [this, connection](const std::shared_ptr<ConferenceModel> &conferenceModel) {
		                              connection->invokeToCore(
		                                  [this, conferenceModel]() { setConferenceModel(conferenceModel); });
	                              });
}

// The order matters: the new model is stored before setSelf() connects to it, and the rows are
// cleared before the new ones are requested, so that old devices are not shown during the wait. A
// null model leaves an empty list.
void ParticipantDeviceList::setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// Setting the current conference again neither clears the rows nor reads them anew.
	if (mConferenceModel == conferenceModel) return;
	mConferenceModel = conferenceModel;
	qDebug().noquote() << log().arg(QStringLiteral("Set Conference %1").arg(quintptr(conferenceModel.get())));
	if (auto me = mSelf.toStrongRef()) setSelf(me);
	resetData();
	if (!mConferenceModel) return;
	qDebug() << "[ParticipantDeviceList] : request devices";
	auto connection = mConferenceModelConnection;
	// The reply comes back later, when the list may have moved on. If A is set and then B before
	// A's devices arrive, A's reply finds B in mConferenceModel and is dropped, and B's own reply
	// fills the list.
	connection->invokeToModel([this, conferenceModel, connection]() {
		qDebug() << "[ParticipantDeviceList] : build devices";
		auto devices = buildDevices(conferenceModel);
		connection->invokeToCore([this, conferenceModel, devices]() {
			// The devices of a conference the list has left meanwhile are not shown.
			if (conferenceModel != mConferenceModel) return;
			qDebug() << "[ParticipantDeviceList] : set devices" << devices.size();
			setDevices(devices);
		});
	});
}

QList<QSharedPointer<ParticipantDeviceCore>>
ParticipantDeviceList::buildDevices(const std::shared_ptr<ConferenceModel> &conferenceModel) const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	QList<QSharedPointer<ParticipantDeviceCore>> devices;
	const auto conference = conferenceModel ? conferenceModel->getMonitor() : nullptr;
	// No conference model, or one without a monitor, gives an empty list and not an error.
	if (!conference) return devices;
	for (const auto &device : conference->getParticipantDeviceList())
		devices.append(ParticipantDeviceCore::create(device, false));
	return devices;
}

void ParticipantDeviceList::setDevices(QList<QSharedPointer<ParticipantDeviceCore>> devices) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// Replaces all rows at once, including any added singly since the reading was requested.
	resetData(devices);
	qDebug().noquote() << log().arg(QStringLiteral("Add %1 devices").arg(devices.size()));
}

// Compares the full text exactly, row by row, and returns null when none matches. Both the test
// for duplicates and the removal rest on it, so it must be called where the rows may be read, in
// the GUI thread.
QSharedPointer<ParticipantDeviceCore> ParticipantDeviceList::findDeviceByUniqueAddress(const QString &address) const {
	for (const auto &device : getSharedList<ParticipantDeviceCore>())
		if (device && device->getUniqueAddress() == address) return device;
	return nullptr;
}

QSharedPointer<ParticipantDeviceCore> ParticipantDeviceList::getMe() const {
	const auto devices = getSharedList<ParticipantDeviceCore>();
	for (const auto &device : devices)
		if (device && device->isLocal()) return device;
	// With no local device the first row stands in: for three remote devices the first is
	// returned, and null only for an empty list. Callers therefore cannot take the result as proof
	// that it is the user's own device.
	return devices.isEmpty() ? nullptr : devices.first();
}

QVariant ParticipantDeviceList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role)) return QVariant();
	// Views receive a ParticipantDeviceGui handle around the row's core, not the core itself.
	return handleAt<ParticipantDeviceGui, ParticipantDeviceCore>(index.row());
}
