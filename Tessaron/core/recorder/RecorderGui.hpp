// The QML handle of a voice recorder: QML makes one while the user records a voice message; it holds its
// RecorderCore and relays its errors, states and readiness.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "RecorderCore.hpp"
#include "tool/AbstractObject.hpp"

class RecorderGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(RecorderCore *core READ getCore CONSTANT)

public:
	explicit RecorderGui(QObject *parent = nullptr);
	explicit RecorderGui(QSharedPointer<RecorderCore> core);
	~RecorderGui() override;
	RecorderCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(RecorderGui)

signals:
	void errorChanged(QString error);
	void stateChanged(TessaronEnums::RecorderState state);
	void ready();

private:
	void relay();
	QSharedPointer<RecorderCore> mCore;
};
