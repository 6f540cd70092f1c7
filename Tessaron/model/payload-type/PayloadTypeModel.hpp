// The engine-thread side of one codec: the engine's payload type, read and switched on or off.
#pragma once

#include <QObject>
#include <memory>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class PayloadType;
}

class PayloadTypeModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit PayloadTypeModel(const std::shared_ptr<tessaron::PayloadType> &payloadType, QObject *parent = nullptr);

	bool getEnabled() const;
	// Changes the engine's offers only when the value differs, then reports enabledChanged.
	void setEnabled(bool enabled);
	int getClockRate() const;
	QString getMimeType() const;
	QString getRecvFmtp() const;
	QString getEncoderDescription() const;

	DECLARE_ABSTRACT_OBJECT(PayloadTypeModel)

signals:
	void enabledChanged(bool enabled);

private:
	std::shared_ptr<tessaron::PayloadType> mPayloadType;
};
