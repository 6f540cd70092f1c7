// One codec as the settings show it: family, mime type, clock rate, receive format parameters, encoder
// description and the enabled switch. A write of `enabled` only marks the codec changed; save() hands it to the
// engine. Built in the engine thread by the codec list, used in the GUI thread.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <atomic>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class PayloadTypeModel;
namespace tessaron {
class PayloadType;
}

class PayloadTypeCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(Family family READ getFamily CONSTANT)
	Q_PROPERTY(int clockRate MEMBER mClockRate NOTIFY clockRateChanged)
	Q_PROPERTY(QString recvFmtp MEMBER mRecvFmtp NOTIFY recvFmtpChanged)
	Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
	Q_PROPERTY(QString mimeType MEMBER mMimeType NOTIFY mimeTypeChanged)
	Q_PROPERTY(QString encoderDescription MEMBER mEncoderDescription NOTIFY encoderDescriptionChanged)

public:
	enum class Family { Audio = 0, Video = 1, Text = 2 };
	Q_ENUM(Family)

	static QSharedPointer<PayloadTypeCore> create(Family family,
	                                              const std::shared_ptr<tessaron::PayloadType> &payloadType);
	PayloadTypeCore(Family family, const std::shared_ptr<tessaron::PayloadType> &payloadType);
	~PayloadTypeCore() override;
	void setSelf(QSharedPointer<PayloadTypeCore> me);

	Family getFamily() const;
	QString getMimeType() const;
	QString getEncoderDescription() const;
	bool isDownloadable() const;
	bool isEnabled() const;
	// The user's switch: marks the codec changed; the engine hears of it at save().
	void setEnabled(bool enabled);
	bool isChanged() const;
	// Hands the switch to the engine when the user changed it since the last save.
	Q_INVOKABLE void save();

	DECLARE_ABSTRACT_OBJECT(PayloadTypeCore)

protected:
	// A codec the engine does not have (yet): never enabled, nothing to save.
	PayloadTypeCore(Family family, const QString &mimeType, const QString &encoderDescription);

signals:
	void clockRateChanged();
	void recvFmtpChanged();
	void enabledChanged();
	void mimeTypeChanged();
	void encoderDescriptionChanged();
	void changed();

private:
	int mClockRate = 0;
	QString mRecvFmtp;
	Family mFamily;
	bool mDownloadable = false;
	bool mChanged = false;
	std::atomic_bool mEnabled{false};
	QString mMimeType;
	QString mEncoderDescription;
	std::shared_ptr<PayloadTypeModel> mPayloadTypeModel;
	QSharedPointer<SafeConnection<PayloadTypeCore, PayloadTypeModel>> mPayloadTypeModelConnection;
};
