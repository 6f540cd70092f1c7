// The countries' dial plans for QML, sorted by country name and filtered by a search text, with the row of a
// calling code. Each instance loads its own list; the country calling-code picker creates one.
#pragma once

#include <QSharedPointer>

#include "PhoneNumberList.hpp"
#include "core/proxy/LimitProxy.hpp"
#include "core/proxy/SortFilterProxy.hpp"
#include "tool/AbstractObject.hpp"

class PhoneNumberProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT

public:
	// Sorts the dial plans by country (code-unit order) and keeps those whose country or calling code holds the
	// filter text; every row passes an empty filter or "*".
	class SortFilterList : public SortFilterProxy {
	public:
		using SortFilterProxy::SortFilterProxy;

	protected:
		bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
		bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
	};

	explicit PhoneNumberProxy(QObject *parent = nullptr);

	// The row of the first dial plan, in the engine's order, whose calling code is exactly `countryCallingCode`
	// (digits, no "+"); -1 when none is shown or the code is empty.
	Q_INVOKABLE int findIndexByCountryCallingCode(const QString &countryCallingCode) const;

	DECLARE_ABSTRACT_OBJECT(PhoneNumberProxy)

private:
	QSharedPointer<PhoneNumberList> mPhoneNumberList;
};
