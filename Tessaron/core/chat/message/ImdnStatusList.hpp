// The delivery states of one message, one row per participant, as the message computed them (read first,
// then received, sent, in error). A plain copy: it does not follow the message. GUI thread only.
#pragma once

#include <QSharedPointer>

#include "ImdnStatus.hpp"
#include "core/proxy/AbstractListProxy.hpp"
#include "tool/AbstractObject.hpp"

class ImdnStatusList : public AbstractListProxy<ImdnStatus>, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<ImdnStatusList> create();
	explicit ImdnStatusList(QObject *parent = nullptr);
	~ImdnStatusList() override;

	QList<ImdnStatus> getImdnStatusList() const;
	// Replaces every row in one reset, also with the same list.
	void setImdnStatusList(QList<ImdnStatus> list);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ImdnStatusList)

signals:
	void imdnStatusListChanged();
};
