/*
 * Sorts and searches the dial plans by country and finds the shown row of a calling code. The rows
 * pass from the list through the sorting and filtering stage and then through the limit of
 * LimitProxy, so a row number means something different at each level.
 */
#include "PhoneNumberProxy.hpp"

#include <QRegularExpression>

#include "PhoneNumber.hpp"

namespace {
QSharedPointer<PhoneNumber> phoneNumberAt(const QAbstractItemModel *model, int row) {
	auto list = qobject_cast<const PhoneNumberList *>(model);
	return list ? list->getAt(row).objectCast<PhoneNumber>() : QSharedPointer<PhoneNumber>();
}
} // namespace

bool PhoneNumberProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
	if (filterShowsAll()) return true;
	auto phoneNumber = phoneNumberAt(sourceModel(), sourceRow);
	// A row without a PhoneNumber is hidden as soon as a search text is set.
	if (!phoneNumber) return false;
	const QRegularExpression search = filterTextExpression();
	return phoneNumber->getCountry().contains(search) || phoneNumber->getCountryCallingCode().contains(search);
}

bool PhoneNumberProxy::SortFilterList::lessThan(const QModelIndex &left, const QModelIndex &right) const {
	auto leftNumber = phoneNumberAt(sourceModel(), left.row());
	auto rightNumber = phoneNumberAt(sourceModel(), right.row());
	if (!leftNumber || !rightNumber) return false;
	return leftNumber->getCountry().compare(rightNumber->getCountry(), Qt::CaseSensitive) < 0;
}

PhoneNumberProxy::PhoneNumberProxy(QObject *parent) : LimitProxy(parent) {
	mPhoneNumberList = PhoneNumberList::create();
	setSourceModels(new SortFilterList(mPhoneNumberList.get(), Qt::AscendingOrder));
}

int PhoneNumberProxy::findIndexByCountryCallingCode(const QString &countryCallingCode) const {
	auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
	auto list = getListModel<PhoneNumberList>();
	if (!stage || !list || countryCallingCode.isEmpty()) return -1;
	const auto phoneNumbers = list->getSharedList<PhoneNumber>();
	for (int row = 0; row < phoneNumbers.size(); ++row) {
		// The loop runs over the list's own order, so a match is mapped twice, through the stage
		// and then through the limit: list row 5 sorted to place 2 gives 2. A match hidden by the
		// filter or the limit maps to an invalid index, whose row is -1.
		if (phoneNumbers[row] && phoneNumbers[row]->getCountryCallingCode() == countryCallingCode)
			return mapFromSource(stage->mapFromSource(list->index(row, 0))).row();
	}
	return -1;
}
