// The QML handle of a call's screen-sharing choice, shown as `core`; made anew for every read.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "VideoSourceDescriptorCore.hpp"
#include "tool/AbstractObject.hpp"

class VideoSourceDescriptorGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(VideoSourceDescriptorCore *core READ getCore CONSTANT)

public:
	explicit VideoSourceDescriptorGui(QSharedPointer<VideoSourceDescriptorCore> core);
	~VideoSourceDescriptorGui() override;
	VideoSourceDescriptorCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(VideoSourceDescriptorGui)

private:
	QSharedPointer<VideoSourceDescriptorCore> mCore;
};
