/*
 * Gives access to one codec entry of the engine, read afresh on each call. It registers no
 * listener, so enabledChanged tells only of changes made through setEnabled(). The payload type is
 * used without a null test and must exist.
 */
#include "PayloadTypeModel.hpp"

#include <tessaron/payload-type.hh>

#include "tool/Utils.hpp"

PayloadTypeModel::PayloadTypeModel(const std::shared_ptr<tessaron::PayloadType> &payloadType, QObject *parent) :
    QObject(parent), mPayloadType(payloadType) {
	mustBeInTessaronThread(getClassName());
}

bool PayloadTypeModel::getEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mPayloadType->enabled();
}

void PayloadTypeModel::setEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Setting the current state again neither touches the engine nor emits a signal.
	if (enabled == mPayloadType->enabled()) return;
	mPayloadType->enable(enabled);
	// Reads the state back instead of repeating the argument: should the engine still report false
	// after enable(true), the signal carries false.
	emit enabledChanged(mPayloadType->enabled());
}

int PayloadTypeModel::getClockRate() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mPayloadType->getClockRate();
}

QString PayloadTypeModel::getMimeType() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mPayloadType->getMimeType());
}

QString PayloadTypeModel::getRecvFmtp() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mPayloadType->getRecvFmtp());
}

QString PayloadTypeModel::getEncoderDescription() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mPayloadType->getEncoderDescription());
}
