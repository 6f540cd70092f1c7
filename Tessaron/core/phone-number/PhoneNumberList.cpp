/*
 * Fills a list with one PhoneNumber per engine dial plan, shortly after the list is created. With
 * an App, the plans are read in the engine thread and the rows are set in the GUI thread; without
 * one, a queued call does both in the list's own thread.
 */
#include "PhoneNumberList.hpp"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <tessaron/dial-plan.hh>
#include <tessaron/factory.hh>

#include "PhoneNumber.hpp"
#include "core/App.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<PhoneNumberList> PhoneNumberList::create() {
	QSharedPointer<PhoneNumberList> list(new PhoneNumberList(), &deferDeletion);
	list->moveToThread(QCoreApplication::instance()->thread());
	return list;
}

namespace {
QList<QSharedPointer<PhoneNumber>> readDialPlans() {
	QList<QSharedPointer<PhoneNumber>> phoneNumbers;
	for (const auto &dialPlan : tessaron::Factory::get()->getDialPlans())
		phoneNumbers.append(PhoneNumber::create(dialPlan));
	return phoneNumbers;
}
} // namespace

PhoneNumberList::PhoneNumberList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	if (App::getInstance()) {
		// The list may be destroyed while the plans are being read. The engine-thread step only
		// passes this guarded pointer on; it is tested in the GUI thread, where the list is also
		// destroyed.
		QPointer<PhoneNumberList> self(this);
		App::postModelAsync([self]() {
			auto phoneNumbers = readDialPlans();
			App::postCoreAsync([self, phoneNumbers]() {
				if (!self) return;
				self->mustBeInMainThread(self->getClassName());
				self->resetData(phoneNumbers);
			});
		});
	} else {
		// Tools and tests that run no engine thread read the table here, after the list's creation all the same.
		QMetaObject::invokeMethod(
		    this, [this]() { resetData(readDialPlans()); }, Qt::QueuedConnection);
	}
}

PhoneNumberList::~PhoneNumberList() {
	mustBeInMainThread("~" + getClassName());
}
