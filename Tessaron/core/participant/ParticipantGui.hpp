// The QML handle of one participant: shows its ParticipantCore as `core`. QML may create one itself (with an
// empty participant); the cores the conversations and conferences hand out are wrapped in new handles.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "ParticipantCore.hpp"
#include "tool/AbstractObject.hpp"

class ParticipantGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ParticipantCore *core READ getCore CONSTANT)

public:
	explicit ParticipantGui(QObject *parent = nullptr);
	explicit ParticipantGui(QSharedPointer<ParticipantCore> core);
	~ParticipantGui() override;

	ParticipantCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(ParticipantGui)

private:
	QSharedPointer<ParticipantCore> mCore;
};
