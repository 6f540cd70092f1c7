// Counts the events that wait for the user (missed calls, plus unread chat messages while chat is on) against
// the engine, and shows a new count through notifyEventCount.
#pragma once

#include <QObject>

#include "tool/AbstractObject.hpp"

class AbstractEventCountNotifier : public QObject, public AbstractObject {
	Q_OBJECT
public:
	using QObject::QObject;

	// Engine thread.
	int getEventCount() const;
	int getCurrentEventCount() const;
	// Engine thread: whether a count should blink (until the engine has started, and then as the settings say).
	static bool isBlinkWanted();

	// GUI thread: the blink wish read in the engine thread with the count, kept for the next count.
	void setBlinkWanted(bool blink);

	DECLARE_ABSTRACT_OBJECT(AbstractEventCountNotifier)

public slots:
	// GUI thread: shows a new count.
	virtual void notifyEventCount(int count) = 0;

protected:
	bool mBlinkWanted = true;
};
