// The display texts of a call's statistics, as the encryption and statistics panels show them: the ZRTP
// algorithms, and the figures of the audio and of the video stream. Plain values read by QML.
#pragma once

#include <QObject>
#include <QString>

class ZrtpStats {
	Q_GADGET
	Q_PROPERTY(QString cipherAlgo MEMBER mCipherAlgorithm)
	Q_PROPERTY(QString keyAgreementAlgo MEMBER mKeyAgreementAlgorithm)
	Q_PROPERTY(QString hashAlgo MEMBER mHashAlgorithm)
	Q_PROPERTY(QString authenticationAlgo MEMBER mAuthenticationAlgorithm)
	Q_PROPERTY(QString sasAlgo MEMBER mSasAlgorithm)
	Q_PROPERTY(bool isPostQuantum MEMBER mIsPostQuantum)

public:
	bool mIsPostQuantum = false;
	QString mCipherAlgorithm;
	QString mKeyAgreementAlgorithm;
	QString mHashAlgorithm;
	QString mAuthenticationAlgorithm;
	QString mSasAlgorithm;

	bool operator==(const ZrtpStats &other) const;
	bool operator!=(const ZrtpStats &other) const;
};

class AudioStats {
	Q_GADGET
	Q_PROPERTY(QString codec MEMBER mCodec)
	Q_PROPERTY(QString bandwidth MEMBER mBandwidth)
	Q_PROPERTY(QString lossRate MEMBER mLossRate)
	Q_PROPERTY(QString jitterBufferSize MEMBER mJitterBufferSize)

public:
	QString mCodec;
	QString mBandwidth;
	QString mLossRate;
	QString mJitterBufferSize;

	bool operator==(const AudioStats &other) const;
	bool operator!=(const AudioStats &other) const;
};

class VideoStats {
	Q_GADGET
	Q_PROPERTY(QString codec MEMBER mCodec)
	Q_PROPERTY(QString bandwidth MEMBER mBandwidth)
	Q_PROPERTY(QString resolution MEMBER mResolution)
	Q_PROPERTY(QString fps MEMBER mFps)
	Q_PROPERTY(QString lossRate MEMBER mLossRate)

public:
	QString mCodec;
	QString mBandwidth;
	QString mResolution;
	QString mFps;
	QString mLossRate;

	bool operator==(const VideoStats &other) const;
	bool operator!=(const VideoStats &other) const;
};

Q_DECLARE_METATYPE(ZrtpStats)
Q_DECLARE_METATYPE(AudioStats)
Q_DECLARE_METATYPE(VideoStats)
