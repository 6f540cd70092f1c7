// The devices of the conference of one call, as the call views list them (QML creates it with a `qmlName` and
// the call as `currentCall`): follows the call and its conference, in the conference's order, and names the
// user's own device as `me`. GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class CallConference;
class CallGui;
class ParticipantDeviceGui;
class ParticipantDeviceList;

class ParticipantDeviceProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/call/CallGui.hpp")
	Q_MOC_INCLUDE("core/participant/ParticipantDeviceGui.hpp")
	Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged)
	Q_PROPERTY(ParticipantDeviceGui *me READ getMe NOTIFY meChanged)
	Q_PROPERTY(QString qmlName READ getQmlName WRITE setQmlName NOTIFY qmlNameChanged)

public:
	explicit ParticipantDeviceProxy(QObject *parent = nullptr);
	~ParticipantDeviceProxy() override;

	CallGui *getCurrentCall() const;
	void setCurrentCall(CallGui *call);
	// A new handle on every read; null when no device is listed.
	ParticipantDeviceGui *getMe() const;
	QString getQmlName() const;
	void setQmlName(const QString &name);
	ParticipantDeviceList *getList() const;

	QString log() const override;

	DECLARE_ABSTRACT_OBJECT(ParticipantDeviceProxy)

signals:
	void qmlNameChanged();
	void lUpdate();
	void currentCallChanged();
	void meChanged();

private:
	QString mQmlName;
	CallConference *mCallConference = nullptr;
	QSharedPointer<ParticipantDeviceList> mParticipants;
};
