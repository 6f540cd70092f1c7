// One country dial plan of the engine as a read-only QML object (flag, country, calling code ...): a row of the
// country calling-code picker of the phone-number inputs.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <memory>

#include "tool/AbstractObject.hpp"

namespace tessaron {
class DialPlan;
}

class PhoneNumber : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString flag MEMBER mFlag CONSTANT)
	Q_PROPERTY(int nationalNumberLength MEMBER mNationalNumberLength CONSTANT)
	Q_PROPERTY(QString countryCallingCode MEMBER mCountryCallingCode CONSTANT)
	Q_PROPERTY(QString isoCountryCode MEMBER mIsoCountryCode CONSTANT)
	Q_PROPERTY(QString internationalCallPrefix MEMBER mInternationalCallPrefix CONSTANT)
	Q_PROPERTY(QString country MEMBER mCountry CONSTANT)

public:
	// Built where the dial plans are read, then handed to the GUI thread.
	static QSharedPointer<PhoneNumber> create(const std::shared_ptr<const tessaron::DialPlan> &dialPlan);
	explicit PhoneNumber(const std::shared_ptr<const tessaron::DialPlan> &dialPlan);
	~PhoneNumber() override;

	QString getCountry() const;
	QString getCountryCallingCode() const;

	DECLARE_ABSTRACT_OBJECT(PhoneNumber)

private:
	QString mFlag;
	int mNationalNumberLength = 0;
	QString mCountryCallingCode;
	QString mIsoCountryCode;
	QString mInternationalCallPrefix;
	QString mCountry;
};
