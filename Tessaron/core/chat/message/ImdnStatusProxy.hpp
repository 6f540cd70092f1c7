// The participants of a message whose copy is in one delivery state (the tab chosen in the reception details),
// in the order of the message's list. GUI thread only.
#pragma once

#include "ImdnStatusList.hpp"
#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class ImdnStatusProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(
	    QList<ImdnStatus> imdnStatusList READ getImdnStatusList WRITE setImdnStatusList NOTIFY imdnStatusListChanged)
	Q_PROPERTY(TessaronEnums::ChatMessageState filter READ getFilter WRITE setFilter NOTIFY filterChanged)

public:
	explicit ImdnStatusProxy(QObject *parent = nullptr);

	QList<ImdnStatus> getImdnStatusList() const;
	void setImdnStatusList(QList<ImdnStatus> list);
	TessaronEnums::ChatMessageState getFilter() const;
	void setFilter(TessaronEnums::ChatMessageState filter);

	// The rows of the chosen state only; the display limit plays no part.
	bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
	bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

	DECLARE_ABSTRACT_OBJECT(ImdnStatusProxy)

signals:
	void imdnStatusListChanged();
	void filterChanged();

private:
	TessaronEnums::ChatMessageState mFilter = TessaronEnums::ChatMessageState::StateIdle;
	QSharedPointer<ImdnStatusList> mList;
};
