/*
 * Copies the values of one engine dial plan into an object for QML. The constructor reads them all
 * in the engine thread and does not keep the plan, so the getters need no engine access; create()
 * then moves the object to the application's thread.
 */
#include "PhoneNumber.hpp"

#include <QCoreApplication>
#include <QJSEngine>
#include <tessaron/dial-plan.hh>

#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<PhoneNumber> PhoneNumber::create(const std::shared_ptr<const tessaron::DialPlan> &dialPlan) {
	QSharedPointer<PhoneNumber> phoneNumber(new PhoneNumber(dialPlan), &deferDeletion);
	// Qt lets an object be moved only from the thread it lives in, so the move happens here, in
	// the creating thread, before the pointer is passed on.
	phoneNumber->moveToThread(QCoreApplication::instance()->thread());
	return phoneNumber;
}

PhoneNumber::PhoneNumber(const std::shared_ptr<const tessaron::DialPlan> &dialPlan) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(getClassName());
	mFlag = Utils::coreStringToAppString(dialPlan->getFlag());
	mNationalNumberLength = dialPlan->getNationalNumberLength();
	mCountryCallingCode = Utils::coreStringToAppString(dialPlan->getCountryCallingCode());
	mIsoCountryCode = Utils::coreStringToAppString(dialPlan->getIsoCountryCode());
	mInternationalCallPrefix = Utils::coreStringToAppString(dialPlan->getInternationalCallPrefix());
	mCountry = Utils::coreStringToAppString(dialPlan->getCountry());
}

PhoneNumber::~PhoneNumber() {
	mustBeInMainThread("~" + getClassName());
}

QString PhoneNumber::getCountry() const {
	return mCountry;
}

QString PhoneNumber::getCountryCallingCode() const {
	return mCountryCallingCode;
}
