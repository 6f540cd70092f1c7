// The meetings list as a view shows it: meetings of length 0 never, past days only when the setting asks,
// the search text in the subject, the filter type (Future: not ended), ordered by start with the current-date
// marker at the place of today when no meeting starts today, up to a growing limit. Created by QML; every
// proxy shares the one ConferenceInfoList.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class ConferenceInfoCore;
class ConferenceInfoGui;
class ConferenceInfoList;

class ConferenceInfoProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(bool haveCurrentDate READ haveCurrentDate)
	Q_PROPERTY(bool accountConnected READ getAccountConnected NOTIFY accountConnectedChanged)
public:
	enum ConferenceInfoFiltering { None = 0, Future = 1 };
	Q_ENUM(ConferenceInfoFiltering)

	explicit ConferenceInfoProxy(QObject *parent = nullptr);

	bool haveCurrentDate() const;
	bool getAccountConnected() const;

	Q_INVOKABLE void clear();
	Q_INVOKABLE void invalidate();
	Q_INVOKABLE ConferenceInfoGui *getCurrentDateConfInfo(bool enableCancelledConference = false);
	Q_INVOKABLE int loadUntil(ConferenceInfoGui *confInfo);
	// The shown row of the meeting, or of today for null; the display limit is raised to reach it. -1 when the
	// row is not shown.
	int loadUntil(QSharedPointer<ConferenceInfoCore> confInfo);

	DECLARE_ABSTRACT_OBJECT(ConferenceInfoProxy)

signals:
	void accountConnectedChanged(bool connected);
	void conferenceInfoUpdated(ConferenceInfoGui *confInfo);
	void conferenceInfoCreated(ConferenceInfoGui *confInfo);

private:
	class SortFilterList;
	QSharedPointer<ConferenceInfoList> mList;
};
