// The recordings of the recordings folder, one RecordingCore per file ending in mkv, mka or wav (in any case):
// scanned and probed (duration, video) in the engine thread, rescanned 700 ms after the folder changes or a call
// is released, and up to three times, 3 s apart, while a file cannot be read yet (still being written). Role
// "$sectionMonth" is the month of the recording ("March", or "March 2024" for another year). GUI thread.
#pragma once

#include <QFileSystemWatcher>
#include <QSharedPointer>
#include <QTimer>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class CoreModel;
class RecordingCore;

class RecordingList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<RecordingList> create();
	explicit RecordingList(QObject *parent = nullptr);
	~RecordingList() override;
	void setSelf(QSharedPointer<RecordingList> me);
	void watchFolder(const QString &folder);
	void toConnect(RecordingCore *recording);
	// Deletes every listed file; a row goes with its file, a file that cannot be deleted keeps its row.
	void removeAll();

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	QHash<int, QByteArray> roleNames() const override;

	DECLARE_ABSTRACT_OBJECT(RecordingList)

signals:
	void lUpdate();
	void listAboutToBeReset();
	void loadingChanged(bool loading);

private:
	// Engine thread: the folder's recordings with their media information, handed to the GUI thread.
	void scan();
	void apply(const QList<QSharedPointer<RecordingCore>> &recordings, const QString &folder, bool needRetry);

	QString mFolder;
	QFileSystemWatcher mWatcher;
	QTimer mReloadTimer;
	QTimer mRetryTimer;
	int mRetryCount = 0;
	QSharedPointer<SafeConnection<RecordingList, CoreModel>> mModelConnection;
};
