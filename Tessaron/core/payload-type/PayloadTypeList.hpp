// Every codec the engine offers, audio then video then text, in the engine's order, with the downloadable video
// codecs the engine does not have after the video ones: rebuilt in the engine thread
// when created, when asked and after a successful remote provisioning. GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class CoreModel;

class PayloadTypeList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<PayloadTypeList> create();
	explicit PayloadTypeList(QObject *parent = nullptr);
	~PayloadTypeList() override;
	void setSelf(QSharedPointer<PayloadTypeList> me);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(PayloadTypeList)

signals:
	void lUpdate();

private:
	QSharedPointer<SafeConnection<PayloadTypeList, CoreModel>> mModelConnection;
};
