// The QML handle of one meeting, shown as `core`. Made by QML (a new meeting) or for a row of the meetings
// list; owned by the QML engine, it keeps its core alive.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "ConferenceInfoCore.hpp"
#include "tool/AbstractObject.hpp"

class ConferenceInfoGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ConferenceInfoCore *core READ getCore CONSTANT)
public:
	ConferenceInfoGui();
	explicit ConferenceInfoGui(QSharedPointer<ConferenceInfoCore> core);
	~ConferenceInfoGui() override;
	ConferenceInfoCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(ConferenceInfoGui)

private:
	QSharedPointer<ConferenceInfoCore> mCore;
};
