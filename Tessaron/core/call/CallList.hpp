// The calls the engine holds now, one CallCore each (the engine's order at the last reload, later calls
// appended), with the current call, the one the call window shows. Held by App (QML: AppCpp.calls) and shown
// through CallProxy. GUI thread. An engine call has one CallCore for as long as anybody holds it (the list's rows, the
// calls window, the notification), and one handle from the list.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/CoreRegistry.hpp"
#include "tool/thread/SafeConnection.hpp"

class CallCore;
class CallGui;
class CoreModel;
namespace tessaron {
class Call;
}

class CallList : public ListProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/call/CallGui.hpp")
	Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged)

public:
	static QSharedPointer<CallList> create();
	explicit CallList(QObject *parent = nullptr);
	~CallList() override;
	void setSelf(QSharedPointer<CallList> me);

	// Engine thread: the call's core, made (and followed by this list) when the call has none yet.
	QSharedPointer<CallCore> coreOf(const std::shared_ptr<tessaron::Call> &call);
	// The list's handle on a call (QML's to delete once handed to it): the same one for as long as it lives.
	CallGui *getCallGui(const QSharedPointer<CallCore> &call) const;

	// The list's handle on the current call; null when there is none.
	CallGui *getCurrentCall() const;
	QSharedPointer<CallCore> getCurrentCallCore() const;
	void setCurrentCall(CallGui *call);
	void setCurrentCallCore(QSharedPointer<CallCore> call);
	bool getHaveCall() const;
	void setHaveCall(bool haveCall);
	// The first listed call other than the current one; null when there is none.
	QSharedPointer<CallCore> getNextCall() const;
	// The first listed call that rings (IncomingReceived); null when there is none.
	QSharedPointer<CallCore> getFirstIncommingPendingCall() const;

	// The row's call as a new handle.
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(CallList)

public slots:
	// A listed call changed state: the current call follows the running call, and a released call leaves.
	void onStateChanged();

signals:
	void lUpdate();
	void lMergeAll();
	void haveCallChanged();
	void currentCallChanged();

private:
	// Engine thread: new cores for the engine's calls, handed to the GUI thread.
	void reload();
	void mergeAll();

	// Engine thread: the cores made so far, by engine call.
	CoreRegistry<tessaron::Call, CallCore> mCores;
	bool mHaveCall = false;
	QSharedPointer<CallCore> mCurrentCall;
	QSharedPointer<SafeConnection<CallList, CoreModel>> mModelConnection;
};
