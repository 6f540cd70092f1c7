// The ongoing calls as a view shows them: over AppCpp.calls, filtered by a text in the remote address, the
// current call optionally hidden, with the current call (one handle kept until it changes), whether there is a
// call, and the merge of all calls. Created by QML; GUI thread.
#pragma once

#include <QPointer>

#include "core/proxy/SortFilterProxy.hpp"
#include "tool/AbstractObject.hpp"

class CallGui;

class CallProxy : public SortFilterProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/call/CallGui.hpp")
	Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged)
	Q_PROPERTY(bool haveCall READ getHaveCall NOTIFY haveCallChanged)
	Q_PROPERTY(bool showCurrentCall READ showCurrentCall WRITE setShowCurrentCall NOTIFY showCurrentCallChanged)

public:
	explicit CallProxy(QObject *parent = nullptr);

	CallGui *getCurrentCall();
	void setCurrentCall(CallGui *call);
	bool getHaveCall() const;
	bool showCurrentCall() const;
	void setShowCurrentCall(bool show);

	void setSourceModel(QAbstractItemModel *sourceModel) override;

	DECLARE_ABSTRACT_OBJECT(CallProxy)

public slots:
	void resetCurrentCall();

signals:
	void lMergeAll();
	void currentCallChanged();
	void haveCallChanged();
	void showCurrentCallChanged();

protected:
	bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

private:
	// The handle is QML's: guarded, it reads as empty once QML has collected it.
	QPointer<CallGui> mCurrentCall;
	bool mShowCurrentCall = true;
};
