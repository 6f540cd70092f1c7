// The participants of the conference of one call, as the call window's participant panel lists them (QML
// creates it with the call as `currentCall`): the newest first, the user last. Adds, removes and makes admins
// through its list. GUI thread.
#pragma once

#include <QSharedPointer>
#include <QStringList>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class CallConference;
class CallGui;
class ParticipantCore;
class ParticipantList;

class ParticipantProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/call/CallGui.hpp")
	Q_MOC_INCLUDE("core/participant/ParticipantCore.hpp")
	Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged)
	Q_PROPERTY(bool showMe READ getShowMe WRITE setShowMe NOTIFY showMeChanged)

public:
	explicit ParticipantProxy(QObject *parent = nullptr);
	~ParticipantProxy() override;

	CallGui *getCurrentCall() const;
	void setCurrentCall(CallGui *call);
	bool getShowMe() const;
	void setShowMe(bool show);
	ParticipantList *getList() const;

	Q_INVOKABLE void addAddress(const QString &address);
	Q_INVOKABLE void addAddresses(const QStringList &addresses);
	Q_INVOKABLE void removeParticipant(ParticipantCore *participant);
	Q_INVOKABLE void setParticipantAdminStatus(ParticipantCore *participant, bool status);

	DECLARE_ABSTRACT_OBJECT(ParticipantProxy)

signals:
	void currentCallChanged();
	void showMeChanged();

private:
	class SortFilterList;

	SortFilterList *mStage = nullptr;
	CallConference *mCallConference = nullptr;
	QSharedPointer<ParticipantList> mParticipants;
};
