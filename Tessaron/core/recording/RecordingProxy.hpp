// The recordings as the recordings view shows them: newest first (then by decreasing file name), filtered by a
// text found literally, case ignored, in the display name or the file name ("*" shows all), a page at a time.
// Each proxy has its own RecordingList, created and ended with it. Created by QML.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class RecordingList;

class RecordingProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
	explicit RecordingProxy(QObject *parent = nullptr);
	~RecordingProxy() override;
	bool isLoading() const;
	Q_INVOKABLE void reload();
	// Deletes every recording's file (see RecordingList::removeAll).
	Q_INVOKABLE void removeAll();

	DECLARE_ABSTRACT_OBJECT(RecordingProxy)

signals:
	void loadingChanged();
	void listAboutToBeReset();

private:
	class SortFilterList;
	QSharedPointer<RecordingList> mList;
	bool mLoading = true;
};
