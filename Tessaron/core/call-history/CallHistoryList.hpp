// The default account's call history, newest last (the views turn it round): one CallHistoryCore per engine
// call log, reloaded whole when the default account changes, when a call of it is logged and when asked, and
// emptied of removed entries. One list for the whole application, held by App. GUI thread.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class CallHistoryCore;
class CoreModel;
namespace tessaron {
class CallLog;
}

class CallHistoryList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<CallHistoryList> create();
	explicit CallHistoryList(QObject *parent = nullptr);
	~CallHistoryList() override;
	void setSelf(QSharedPointer<CallHistoryList> me);

	// Every entry asks the engine to delete its log, and the engine clears the default account's logs.
	void removeAllEntries();
	// The entries of the peer whose address is exactly `address` are removed, and the engine deletes every log
	// between the default account and that address. An empty address removes nothing.
	void removeEntriesWithFilter(const QString &address);
	void remove(const int &row);
	// The entry's row goes once the engine has deleted its log.
	void toConnect(CallHistoryCore *data);
	QSharedPointer<CallHistoryCore> createCallHistoryCore(const std::shared_ptr<tessaron::CallLog> &callLog);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(CallHistoryList)

signals:
	void lUpdate(bool signalReset = true);
	void lRemoveEntriesForAddress(QString address);
	void lRemoveAllEntries();
	void listAboutToBeReset();

private:
	// Engine thread: new entries for the default account's logs, handed to the GUI thread.
	void load();

	QSharedPointer<SafeConnection<CallHistoryList, CoreModel>> mModelConnection;
};
