/*
 * Keeps the filter type and text that subclasses test rows against, and runs the filter again
 * before it signals a change of either, so listeners see rows already filtered. Row numbers given
 * to getAt() and remove() are this proxy's own and are mapped down to the source.
 */
#include "SortFilterProxy.hpp"

SortFilterProxy::SortFilterProxy() : QSortFilterProxyModel(nullptr) {}

SortFilterProxy::SortFilterProxy(QAbstractItemModel *list) : QSortFilterProxyModel(list) {
	// Rows that a filter change hides or shows are removed and inserted too, so the count follows
	// the filter as well as the source.
	connect(this, &SortFilterProxy::rowsInserted, this, &SortFilterProxy::countChanged);
	connect(this, &SortFilterProxy::rowsRemoved, this, &SortFilterProxy::countChanged);
	setSourceModel(list);
}

SortFilterProxy::SortFilterProxy(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list) {
	sort(0, order);
	// Sorting maps the rows at once, but during construction with this base's filter and order, not the
	// subclass's: drop that mapping so the first access maps the rows with the subclass's rules.
	invalidate();
}

SortFilterProxy::~SortFilterProxy() {
	if (mDeleteSourceModel) deleteSourceModel();
}

void SortFilterProxy::setSourceModel(QAbstractItemModel *model) {
	// This drops the connections from this proxy's signals to the old source; the Qt class drops
	// those in the other direction.
	if (auto oldSource = sourceModel()) QObject::disconnect(this, nullptr, oldSource, nullptr);
	QSortFilterProxyModel::setSourceModel(model);
}

void SortFilterProxy::deleteSourceModel() {
	if (auto source = sourceModel()) {
		// The source lives until the event loop deletes it, so it can still be detached intact
		// below.
		source->deleteLater();
		setSourceModel(nullptr);
	}
}

int SortFilterProxy::getCount() const {
	return rowCount(QModelIndex());
}

int SortFilterProxy::getFilterType() const {
	return mFilterType;
}

void SortFilterProxy::setFilterType(int filterType) {
	if (filterType == getFilterType()) return;
	mFilterType = filterType;
	invalidateFilter();
	emit filterTypeChanged(filterType);
}

QString SortFilterProxy::getFilterText() const {
	return mFilterText;
}

void SortFilterProxy::setFilterText(const QString &filter) {
	if (filter == mFilterText) return;
	mFilterText = filter;
	invalidateFilter();
	emit filterTextChanged();
}

QVariant SortFilterProxy::getAt(int atIndex) const {
	if (!sourceModel()) return QVariant();
	return sourceModel()->data(mapToSource(index(atIndex, 0)), Qt::DisplayRole);
}

void SortFilterProxy::setSortOrder(Qt::SortOrder order) {
	sort(0, order);
}

void SortFilterProxy::remove(int index, int count) {
	// Neighbouring rows here may lie apart in the source; the Qt class maps them and removes each
	// from there.
	QSortFilterProxyModel::removeRows(index, count, QModelIndex());
}

void SortFilterProxy::invalidateFilter() {
	QSortFilterProxyModel::invalidateFilter();
}

bool SortFilterProxy::filterShowsAll() const {
	return mFilterText.isEmpty() || mFilterText == QLatin1String("*");
}

QRegularExpression SortFilterProxy::filterTextExpression() const {
	// Escaping makes "1.5" find only that text and not "1x5". A "*" is literal here as well, so
	// filterShowsAll() has to be asked first.
	return QRegularExpression(QRegularExpression::escape(mFilterText),
	                          QRegularExpression::CaseInsensitiveOption |
	                              QRegularExpression::UseUnicodePropertiesOption);
}
