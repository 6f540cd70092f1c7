// The list of every country dial plan of the engine, one PhoneNumber per row under "$modelData". Filled once,
// after its creation, from the engine thread; PhoneNumberProxy shows it to QML.
#pragma once

#include <QSharedPointer>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"

class PhoneNumberList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<PhoneNumberList> create();
	explicit PhoneNumberList(QObject *parent = nullptr);
	~PhoneNumberList() override;

	DECLARE_ABSTRACT_OBJECT(PhoneNumberList)
};
