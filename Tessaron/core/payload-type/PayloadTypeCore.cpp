/*
 * Copies one engine codec into an object for the GUI thread and carries its enabled switch in both
 * directions. The first constructor reads the values from a model in the engine thread; create()
 * then links the object to that model and moves it to the GUI thread. A user's change stays in the
 * local copy until save() sends it, while a change reported by the model comes back through the
 * connection made in setSelf().
 */
#include "PayloadTypeCore.hpp"

#include <QJSEngine>

#include "core/App.hpp"
#include "model/payload-type/PayloadTypeModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<PayloadTypeCore> PayloadTypeCore::create(Family family,
                                                        const std::shared_ptr<tessaron::PayloadType> &payloadType) {
	QSharedPointer<PayloadTypeCore> core(new PayloadTypeCore(family, payloadType), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

PayloadTypeCore::PayloadTypeCore(Family family, const std::shared_ptr<tessaron::PayloadType> &payloadType) :
    mFamily(family) {
	mustBeInTessaronThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mPayloadTypeModel = Utils::makeQObject_ptr<PayloadTypeModel>(payloadType);
	mEnabled = mPayloadTypeModel->getEnabled();
	mClockRate = mPayloadTypeModel->getClockRate();
	mMimeType = mPayloadTypeModel->getMimeType();
	mRecvFmtp = mPayloadTypeModel->getRecvFmtp();
	mEncoderDescription = mPayloadTypeModel->getEncoderDescription();
}

// Makes no model and reads nothing from the engine: the clock rate stays 0 and the receive
// parameters stay empty.
PayloadTypeCore::PayloadTypeCore(Family family, const QString &mimeType, const QString &encoderDescription) :
    mFamily(family), mDownloadable(true), mMimeType(mimeType), mEncoderDescription(encoderDescription) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

PayloadTypeCore::~PayloadTypeCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void PayloadTypeCore::setSelf(QSharedPointer<PayloadTypeCore> me) {
	mPayloadTypeModelConnection = SafeConnection<PayloadTypeCore, PayloadTypeModel>::create(me, mPayloadTypeModel);
	mPayloadTypeModelConnection->makeConnectToModel(&PayloadTypeModel::enabledChanged, [this](bool enabled) {
		mPayloadTypeModelConnection->invokeToCore([this, enabled]() {
			// When the model reports back the value that save() has just sent, the copy already
			// equals it and no signal goes out.
			if (enabled == mEnabled) return;
			mEnabled = enabled;
			emit enabledChanged();
		});
	});
}

PayloadTypeCore::Family PayloadTypeCore::getFamily() const {
	return mFamily;
}

QString PayloadTypeCore::getMimeType() const {
	return mMimeType;
}

QString PayloadTypeCore::getEncoderDescription() const {
	return mEncoderDescription;
}

bool PayloadTypeCore::isDownloadable() const {
	return mDownloadable;
}

bool PayloadTypeCore::isEnabled() const {
	return mEnabled;
}

void PayloadTypeCore::setEnabled(bool enabled) {
	if (enabled == mEnabled || mDownloadable) return;
	mChanged = true;
	emit changed();
	mEnabled = enabled;
}

bool PayloadTypeCore::isChanged() const {
	return mChanged;
}

void PayloadTypeCore::save() {
	if (!mChanged || !mPayloadTypeModelConnection) return;
	mChanged = false;
	// The lambda reads mEnabled when it runs in the engine thread, not when save() is called; the
	// atomic field makes that read from another thread possible.
	mPayloadTypeModelConnection->invokeToModel([this]() { mPayloadTypeModel->setEnabled(mEnabled); });
}
