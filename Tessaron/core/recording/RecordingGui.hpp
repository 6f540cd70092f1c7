// The QML handle of one recording, as the recordings list hands it out.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "RecordingCore.hpp"
#include "tool/AbstractObject.hpp"

class RecordingGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(RecordingCore *core READ getCore CONSTANT)

public:
	explicit RecordingGui(QSharedPointer<RecordingCore> core);
	~RecordingGui() override;
	RecordingCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(RecordingGui)

private:
	QSharedPointer<RecordingCore> mCore;
};
