// Finishes the objects the QML engine makes asynchronously (an asynchronous Loader's item, the rows a list makes
// ahead of its view, and what they hold) all at once, at the next turn of the event loop. Qt 6.4's own controller
// makes them a slice at a time between frames; a Loader or a list destroyed between two slices leaves the object it
// was making without a parent, and nothing ever destroys it: a program open all day kept a piece of an avatar or of
// a list row for each one torn down half made. GUI thread.
#pragma once

#include <QObject>
#include <QQmlIncubationController>

class QQmlEngine;

class IncubationController : public QObject, public QQmlIncubationController {
public:
	// Made the engine's controller, before its first window sets its own.
	static void install(QQmlEngine *engine);

protected:
	void incubatingObjectCountChanged(int count) override;

private:
	explicit IncubationController(QObject *parent);
	void finish();

	bool mPending = false;
};
