/*
 * Shows the devices of one call's conference. A call given to setCurrentCall goes to the
 * CallConference, whose callback hands the conference's model, or null, to the device list. The
 * list's rows reach the views through an ascending row-order stage and this proxy's limit, and a
 * change of their count also announces me.
 */
#include "ParticipantDeviceProxy.hpp"

#include <QDebug>

#include "ParticipantDeviceCore.hpp"
#include "ParticipantDeviceGui.hpp"
#include "ParticipantDeviceList.hpp"
#include "core/call/CallGui.hpp"
#include "core/conference/CallConference.hpp"
#include "core/conference/ConferenceCore.hpp"
#include "core/proxy/RowOrderProxy.hpp"

ParticipantDeviceProxy::ParticipantDeviceProxy(QObject *parent) : LimitProxy(parent) {
	mParticipants = ParticipantDeviceList::create();
	mCallConference = new CallConference(
	    [this](const QSharedPointer<ConferenceCore> &conference) {
		    qDebug().noquote() << log().arg(QStringLiteral("Set conference")) << this << " => " << conference.get();
		    mParticipants->setConferenceModel(conference ? conference->getModel() : nullptr);
	    },
	    this);
	// Queued, so QML rereads me after the list has finished its row change and not in the middle
	// of it.
	connect(mParticipants.get(), &ParticipantDeviceList::countChanged, this, &ParticipantDeviceProxy::meChanged,
	        Qt::QueuedConnection);
	auto stage = new RowOrderProxy(mParticipants.get(), Qt::AscendingOrder);
	stage->setParent(this);
	setSourceModels(stage);
}

ParticipantDeviceProxy::~ParticipantDeviceProxy() {
	// Cut from the stage first: mParticipants is released before QObject deletes the stage, which
	// is a child of this.
	setSourceModel(nullptr);
}

CallGui *ParticipantDeviceProxy::getCurrentCall() const {
	return mCallConference->getCall();
}

void ParticipantDeviceProxy::setCurrentCall(CallGui *call) {
	qDebug().noquote() << log().arg(QStringLiteral("Set current call")) << this << " => " << call;
	if (mCallConference->setCall(call)) emit currentCallChanged();
}

ParticipantDeviceGui *ParticipantDeviceProxy::getMe() const {
	const auto me = mParticipants->getMe();
	return me ? new ParticipantDeviceGui(me) : nullptr;
}

QString ParticipantDeviceProxy::getQmlName() const {
	return mQmlName;
}

void ParticipantDeviceProxy::setQmlName(const QString &name) {
	if (mQmlName == name) return;
	mQmlName = name;
	emit qmlNameChanged();
}

ParticipantDeviceList *ParticipantDeviceProxy::getList() const {
	return mParticipants.get();
}

QString ParticipantDeviceProxy::log() const {
	// The third argument puts a %1 back for the caller's own arg() to fill: with the name grid the
	// text ends in "grid %1".
	return QStringLiteral("[%1]: %2 %3").arg(getClassName(), mQmlName, QStringLiteral("%1"));
}
