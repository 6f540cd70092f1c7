#include "IncubationController.hpp"

#include <QMetaObject>
#include <QQmlEngine>

namespace {
// A round goes on until nothing is left to make, what the objects made start included, or its time is up.
constexpr int RoundMs = 1000;
constexpr int MaxRounds = 10;
} // namespace

void IncubationController::install(QQmlEngine *engine) {
	engine->setIncubationController(new IncubationController(engine));
}

IncubationController::IncubationController(QObject *parent) : QObject(parent) {}

void IncubationController::incubatingObjectCountChanged(int count) {
	if (count == 0 || mPending) return;
	mPending = true;
	QMetaObject::invokeMethod(this, &IncubationController::finish, Qt::QueuedConnection);
}

void IncubationController::finish() {
	mPending = false;
	for (int round = 0; round < MaxRounds && incubatingObjectCount() > 0; ++round)
		incubateFor(RoundMs);
	// What is still unfinished after the rounds gets another turn: the count may not change again to ask for it.
	if (incubatingObjectCount() > 0) incubatingObjectCountChanged(incubatingObjectCount());
}
