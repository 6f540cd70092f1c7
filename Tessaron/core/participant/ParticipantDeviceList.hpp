// The devices taking part in one conference, one row each (ParticipantDeviceCore), kept in step with the
// conference's ConferenceModel: filled whole when bound and when the conference is created, then one device at
// a time as devices join and leave. Device cores are built in the engine thread; rows change in the GUI thread.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ConferenceModel;
class ParticipantDeviceCore;

class ParticipantDeviceList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<ParticipantDeviceList> create();
	static QSharedPointer<ParticipantDeviceList> create(const std::shared_ptr<ConferenceModel> &conferenceModel);
	explicit ParticipantDeviceList(QObject *parent = nullptr);
	~ParticipantDeviceList() override;

	void setSelf(QSharedPointer<ParticipantDeviceList> me);
	// Empties the list and asks for the devices of this conference (none for null).
	void setConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel);
	// Engine thread: a new core per device of the conference, in the conference's order.
	QList<QSharedPointer<ParticipantDeviceCore>>
	buildDevices(const std::shared_ptr<ConferenceModel> &conferenceModel) const;
	void setDevices(QList<QSharedPointer<ParticipantDeviceCore>> devices);
	QSharedPointer<ParticipantDeviceCore> findDeviceByUniqueAddress(const QString &address) const;
	// The user's own device; the first row when none is marked as ours; null when empty.
	QSharedPointer<ParticipantDeviceCore> getMe() const;

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ParticipantDeviceList)

signals:
	void lSetConferenceModel(const std::shared_ptr<ConferenceModel> &conferenceModel);

private:
	QWeakPointer<ParticipantDeviceList> mSelf;
	std::shared_ptr<ConferenceModel> mConferenceModel;
	QSharedPointer<SafeConnection<ParticipantDeviceList, ConferenceModel>> mConferenceModelConnection;
};
