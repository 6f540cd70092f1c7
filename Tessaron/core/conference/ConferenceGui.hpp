// The QML handle of one conference: shows its ConferenceCore as `core`. The call hands out a new one on every
// read of its `conference`.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "ConferenceCore.hpp"
#include "tool/AbstractObject.hpp"

class ConferenceGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ConferenceCore *core READ getCore CONSTANT)

public:
	// For the QML type: an empty conference.
	ConferenceGui();
	explicit ConferenceGui(QSharedPointer<ConferenceCore> core);
	~ConferenceGui() override;

	ConferenceCore *getCore() const;
	QSharedPointer<ConferenceCore> getSharedCore() const;

	DECLARE_ABSTRACT_OBJECT(ConferenceGui)

private:
	QSharedPointer<ConferenceCore> mCore;
};
