// The meetings of the default account that concern its user (organizer or participant), in the engine's order,
// after a row without meeting that stands for the current date. Rebuilt whole from the engine thread when a
// meeting is reported, the default account changes or registers, its meetings change, or the show-past-meetings
// setting is written; emptied while the engine is stopped and joined again to the engine that starts. One list
// for the whole run, shared by every ConferenceInfoProxy. GUI thread.
#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class AccountCore;
class ConferenceInfoCore;
class ConferenceInfoGui;
class CoreModel;
class SettingsModel;
namespace tessaron {
class ConferenceInfo;
}

class ConferenceInfoList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<ConferenceInfoList> create();
	explicit ConferenceInfoList(QObject *parent = nullptr);
	~ConferenceInfoList() override;
	void setSelf(QSharedPointer<ConferenceInfoList> me);

	bool haveCurrentDate() const;
	void setHaveCurrentDate(bool have);
	bool getAccountConnected() const;
	void setAccountConnected(bool connected);
	void updateHaveCurrentDate();
	// The first meeting starting today, else the marker; -1 when neither is listed.
	int getCurrentDateIndex() const;
	// The first meeting starting today that is not cancelled (any, with the flag); null when none.
	QSharedPointer<ConferenceInfoCore> getCurrentDateConfInfo(bool enableCancelledConference = false) const;
	// Engine thread: the meeting's core when it concerns the default account's user, else null.
	static QSharedPointer<ConferenceInfoCore> build(const std::shared_ptr<tessaron::ConferenceInfo> &info);
	void connectItem(QSharedPointer<ConferenceInfoCore> core);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	QHash<int, QByteArray> roleNames() const override;
	void resetData() override;

	DECLARE_ABSTRACT_OBJECT(ConferenceInfoList)

signals:
	void lUpdate();
	void haveCurrentDateChanged();
	void accountConnectedChanged(bool connected);
	void confInfoUpdated(QSharedPointer<ConferenceInfoCore> data);

private:
	// Engine thread: the rows, handed to the GUI thread.
	void rebuild();
	void install(const QList<QSharedPointer<ConferenceInfoCore>> &items);
	void setCurrentAccount(QSharedPointer<AccountCore> account);
	// Joined to the engine that runs now (again after a restart).
	void connectEngine();
	bool startsToday(const QSharedPointer<ConferenceInfoCore> &core) const;

	QWeakPointer<ConferenceInfoList> mSelf;
	mutable QPointer<ConferenceInfoGui> mMarkerHandle;
	QSharedPointer<SafeConnection<ConferenceInfoList, CoreModel>> mCoreModelConnection;
	QSharedPointer<SafeConnection<ConferenceInfoList, SettingsModel>> mSettingsModelConnection;
	QSharedPointer<AccountCore> mCurrentAccountCore;
	bool mHaveCurrentDate = false;
	bool mAccountConnected = false;
	bool mUpdatePending = false;
};
