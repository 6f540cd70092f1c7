// The QObject base of every listening engine-side model: lets any thread ask the model to stop listening,
// the removal itself then running in the model's own (engine) thread.
#pragma once

#include <QObject>

class ListenerPrivate : public QObject {
	Q_OBJECT
public:
	explicit ListenerPrivate(QObject *parent = nullptr);

signals:
	// Emitted from any thread; onRemoveListener() runs later, queued, in the thread the object lives in.
	void removeListener();

public slots:
	virtual void onRemoveListener();
};
